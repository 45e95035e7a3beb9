# Where a Debian game goes: the executable in games/ under /usr, in bin/
# under any other prefix, the manual pages in section 6 (English, and
# Italian under it/), the license and the changelog among the docs. Every
# installed file and folder has its permissions named, whatever the umask.
include(GNUInstallDirs)

# Follows the prefix of the latest configure: nothing cached to go stale.
string(REGEX REPLACE "/+$" "" _prefix "${CMAKE_INSTALL_PREFIX}")
if(_prefix STREQUAL "/usr")
  set(TORLESK_INSTALL_GAMESDIR games)
else()
  set(TORLESK_INSTALL_GAMESDIR ${CMAKE_INSTALL_BINDIR})
endif()

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(_program_permissions ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(_file_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

if(WIN32)
  # One folder to unzip: the program, the Windows players' read-me and the
  # license, with the line ends Notepad shows and, for the read-me's
  # accents, the byte-order mark that tells Notepad it is UTF-8.
  install(TARGETS torlesk RUNTIME DESTINATION . PERMISSIONS ${_program_permissions})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/dist/LEGGIMI.txt
                                                               ${PROJECT_SOURCE_DIR}/LICENSE)
  file(READ ${PROJECT_SOURCE_DIR}/dist/LEGGIMI.txt _readme)
  string(ASCII 239 187 191 _utf8_bom)
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE _license)
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/LEGGIMI.txt CONTENT "${_utf8_bom}${_readme}"
       @ONLY NEWLINE_STYLE CRLF)
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt CONTENT "${_license}"
       @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LEGGIMI.txt ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
          DESTINATION . PERMISSIONS ${_file_permissions})
  return()
endif()

install(TARGETS torlesk RUNTIME DESTINATION ${TORLESK_INSTALL_GAMESDIR}
        PERMISSIONS ${_program_permissions})
# `--strip` strips as Debian's tools do, also dropping the sections that
# carry only the compiler's name and notes.
if(CMAKE_STRIP)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TORLESK_INSTALL_GAMESDIR}/torlesk\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endif()

find_program(GZIP_EXECUTABLE gzip)
# Everything installed beside the executable: `make install` builds only these two.
add_custom_target(torlesk_docs ALL)
# Installs SOURCE as DESTINATION/NAME.gz, compressed as Debian wants its
# manual pages and changelogs: no file name or time in the header.
function(torlesk_install_doc source destination name)
  if(NOT GZIP_EXECUTABLE)
    install(FILES ${source} DESTINATION ${destination} RENAME ${name}
            PERMISSIONS ${_file_permissions})
    return()
  endif()
  set(_compressed ${CMAKE_CURRENT_BINARY_DIR}/doc/${destination}/${name}.gz)
  add_custom_command(OUTPUT ${_compressed}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/doc/${destination}
                     COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${source} > ${_compressed}
                     DEPENDS ${source} VERBATIM)
  string(MAKE_C_IDENTIFIER "${destination}/${name}" _target)
  add_custom_target(torlesk_doc_${_target} DEPENDS ${_compressed})
  add_dependencies(torlesk_docs torlesk_doc_${_target})
  install(FILES ${_compressed} DESTINATION ${destination} PERMISSIONS ${_file_permissions})
endfunction()

torlesk_install_doc(${PROJECT_SOURCE_DIR}/doc/torlesk.6 ${CMAKE_INSTALL_MANDIR}/man6 torlesk.6)
torlesk_install_doc(${PROJECT_SOURCE_DIR}/doc/torlesk.it.6 ${CMAKE_INSTALL_MANDIR}/it/man6 torlesk.6)
