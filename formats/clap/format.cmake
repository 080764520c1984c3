# CLAP: Velda<Name>.clap beside each VST 2.4 library, made from the same product library by the
# adapter of this folder. The module exports clap_entry and nothing else.
list(APPEND VELDA_FORMATS clap)
include_guard(GLOBAL)

function(velda_add_clap_format target output product)
  velda_format_common_library()
  if(NOT TARGET velda_clap_adapter)
    set(dir ${CMAKE_SOURCE_DIR}/formats/clap)
    add_library(velda_clap_adapter STATIC
      ${dir}/ClapParameters.cpp ${dir}/ClapProduct.cpp ${dir}/ClapPlugin.cpp ${dir}/ClapPluginParams.cpp
      ${dir}/ClapPluginGui.cpp ${dir}/ClapPresets.cpp)
    target_link_libraries(velda_clap_adapter PUBLIC velda_format_common PRIVATE velda_version)
  endif()
  add_library(${target}_clap MODULE ${CMAKE_SOURCE_DIR}/formats/clap/ClapEntry.cpp)
  target_link_libraries(${target}_clap PRIVATE velda_clap_adapter velda_format_common ${product})
  set_target_properties(${target}_clap PROPERTIES
    PREFIX ""
    SUFFIX ".clap"
    OUTPUT_NAME ${output}
    LIBRARY_OUTPUT_DIRECTORY ${VELDA_OUTPUT_PLUGINS})
  velda_restrict_exports(${target}_clap ${CMAKE_SOURCE_DIR}/formats/clap/clap.map
    ${CMAKE_SOURCE_DIR}/formats/clap/clap.def)
  set_property(GLOBAL APPEND PROPERTY VELDA_MODULES_${target} ${target}_clap)
endfunction()
