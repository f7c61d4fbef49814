# The lite front end's own functions are not in the core library: its tests
# compile the ones they check (the host contract itself comes from the
# recording host), and the process tests run the real kadmi-lite.
target_sources(test_frontend_lite PRIVATE
  ${CMAKE_SOURCE_DIR}/src/frontend-lite/LiteFileDialog.cpp
  ${CMAKE_SOURCE_DIR}/src/frontend-lite/LiteDirListing.cpp)
if(TARGET kadmi-lite)
  add_dependencies(test_frontend_lite kadmi-lite)
endif()
# The tests on a virtual X display read the window's title and press keys
# through the X server's test extension.
find_package(X11 QUIET)
if(X11_FOUND AND X11_XTest_FOUND)
  target_link_libraries(test_frontend_lite PRIVATE X11::X11 X11::Xtst)
  target_compile_definitions(test_frontend_lite PRIVATE KADMI_TEST_X11)
endif()
