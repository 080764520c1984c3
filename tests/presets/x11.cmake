# The panel's file buttons in a real X11 window under Xvfb, with and without a portal on a private bus.
if(NOT WIN32)
  find_package(X11)
  find_program(VELDA_XVFB_RUN xvfb-run)
  if(X11_FOUND AND VELDA_XVFB_RUN AND TARGET velda_fake_portal)
    add_executable(preset_panel_x11_tests ${CMAKE_CURRENT_LIST_DIR}/PanelX11DialogTest.cpp
      ${CMAKE_SOURCE_DIR}/platform/ModuleResourcesNone.cpp)
    target_link_libraries(preset_panel_x11_tests PRIVATE velda_preset_editor velda_registry_test_root velda_test_support
      velda_fake_portal ${X11_LIBRARIES} GTest::gtest GTest::gtest_main)
    target_include_directories(preset_panel_x11_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests ${X11_INCLUDE_DIR})
    set_target_properties(preset_panel_x11_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME preset_panel_x11_tests COMMAND ${VELDA_XVFB_RUN} -a -s "-screen 0 640x480x24 -noreset"
      $<TARGET_FILE:preset_panel_x11_tests>)
    set_tests_properties(preset_panel_x11_tests PROPERTIES
      ENVIRONMENT "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/tests/user-store")
  endif()
endif()
