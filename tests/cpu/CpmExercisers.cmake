# The CP/M processor exercisers, run through cpmrun as CTest tests. Included
# by tests/CMakeLists.txt it declares the tests; run with -P it is the check of
# one run. A missing program fails the test under CI and skips it elsewhere.
#
#   kadmi_cpm_test(NAME PROCESSOR FILE PASS_TEXT FAIL_TEXT [slow])
# PASS_TEXT must appear in the output, FAIL_TEXT must not (empty: no check).

if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT EXISTS "${PROGRAM}")
    if(DEFINED ENV{CI})
      message(FATAL_ERROR "test data missing: ${PROGRAM}")
    endif()
    message("CPM-SKIP: test data missing: ${PROGRAM}")
    return()
  endif()
  execute_process(COMMAND "${CPMRUN}" "${PROCESSOR}" "${PROGRAM}"
    OUTPUT_VARIABLE output RESULT_VARIABLE result)
  message("${output}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpmrun ended with ${result}")
  endif()
  string(FIND "${output}" "${PASS_TEXT}" passAt)
  if(passAt EQUAL -1)
    message(FATAL_ERROR "the output lacks \"${PASS_TEXT}\"")
  endif()
  if(NOT "${FAIL_TEXT}" STREQUAL "")
    string(FIND "${output}" "${FAIL_TEXT}" failAt)
    if(NOT failAt EQUAL -1)
      message(FATAL_ERROR "the output holds \"${FAIL_TEXT}\"")
    endif()
  endif()
  return()
endif()

set(KADMI_CPM_DIR "${CMAKE_SOURCE_DIR}/../shared/testdata/cpm")

function(kadmi_cpm_test name processor file passText failText)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DCPMRUN=$<TARGET_FILE:cpmrun> -DPROCESSOR=${processor}
      -DPROGRAM=${KADMI_CPM_DIR}/${file} "-DPASS_TEXT=${passText}" "-DFAIL_TEXT=${failText}"
      -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "CPM-SKIP" TIMEOUT 1800)
  if(ARGN STREQUAL "slow")
    set_tests_properties(${name} PROPERTIES LABELS slow)
  endif()
endfunction()

kadmi_cpm_test(Cpm8080.TST8080 8080 TST8080.COM "CPU IS OPERATIONAL" "")
kadmi_cpm_test(Cpm8080.8080PRE 8080 8080PRE.COM "8080 Preliminary tests complete" "ERROR")
kadmi_cpm_test(Cpm8080.8080EXM 8080 8080EXM.COM "Tests complete" "ERROR" slow)
