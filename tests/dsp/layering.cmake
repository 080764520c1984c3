# The processing folder is a library boundary: its files include only each other and the
# standard library, never a product, shell, preset, toolkit or platform header.
add_test(NAME dsp_includes_only_dsp
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR}/dsp -P ${CMAKE_SOURCE_DIR}/cmake/CheckDspIncludes.cmake)
