# scripts/install.sh into a temporary HOME: this tree's plug-ins, and made-up ones of every format;
# scripts/package.sh's refusals. The system folders and the packages themselves are checked by
# tests/install/system-and-packages.sh (root).
if(NOT CMAKE_CROSSCOMPILING AND NOT VELDA_SANITIZE)
  add_test(NAME install_user
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/user-install.sh ${VELDA_OUTPUT_PLUGINS} $<TARGET_FILE:velda>)
  add_test(NAME install_folders COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install-folders.sh)
  add_test(NAME package_refusals COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/package-refusals.sh)
endif()
