# The VST3 face of the products: the adapter through its interfaces (with the tool's host-side
# objects as the host), and end to end through the velda tool and Ardour.
velda_add_test(vst3_adapter_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Vst3EffectTest.cpp ${CMAKE_SOURCE_DIR}/tools/Vst3HostObjects.cpp
  LIBRARIES velda_vst3_adapter velda_format_common emberline2_plugin_product)
