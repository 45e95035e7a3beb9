# Lays out the site afresh with what the page loads and nothing more:
#   cmake -DSITE=dir -DMODULE=torlesk.js -DXTERM=dir -DPAGE=web -P web-site.cmake
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})
get_filename_component(_module_dir ${MODULE} DIRECTORY)
file(COPY ${PAGE}/index.html ${PAGE}/page.js ${PAGE}/style.css ${MODULE} ${_module_dir}/torlesk.wasm ${XTERM}/css/xterm.css DESTINATION ${SITE})

# The ES module build of xterm.js, as .js so that any server sends it as a
# script, and without the comment that points at its source map.
file(READ ${XTERM}/lib/xterm.mjs _xterm)
string(REGEX REPLACE "\n//# sourceMappingURL=[^\n]*\n?$" "\n" _xterm "${_xterm}")
file(WRITE ${SITE}/xterm.js "${_xterm}")
