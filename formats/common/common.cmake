# The layer every further format shares: HostedEffect drives a product effect as a VST 2.4 host
# would. Linked into each format module together with one product library, whose factory it calls.
include_guard(GLOBAL)
function(velda_format_common_library)
  if(NOT TARGET velda_format_common)
    add_library(velda_format_common STATIC ${CMAKE_SOURCE_DIR}/formats/common/HostedEffect.cpp)
    target_link_libraries(velda_format_common PUBLIC velda_preset_effect)
  endif()
endfunction()
