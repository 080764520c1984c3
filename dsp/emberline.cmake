# The engine of both Emberline products: work blocks, oversampling, the seven kernels, meters.
add_library(velda_emberline_dsp STATIC
  ${CMAKE_CURRENT_LIST_DIR}/emberline/TimingValues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/emberline/EngineState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/emberline/Kernels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/emberline/EmberlineEngine.cpp
)
target_link_libraries(velda_emberline_dsp PUBLIC velda_dsp)
if(WIN32)
  target_compile_options(velda_emberline_dsp PRIVATE -Wa,-muse-unaligned-vector-move)
endif()
