# scripts/install.sh into a temporary HOME: this tree's plug-ins, and made-up ones of every format.
# The system folders and the packages are checked by tests/install/system-and-packages.sh.
if(NOT CMAKE_CROSSCOMPILING AND NOT VELDA_SANITIZE)
  add_test(NAME install_user
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/user-install.sh ${VELDA_OUTPUT_PLUGINS} $<TARGET_FILE:velda>)
  add_test(NAME install_folders COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install-folders.sh)
endif()
