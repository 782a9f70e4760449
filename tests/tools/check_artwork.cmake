# Runs the artwork generators into a scratch folder and compares their output with the files
# committed in kestrune/resources/ and tarvello/resources/: the generators are deterministic, so any difference
# means a generator changed without its output being regenerated (scripts/make-artwork).
foreach(var KESTRUNE TARVELLO SOURCE WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "check_artwork: ${var} is not set")
    endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/kestrune/resources ${WORK}/tarvello/resources)
execute_process(COMMAND ${KESTRUNE} ${WORK}/kestrune/resources RESULT_VARIABLE kestrune_result)
execute_process(COMMAND ${TARVELLO} ${WORK}/tarvello/resources RESULT_VARIABLE tarvello_result)
if(NOT kestrune_result EQUAL 0 OR NOT tarvello_result EQUAL 0)
    message(FATAL_ERROR "an artwork generator failed")
endif()
foreach(file kestrune/resources/kestrune.ico kestrune/resources/tray.ico
             kestrune/resources/hand.cur kestrune/resources/speaker.bmp
             kestrune/resources/about.bmp tarvello/resources/tarvello.ico
             tarvello/resources/toolbar.bmp)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${file} ${SOURCE}/${file}
                    RESULT_VARIABLE different)
    if(different)
        message(FATAL_ERROR "${file} differs from what its generator writes now")
    endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
