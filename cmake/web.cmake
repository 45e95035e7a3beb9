# The browser build: the game as an ES module with its WebAssembly, and the
# static site of web/ around it in site/ of the build folder, with the icon
# drawn at the sizes an installed page needs.
set(TORLESK_XTERM_DIR "${CMAKE_SOURCE_DIR}/web/node_modules/@xterm/xterm" CACHE PATH
    "The @xterm/xterm package that npm ci installed from web/package-lock.json")

set(_web_library ${CMAKE_SOURCE_DIR}/console/web_console.js)
set_target_properties(torlesk PROPERTIES SUFFIX ".js" LINK_DEPENDS ${_web_library})
target_link_options(torlesk PRIVATE
  --js-library=${_web_library}
  -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=createTorlesk -sENVIRONMENT=web
  # The page starts every run itself, in a new instance of the same module.
  -sINVOKE_RUN=0
  -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['torlesk_wait','torlesk_wait_for_resize']" -sASYNCIFY_STACK_SIZE=262144
  "-sEXPORTED_FUNCTIONS=['_main','_torlesk_receive','_torlesk_finish','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall']"
  -sINITIAL_MEMORY=8MB -sTOTAL_STACK=1MB)

include(${CMAKE_SOURCE_DIR}/cmake/Icons.cmake)
set(_icons ${CMAKE_BINARY_DIR}/icons)
file(MAKE_DIRECTORY ${_icons})
set(_icon_paths "")
foreach(_size 192 512)
  torlesk_icon_png(${_icons}/torlesk-${_size}.png ${_size})
  list(APPEND _icon_paths ${_icons}/torlesk-${_size}.png)
endforeach()

# Every page file of web/ goes into the site, as web-site.cmake takes them.
set(_site ${CMAKE_BINARY_DIR}/site)
file(GLOB _page_paths CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.js
     ${CMAKE_SOURCE_DIR}/web/*.css ${CMAKE_SOURCE_DIR}/web/*.svg
     ${CMAKE_SOURCE_DIR}/web/*.webmanifest ${CMAKE_SOURCE_DIR}/web/service-worker.js.in)
# The add-ons are packages of their own beside xterm.js.
set(_xterm_addons addon-fit addon-web-links)
get_filename_component(_xterm_packages ${TORLESK_XTERM_DIR} DIRECTORY)
set(_addon_paths)
foreach(_addon IN LISTS _xterm_addons)
  list(APPEND _addon_paths ${_xterm_packages}/${_addon}/lib/${_addon}.mjs)
endforeach()
string(JOIN "," _addon_list ${_addon_paths})
# The bundler of the page's modules: Debian's esbuild, which make web installs.
find_program(TORLESK_ESBUILD esbuild REQUIRED)
# The site's compressed copies; without brotli the site goes with gzip's alone.
find_program(TORLESK_GZIP gzip REQUIRED)
find_program(TORLESK_BROTLI brotli)
if(NOT TORLESK_BROTLI)
  message(STATUS "brotli not found: the site goes without its Brotli copies")
endif()
add_custom_command(
  OUTPUT ${_site}/index.html
  COMMAND ${CMAKE_COMMAND} -DSITE=${_site} -DMODULE=$<TARGET_FILE:torlesk>
          -DXTERM=${TORLESK_XTERM_DIR} -DPAGE=${CMAKE_SOURCE_DIR}/web -DICONS=${_icons}
          -DADDONS=${_addon_list} -DESBUILD=${TORLESK_ESBUILD} -DGZIP=${TORLESK_GZIP}
          -DBROTLI=${TORLESK_BROTLI}
          -P ${CMAKE_SOURCE_DIR}/cmake/web-site.cmake
  DEPENDS torlesk ${_page_paths} ${_icon_paths} ${CMAKE_SOURCE_DIR}/cmake/web-site.cmake
          ${TORLESK_XTERM_DIR}/lib/xterm.mjs ${TORLESK_XTERM_DIR}/css/xterm.css ${_addon_paths}
  COMMENT "Putting the site together in ${_site}"
  VERBATIM)
add_custom_target(torlesk_site ALL DEPENDS ${_site}/index.html)
