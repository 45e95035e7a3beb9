# Lays out the site afresh with what the page loads and nothing more, then
# writes its service worker with the SHA-256 of every file:
#   cmake -DSITE=dir -DMODULE=torlesk.js -DXTERM=dir -DPAGE=web -DICONS=dir
#         -DADDONS=addon.mjs,... -DESBUILD=esbuild -DGZIP=gzip [-DBROTLI=brotli]
#         -P web-site.cmake
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})
get_filename_component(_module_dir ${MODULE} DIRECTORY)
file(GLOB _page_files ${PAGE}/*.html ${PAGE}/*.js ${PAGE}/*.css ${PAGE}/*.svg ${PAGE}/*.webmanifest)
file(GLOB _icons ${ICONS}/*.png)
file(COPY ${_page_files} ${_icons} ${MODULE} ${_module_dir}/torlesk.wasm ${XTERM}/css/xterm.css
     DESTINATION ${SITE})

# The ES module builds of xterm.js and its add-ons, as .js so that any server
# sends them as scripts, and without the comment that points at a source map.
string(REPLACE "," ";" _modules "${XTERM}/lib/xterm.mjs,${ADDONS}")
foreach(_module IN LISTS _modules)
  get_filename_component(_name ${_module} NAME_WE)
  file(READ ${_module} _script)
  string(REGEX REPLACE "\n//# sourceMappingURL=[^\n]*\n?$" "\n" _script "${_script}")
  file(WRITE ${SITE}/${_name}.js "${_script}")
endforeach()

# The page's own modules and the add-ons in one file, page.js, so that the
# first screen waits on no chain of imports: each file a module imports is
# only asked for once the module has arrived. xterm.js stays a file of its
# own, and so does load.js, which the page also runs by itself ahead of it.
set(_inputs ${SITE}/../page-modules.json)
execute_process(
  COMMAND ${ESBUILD} ${SITE}/page.js --bundle --format=esm --external:./xterm.js
          --external:./load.js --log-level=warning --allow-overwrite --outfile=${SITE}/page.js
          --metafile=${_inputs}
  COMMAND_ERROR_IS_FATAL ANY)
file(READ ${_inputs} _metafile)
string(JSON _count LENGTH "${_metafile}" inputs)
math(EXPR _last "${_count} - 1")
foreach(_index RANGE ${_last})
  string(JSON _input MEMBER "${_metafile}" inputs ${_index})
  get_filename_component(_name ${_input} NAME)
  if(NOT _name STREQUAL "page.js")
    file(REMOVE ${SITE}/${_name})
  endif()
endforeach()

# The build's name is the hash of the list of files and hashes, so that a
# rebuilt site is a new worker that the browser fetches.
file(GLOB _site_files RELATIVE ${SITE} ${SITE}/*)
list(SORT _site_files)
set(_list "")
set(FILES "")
foreach(_file IN LISTS _site_files)
  file(SHA256 ${SITE}/${_file} _hash)
  string(APPEND _list "${_file} ${_hash}\n")
  string(APPEND FILES "  \"${_file}\": \"${_hash}\",\n")
endforeach()
string(SHA256 BUILD "${_list}")
string(SUBSTRING ${BUILD} 0 16 BUILD)
configure_file(${PAGE}/service-worker.js.in ${SITE}/service-worker.js @ONLY)

# Compressed copies beside the files, for servers that send them as they are
# (nginx's gzip_static and brotli_static). gzip -n leaves the name and time
# out, so the same site gives the same bytes; PNG is compressed already.
file(GLOB _compressible ${SITE}/*)
list(FILTER _compressible EXCLUDE REGEX "\\.png$")
foreach(_file IN LISTS _compressible)
  execute_process(COMMAND ${GZIP} -9 -n -k -f ${_file} COMMAND_ERROR_IS_FATAL ANY)
  if(BROTLI)
    execute_process(COMMAND ${BROTLI} -Z -k -f ${_file} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
