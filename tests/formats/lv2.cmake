# The LV2 bundles (Linux only): against Debian's LV2 tools and the VST 2.4 libraries, and the
# adapter's port, state and editor rules on its own.
if(NOT WIN32)
  velda_add_test(lv2_bundle_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/Lv2BundleTest.cpp ${CMAKE_SOURCE_DIR}/tests/tools/ToolRunner.cpp
    LIBRARIES velda_test_support)
  add_dependencies(lv2_bundle_tests velda emberline2_plugin emberline_plugin cindermote_plugin
    emberline2_plugin_lv2 emberline_plugin_lv2 cindermote_plugin_lv2)
  if(VELDA_SANITIZE)
    set_property(TEST lv2_bundle_tests APPEND PROPERTY ENVIRONMENT VELDA_SANITIZED=1)
  endif()
endif()
if(NOT WIN32)
  velda_add_test(lv2_adapter_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/Lv2PluginTest.cpp ${CMAKE_SOURCE_DIR}/tools/AllocationCounter.cpp
    LIBRARIES velda_lv2_adapter velda_format_common emberline2_plugin_product)
endif()

# jalv shows the editors under Xvfb (with a JACK server on its dummy driver).
if(NOT WIN32)
  find_package(X11)
  find_program(VELDA_XVFB_RUN xvfb-run)
  if(X11_FOUND AND VELDA_XVFB_RUN AND NOT VELDA_SANITIZE)
    add_executable(lv2_jalv_tests ${CMAKE_CURRENT_LIST_DIR}/Lv2JalvTest.cpp
      ${CMAKE_SOURCE_DIR}/tests/toolkit/StbImplementations.cpp)
    target_link_libraries(lv2_jalv_tests PRIVATE ${X11_LIBRARIES} GTest::gtest GTest::gtest_main)
    target_include_directories(lv2_jalv_tests SYSTEM PRIVATE /usr/include/stb ${X11_INCLUDE_DIR})
    set_target_properties(lv2_jalv_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_dependencies(lv2_jalv_tests emberline2_plugin_lv2 emberline_plugin_lv2 cindermote_plugin_lv2)
    add_test(NAME lv2_jalv_tests COMMAND ${VELDA_XVFB_RUN} -a -s "-screen 0 800x600x24 -noreset"
      $<TARGET_FILE:lv2_jalv_tests>)
    set_tests_properties(lv2_jalv_tests PROPERTIES ENVIRONMENT
      "VELDA_PLUGIN_DIR=${VELDA_OUTPUT_PLUGINS};VELDA_BINARY_DIR=${CMAKE_BINARY_DIR};XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/tests/user-store")
  endif()
endif()
