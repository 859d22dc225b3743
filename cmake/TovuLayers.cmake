# The layers are OBJECT libraries: every object file of a layer is linked
# into the programs that use it, so types and engine states that register
# themselves from static initialisers are never dropped by the linker.
# "world" is the level world (game objects that draw and collide, levels,
# rooms); it stands on the scene graph, which stands on the engine core.
set(TOVU_LAYERS foundation engine scene world gui zoo gameflow)

# tovu_layer(NAME SOURCES...): the layer library tovu_NAME, standing on the
# layer to its left.
function(tovu_layer name)
    set(sources ${ARGN})
    list(FILTER ARGN INCLUDE REGEX "\\.cpp$")
    if(NOT ARGN)
        file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/empty_layer.cpp "// This layer has no sources yet.\n")
        list(APPEND sources ${CMAKE_CURRENT_BINARY_DIR}/empty_layer.cpp)
    endif()
    add_library(tovu_${name} OBJECT ${sources})
    target_include_directories(tovu_${name} PUBLIC ${PROJECT_SOURCE_DIR})
    list(FIND TOVU_LAYERS ${name} index)
    if(index GREATER 0)
        math(EXPR below "${index} - 1")
        list(GET TOVU_LAYERS ${below} lower)
        target_link_libraries(tovu_${name} PUBLIC tovu_${lower})
    endif()
endfunction()

# tovu_link_layers(TARGET TOP): links the objects of every layer from
# foundation up to TOP into TARGET.
function(tovu_link_layers target top)
    foreach(layer IN LISTS TOVU_LAYERS)
        target_link_libraries(${target} PRIVATE tovu_${layer})
        if(layer STREQUAL top)
            break()
        endif()
    endforeach()
endfunction()

# server/ is a program beside the layers: it may include foundation/ and
# nothing above it. tovu_check_server_includes(FOLDER) stops the configure
# step when a source under FOLDER includes a layer above foundation.
function(tovu_check_server_includes folder)
    set(above ${TOVU_LAYERS})
    list(REMOVE_ITEM above foundation)
    list(JOIN above "|" pattern)
    file(GLOB_RECURSE sources ${folder}/*.h ${folder}/*.cpp)
    foreach(source IN LISTS sources)
        file(STRINGS ${source} includes REGEX "^#include \"(${pattern})/")
        if(includes)
            message(FATAL_ERROR "${source} includes a layer above foundation: ${includes}")
        endif()
    endforeach()
endfunction()
