# The version texts and the VST 2.4 vendor version number, generated from the VERSION file.
# Hosts store the vendor version with their sessions, so it keeps its form: major * 1000 +
# minor * 100 + patch * 10 (2.5.1 is 2510).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/VERSION)
if(NOT PROJECT_VERSION MATCHES "^[0-9]+\\.[0-9]\\.[0-9]$")
  message(FATAL_ERROR "VERSION holds '${PROJECT_VERSION}': expected major.minor.patch with one-digit minor and patch")
endif()
math(EXPR VELDA_VENDOR_VERSION
  "${PROJECT_VERSION_MAJOR} * 1000 + ${PROJECT_VERSION_MINOR} * 100 + ${PROJECT_VERSION_PATCH} * 10")
configure_file(${CMAKE_CURRENT_LIST_DIR}/VeldaVersion.h.in ${CMAKE_BINARY_DIR}/generated/VeldaVersion.h @ONLY)
# Linked by the few libraries that show the version, so no other file's build depends on it.
add_library(velda_version INTERFACE)
target_include_directories(velda_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
