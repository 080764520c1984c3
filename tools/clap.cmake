# velda hosts CLAP plug-ins through a bridge (and validates them with CLAP's own checks).
# Deferred: the velda targets are defined by another part of this folder.
set(_velda_clap_dir ${CMAKE_CURRENT_LIST_DIR})
function(_velda_add_clap_bridge)
  target_sources(velda_plugin_host PRIVATE
    ${_velda_clap_dir}/ClapBridge.cpp
    ${_velda_clap_dir}/ClapBridgeDispatch.cpp
    ${_velda_clap_dir}/ClapBridgeHost.cpp)
  target_sources(velda PRIVATE
    ${_velda_clap_dir}/ValidateClap.cpp
    ${_velda_clap_dir}/ValidateClapState.cpp)
endfunction()
cmake_language(DEFER CALL _velda_add_clap_bridge)
