# Host-free signal processing of the Emberline products (also used by Cindermote).
add_library(velda_dsp STATIC
  ${CMAKE_CURRENT_LIST_DIR}/dsp/VeldaMath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dsp/BiquadFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dsp/Oversampler2x.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dsp/WideVectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dsp/SlidingMaximum.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dsp/EnvelopeQuads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dsp/BlockGains.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dsp/CrossoverFilters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dsp/TimingValues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dsp/EngineState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dsp/Kernels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EmberlineEngine.cpp
)
target_include_directories(velda_dsp PUBLIC ${CMAKE_SOURCE_DIR})
# GCC for Windows keeps the stack aligned to 16 bytes only, so a spilled 256- or 512-bit
# vector may sit unaligned: let the assembler turn aligned vector moves into unaligned ones.
if(WIN32)
  target_compile_options(velda_dsp PRIVATE -Wa,-muse-unaligned-vector-move)
endif()
