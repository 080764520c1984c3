# The host's display scale and the editor's resize requests through every further format, against
# the VST 2.4 library at the same scale.
velda_add_test(format_editor_scale_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FormatEditorScaleTest.cpp ${CMAKE_SOURCE_DIR}/shell/EditorZoom.cpp
  LIBRARIES velda_plugin_host velda_registry)
target_include_directories(format_editor_scale_tests PRIVATE ${CMAKE_SOURCE_DIR})
add_dependencies(format_editor_scale_tests emberline2_plugin emberline2_plugin_clap emberline2_plugin_vst3)
if(NOT WIN32)
  add_dependencies(format_editor_scale_tests emberline2_plugin_lv2)
endif()
# The zoom choice is stored per user: a store of its own, so no other test sees it change.
set_property(TEST format_editor_scale_tests APPEND PROPERTY ENVIRONMENT
  XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/tests/editor-scale-store)
