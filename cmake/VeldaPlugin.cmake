# velda_add_plugin(<target> OUTPUT <file name without suffix> SOURCES ... LIBRARIES ...)
# One product in every format: the VST 2.4 effect library <target> (exporting VSTPluginMain and
# main and nothing else) and, for each further format, the module its adapter makes from the same
# product library. SOURCES hold the product factory (createEffectInstance).
#
# Further formats: each formats/<name>/format.cmake appends <name> to VELDA_FORMATS and defines
# velda_add_<name>_format(<target> <output> <product library>), which makes the format's module(s)
# and appends them to the global property VELDA_MODULES_<product target> (the artwork goes into each).
include(${CMAKE_SOURCE_DIR}/formats/common/common.cmake)
set(VELDA_FORMATS "")
file(GLOB _velda_format_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/formats/*/format.cmake)
list(SORT _velda_format_files)
foreach(_velda_format_file IN LISTS _velda_format_files)
  include(${_velda_format_file})
endforeach()

# The exported-symbol list of a module: a version script on ELF, a module definition file on Windows.
function(velda_restrict_exports target map def)
  if(WIN32)
    target_sources(${target} PRIVATE ${def})
  else()
    target_link_options(${target} PRIVATE -Wl,--version-script=${map} -Wl,--no-undefined)
  endif()
endfunction()

function(velda_add_plugin target)
  cmake_parse_arguments(ARG "" "OUTPUT" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${target}_product STATIC ${ARG_SOURCES})
  target_link_libraries(${target}_product PUBLIC ${ARG_LIBRARIES})

  add_library(${target} MODULE ${CMAKE_SOURCE_DIR}/shell/PluginEntry.cpp)
  target_link_libraries(${target} PRIVATE ${target}_product)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${ARG_OUTPUT}
    LIBRARY_OUTPUT_DIRECTORY ${VELDA_OUTPUT_PLUGINS})
  velda_restrict_exports(${target} ${CMAKE_SOURCE_DIR}/cmake/plugin.map ${CMAKE_SOURCE_DIR}/cmake/plugin.def)
  set_property(GLOBAL APPEND PROPERTY VELDA_MODULES_${target} ${target})

  foreach(format IN LISTS VELDA_FORMATS)
    cmake_language(CALL velda_add_${format}_format ${target} ${ARG_OUTPUT} ${target}_product)
  endforeach()
endfunction()
