# The warnings of the project's own code: every target of the game, its
# tests, fuzzer and benchmarks links torlesk_warnings.
option(TORLESK_WERROR "Treat compiler warnings as errors" OFF)

add_library(torlesk_warnings INTERFACE)
if(MSVC)
  target_compile_options(torlesk_warnings INTERFACE /W4 $<$<BOOL:${TORLESK_WERROR}>:/WX>)
  return()
endif()

set(_torlesk_warnings
    -Wall -Wextra -Wpedantic
    -Wshadow -Wcast-align -Wunused -Wconversion -Wsign-conversion -Wdouble-promotion
    -Wformat=2 -Wimplicit-fallthrough -Wmisleading-indentation)
# Only C++ knows these; the benchmark's two C files get the rest.
set(_torlesk_cxx_warnings -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
# GCC alone has these: clang and em++ stop at an unknown warning flag.
set(_torlesk_gcc_warnings -Wduplicated-cond -Wduplicated-branches -Wlogical-op)

target_compile_options(torlesk_warnings INTERFACE
  ${_torlesk_warnings}
  $<$<COMPILE_LANGUAGE:CXX>:${_torlesk_cxx_warnings}>
  $<$<COMPILE_LANG_AND_ID:CXX,GNU>:${_torlesk_gcc_warnings}>
  $<$<COMPILE_LANG_AND_ID:C,GNU>:${_torlesk_gcc_warnings}>
  $<$<BOOL:${TORLESK_WERROR}>:-Werror>)
