# The track processor: the effect in a static library for the tests, and the plug-in.
add_library(velda_cindermote_effect STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Cindermote.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CindermoteParameters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CindermoteTypedEntry.cpp)
target_link_libraries(velda_cindermote_effect PUBLIC
  velda_cindermote_dsp velda_preset_effect velda_preferences velda_value_format velda_shell)
target_link_libraries(velda_cindermote_effect PRIVATE velda_version)

velda_add_plugin(cindermote_plugin OUTPUT VeldaCindermote
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CindermoteFactory.cpp
  LIBRARIES velda_cindermote_effect velda_cindermote_editor velda_module_resources)
