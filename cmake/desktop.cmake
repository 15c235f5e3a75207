# The desktop side of the build: the version the program reports, the icon
# drawn at build time by the game's own glyph code, what `cmake --install`
# puts where (programs, menu entry, AppStream metainfo, icon, manual page),
# and the Debian package's control files that scripts/package.sh builds from.
include(GNUInstallDirs)

# What the menu, the software centres and the package say about this release.
# The id names the installed menu entry and metainfo; the date is the release's
# (metainfo and Debian changelog).
set(TORVEL_APP_ID io.github.torvel.Torvel)
set(TORVEL_RELEASE_DATE 2026-12-24)
set(TORVEL_HOMEPAGE https://github.com/torvel/torvel)
set(TORVEL_SCREENSHOT_URL https://raw.githubusercontent.com/torvel/torvel/v${PROJECT_VERSION}/docs/screenshot.png)
set(TORVEL_MAINTAINER "Torvel maintainers <maintainers@users.noreply.c-seed-cca27633.example>")
set(TORVEL_COPYRIGHT "2026 Torvel maintainers")
# PLACEHOLDER, not yet decided: the project states no licence of its own. MIT
# stands in until it does. The SPDX id goes into the metainfo and the Debian
# copyright file, the text into the copyright file (each line indented by one
# space, " ." for an empty line).
set(TORVEL_LICENSE MIT)
set(TORVEL_LICENSE_TEXT [[
 Permission is hereby granted, free of charge, to any person obtaining a copy
 of this software and associated documentation files (the "Software"), to deal
 in the Software without restriction, including without limitation the rights
 to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
 copies of the Software, and to permit persons to whom the Software is
 furnished to do so, subject to the following conditions:
 .
 The above copyright notice and this permission notice shall be included in
 all copies or substantial portions of the Software.
 .
 THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
 IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
 FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
 AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
 LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
 OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
 SOFTWARE.]])
# The metainfo's own licence: a permissive one, so that software centres may
# gather it into their catalogues.
set(TORVEL_METADATA_LICENSE CC0-1.0)

target_compile_definitions(torvel_game PRIVATE TORVEL_VERSION="${PROJECT_VERSION}")

add_executable(torvel_icon tools/draw_icon.cpp)
target_link_libraries(torvel_icon PRIVATE torvel)
set(TORVEL_ICON ${CMAKE_BINARY_DIR}/generated/torvel.png)
add_custom_command(
    OUTPUT ${TORVEL_ICON}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND torvel_icon ${TORVEL_ICON}
    DEPENDS torvel_icon
    COMMENT "Drawing the icon with the knight's glyph")
add_custom_target(torvel_icon_png ALL DEPENDS ${TORVEL_ICON})

install(TARGETS torvel_game torvel_headless RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES desktop/torvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
    RENAME ${TORVEL_APP_ID}.desktop)
configure_file(desktop/torvel.metainfo.xml.in ${CMAKE_BINARY_DIR}/generated/torvel.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/generated/torvel.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
    RENAME ${TORVEL_APP_ID}.metainfo.xml)
install(FILES ${TORVEL_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
# The manual page is written by hand; only the version is filled in. It covers
# torvel-headless too, which gets a link to it so that `man torvel-headless`
# finds it.
configure_file(docs/torvel.6.in ${CMAKE_BINARY_DIR}/generated/torvel.6 @ONLY)
file(CREATE_LINK torvel.6 ${CMAKE_BINARY_DIR}/generated/torvel-headless.6 SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/generated/torvel.6 ${CMAKE_BINARY_DIR}/generated/torvel-headless.6
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian changelog dates its entry in RFC 2822 form, whose weekday is
# reckoned here from the ISO date: days since 1970-01-01 (a Thursday) counted
# in years that begin on 1 March, so that the leap day ends a year.
if(NOT TORVEL_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "TORVEL_RELEASE_DATE '${TORVEL_RELEASE_DATE}' is not YYYY-MM-DD")
endif()
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(weekday_names Thu Fri Sat Sun Mon Tue Wed)
math(EXPR month "${CMAKE_MATCH_2} - 1")
list(GET month_names ${month} month_name)
math(EXPR year "${CMAKE_MATCH_1} - (13 - ${month}) / 12")
math(EXPR march_month "(${month} + 10) % 12")
math(EXPR days "${year} * 365 + ${year} / 4 - ${year} / 100 + ${year} / 400
    + (153 * ${march_month} + 2) / 5 + ${CMAKE_MATCH_3} - 719469")
math(EXPR weekday "${days} % 7")
list(GET weekday_names ${weekday} weekday_name)
set(TORVEL_RELEASE_DATE_RFC2822 "${weekday_name}, ${CMAKE_MATCH_3} ${month_name} ${CMAKE_MATCH_1} 00:00:00 +0000")

# The package's control, changelog and copyright, for scripts/package.sh; not installed.
foreach(name control changelog copyright)
    configure_file(packaging/debian/${name}.in ${CMAKE_BINARY_DIR}/debian/${name} @ONLY)
endforeach()
