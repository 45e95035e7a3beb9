# The Debian package (`make package`) and the Windows zip
# (`make package-windows`). Both are made the same byte for byte wherever and
# whenever they are built: every date in them is the newest release's in NEWS,
# whose notes make the changelog.

set(TORLESK_MAINTAINER "Team Torlesk <torlesk@example.org>" CACHE STRING
    "The package's maintainer: a name and an e-mail address")
if(NOT TORLESK_MAINTAINER MATCHES "^[ -~]+ <[^ <>@]+@[^ <>@]+\\.[^ <>@]+>$")
  message(FATAL_ERROR "TORLESK_MAINTAINER must be a name and an e-mail address, such as 'Ada Rossi <ada@example.org>', not '${TORLESK_MAINTAINER}'")
endif()

set(_doc_dir ${CMAKE_CURRENT_BINARY_DIR}/doc)
file(CONFIGURE OUTPUT ${_doc_dir}/changelog CONTENT "\
torlesk (${PROJECT_VERSION}) unstable; urgency=medium

${TORLESK_RELEASE_NOTES}
 -- ${TORLESK_MAINTAINER}  ${TORLESK_RELEASE_DATE}
" @ONLY)

# The license in the Debian copyright format, its text taken from LICENSE.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE _license_lines)
list(FILTER _license_lines EXCLUDE REGEX "^(MIT License|Copyright .*)$")
set(_license_text "")
foreach(_line IN LISTS _license_lines)
  if(_line STREQUAL "")
    set(_line ".")
  endif()
  string(APPEND _license_text " ${_line}\n")
endforeach()
string(REGEX REPLACE "^ \\.\n" "" _license_text "${_license_text}")
file(CONFIGURE OUTPUT ${_doc_dir}/copyright CONTENT "\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: torlesk
Source: ${TORLESK_CREDITS_WEB}

Files: *
Copyright: 2026 The Torlesk authors
License: Expat

License: Expat
${_license_text}" @ONLY)

if(NOT WIN32)
  torlesk_install_doc(${_doc_dir}/changelog ${CMAKE_INSTALL_DOCDIR} changelog)
  install(FILES ${_doc_dir}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR}
          PERMISSIONS ${_file_permissions})
endif()

set(CPACK_PACKAGE_NAME torlesk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TORLESK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "naval battle against the computer in the text console")
set(CPACK_PACKAGE_DESCRIPTION "\
Battaglia navale: you and the computer each hide ten one-cell ships on a
nine-by-nine grid and take turns shooting at the other's cells; the first
side to sink nine of the other's ships wins. Every text is in Italian, and
the board is drawn with double-line box characters in any UTF-8 terminal.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TORLESK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TORLESK_CREDITS_WEB}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

set(TORLESK_SOURCE_DATE_EPOCH ${TORLESK_RELEASE_EPOCH})
configure_file(${CMAKE_CURRENT_LIST_DIR}/PackageSettings.cmake.in
               ${CMAKE_CURRENT_BINARY_DIR}/PackageSettings.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/PackageSettings.cmake)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME torlesk-${PROJECT_VERSION}-win64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
include(CPack)
