# The CLAP builds against their VST 2.4 twins, loaded the way velda loads them (the CLAP one
# through its bridge): identical output for every factory program, automation at its sample.
velda_add_test(format_clap_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ClapEquivalenceTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ClapParametersTest.cpp
    ${CMAKE_SOURCE_DIR}/tools/ProgramSelector.cpp ${CMAKE_SOURCE_DIR}/tools/CommandSupport.cpp
  LIBRARIES velda_plugin_host)
target_include_directories(format_clap_tests PRIVATE ${CMAKE_SOURCE_DIR})
if(NOT WIN32)
  target_link_libraries(format_clap_tests PRIVATE ${CMAKE_DL_LIBS})
endif()
add_dependencies(format_clap_tests emberline2_plugin emberline_plugin cindermote_plugin
  emberline2_plugin_clap emberline_plugin_clap cindermote_plugin_clap)

if(NOT WIN32)
  velda_add_test(format_clap_host_scan SOURCES ${CMAKE_CURRENT_LIST_DIR}/ClapHostScanTest.cpp)
  add_dependencies(format_clap_host_scan emberline2_plugin_clap emberline_plugin_clap cindermote_plugin_clap)

  # The editor in a real X11 window, under Xvfb.
  find_package(X11)
  find_program(VELDA_XVFB_RUN xvfb-run)
  if(X11_FOUND AND VELDA_XVFB_RUN)
    velda_add_test(format_clap_editor_x11
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/ClapEditorX11Test.cpp
      LIBRARIES velda_plugin_host ${X11_LIBRARIES})
    target_include_directories(format_clap_editor_x11 PRIVATE ${CMAKE_SOURCE_DIR} ${X11_INCLUDE_DIR})
    add_dependencies(format_clap_editor_x11 emberline2_plugin_clap)
    set_property(TEST format_clap_editor_x11 PROPERTY ENVIRONMENT_MODIFICATION "DISPLAY=unset:")
    # Run under Xvfb in place of the plain run velda_add_test registered.
    add_test(NAME format_clap_editor_x11_xvfb COMMAND ${VELDA_XVFB_RUN} -a -s "-screen 0 640x480x24 -noreset"
      $<TARGET_FILE:format_clap_editor_x11>)
    set_tests_properties(format_clap_editor_x11_xvfb PROPERTIES ENVIRONMENT
      "VELDA_PLUGIN_DIR=${VELDA_OUTPUT_PLUGINS};XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/tests/user-store")
  endif()
endif()

velda_add_test(format_clap_adapter_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ClapAdapterTest.cpp
  LIBRARIES velda_clap_adapter velda_format_common emberline_plugin_product)
