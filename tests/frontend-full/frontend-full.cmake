# The full front end's tests link its real half of the host contract in place
# of the recording host, and start the toolkit on the display that xvfb-run
# gives (scripts/test.sh runs every test under it).
if(TARGET kadmi_frontend_full)
  target_link_libraries(test_frontend_full PRIVATE kadmi_frontend_full)
  if(TARGET kadmi)
    add_dependencies(test_frontend_full kadmi)
  endif()
  find_package(X11 QUIET)
  if(X11_FOUND)
    target_link_libraries(test_frontend_full PRIVATE X11::X11)
    target_compile_definitions(test_frontend_full PRIVATE KADMI_TEST_X11)
  endif()
endif()
