# The system's file dialog closed under the editor's feet (Windows builds, run under wine).
if(WIN32)
  velda_add_test(preset_panel_win32_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/PanelWin32DialogTest.cpp ${CMAKE_SOURCE_DIR}/platform/ModuleResourcesNone.cpp
    LIBRARIES velda_preset_editor velda_registry_test_root velda_test_support)
endif()
# Wine shows windows through an X server: the dialog needs one.
if(WIN32)
  find_program(VELDA_XVFB_RUN xvfb-run)
  find_program(VELDA_WINE wine)
  if(VELDA_XVFB_RUN AND VELDA_WINE)
    add_test(NAME preset_panel_win32_tests_xvfb COMMAND ${VELDA_XVFB_RUN} -a ${VELDA_WINE}
      $<TARGET_FILE:preset_panel_win32_tests>)
  endif()
endif()
