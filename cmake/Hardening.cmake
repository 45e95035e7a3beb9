# Debian's hardening set for every build but Debug, the sanitizer builds and
# WebAssembly (whose guard is the browser's sandbox), named here in full:
# bookworm's dpkg-buildflags gives only part of it, and CMake reads CXXFLAGS
# and LDFLAGS from the environment but not CPPFLAGS.
option(TORLESK_HARDEN "Compile and link with the hardening flags (not in Debug builds)" ON)

# The build folder and the source folder leave no trace in what is built.
# GCC takes the last map that fits, and the build folder may lie inside the
# source folder.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.
                    -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)

if(NOT TORLESK_HARDEN OR TORLESK_SANITIZE OR TORLESK_FUZZ OR MSVC OR EMSCRIPTEN)
  return()
endif()

set(_release $<NOT:$<CONFIG:Debug>>)
set(_type $<TARGET_PROPERTY:TYPE>)
set(_pie_objects $<OR:$<STREQUAL:${_type},EXECUTABLE>,$<STREQUAL:${_type},STATIC_LIBRARY>>)

if(MINGW)
  # PE has no relro or lazy binding to turn off; libssp links statically, so
  # fortified calls cost no DLL.
  add_compile_options($<${_release}:-O2> $<${_release}:-fstack-protector-strong>
                      $<${_release}:-fstack-clash-protection> $<${_release}:-D_FORTIFY_SOURCE=2>)
  add_link_options($<${_release}:-fstack-protector-strong> $<${_release}:-Wl,--dynamicbase>
                   $<${_release}:-Wl,--nxcompat> $<${_release}:-Wl,--high-entropy-va>)
else()
  add_compile_options($<${_release}:-O2> $<${_release}:-fstack-protector-strong>
                      $<${_release}:-D_FORTIFY_SOURCE=2> $<${_release}:-fstack-clash-protection>
                      $<${_release}:-fcf-protection>
                      $<${_release}:$<IF:${_pie_objects},-fPIE,-fPIC>>)
  add_link_options($<$<AND:${_release},$<STREQUAL:${_type},EXECUTABLE>>:-pie>
                   $<${_release}:-Wl,-z,relro> $<${_release}:-Wl,-z,now>)
endif()

# CMake merges CXXFLAGS and LDFLAGS from the environment itself; CPPFLAGS
# it ignores, so they follow the set here, as in Debian's packaging.
if(DEFINED ENV{CPPFLAGS})
  separate_arguments(_environment_cppflags UNIX_COMMAND "$ENV{CPPFLAGS}")
  add_compile_options(${_environment_cppflags})
endif()
