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
