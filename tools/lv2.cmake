# velda hosts LV2 bundles through lilv (Linux only). Deferred: the velda target is defined by
# another part.
if(NOT WIN32)
  set(_velda_lv2_tool_dir ${CMAKE_CURRENT_LIST_DIR})
  function(_velda_add_lv2_bridge)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(VELDA_LILV REQUIRED IMPORTED_TARGET lilv-0)
    target_sources(velda_plugin_host PRIVATE
      ${_velda_lv2_tool_dir}/Lv2Bridge.cpp
      ${_velda_lv2_tool_dir}/Lv2BridgeState.cpp
      ${_velda_lv2_tool_dir}/Lv2BridgeEditor.cpp)
    target_compile_definitions(velda_plugin_host PUBLIC VELDA_LV2_BRIDGE)
    target_link_libraries(velda_plugin_host PUBLIC PkgConfig::VELDA_LILV)
    target_sources(velda PRIVATE ${_velda_lv2_tool_dir}/ValidateLv2.cpp)
  endfunction()
  cmake_language(DEFER CALL _velda_add_lv2_bridge)
endif()
