# LV2 bundles (Linux only): build/<tree>/plugins/<Output>.lv2/ with the module (plug-in and UI),
# manifest.ttl, <Output>.ttl and presets.ttl, the Turtle written at build time by a program that
# links the same product library and asks its effect.
if(WIN32)
  return()
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(VELDA_LV2 REQUIRED IMPORTED_TARGET lv2)
list(APPEND VELDA_FORMATS lv2)
set(_velda_lv2_dir ${CMAKE_CURRENT_LIST_DIR})

function(velda_add_lv2_format target output product)
  velda_format_common_library()
  if(NOT TARGET velda_lv2_adapter)
    add_library(velda_lv2_adapter STATIC
      ${_velda_lv2_dir}/Lv2Plugin.cpp ${_velda_lv2_dir}/Lv2Ui.cpp ${_velda_lv2_dir}/Lv2Ports.cpp)
    target_link_libraries(velda_lv2_adapter PUBLIC velda_format_common PkgConfig::VELDA_LV2)
    add_library(velda_lv2_turtle STATIC ${_velda_lv2_dir}/Lv2Turtle.cpp)
    target_link_libraries(velda_lv2_turtle PUBLIC velda_lv2_adapter)
  endif()
  string(REGEX REPLACE "^Velda" "" name ${output})
  string(TOLOWER ${name} name)
  set(uri "https://velda-acoustics.com/plugins/${name}")
  set(bundle ${VELDA_OUTPUT_PLUGINS}/${output}.lv2)

  add_library(${target}_lv2 MODULE ${_velda_lv2_dir}/Lv2Entry.cpp)
  target_compile_definitions(${target}_lv2 PRIVATE VELDA_LV2_URI="${uri}")
  target_link_libraries(${target}_lv2 PRIVATE velda_lv2_adapter velda_format_common ${product})
  set_target_properties(${target}_lv2 PROPERTIES PREFIX "" OUTPUT_NAME ${output} LIBRARY_OUTPUT_DIRECTORY ${bundle})
  velda_restrict_exports(${target}_lv2 ${_velda_lv2_dir}/lv2.map "")
  set_property(GLOBAL APPEND PROPERTY VELDA_MODULES_${target} ${target}_lv2)

  # The generator runs with a store of its own, so no user's saved defaults reach the presets.
  add_executable(${target}_lv2_turtle ${_velda_lv2_dir}/Lv2TurtleMain.cpp)
  target_compile_definitions(${target}_lv2_turtle PRIVATE VELDA_LV2_URI="${uri}")
  target_link_libraries(${target}_lv2_turtle PRIVATE velda_lv2_turtle velda_lv2_adapter velda_format_common ${product})
  set(files ${bundle}/manifest.ttl ${bundle}/${output}.ttl ${bundle}/presets.ttl)
  add_custom_command(OUTPUT ${files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle} ${CMAKE_BINARY_DIR}/lv2-turtle-store
    COMMAND ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/lv2-turtle-store ASAN_OPTIONS=detect_leaks=0
      $<TARGET_FILE:${target}_lv2_turtle> ${bundle} ${output}.so
    DEPENDS ${target}_lv2_turtle
    COMMENT "Writing the Turtle of ${output}.lv2"
    VERBATIM)
  add_custom_target(${target}_lv2_bundle ALL DEPENDS ${files})
  add_dependencies(${target}_lv2 ${target}_lv2_bundle)
endfunction()
