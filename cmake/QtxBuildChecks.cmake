# A warning is an error, so none accumulates unread; a build for a compiler
# that warns about more can turn it off with -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF.
if(NOT DEFINED CMAKE_COMPILE_WARNING_AS_ERROR)
    set(CMAKE_COMPILE_WARNING_AS_ERROR ON)
endif()

# A build of its own for scripts/test-sanitized: memory errors and undefined
# behaviour stop the program where they happen instead of passing unseen.
option(QTX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(QTX_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# Every test executable carries its own copy of the debug information of the
# libraries it links; compressed, a build tree takes half the disk. zstd costs
# the link next to nothing (zlib doubles it). Left out of the sanitized build,
# whose runtime must read the line tables to print a report.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,--compress-debug-sections=zstd" QTX_LINKER_COMPRESSES_DEBUG)
if(QTX_LINKER_COMPRESSES_DEBUG AND NOT QTX_SANITIZE)
    add_link_options(-Wl,--compress-debug-sections=zstd)
endif()

# Marks the tests that scripts/test-sanitized runs (all of this folder's when
# none are named): they carry the label "sanitized" and join the
# sanitized-tests target that builds them.
function(qtx_sanitized_tests)
    set(tests ${ARGN})
    if(NOT tests)
        get_property(tests DIRECTORY PROPERTY TESTS)
    endif()
    foreach(test IN LISTS tests)
        set_property(TEST ${test} APPEND PROPERTY LABELS sanitized)
        if(TARGET ${test})
            set_property(GLOBAL APPEND PROPERTY QTX_SANITIZED_TARGETS ${test})
        endif()
    endforeach()
endfunction()
