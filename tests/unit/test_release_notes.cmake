# A new version needs its entry in the Debian changelog and in the metainfo's
# releases, newest first: both must name the version project() gives.
# cmake -DSOURCE_DIR=... -DVERSION=... -P test_release_notes.cmake
file(STRINGS ${SOURCE_DIR}/packaging/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^mysletka \\(([^)]+)\\)")
    message(FATAL_ERROR "packaging/changelog: no entry at the top: ${changelog_top}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "packaging/changelog: newest entry is ${CMAKE_MATCH_1}, the program is ${VERSION}")
endif()

file(READ ${SOURCE_DIR}/resources/org.example.Mysletka.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]+)\"")
    message(FATAL_ERROR "metainfo: no release listed")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "metainfo: newest release is ${CMAKE_MATCH_1}, the program is ${VERSION}")
endif()
