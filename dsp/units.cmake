# The processing units shared by the engines: filters, oversampler, detectors, envelopes, gains,
# the vector widths chosen at run time and the platform-exact math.
add_library(velda_dsp STATIC
  ${CMAKE_CURRENT_LIST_DIR}/VeldaMath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BiquadFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Oversampler2x.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WideVectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SlidingMaximum.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EnvelopeQuads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BlockGains.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CrossoverFilters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KneeSetting.cpp
)
target_include_directories(velda_dsp PUBLIC ${CMAKE_SOURCE_DIR})
# GCC for Windows keeps the stack aligned to 16 bytes only, so a spilled 256- or 512-bit
# vector may sit unaligned: let the assembler turn aligned vector moves into unaligned ones.
if(WIN32)
  target_compile_options(velda_dsp PRIVATE -Wa,-muse-unaligned-vector-move)
endif()
