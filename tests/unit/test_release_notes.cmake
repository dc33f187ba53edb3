# A new version needs its entry in the Debian changelog and in the metainfo's
# releases, newest first: both must name the version project() gives, and the
# same day.
# cmake -DSOURCE_DIR=... -DVERSION=... -P test_release_notes.cmake

# The first match of PATTERN in FILE; its groups in ${prefix}_1, _2...
function(newest_entry file pattern prefix)
    file(READ ${SOURCE_DIR}/${file} text)
    if(NOT text MATCHES "${pattern}")
        message(FATAL_ERROR "${file}: no release entry found")
    endif()
    foreach(group 1 2 3 4)
        set(${prefix}_${group} "${CMAKE_MATCH_${group}}" PARENT_SCOPE)
    endforeach()
endfunction()

set(changelog packaging/changelog)
set(metainfo resources/mysletka.metainfo.xml.in)
newest_entry(${changelog} "^mysletka \\(([^)]+)\\)" debian)
# The newest entry ends with the first trailer line: " -- Name <mail>  Tue, 15 Dec 2026 ...".
file(READ ${SOURCE_DIR}/${changelog} text)
string(FIND "${text}" "\n -- " at)
string(SUBSTRING "${text}" ${at} 200 trailer)
if(at LESS 0 OR NOT trailer MATCHES "^\n -- [^\n]*  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "${changelog}: the newest entry has no trailer line with a date")
endif()
set(debian_2 "${CMAKE_MATCH_1}")
set(debian_3 "${CMAKE_MATCH_2}")
set(debian_4 "${CMAKE_MATCH_3}")
newest_entry(${metainfo} "<release version=\"([^\"]+)\" date=\"([0-9-]+)\"" appstream)

foreach(entry debian appstream)
    if(NOT ${entry}_1 STREQUAL VERSION)
        message(FATAL_ERROR "the newest ${entry} release is ${${entry}_1}, the program is ${VERSION}")
    endif()
endforeach()

set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${debian_3}" month)
math(EXPR month "${month} + 1")
if(month LESS 10)
    set(month "0${month}")
endif()
set(day "${debian_2}")
string(LENGTH "${day}" length)
if(length EQUAL 1)
    set(day "0${day}")
endif()
set(debian_date "${debian_4}-${month}-${day}")
if(NOT debian_date STREQUAL appstream_2)
    message(FATAL_ERROR "${metainfo} dates ${VERSION} ${appstream_2}, ${changelog} ${debian_date}")
endif()
