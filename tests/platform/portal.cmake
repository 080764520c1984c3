# The desktop portal client against a stand-in portal on a private bus (Linux, with libdbus).
if(NOT WIN32)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(VELDA_TEST_DBUS QUIET dbus-1)
  endif()
  find_package(Threads REQUIRED)
  if(VELDA_TEST_DBUS_FOUND AND TARGET velda_platform_ui)
    add_library(velda_fake_portal STATIC ${CMAKE_CURRENT_LIST_DIR}/FakePortal.cpp)
    target_include_directories(velda_fake_portal PUBLIC ${CMAKE_SOURCE_DIR}/tests ${VELDA_TEST_DBUS_INCLUDE_DIRS})
    target_link_libraries(velda_fake_portal PUBLIC ${VELDA_TEST_DBUS_LIBRARIES} Threads::Threads)
    velda_add_test(portal_tests
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/PortalTest.cpp
      LIBRARIES velda_platform_ui velda_fake_portal)
  endif()
endif()
