# The VST3 face of the products: the adapter through its interfaces (with the tool's host-side
# objects as the host), and end to end through the velda tool and Ardour.
velda_add_test(vst3_adapter_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Vst3EffectTest.cpp ${CMAKE_SOURCE_DIR}/tools/Vst3HostObjects.cpp
  LIBRARIES velda_vst3_adapter velda_format_common emberline2_plugin_product velda_version)

# End to end through the velda tool: every factory program renders as the VST 2.4 build does.
velda_add_test(vst3_tool_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Vst3ToolTest.cpp ${CMAKE_SOURCE_DIR}/tests/tools/ToolRunner.cpp
  LIBRARIES velda_test_support)
add_dependencies(vst3_tool_tests velda emberline2_plugin emberline_plugin cindermote_plugin
  emberline2_plugin_vst3 emberline_plugin_vst3 cindermote_plugin_vst3)

# Ardour 7 (Linux), when installed: its scanner and its headless Lua session.
find_program(VELDA_ARDOUR_LUA ardour7-lua)
find_program(VELDA_ARDOUR_SCANNER ardour-vst3-scanner PATHS /usr/lib/ardour7 NO_DEFAULT_PATH)
if(NOT WIN32 AND VELDA_ARDOUR_LUA AND VELDA_ARDOUR_SCANNER)
  velda_add_test(vst3_ardour_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/Vst3ArdourTest.cpp ${CMAKE_SOURCE_DIR}/tests/tools/ToolRunner.cpp
    LIBRARIES velda_test_support)
  get_filename_component(_velda_ardour_libraries ${VELDA_ARDOUR_SCANNER} DIRECTORY)
  target_compile_definitions(vst3_ardour_tests PRIVATE
    VELDA_ARDOUR_LUA="${VELDA_ARDOUR_LUA}" VELDA_ARDOUR_SCANNER="${VELDA_ARDOUR_SCANNER}"
    VELDA_ARDOUR_LIBRARIES="${_velda_ardour_libraries}" VELDA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_dependencies(vst3_ardour_tests velda emberline2_plugin emberline_plugin cindermote_plugin
    emberline2_plugin_vst3 emberline_plugin_vst3 cindermote_plugin_vst3)
endif()
