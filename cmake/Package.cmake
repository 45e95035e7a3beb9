# The Debian package (`make package`) and the Windows zip
# (`make package-windows`). Both are made the same byte for byte wherever and
# whenever they are built: every date in them is the newest release's in NEWS.

set(TORLESK_MAINTAINER "Team Torlesk <torlesk@example.org>" CACHE STRING
    "The package's maintainer: a name and an e-mail address")
if(NOT TORLESK_MAINTAINER MATCHES "^[ -~]+ <[^ <>@]+@[^ <>@]+\\.[^ <>@]+>$")
  message(FATAL_ERROR "TORLESK_MAINTAINER must be a name and an e-mail address, such as 'Ada Rossi <ada@example.org>', not '${TORLESK_MAINTAINER}'")
endif()

# The newest release in NEWS: its version must be the project's, and its date
# dates the package.
set(_news ${PROJECT_SOURCE_DIR}/NEWS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_news})
file(STRINGS ${_news} _news_lines)
set(_release_line "^([0-9][^ ]*) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
set(_entries "")
set(_in_newest FALSE)
foreach(_line IN LISTS _news_lines)
  if(_line MATCHES "${_release_line}")
    if(_in_newest)
      break()
    endif()
    set(_in_newest TRUE)
    set(_news_version ${CMAKE_MATCH_1})
    math(EXPR _year "${CMAKE_MATCH_2}")
    math(EXPR _month "${CMAKE_MATCH_3}")
    math(EXPR _day "${CMAKE_MATCH_4}")
  elseif(_in_newest AND _line MATCHES "^  ")
    string(APPEND _entries "${_line}\n")
  endif()
endforeach()
if(NOT _news_version STREQUAL PROJECT_VERSION OR _entries STREQUAL "")
  message(FATAL_ERROR "NEWS must start with the notes of release ${PROJECT_VERSION}, under a line '${PROJECT_VERSION} (YYYY-MM-DD)'")
endif()

# Days since 1970-01-01 of a date of the Gregorian calendar, counting years
# from March so that a leap day ends its year.
if(_month LESS_EQUAL 2)
  math(EXPR _march_year "${_year} - 1")
  math(EXPR _march_month "${_month} + 9")
else()
  set(_march_year ${_year})
  math(EXPR _march_month "${_month} - 3")
endif()
math(EXPR _era "${_march_year} / 400")
math(EXPR _year_of_era "${_march_year} - ${_era} * 400")
math(EXPR _day_of_year "(153 * ${_march_month} + 2) / 5 + ${_day} - 1")
math(EXPR _days "${_era} * 146097 + ${_year_of_era} * 365 + ${_year_of_era} / 4 - ${_year_of_era} / 100 + ${_day_of_year} - 719468")
math(EXPR TORLESK_RELEASE_EPOCH "${_days} * 86400")

# string(TIMESTAMP) tells the time of SOURCE_DATE_EPOCH, in the C locale.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(_builder_epoch "$ENV{SOURCE_DATE_EPOCH}")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${TORLESK_RELEASE_EPOCH})
string(TIMESTAMP _release_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(DEFINED _builder_epoch)
  set(ENV{SOURCE_DATE_EPOCH} "${_builder_epoch}")
else()
  unset(ENV{SOURCE_DATE_EPOCH})
endif()

set(_doc_dir ${CMAKE_CURRENT_BINARY_DIR}/doc)
file(CONFIGURE OUTPUT ${_doc_dir}/changelog CONTENT "\
torlesk (${PROJECT_VERSION}) unstable; urgency=medium

${_entries}
 -- ${TORLESK_MAINTAINER}  ${_release_date}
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
