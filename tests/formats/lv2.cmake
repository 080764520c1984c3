# The LV2 bundles (Linux only): against Debian's LV2 tools and the VST 2.4 libraries, and the
# adapter's port, state and editor rules on its own.
if(NOT WIN32)
  velda_add_test(lv2_bundle_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/Lv2BundleTest.cpp ${CMAKE_SOURCE_DIR}/tests/tools/ToolRunner.cpp
    LIBRARIES velda_test_support)
  add_dependencies(lv2_bundle_tests velda emberline2_plugin emberline_plugin cindermote_plugin
    emberline2_plugin_lv2 emberline_plugin_lv2 cindermote_plugin_lv2)
endif()
if(NOT WIN32)
  velda_add_test(lv2_adapter_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/Lv2PluginTest.cpp
    LIBRARIES velda_lv2_adapter velda_format_common emberline2_plugin_product)
endif()
