# The newest release in NEWS, the one source of the release notes: its
# version must be the project's. Sets TORLESK_RELEASE_NOTES (its lines as
# they stand), TORLESK_RELEASE_EPOCH (its day, in seconds since 1970) and
# TORLESK_RELEASE_DATE (the same day as a changelog dates it). Whoever
# reads the older releases too finds the file's lines in TORLESK_NEWS_LINES
# and the pattern of a release's first line in TORLESK_NEWS_RELEASE_LINE
# (version, year, month, day).
set(_news ${PROJECT_SOURCE_DIR}/NEWS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_news})
file(STRINGS ${_news} TORLESK_NEWS_LINES)
set(TORLESK_NEWS_RELEASE_LINE
    "^([0-9][^ ]*) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
set(TORLESK_RELEASE_NOTES "")
set(_in_newest FALSE)
foreach(_line IN LISTS TORLESK_NEWS_LINES)
  if(_line MATCHES "${TORLESK_NEWS_RELEASE_LINE}")
    if(_in_newest)
      break()
    endif()
    set(_in_newest TRUE)
    set(_news_version ${CMAKE_MATCH_1})
    math(EXPR _year "${CMAKE_MATCH_2}")
    math(EXPR _month "${CMAKE_MATCH_3}")
    math(EXPR _day "${CMAKE_MATCH_4}")
  elseif(_in_newest AND _line MATCHES "^  ")
    string(APPEND TORLESK_RELEASE_NOTES "${_line}\n")
  endif()
endforeach()
if(NOT _news_version STREQUAL PROJECT_VERSION OR TORLESK_RELEASE_NOTES STREQUAL "")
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
string(TIMESTAMP TORLESK_RELEASE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(DEFINED _builder_epoch)
  set(ENV{SOURCE_DATE_EPOCH} "${_builder_epoch}")
else()
  unset(ENV{SOURCE_DATE_EPOCH})
endif()
