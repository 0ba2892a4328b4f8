# Project-wide helpers: every library and test of ours gets the same warnings.

function(pw_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# pw_add_layer(name SOURCES ... LINKS ... PRIVATE_LINKS ...): one static library
# per folder of src/. The links state which layers it may use: LINKS are those
# its headers include (users of the layer see them too), PRIVATE_LINKS those
# only its sources use. Each layer's headers are seen
# only through its own include root (build/layers/<name>/<folder> pointing at
# the source folder), so including a header of a layer that is not linked
# fails to compile, not only to link.
function(pw_add_layer name)
    cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
    if(NOT ARG_FOLDER)
        set(ARG_FOLDER ${name})
    endif()
    set(root ${CMAKE_BINARY_DIR}/layers/${name})
    get_filename_component(parent ${root}/${ARG_FOLDER} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${root}/${ARG_FOLDER})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${ARG_FOLDER} SYMBOLIC COPY_ON_ERROR)
    endif()
    add_library(pw_${name} STATIC ${ARG_SOURCES})
    target_include_directories(pw_${name} PUBLIC ${root})
    target_link_libraries(pw_${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
    pw_warnings(pw_${name})
endfunction()

# pw_add_gtest(name [QT_APP] SOURCES ... LINKS ...): a GoogleTest program
# registered with CTest. QT_APP gives it a QApplication under the offscreen platform.
function(pw_add_gtest name)
    cmake_parse_arguments(ARG "QT_APP" "" "SOURCES;LINKS" ${ARGN})
    if(ARG_QT_APP)
        add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/gtest_qt_main.cpp)
        target_link_libraries(${name} PRIVATE ${ARG_LINKS} Qt6::Widgets GTest::gtest)
    else()
        add_executable(${name} ${ARG_SOURCES})
        target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main)
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    pw_warnings(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# pw_add_qtest(name SOURCES ... LINKS ...): a Qt Test program under the offscreen platform.
function(pw_add_qtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} Qt6::Test)
    pw_warnings(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
