option(TORLESK_WERROR "Treat compiler warnings as errors" OFF)

add_library(torlesk_warnings INTERFACE)
if(MSVC)
  target_compile_options(torlesk_warnings INTERFACE /W4 $<$<BOOL:${TORLESK_WERROR}>:/WX>)
else()
  target_compile_options(torlesk_warnings INTERFACE -Wall -Wextra -Wpedantic
                         $<$<BOOL:${TORLESK_WERROR}>:-Werror>)
endif()
