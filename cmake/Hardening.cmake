# Debian's hardening set for every build but Debug, the sanitizer builds and
# WebAssembly (whose guard is the browser's sandbox), named here in full:
# bookworm's dpkg-buildflags gives only part of it, and CMake reads CXXFLAGS
# and LDFLAGS from the environment but not CPPFLAGS. The optimisation level
# stays the build type's.
option(TORLESK_HARDEN "Compile and link with the hardening flags (not in Debug builds)" ON)

# The build folder and the source folder leave no trace in what is built.
# GCC takes the last map that fits, and the build folder may lie inside the
# source folder.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.
                    -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)

if(NOT TORLESK_HARDEN OR TORLESK_SANITIZE OR TORLESK_FUZZ OR MSVC OR EMSCRIPTEN)
  return()
endif()

# CMake merges CXXFLAGS and LDFLAGS from the environment itself; CPPFLAGS
# it ignores, so they follow the set here, as in Debian's packaging.
separate_arguments(_environment_cppflags UNIX_COMMAND "$ENV{CPPFLAGS}")

# A _FORTIFY_SOURCE that the compiler or CPPFLAGS already define stands (3
# on Ubuntu, or from newer dpkg-buildflags): a second one would warn. Asked
# afresh at every configure, with the flags of the build type (Release's
# for a generator of several), since some compilers define it only when
# optimising.
string(TOUPPER "${CMAKE_BUILD_TYPE}" _type)
if(_type STREQUAL "")
  set(_type RELEASE)
endif()
separate_arguments(_flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${_type}}")
execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${_flags} ${_environment_cppflags} -dM -E -x c++ -
                INPUT_FILE /dev/null OUTPUT_VARIABLE _macros ERROR_QUIET)
set(_compile_hardening -fstack-protector-strong -fstack-clash-protection)
if(NOT _macros MATCHES "#define _FORTIFY_SOURCE ")
  list(APPEND _compile_hardening -D_FORTIFY_SOURCE=2)
endif()

set(_release $<NOT:$<CONFIG:Debug>>)
add_compile_options("$<${_release}:${_compile_hardening}>")
if(MINGW)
  # PE has no relro or lazy binding to turn off; libssp links statically, so
  # fortified calls cost no DLL.
  add_link_options("$<${_release}:-fstack-protector-strong;-Wl,--dynamicbase;-Wl,--nxcompat;-Wl,--high-entropy-va>")
else()
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options($<${_release}:-fcf-protection>)
  add_link_options("$<${_release}:-Wl,-z,relro;-Wl,-z,now>")
endif()

add_compile_options(${_environment_cppflags})
