# Writes the test functions of a QtTest executable to OUTPUT, one a line.
# Run after each build of the executable (see qtx_add_test EACH_FUNCTION).
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${EXECUTABLE} -functions
    OUTPUT_VARIABLE listed RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${EXECUTABLE} -functions failed: ${result}")
endif()
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*\\(\\)" calls "${listed}")
if(NOT calls)
    message(FATAL_ERROR "${EXECUTABLE} lists no test functions")
endif()
set(functions "")
foreach(call IN LISTS calls)
    string(REPLACE "()" "" function "${call}")
    string(APPEND functions "${function}\n")
endforeach()
# Unchanged lists keep their time stamp, so nothing that depends on them reruns.
file(WRITE ${OUTPUT}.new "${functions}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUTPUT}.new ${OUTPUT})
file(REMOVE ${OUTPUT}.new)
