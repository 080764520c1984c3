# The three products together: threaded automation, values far outside 0..1, what hosts hand them.
velda_add_test(robustness_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ProductSet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThreadedAutomationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OutOfRangeValuesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostValuesTest.cpp
  LIBRARIES velda_emberline2_product velda_emberline1_product velda_cindermote_editor velda_registry_test_root
    velda_test_support)
