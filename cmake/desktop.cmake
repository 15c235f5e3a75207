# The desktop side of the build: the version the program reports, the icon
# drawn at build time by the game's own glyph code, what `cmake --install`
# puts where (programs, menu entry, AppStream metainfo, icon, manual page).
include(GNUInstallDirs)

# What the menu and the software centres say about this release. The id names
# the installed menu entry and metainfo.
set(TORVEL_APP_ID io.github.torvel.Torvel)
set(TORVEL_RELEASE_DATE 2026-12-24)
set(TORVEL_HOMEPAGE https://github.com/torvel/torvel)
set(TORVEL_SCREENSHOT_URL https://raw.githubusercontent.com/torvel/torvel/v${PROJECT_VERSION}/docs/screenshot.png)
# PLACEHOLDER, not yet decided: the project states no licence of its own. MIT
# stands in until it does (an SPDX id).
set(TORVEL_LICENSE MIT)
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
