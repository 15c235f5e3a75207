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
# The project's licence (LICENSE): its SPDX id goes into the metainfo and the
# Debian copyright file, its text (after the title and copyright lines, each
# line indented by one space, " ." for an empty one) into the copyright file.
set(TORVEL_LICENSE MIT)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(FIND "${license}" "Permission is hereby granted" start)
string(SUBSTRING "${license}" ${start} -1 license)
string(STRIP "${license}" license)
string(REGEX REPLACE "\n\n" "\n.\n" license "${license}")
string(REGEX REPLACE "\n" "\n " license "${license}")
set(TORVEL_LICENSE_TEXT " ${license}")
# The metainfo's own licence: a permissive one, so that software centres may
# gather it into their catalogues.
set(TORVEL_METADATA_LICENSE CC0-1.0)

target_compile_definitions(torvel_game PRIVATE TORVEL_VERSION="${PROJECT_VERSION}")
target_compile_definitions(torvel_headless PRIVATE TORVEL_VERSION="${PROJECT_VERSION}")

add_executable(torvel_icon tools/draw_icon.cpp)
target_link_libraries(torvel_icon PRIVATE torvel_screen torvel_headless_backend torvel_files)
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
# The game files' type, for file managers (the menu entry's MimeType opens them).
install(FILES desktop/torvel-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
    RENAME ${TORVEL_APP_ID}.xml)
# The manual page is written by hand; only the version is filled in. It covers
# torvel-headless too, which gets a link to it so that `man torvel-headless`
# finds it.
configure_file(docs/torvel.6.in ${CMAKE_BINARY_DIR}/generated/torvel.6 @ONLY)
file(CREATE_LINK torvel.6 ${CMAKE_BINARY_DIR}/generated/torvel-headless.6 SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/generated/torvel.6 ${CMAKE_BINARY_DIR}/generated/torvel-headless.6
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Torvel's rules as a Fairy-Stockfish variant file, for playing them in xboard
# (README: "Torvel in other chess programs").
install(FILES docs/fairy-stockfish-torvel.ini DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/torvel)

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
