# The layers of src/, each folder its own static library that links only the
# layers below it (an arrow: the layer on the right links the one on its left):
#
#   state     <-  screen  <-  engine  <-  play  <-  app/common  <-  app/desktop (torvel)
#   platform  <-  screen      screen  <-  script <-  app/common  <-  app/web (the page)
#   platform  <-  files  <-  backends/sdl           (torvel)
#   platform  <-  backends/headless                 (torvel-headless, the tests)
#   platform  <-  backends/web  <-  app/web
#
# state depends on nothing: it is the game's data alone. The programs link
# what they need (torvel: app/desktop and backends/sdl; the page: app/web).
#
# A layer's headers are reachable only by the targets that link it: each
# library's include path is a folder of its own in the build tree that holds
# one link to the layer's source folder, so `#include "engine/search.h"`
# compiles in play and fails to build in screen.

set(TORVEL_LAYER_INCLUDES ${CMAKE_BINARY_DIR}/layer-include)

# torvel_layer(TARGET FOLDER [LINKS target...] [EXTRA_SOURCES file...]
# [EXCLUDE name...]) builds src/FOLDER/*.cpp but the EXCLUDEd names (an entry
# point), with any EXTRA_SOURCES, as TARGET, whose users include its headers
# as "FOLDER/x.h".
function(torvel_layer target folder)
    cmake_parse_arguments(LAYER "" "" "LINKS;EXTRA_SOURCES;EXCLUDE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    foreach(name ${LAYER_EXCLUDE})
        list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/src/${folder}/${name})
    endforeach()
    add_library(${target} STATIC ${sources} ${LAYER_EXTRA_SOURCES})
    set(root ${TORVEL_LAYER_INCLUDES}/${target})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${LAYER_LINKS})
    set_property(GLOBAL APPEND PROPERTY TORVEL_LAYER_TARGETS ${target})
endfunction()
