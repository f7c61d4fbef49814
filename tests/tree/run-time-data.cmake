# Building a program alone (as scripts/run.sh does) makes everything it reads
# at run time: the copied data and the debugger's font.
if(TARGET kadmi_dbgfont AND CMAKE_GENERATOR STREQUAL "Ninja")
  foreach(program kadmi-lite kadmi)
    if(TARGET ${program})
      add_test(NAME ProgramBuildMakesItsRunTimeData-${program}
        COMMAND sh -c "commands=$(\"$1\" -C \"$2\" -t commands \"$3\") && \
                       printf '%s' \"$commands\" | grep -q 'CopyData.cmake' && \
                       printf '%s' \"$commands\" | grep -q 'dbgfont.bin'"
                sh ${CMAKE_MAKE_PROGRAM} ${CMAKE_BINARY_DIR} ${program})
    endif()
  endforeach()
endif()
