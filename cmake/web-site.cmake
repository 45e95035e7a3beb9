# Lays out the site afresh with what the page loads and nothing more:
#   cmake -DSITE=dir -DMODULE=torlesk.js -DXTERM=dir -DPAGE=web -DPAGE_FILES=a,b
#         -DADDONS=addon.mjs,... -P web-site.cmake
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})
get_filename_component(_module_dir ${MODULE} DIRECTORY)
string(REPLACE "," ";" _page_files "${PAGE_FILES}")
list(TRANSFORM _page_files PREPEND ${PAGE}/)
file(COPY ${_page_files} ${MODULE} ${_module_dir}/torlesk.wasm ${XTERM}/css/xterm.css DESTINATION ${SITE})

# The ES module builds of xterm.js and its add-ons, as .js so that any server
# sends them as scripts, and without the comment that points at a source map.
string(REPLACE "," ";" _modules "${XTERM}/lib/xterm.mjs,${ADDONS}")
foreach(_module IN LISTS _modules)
  get_filename_component(_name ${_module} NAME_WE)
  file(READ ${_module} _script)
  string(REGEX REPLACE "\n//# sourceMappingURL=[^\n]*\n?$" "\n" _script "${_script}")
  file(WRITE ${SITE}/${_name}.js "${_script}")
endforeach()
