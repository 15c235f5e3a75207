# The browser build (emcmake cmake): the page, assembled in the build tree's
# site/ folder (index.html holding its style and scripts from web/ and the
# program's module, torvel.wasm, the icons, the manifest and the service
# worker), and torvel-headless as a Node program.
torvel_layer(torvel_web_backend backends/web LINKS torvel_platform)
torvel_layer(torvel_app_web app/web LINKS torvel_app_common torvel_web_backend EXCLUDE web_main.cpp)
# What the page has around the game runs once a key or two: it is built for
# size, the game for speed.
target_compile_options(torvel_app_common PRIVATE -Os)
target_compile_options(torvel_app_web PRIVATE -Os)
target_compile_options(torvel_script PRIVATE -Os)
target_compile_options(torvel_web_backend PRIVATE -Os)

set(TORVEL_SITE ${CMAKE_BINARY_DIR}/site)
find_program(TORVEL_TERSER terser REQUIRED)
set(TORVEL_PACK_JS ${TORVEL_TERSER} --module --compress --mangle --output)

# The page's program. ASYNCIFY turns the game's blocking key reads and waits
# into awaited promises; the module is a factory (createTorvel) so that each
# new game is a fresh instance whose memory starts at zero. The game
# allocates nothing at run time, so the memory has a fixed size: the game's
# tables, a stack far deeper than its three plies need, and
# room for the kept game read back; its few allocations (the session's, a
# key at a time) take the small allocator.
# Asyncify instruments only what can be on the stack when the page waits.
# Left to itself it takes every call through a pointer for one that may wait,
# and instruments most of the program for it; here it is told which do: the
# calls of the Backend's three waits (NextInput, Wait, EndProgram) in the
# session and the event log, in the graphics' failure, and in main, into which
# the game's procedures and the platform's ReadInput and Delay are inlined,
# but for PlayerMove, which a PGN file's check also calls (game_pgn.cpp).
# Their callers it finds itself. A new call of a wait through a pointer must
# be named here: the web_waiting_calls test finds one that is not.
set(TORVEL_WAITING_CALLS __original_main "(anonymous namespace)::NoGraphics()" "PlayerMove()"
    "EventLog::NextInput()" "EventLog::Wait(int)" "EventLog::EndProgram(int)"
    "Session::NextInput()" "Session::Wait(int)" "Session::EndProgram(int)")
list(TRANSFORM TORVEL_WAITING_CALLS REPLACE "(.+)" "\"\\1\"")
list(JOIN TORVEL_WAITING_CALLS "," TORVEL_WAITING_CALLS)
# Its exports beside main are the page's questions about the position
# (src/app/web/game_view.h), its game files (src/app/web/page_session.h) and
# the game's record (src/app/web/record_view.h).
set(TORVEL_PAGE_EXPORTS _main _TorvelViewSquare _TorvelViewCursor _TorvelViewChosen
    _TorvelViewMoveNumber _TorvelViewBlackMove _TorvelViewWhiteMove _TorvelViewValue
    _TorvelViewExpectedValue _TorvelOpenGame _TorvelSaveGame _TorvelHoldsGameBefore
    _TorvelRecordMoves _TorvelRecordUntouched _TorvelRecordList _TorvelRecordPgn _TorvelRecordFen)
list(JOIN TORVEL_PAGE_EXPORTS "," TORVEL_PAGE_EXPORTS)
set(TORVEL_PAGE_LINK -sEXPORTED_FUNCTIONS=${TORVEL_PAGE_EXPORTS}
    -sASYNCIFY=1 -sASYNCIFY_IGNORE_INDIRECT=1 "-sASYNCIFY_ADD=[${TORVEL_WAITING_CALLS}]"
    -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=createTorvel -sENVIRONMENT=web
    -sFILESYSTEM=0 -sALLOW_MEMORY_GROWTH=0 -sINITIAL_MEMORY=8MB -sTOTAL_STACK=1MB
    -sMALLOC=emmalloc
    # Of the module's settings the page hands over only these: the glue that
    # reads the others is left out.
    "-sINCOMING_MODULE_JS_API=[instantiateWasm,onAbort]" -sDYNCALLS=0)
add_executable(torvel_web src/app/web/web_main.cpp)
# Its module goes into the page (below); the site takes its torvel.wasm.
set(TORVEL_PROGRAM ${CMAKE_BINARY_DIR}/page-sources)
set_target_properties(torvel_web PROPERTIES OUTPUT_NAME torvel RUNTIME_OUTPUT_DIRECTORY ${TORVEL_PROGRAM})
target_link_libraries(torvel_web PRIVATE torvel_app_web)
target_link_options(torvel_web PRIVATE ${TORVEL_PAGE_LINK})

# The same program with its functions' names and Asyncify's account of what
# it instruments (names/asyncify.txt), made only for web_waiting_calls.
add_executable(torvel_web_names EXCLUDE_FROM_ALL src/app/web/web_main.cpp)
set_target_properties(torvel_web_names PROPERTIES OUTPUT_NAME torvel
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/names
    RULE_LAUNCH_LINK "${PROJECT_SOURCE_DIR}/cmake/link_output_to.sh ${CMAKE_BINARY_DIR}/names/asyncify.txt")
target_link_libraries(torvel_web_names PRIVATE torvel_app_web)
target_link_options(torvel_web_names PRIVATE ${TORVEL_PAGE_LINK} --profiling-funcs -sASYNCIFY_ADVISE=1)

# The page's own files, copied as they are; the templates (*.in) are filled
# in below.
file(GLOB_RECURSE TORVEL_PAGE_FILES CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/web
    ${PROJECT_SOURCE_DIR}/web/*)
list(FILTER TORVEL_PAGE_FILES EXCLUDE REGEX "\\.in$")
# The page is one document: its style, its modules and the program's module
# (torvel.js) go into index.html, so that a first visit asks for the document
# and then, at once, for the program its head preloads: one round of
# requests after the document, not one more for each file it names or
# imports, which is what a slow phone network feels most. The modules go as
# one (Debian's rollup), minified by Debian's terser (comments, indentation
# and long local names are for their readers).
set(TORVEL_SCRIPTS ${TORVEL_PAGE_FILES})
list(FILTER TORVEL_SCRIPTS INCLUDE REGEX "^js/.*\\.js$")
list(FILTER TORVEL_PAGE_FILES EXCLUDE REGEX "^js/.*\\.js$|^torvel\\.css$")
list(TRANSFORM TORVEL_SCRIPTS PREPEND ${PROJECT_SOURCE_DIR}/web/)
find_program(TORVEL_ROLLUP rollup REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/page-bundle.min.js
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${TORVEL_PROGRAM}/js
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/web/js ${TORVEL_PROGRAM}/js
    COMMAND ${TORVEL_ROLLUP} --silent --format es --file ${CMAKE_BINARY_DIR}/page-bundle.js
        ${TORVEL_PROGRAM}/js/page.js
    COMMAND ${TORVEL_PACK_JS} ${CMAKE_BINARY_DIR}/page-bundle.min.js ${CMAKE_BINARY_DIR}/page-bundle.js
    DEPENDS ${TORVEL_SCRIPTS} torvel_web $<TARGET_FILE:torvel_web>
    COMMENT "Putting the page's modules and the program's together")
# What older builds left in the site beside the document is taken out.
add_custom_command(OUTPUT ${TORVEL_SITE}/index.html
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${TORVEL_SITE}/js ${TORVEL_SITE}/torvel.js ${TORVEL_SITE}/torvel.css
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/index.html.in
        -DSTYLE=${PROJECT_SOURCE_DIR}/web/torvel.css -DSCRIPT=${CMAKE_BINARY_DIR}/page-bundle.min.js
        -DOUTPUT=${TORVEL_SITE}/index.html -P ${PROJECT_SOURCE_DIR}/cmake/page_document.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/web/index.html.in ${PROJECT_SOURCE_DIR}/web/torvel.css
        ${CMAKE_BINARY_DIR}/page-bundle.min.js ${PROJECT_SOURCE_DIR}/cmake/page_document.cmake
    COMMENT "Writing the page's document")
add_custom_command(OUTPUT ${TORVEL_SITE}/torvel.wasm
    COMMAND ${CMAKE_COMMAND} -E copy ${TORVEL_PROGRAM}/torvel.wasm ${TORVEL_SITE}/torvel.wasm
    DEPENDS torvel_web $<TARGET_FILE:torvel_web>)
set(copied ${TORVEL_SITE}/index.html ${TORVEL_SITE}/torvel.wasm)
foreach(file ${TORVEL_PAGE_FILES})
    get_filename_component(folder ${TORVEL_SITE}/${file} DIRECTORY)
    add_custom_command(OUTPUT ${TORVEL_SITE}/${file}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/${file} ${TORVEL_SITE}/${file}
        DEPENDS ${PROJECT_SOURCE_DIR}/web/${file})
    list(APPEND copied ${TORVEL_SITE}/${file})
endforeach()

# The icons, drawn by the game's own code as the desktop's icon is, and the
# web app manifest with the palette's colours; run under Node.
add_executable(draw_web_icons tools/draw_web_icons.cpp)
target_link_libraries(draw_web_icons PRIVATE torvel_screen torvel_headless_backend)
target_link_options(draw_web_icons PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0
    -sENVIRONMENT=node)
set(TORVEL_ICONS ${TORVEL_SITE}/icons/torvel-192.png ${TORVEL_SITE}/icons/torvel-512.png
    ${TORVEL_SITE}/icons/torvel-maskable-512.png)
add_custom_command(OUTPUT ${TORVEL_ICONS} ${TORVEL_SITE}/manifest.webmanifest
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TORVEL_SITE}/icons
    COMMAND draw_web_icons ${TORVEL_SITE} ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest.in
    DEPENDS draw_web_icons ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest.in
    COMMENT "Drawing the page's icons with the knight's glyph")

# The service worker, last: it lists every other file of the site with its
# hash, and is versioned by them.
add_custom_command(OUTPUT ${TORVEL_SITE}/service-worker.js
    COMMAND ${CMAKE_COMMAND} -DSITE=${TORVEL_SITE} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/service-worker.js.in
        -P ${PROJECT_SOURCE_DIR}/cmake/service_worker.cmake
    COMMAND ${TORVEL_PACK_JS} ${TORVEL_SITE}/service-worker.js ${TORVEL_SITE}/service-worker.js
    DEPENDS ${copied} ${TORVEL_ICONS} ${TORVEL_SITE}/manifest.webmanifest torvel_web
        $<TARGET_FILE:torvel_web> ${PROJECT_SOURCE_DIR}/web/service-worker.js.in
        ${PROJECT_SOURCE_DIR}/cmake/service_worker.cmake
    COMMENT "Listing the site's files in its service worker")
add_custom_target(torvel_page ALL DEPENDS ${copied} ${TORVEL_ICONS} ${TORVEL_SITE}/service-worker.js)

# torvel-headless under Node: the same runner, reading its script from the
# real file system; it writes no PNG (there is no PNG library here). Its
# ends (the script ran out, Esc) are exceptions, which need catching on.
add_executable(torvel_headless tools/torvel_headless.cpp)
set_target_properties(torvel_headless PROPERTIES OUTPUT_NAME torvel-headless)
target_link_libraries(torvel_headless PRIVATE torvel_app_common torvel_headless_backend
    torvel_xboard)
target_compile_definitions(torvel_headless PRIVATE TORVEL_NO_PNG TORVEL_VERSION="${PROJECT_VERSION}")
target_compile_options(torvel_headless PRIVATE -fexceptions)
target_link_options(torvel_headless PRIVATE -fexceptions -sENVIRONMENT=node -sNODERAWFS=1
    -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
