# Where a Debian game goes: the executable in games/ under /usr, in bin/
# under any other prefix, and the manual page in section 6.
include(GNUInstallDirs)

if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(_games_dir games)
else()
  set(_games_dir ${CMAKE_INSTALL_BINDIR})
endif()
set(TORLESK_INSTALL_GAMESDIR ${_games_dir} CACHE STRING "Folder of the executable, below the prefix")

install(TARGETS torlesk RUNTIME DESTINATION ${TORLESK_INSTALL_GAMESDIR})

find_program(GZIP_EXECUTABLE gzip)
if(GZIP_EXECUTABLE)
  set(_man_page ${CMAKE_CURRENT_BINARY_DIR}/torlesk.6.gz)
  add_custom_command(
    OUTPUT ${_man_page}
    COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/doc/torlesk.6 > ${_man_page}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/doc/torlesk.6
    VERBATIM)
  add_custom_target(torlesk_man ALL DEPENDS ${_man_page})
else()
  set(_man_page ${CMAKE_CURRENT_SOURCE_DIR}/doc/torlesk.6)
endif()
install(FILES ${_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torlesk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TORLESK_CREDITS_AUTHOR} <${TORLESK_CREDITS_WEB}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "naval battle against the computer in the text console")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "naval battle against the computer in the text console\n\
Battaglia navale: you and the computer each hide ten one-cell ships on a\n\
nine-by-nine grid and take turns shooting at the other's cells; the first\n\
side to sink nine of the other's ships wins. Every text is in Italian, and\n\
the board is drawn with double-line box characters in any UTF-8 terminal.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
