# The desktop side of the build: the version the program reports, the icon
# drawn at build time by the game's own glyph code, and what `cmake --install`
# puts where (programs, menu entry, icon, manual page).
include(GNUInstallDirs)

target_compile_definitions(torvel_game PRIVATE TORVEL_VERSION="${PROJECT_VERSION}")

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
install(FILES desktop/torvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TORVEL_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
# The manual page is written by hand; only the version is filled in.
configure_file(docs/torvel.6.in ${CMAKE_BINARY_DIR}/generated/torvel.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/generated/torvel.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
