# The lite front end's own functions are not in the core library: its tests
# compile the ones they check (the host contract itself comes from the
# recording host), and the process tests run the real kadmi-lite.
target_sources(test_frontend_lite PRIVATE
  ${CMAKE_SOURCE_DIR}/src/frontend-lite/LiteFileDialog.cpp
  ${CMAKE_SOURCE_DIR}/src/frontend-lite/LiteDirListing.cpp)
if(TARGET kadmi-lite)
  add_dependencies(test_frontend_lite kadmi-lite)
endif()
# The window title test reads the title on a virtual X display.
find_package(X11 QUIET)
if(X11_FOUND)
  target_link_libraries(test_frontend_lite PRIVATE X11::X11)
  target_compile_definitions(test_frontend_lite PRIVATE KADMI_TEST_X11)
endif()
