# The source tree keeps to its folders' include directions; the check itself
# is shown to catch a bus module that includes a processor header.
add_test(NAME IncludeDirections
  COMMAND ${CMAKE_COMMAND} -DSRC_DIR=${CMAKE_SOURCE_DIR}/src -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludeDirections.cmake)
add_test(NAME IncludeDirectionsRefuseBusToCpu
  COMMAND ${CMAKE_COMMAND} -DCHECK=${CMAKE_SOURCE_DIR}/cmake/CheckIncludeDirections.cmake
    -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/include-directions -P ${CMAKE_CURRENT_LIST_DIR}/scripts/refuse-bus-to-cpu.cmake)
