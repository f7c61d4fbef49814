# The Z80 exercisers on cpmrun: prelim.com (the instructions zexdoc relies on)
# and zexdoc.com (every instruction group against a real Z80's CRCs, several
# billion clocks, labelled slow). A missing program fails when the environment
# variable CI is set and is skipped otherwise.
set(KADMI_Z80_EXERCISER_RUNNER ${CMAKE_CURRENT_BINARY_DIR}/run-z80-exerciser.cmake)
file(WRITE ${KADMI_Z80_EXERCISER_RUNNER} [=[
# cmake -DCPMRUN=... -DPROGRAM=... -DSUCCESS=... -P run-z80-exerciser.cmake
if(NOT EXISTS "${PROGRAM}")
  if(DEFINED ENV{CI})
    message(FATAL_ERROR "test data missing: ${PROGRAM}")
  endif()
  message("SKIPPED: test data missing: ${PROGRAM}")
  return()
endif()
execute_process(COMMAND "${CPMRUN}" z80 "${PROGRAM}"
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
message("${output}${errors}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpmrun ended with ${status}")
endif()
if(output MATCHES "ERROR")
  message(FATAL_ERROR "a group reported ERROR")
endif()
string(FIND "${output}" "${SUCCESS}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "no \"${SUCCESS}\" in the output")
endif()
]=])

set(KADMI_Z80_EXERCISER_DIR ${CMAKE_SOURCE_DIR}/../shared/testdata/cpm)

add_test(NAME CpuZ80Exerciser.prelim
  COMMAND ${CMAKE_COMMAND} -DCPMRUN=$<TARGET_FILE:cpmrun>
    -DPROGRAM=${KADMI_Z80_EXERCISER_DIR}/prelim.com
    "-DSUCCESS=Preliminary tests complete"
    -P ${KADMI_Z80_EXERCISER_RUNNER})
set_tests_properties(CpuZ80Exerciser.prelim PROPERTIES
  SKIP_REGULAR_EXPRESSION "SKIPPED: test data missing" TIMEOUT 60)

# Every group line ends in OK; "Tests complete" shows the run got to the end.
add_test(NAME CpuZ80Exerciser.zexdoc
  COMMAND ${CMAKE_COMMAND} -DCPMRUN=$<TARGET_FILE:cpmrun>
    -DPROGRAM=${KADMI_Z80_EXERCISER_DIR}/zexdoc.com
    "-DSUCCESS=Tests complete"
    -P ${KADMI_Z80_EXERCISER_RUNNER})
set_tests_properties(CpuZ80Exerciser.zexdoc PROPERTIES
  SKIP_REGULAR_EXPRESSION "SKIPPED: test data missing" TIMEOUT 1500 LABELS slow)
