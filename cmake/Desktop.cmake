# What a Linux desktop and its software centre read: the menu entry, which
# starts the game in a terminal, the icon in the hicolor theme and the
# AppStream metainfo, whose release notes come from NEWS. The PNG icons are
# drawn only where rsvg-convert is found; the package insists on them.

# The ID is the host of the credits' web address reversed, ending in torlesk.
string(REGEX REPLACE "^[A-Za-z]+://([^/:]+).*$" "\\1" _host "${TORLESK_CREDITS_WEB}")
string(TOLOWER "${_host}" _host)
string(REPLACE "-" "_" _host "${_host}")
string(REPLACE "." ";" _labels "${_host}")
list(REVERSE _labels)
list(TRANSFORM _labels PREPEND "_" REGEX "^[0-9]")
if(NOT _labels MATCHES "(^|;)torlesk$")
  list(APPEND _labels torlesk)
endif()
list(JOIN _labels "." TORLESK_APP_ID)
if(NOT TORLESK_APP_ID MATCHES "^[a-z_][a-z0-9_]*(\\.[a-z_][a-z0-9_]*)+$")
  message(FATAL_ERROR "TORLESK_CREDITS_WEB must be a web address with a host name, such as https://torlesk.example.org, not '${TORLESK_CREDITS_WEB}'")
endif()

# Text for XML: the five characters that markup reserves, as entities.
function(torlesk_xml_escape variable)
  set(_text "${${variable}}")
  string(REPLACE "&" "&amp;" _text "${_text}")
  string(REPLACE "<" "&lt;" _text "${_text}")
  string(REPLACE ">" "&gt;" _text "${_text}")
  string(REPLACE "\"" "&quot;" _text "${_text}")
  string(REPLACE "'" "&apos;" _text "${_text}")
  set(${variable} "${_text}" PARENT_SCOPE)
endfunction()

# torlesk_news_releases(<variable>): every release of NEWS as an AppStream
# <release> element, each of its "  * " notes an item of the list.
function(torlesk_news_releases variable)
  set(_xml "")
  set(_items "")
  set(_item "")
  # A last release line of no release closes the real last one.
  set(_lines "${TORLESK_NEWS_LINES}")  # quoted: a note's ";" stays in its line
  list(APPEND _lines "0 (0000-00-00)")
  foreach(_line IN LISTS _lines)
    if(NOT _item STREQUAL "" AND (_line MATCHES "^  \\* " OR _line MATCHES "${TORLESK_NEWS_RELEASE_LINE}"))
      torlesk_xml_escape(_item)
      string(APPEND _items "          <li>${_item}</li>\n")
      set(_item "")
    endif()
    if(_line MATCHES "${TORLESK_NEWS_RELEASE_LINE}")
      if(DEFINED _version)
        string(APPEND _xml "    <release version=\"${_version}\" date=\"${_date}\">\n"
               "      <description>\n        <ul>\n${_items}        </ul>\n"
               "      </description>\n    </release>\n")
      endif()
      set(_version ${CMAKE_MATCH_1})
      set(_date ${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4})
      set(_items "")
    elseif(_line MATCHES "^  \\* (.*)$")
      set(_item "${CMAKE_MATCH_1}")
    elseif(_line MATCHES "^    +(.*)$" AND NOT _item STREQUAL "")
      string(APPEND _item " ${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${variable} "${_xml}" PARENT_SCOPE)
endfunction()

set(TORLESK_DESKTOP_EXEC ${_prefix}/${TORLESK_INSTALL_GAMESDIR}/torlesk)
torlesk_news_releases(TORLESK_APPSTREAM_RELEASES)
set(_desktop_dir ${CMAKE_CURRENT_BINARY_DIR}/desktop)
configure_file(${PROJECT_SOURCE_DIR}/dist/torlesk.desktop.in
               ${_desktop_dir}/${TORLESK_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/dist/torlesk.metainfo.xml.in
               ${_desktop_dir}/${TORLESK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${_desktop_dir}/${TORLESK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications PERMISSIONS ${_file_permissions})
install(FILES ${_desktop_dir}/${TORLESK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo PERMISSIONS ${_file_permissions})

set(_hicolor ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${TORLESK_ICON_SVG} DESTINATION ${_hicolor}/scalable/apps
        RENAME ${TORLESK_APP_ID}.svg PERMISSIONS ${_file_permissions})
if(NOT TORLESK_RSVG_CONVERT)
  message(STATUS "torlesk: PNG icons left out: rsvg-convert is missing (Debian: librsvg2-bin)")
  set(TORLESK_MISSING_ICON_TOOLS "rsvg-convert (librsvg2-bin)")
  return()
endif()
# The sizes that menus, panels and software centres ask the theme for.
foreach(_size 16 22 24 32 48 64 128 256)
  set(_png ${TORLESK_ICON_DIR}/hicolor-${_size}.png)
  torlesk_icon_png(${_png} ${_size})
  add_custom_target(torlesk_icon_${_size} DEPENDS ${_png})
  add_dependencies(torlesk_docs torlesk_icon_${_size})
  install(FILES ${_png} DESTINATION ${_hicolor}/${_size}x${_size}/apps
          RENAME ${TORLESK_APP_ID}.png PERMISSIONS ${_file_permissions})
endforeach()
