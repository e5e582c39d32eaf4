# cmake -DEMULATOR=... -DWINE=... -DPROGRAM=... -P: a program that crashes under Wine ends within
# seconds with a failing status, its backtrace, and a line that says it crashed.
execute_process(COMMAND ${EMULATOR} ${WINE} ${PROGRAM} TIMEOUT 30
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result MATCHES "^[0-9]+$")
    message(FATAL_ERROR "the crash did not end by itself: ${result}")
endif()
if(result EQUAL 0)
    message(FATAL_ERROR "the crash passed for success:\n${err}")
endif()
if(NOT out MATCHES "Backtrace:" OR NOT err MATCHES "crash.exe crashed")
    message(FATAL_ERROR "no backtrace, or no word of the crash:\n${out}\n${err}")
endif()
message(STATUS "status ${result}, with a backtrace")
