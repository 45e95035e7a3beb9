# The program reads no files, arguments or environment: its settings are
# compiled in, and a value of the wrong form stops the configuration.

set(TORLESK_HIDDEN_WORD "kx7" CACHE STRING
    "Hidden word of the test command that lists the computer's ships: three printable characters, not ESC")
set(TORLESK_HIDDEN_KEYS "116,111,114" CACHE STRING
    "The three key codes that must follow the hidden word: decimal bytes 0-255, comma-separated")
set(TORLESK_CREDITS_AUTHOR "Team Torlesk" CACHE STRING
    "Who the credits name as the game's author")
set(TORLESK_CREDITS_WEB "https://torlesk.example.org" CACHE STRING
    "The web address the credits give")

if(NOT TORLESK_HIDDEN_WORD MATCHES "^[!-~][!-~][!-~]$")
  message(FATAL_ERROR "TORLESK_HIDDEN_WORD must be exactly three printable characters without blanks, not '${TORLESK_HIDDEN_WORD}'")
endif()
string(TOUPPER "${TORLESK_HIDDEN_WORD}" _hidden_word_upper)
if(_hidden_word_upper STREQUAL "ESC")
  message(FATAL_ERROR "TORLESK_HIDDEN_WORD must not be ESC in any mix of case: that word quits the game")
endif()
if(TORLESK_HIDDEN_WORD MATCHES "[\"\\\\]")
  message(FATAL_ERROR "TORLESK_HIDDEN_WORD must not contain a quote or a backslash")
endif()

if(NOT TORLESK_HIDDEN_KEYS MATCHES "^([0-9]+),([0-9]+),([0-9]+)$")
  message(FATAL_ERROR "TORLESK_HIDDEN_KEYS must be three decimal byte values separated by commas, such as 120,89,55, not '${TORLESK_HIDDEN_KEYS}'")
endif()
foreach(_key ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3})
  if(_key GREATER 255 OR NOT _key MATCHES "^(0|[1-9][0-9]?[0-9]?)$")
    message(FATAL_ERROR "TORLESK_HIDDEN_KEYS must hold values from 0 to 255 without leading zeros, not '${_key}'")
  endif()
endforeach()
set(TORLESK_HIDDEN_KEY_LIST "${TORLESK_HIDDEN_KEYS}")

foreach(_text TORLESK_CREDITS_AUTHOR TORLESK_CREDITS_WEB)
  if(NOT ${_text} MATCHES "^[ -~]+$" OR ${_text} MATCHES "[\"\\\\]")
    message(FATAL_ERROR "${_text} must be printable ASCII characters without quotes or backslashes, not '${${_text}}'")
  endif()
endforeach()

set(TORLESK_GENERATED_DIR ${CMAKE_CURRENT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/settings.h.in ${TORLESK_GENERATED_DIR}/settings.h @ONLY)
