# cmake -DPROGRAM=<program> -P check_unknown_display.cmake
# A program started with a VELTRANE_DISPLAY it does not know ends at once with status 2 and one
# line on standard error naming the values it takes.
execute_process(COMMAND ${CMAKE_COMMAND} -E env VELTRANE_DISPLAY=bogus ${PROGRAM}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
if(NOT status STREQUAL "2")
    message(FATAL_ERROR "${PROGRAM} ended with \"${status}\", not 2; stderr: ${err}")
endif()
if(NOT out STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} wrote to standard output: ${out}")
endif()
if(NOT err MATCHES "^veltrane: VELTRANE_DISPLAY=\"bogus\" [^\n]*x11[^\n]*headless[^\n]*\n$")
    message(FATAL_ERROR "${PROGRAM} did not say it in one line naming x11 and headless: ${err}")
endif()
