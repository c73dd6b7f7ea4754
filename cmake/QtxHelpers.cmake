# One static library per source folder; include paths always start at src/.
function(qtx_add_module name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS")
    add_library(${name} STATIC ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC_DEPS} PRIVATE ${arg_PRIVATE_DEPS})
endfunction()

# One QtTest executable per test file, run offscreen by CTest. EACH_FUNCTION
# makes every test function of the executable a CTest entry of its own
# ("name:function"), so a long table of renderings runs in parallel; the
# functions are read from the built executable, so one added later is never
# left out.
function(qtx_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "EACH_FUNCTION" "TIMEOUT" "SOURCES;LIBS;LABELS")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE Qt::Test qtx_testsupport ${arg_LIBS})
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 300)
    endif()
    set(environment "QT_QPA_PLATFORM=offscreen;QTX_SOURCE_DIR=${PROJECT_SOURCE_DIR};QTX_BINARY_DIR=${PROJECT_BINARY_DIR}")
    if(NOT arg_EACH_FUNCTION)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "${environment}"
            LABELS "${arg_LABELS}"
            TIMEOUT ${arg_TIMEOUT})
        return()
    endif()
    set(functions_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_functions.txt)
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -D EXECUTABLE=$<TARGET_FILE:${name}> -D OUTPUT=${functions_file}
            -P ${PROJECT_SOURCE_DIR}/cmake/QtxListTestFunctions.cmake
        BYPRODUCTS ${functions_file}
        VERBATIM)
    file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}_tests.cmake CONTENT "\
if(EXISTS \"${functions_file}\")
    file(STRINGS \"${functions_file}\" functions)
    foreach(function IN LISTS functions)
        add_test(\"${name}:\${function}\" \"$<TARGET_FILE:${name}>\" \"\${function}\")
        set_tests_properties(\"${name}:\${function}\" PROPERTIES
            ENVIRONMENT \"${environment}\" LABELS \"${arg_LABELS}\" TIMEOUT ${arg_TIMEOUT})
    endforeach()
else()
    add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}_tests.cmake)
endfunction()

# Adds each listed subdirectory. A listed folder without a CMakeLists.txt is an
# error, so a folder that was moved or misspelt never drops out of the build.
function(qtx_add_subdirectories)
    foreach(dir IN LISTS ARGN)
        if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir} has no CMakeLists.txt")
        endif()
        add_subdirectory(${dir})
    endforeach()
endfunction()

