velda_format_common_library()
velda_add_test(format_common_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/HostedEffectTest.cpp
  LIBRARIES velda_format_common emberline2_plugin_product)
