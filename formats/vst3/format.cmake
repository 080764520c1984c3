# VST3: a bundle per product, Velda<Name>.vst3/Contents/<architecture>/Velda<Name>.<so|vst3>, made
# by the adapter of this folder from the product library.
list(APPEND VELDA_FORMATS vst3)

function(velda_add_vst3_format target output product)
  velda_format_common_library()
  if(NOT TARGET velda_vst3_adapter)
    set(dir ${CMAKE_SOURCE_DIR}/formats/vst3)
    add_library(velda_vst3_adapter STATIC
      ${dir}/Vst3ClassInfo.cpp ${dir}/Vst3Controller.cpp ${dir}/Vst3Effect.cpp ${dir}/Vst3Factory.cpp
      ${dir}/Vst3Processing.cpp ${dir}/Vst3Streams.cpp ${dir}/Vst3View.cpp)
    target_link_libraries(velda_vst3_adapter PUBLIC velda_format_common PRIVATE velda_version)
  endif()
  if(WIN32)
    set(architecture x86_64-win)
    set(suffix .vst3)
  else()
    set(architecture x86_64-linux)
    set(suffix .so)
  endif()
  set(module ${target}_vst3)
  add_library(${module} MODULE ${CMAKE_SOURCE_DIR}/formats/vst3/Vst3Module.cpp)
  target_link_libraries(${module} PRIVATE velda_vst3_adapter velda_format_common ${product})
  set_target_properties(${module} PROPERTIES
    PREFIX ""
    SUFFIX ${suffix}
    OUTPUT_NAME ${output}
    LIBRARY_OUTPUT_DIRECTORY ${VELDA_OUTPUT_PLUGINS}/${output}.vst3/Contents/${architecture})
  velda_restrict_exports(${module} ${CMAKE_SOURCE_DIR}/formats/vst3/vst3.map ${CMAKE_SOURCE_DIR}/formats/vst3/vst3.def)
  set_property(GLOBAL APPEND PROPERTY VELDA_MODULES_${target} ${module})
endfunction()
