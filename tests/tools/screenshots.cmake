# The product editors through `velda screenshot --scale`, against golden pictures of scale 1.
velda_add_test(velda_scaled_screenshot_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScaledScreenshotTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ToolRunner.cpp
    ${CMAKE_SOURCE_DIR}/tests/toolkit/StbImplementations.cpp
  LIBRARIES velda_test_support)
target_include_directories(velda_scaled_screenshot_tests PRIVATE ${CMAKE_BINARY_DIR}/toolkit-stb-include)
add_dependencies(velda_scaled_screenshot_tests velda emberline2_plugin emberline_plugin cindermote_plugin)
