# Helpers that turn a folder into a library or a test program.

# lumexa_folder_library(name folder [QT] [RECURSE] DEPS ...): every *.cpp directly in the folder
# (with RECURSE, also in its sub-folders), except main.cpp, becomes the static library `name`. Includes name the room from the folder's
# root (`#include "image/config_image.h"`). Every library gets `name_link_check`, a program that
# links all of the library's objects with only the libraries it declares, so a call into a room
# that the library does not name fails the build.
function(lumexa_folder_library name folder)
    cmake_parse_arguments(ARG "QT;RECURSE" "" "DEPS;EXCLUDE" ${ARGN})
    if(ARG_RECURSE)
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    else()
        file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    endif()
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    foreach(ex IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "/${ex}$")
    endforeach()
    if(ARG_QT)
        file(GLOB resources CONFIGURE_DEPENDS ${folder}/*.qrc)
        list(APPEND sources ${resources})
    endif()
    if(NOT sources)
        file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp "// ${name} has no sources yet\n")
        set(sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    endif()
    add_library(${name} STATIC ${sources})
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR PARENT_PATH include_root)
    if(CMAKE_CURRENT_SOURCE_DIR STREQUAL "${CMAKE_SOURCE_DIR}/source")
        set(include_root ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    target_include_directories(${name} PUBLIC ${include_root})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(ARG_QT)
        set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
    endif()

    if(CMAKE_CURRENT_SOURCE_DIR MATCHES "/tests$")
        return()   # test support is not a room
    endif()
    set(check_main ${CMAKE_BINARY_DIR}/link_check_main.cpp)
    if(NOT EXISTS ${check_main})
        file(WRITE ${check_main} "// Links one room's objects alone; it is built, never run.\nint main() { return 0; }\n")
    endif()
    add_executable(${name}_link_check ${check_main})
    set_target_properties(${name}_link_check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/link_checks)
    target_link_libraries(${name}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
endfunction()

# lumexa_folder_tests(name folder DEPS ...): every *.cpp in the folder is one test program,
# each GoogleTest case registered with CTest.
function(lumexa_folder_tests name folder)
    cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(ARG_QT)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LUMEXA_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
