# VST3 plug-ins in the velda tool: the bridge that presents one as a VST 2.4 record, and the checks
# validate runs on VST3 bundles. Deferred: the velda target is defined by another part.
set(_velda_vst3_dir ${CMAKE_CURRENT_LIST_DIR})
function(_velda_add_vst3_bridge)
  target_sources(velda_plugin_host PRIVATE
    ${_velda_vst3_dir}/Vst3Bridge.cpp
    ${_velda_vst3_dir}/Vst3HostObjects.cpp
    ${_velda_vst3_dir}/Vst3Plugin.cpp)
  target_sources(velda PRIVATE ${_velda_vst3_dir}/ValidateVst3.cpp)
endfunction()
cmake_language(DEFER CALL _velda_add_vst3_bridge)
