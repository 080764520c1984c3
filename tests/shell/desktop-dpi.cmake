# Windows: the editor inside a parent window of 192 DPI opens at 2x. Wine shows windows through an
# X server, so the case runs under Xvfb (without a display it skips).
if(WIN32)
  velda_add_test(desktop_dpi_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/DesktopDpiTest.cpp
    LIBRARIES velda_plugin_host)
  set_tests_properties(desktop_dpi_tests PROPERTIES RUN_SERIAL TRUE)
  target_include_directories(desktop_dpi_tests PRIVATE ${CMAKE_SOURCE_DIR})
  add_dependencies(desktop_dpi_tests emberline2_plugin)
  find_program(VELDA_XVFB_RUN xvfb-run)
  find_program(VELDA_WINE wine)
  if(VELDA_XVFB_RUN AND VELDA_WINE)
    add_test(NAME desktop_dpi_tests_xvfb COMMAND ${VELDA_XVFB_RUN} -a -s "-screen 0 1280x1024x24"
      ${VELDA_WINE} $<TARGET_FILE:desktop_dpi_tests>)
    get_test_property(desktop_dpi_tests ENVIRONMENT _velda_dpi_environment)
    # It changes the wine prefix's LogPixels for its run: no other test runs beside it.
    set_tests_properties(desktop_dpi_tests_xvfb PROPERTIES ENVIRONMENT "${_velda_dpi_environment}" RUN_SERIAL TRUE)
  endif()
endif()
