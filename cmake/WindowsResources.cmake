# torlesk.exe's resources: the icon, the version details and the manifest,
# from a plain .rc that windres and Visual Studio's rc both compile. The
# icon is made only where rsvg-convert and icotool are found; the zip
# insists on it.
set(_resource_dir ${CMAKE_CURRENT_BINARY_DIR}/resources)
set(_manifest ${PROJECT_SOURCE_DIR}/dist/torlesk.exe.manifest)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE TORLESK_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)

set(TORLESK_RC_ICON "")
set(_resource_inputs ${_manifest})
if(TORLESK_RSVG_CONVERT AND TORLESK_ICOTOOL)
  torlesk_icon_ico(${_resource_dir}/torlesk.ico)
  set(TORLESK_RC_ICON "1 ICON \"${_resource_dir}/torlesk.ico\"")
  list(APPEND _resource_inputs ${_resource_dir}/torlesk.ico)
  target_sources(torlesk PRIVATE ${_resource_dir}/torlesk.ico)
else()
  message(STATUS "torlesk: torlesk.exe left without its icon: rsvg-convert (Debian: librsvg2-bin) or icotool (icoutils) is missing")
  set(TORLESK_MISSING_ICON_TOOLS "rsvg-convert (librsvg2-bin) and icotool (icoutils)")
endif()

if(MSVC)
  set(TORLESK_RC_MANIFEST "")
  target_sources(torlesk PRIVATE ${_manifest})
else()
  set(TORLESK_RC_MANIFEST "1 24 \"${_manifest}\"")
endif()

configure_file(${PROJECT_SOURCE_DIR}/dist/torlesk.rc.in ${_resource_dir}/torlesk.rc @ONLY)
set_source_files_properties(${_resource_dir}/torlesk.rc PROPERTIES OBJECT_DEPENDS "${_resource_inputs}")
target_sources(torlesk PRIVATE ${_resource_dir}/torlesk.rc)
