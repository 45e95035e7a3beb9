# The tests' folders, configured only where their packages are: a build of
# the game alone needs none of them. On Linux a missing end-to-end suite is
# a failing test, so that no test run leaves it out unnoticed. GoogleTest and
# libvterm are looked up here alone; the folders below use their targets.
find_package(GTest QUIET)
if(NOT GTest_FOUND)
  message(STATUS "torlesk: tests left out: GoogleTest is missing (Debian: libgtest-dev)")
  return()
endif()
include(GoogleTest)
add_subdirectory(tests)

if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()  # the end-to-end harness watches the game through Linux's /proc
endif()
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(VTERM QUIET IMPORTED_TARGET vterm)
endif()
if(VTERM_FOUND)
  add_subdirectory(tests/e2e)
else()
  set(_missing "libvterm not found through pkg-config (Debian: libvterm-dev pkgconf)")
  message(STATUS "torlesk: end-to-end tests left out: ${_missing}")
  add_test(NAME e2e.SuiteIsBuilt COMMAND sh -c "echo \"$1\" >&2; exit 1" sh
                                         "the end-to-end tests are not built: ${_missing}")
  set_tests_properties(e2e.SuiteIsBuilt PROPERTIES TIMEOUT 15)
endif()
