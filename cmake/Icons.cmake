# The game's icon at any size, made at build time from its one drawing.
set(TORLESK_ICON_SVG ${CMAKE_SOURCE_DIR}/web/torlesk.svg)
find_program(TORLESK_RSVG_CONVERT rsvg-convert)

# torlesk_icon_png(<output> <size>): a custom command that draws the icon as
# a square PNG of <size> pixels; needs rsvg-convert (librsvg2-bin).
function(torlesk_icon_png output size)
  if(NOT TORLESK_RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert (Debian's librsvg2-bin) is needed to draw the icon")
  endif()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${TORLESK_RSVG_CONVERT} --width=${size} --height=${size} --output=${output}
            ${TORLESK_ICON_SVG}
    DEPENDS ${TORLESK_ICON_SVG}
    COMMENT "Drawing the icon at ${size} pixels"
    VERBATIM)
endfunction()

find_program(TORLESK_ICOTOOL icotool)
# rsvg-convert writes into an existing folder only.
set(TORLESK_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
file(MAKE_DIRECTORY ${TORLESK_ICON_DIR})

# torlesk_icon_ico(<output>): a custom command that makes the Windows icon,
# 16, 32, 48 and 256 pixels in one file, the largest kept as PNG as Windows
# expects at that size; needs icotool (icoutils) besides rsvg-convert.
function(torlesk_icon_ico output)
  if(NOT TORLESK_ICOTOOL)
    message(FATAL_ERROR "icotool (Debian's icoutils) is needed to make the Windows icon")
  endif()
  set(_images "")
  foreach(_size 16 32 48 256)
    set(_png ${TORLESK_ICON_DIR}/torlesk-${_size}.png)
    torlesk_icon_png(${_png} ${_size})
    list(APPEND _images ${_png})
  endforeach()
  list(POP_BACK _images _largest)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${TORLESK_ICOTOOL} --create --output=${output} ${_images} --raw=${_largest}
    DEPENDS ${_images} ${_largest}
    COMMENT "Making the Windows icon"
    VERBATIM)
endfunction()
