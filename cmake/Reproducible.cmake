# The same sources give the same binary, whenever and wherever they are built.

# One fixed date for what the build stamps with a time: SOURCE_DATE_EPOCH when
# the builder sets it (dpkg-buildpackage does), else the date of the latest
# changelog entry, as Debian's tools take it. The changelog is in the tree, so
# a clone, a worktree and a source archive all agree, and the date moves only
# with a release, not with every commit or checkout.
set(changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(MYSLETKA_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    file(STRINGS ${changelog} trailer REGEX "^ -- .*>  " LIMIT_COUNT 1)
    string(REGEX REPLACE "^ -- .*>  " "" changelog_date "${trailer}")
    execute_process(COMMAND date -u -d "${changelog_date}" +%s
                    OUTPUT_VARIABLE MYSLETKA_SOURCE_DATE_EPOCH
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
# Zero would not do: the resource compiler takes it as "not set".
if(NOT MYSLETKA_SOURCE_DATE_EPOCH MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "No build date: set SOURCE_DATE_EPOCH to a positive number of "
                        "seconds, or give packaging/changelog a dated entry")
endif()

# The resource compiler stores each packed file's modification time unless
# SOURCE_DATE_EPOCH is set where it runs; qt_add_resources() has no way to
# set it, so the folder's custom commands run with it (Ninja and Makefiles).
function(mysletka_fixed_resource_dates)
    set_property(DIRECTORY PROPERTY RULE_LAUNCH_CUSTOM
                 "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${MYSLETKA_SOURCE_DATE_EPOCH}")
endfunction()

# __FILE__ names files relative to the tree; so does debug information in the
# builds that are shipped, since the build id a stripped binary keeps is taken
# over it. Builds for debugging keep full paths for the debugger.
# The last map that matches wins: the build tree may lie inside the sources.
foreach(kind macro debug)
    set(condition 1)
    if(kind STREQUAL debug)
        set(condition "$<NOT:$<CONFIG:Debug,RelWithDebInfo>>")
    endif()
    add_compile_options(
        "$<${condition}:-f${kind}-prefix-map=${PROJECT_SOURCE_DIR}=.>"
        "$<${condition}:-f${kind}-prefix-map=${PROJECT_BINARY_DIR}=build>")
endforeach()
