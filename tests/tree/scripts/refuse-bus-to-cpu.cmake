# A tree of two allowed includes and one bus-to-processor include: the check
# must fail and name that one file.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(WRITE "${WORK_DIR}/src/bus/Good.h" "#pragma once\n#include \"core/EmuObject.h\"\n")
file(WRITE "${WORK_DIR}/src/cpu/Cpu.h" "#pragma once\n#include \"bus/Good.h\"\n")
file(WRITE "${WORK_DIR}/src/bus/Bad.cpp" "#include \"bus/Good.h\"\n  #  include \"cpu/Cpu.h\"\n")
file(MAKE_DIRECTORY "${WORK_DIR}/src/core")
execute_process(COMMAND ${CMAKE_COMMAND} -DSRC_DIR=${WORK_DIR}/src -P ${CHECK}
  RESULT_VARIABLE result ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a bus module including a processor header")
endif()
if(NOT output MATCHES "bus/Bad.cpp: bus may not include cpu" OR output MATCHES "Good.h|cpu/Cpu.h:")
  message(FATAL_ERROR "the check did not name exactly bus/Bad.cpp:\n${output}")
endif()
