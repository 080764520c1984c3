# The engine of the track processor.
add_library(velda_cindermote_dsp STATIC
  ${CMAKE_CURRENT_LIST_DIR}/cindermote/CindermoteEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cindermote/MeterFeed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cindermote/Timing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cindermote/ToneFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cindermote/TransferCurve.cpp)
target_link_libraries(velda_cindermote_dsp PUBLIC velda_dsp)
