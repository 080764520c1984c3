velda_add_test(toolkit_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ValueModelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EventsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DrawingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReferenceCountTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileSelectorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StbImplementations.cpp
    ${CMAKE_SOURCE_DIR}/platform/ModuleResourcesNone.cpp
  LIBRARIES velda_toolkit velda_test_support)
target_include_directories(toolkit_tests PRIVATE ${CMAKE_BINARY_DIR}/toolkit-stb-include)

velda_add_test(editor_shell_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EditorShellTest.cpp ${CMAKE_SOURCE_DIR}/platform/ModuleResourcesNone.cpp
  LIBRARIES velda_product_editor velda_test_support)

# The product editor inside a plug-in library, driven offscreen by the velda tool.
add_library(velda_editor_fixture MODULE ${CMAKE_SOURCE_DIR}/shell/PluginEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorFixturePlugin.cpp)
target_link_libraries(velda_editor_fixture PRIVATE velda_product_editor)
set_target_properties(velda_editor_fixture PROPERTIES PREFIX "" OUTPUT_NAME VeldaEditorFixture
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/fixtures RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/fixtures)
if(WIN32)
  target_sources(velda_editor_fixture PRIVATE ${CMAKE_SOURCE_DIR}/cmake/plugin.def)
endif()
velda_add_test(editor_screenshot_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScreenshotTest.cpp ${CMAKE_CURRENT_LIST_DIR}/StbImplementations.cpp
    ${CMAKE_SOURCE_DIR}/tests/tools/ToolRunner.cpp
  LIBRARIES velda_test_support)
target_include_directories(editor_screenshot_tests PRIVATE ${CMAKE_BINARY_DIR}/toolkit-stb-include)
target_compile_definitions(editor_screenshot_tests PRIVATE
  VELDA_EDITOR_FIXTURE="$<TARGET_FILE_NAME:velda_editor_fixture>")
add_dependencies(editor_screenshot_tests velda velda_editor_fixture)
