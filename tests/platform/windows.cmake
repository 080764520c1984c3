# The frame's platform windows on real window systems.
# X11: a real X server when Xvfb is installed.
if(NOT WIN32)
  find_package(X11)
  find_program(VELDA_XVFB_RUN xvfb-run)
  if(X11_FOUND AND VELDA_XVFB_RUN)
    add_executable(toolkit_x11_tests ${CMAKE_CURRENT_LIST_DIR}/X11WindowTest.cpp
      ${CMAKE_SOURCE_DIR}/platform/ModuleResourcesNone.cpp)
    target_link_libraries(toolkit_x11_tests PRIVATE velda_toolkit ${X11_LIBRARIES}
      GTest::gtest GTest::gtest_main)
    target_include_directories(toolkit_x11_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests ${X11_INCLUDE_DIR})
    set_target_properties(toolkit_x11_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME toolkit_x11_tests COMMAND ${VELDA_XVFB_RUN} -a -s "-screen 0 640x480x24 -noreset"
      $<TARGET_FILE:toolkit_x11_tests>)
  endif()
endif()

if(WIN32)
  velda_add_test(toolkit_win32_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/Win32WindowTest.cpp ${CMAKE_SOURCE_DIR}/platform/ModuleResourcesNone.cpp
    LIBRARIES velda_toolkit velda_test_support)
  # Wine shows windows through an X server: run once more under Xvfb when it is installed.
  find_program(VELDA_XVFB_RUN xvfb-run)
  find_program(VELDA_WINE wine)
  if(VELDA_XVFB_RUN AND VELDA_WINE)
    add_test(NAME toolkit_win32_tests_xvfb COMMAND ${VELDA_XVFB_RUN} -a ${VELDA_WINE} $<TARGET_FILE:toolkit_win32_tests>)
  endif()
endif()
