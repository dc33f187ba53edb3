# The build's fixed date, as a configure of the sources takes it: SOURCE_DATE_EPOCH
# from the environment when set (a package build sets it), else the date of the
# changelog's latest entry; anything but a positive number stops the configure.
# The date used is read where the build uses it: the commands that stamp files
# (the resource compiler) run with it in build.ninja.
# Run as: cmake -DSOURCE_DIR=... -DSCRATCH_DIR=... -DGENERATOR=... -P this file

foreach(required SOURCE_DIR SCRATCH_DIR GENERATOR)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "${required} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE "${SCRATCH_DIR}")
file(MAKE_DIRECTORY "${SCRATCH_DIR}")

# configure(EPOCH RESULT ERRORS): configures the scratch tree (one for every
# case, so the compiler checks run once) with SOURCE_DATE_EPOCH set to EPOCH,
# or unset when EPOCH is "-".
function(configure epoch result_var errors_var)
    if(epoch STREQUAL "-")
        set(env --unset=SOURCE_DATE_EPOCH)
    else()
        set(env "SOURCE_DATE_EPOCH=${epoch}")
    endif()
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env ${env}
                "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${SCRATCH_DIR}/build" -G "${GENERATOR}"
                -DMYSLETKA_BUILD_TESTS=OFF
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
    set(${result_var} "${result}" PARENT_SCOPE)
    set(${errors_var} "${errors}" PARENT_SCOPE)
endfunction()

# The dates the build's commands run with, each once.
function(dates_used out)
    file(STRINGS "${SCRATCH_DIR}/build/build.ninja" lines REGEX "SOURCE_DATE_EPOCH=")
    set(dates "")
    foreach(line IN LISTS lines)
        string(REGEX MATCHALL "SOURCE_DATE_EPOCH=[^ ]*" found "${line}")
        list(APPEND dates ${found})
    endforeach()
    list(REMOVE_DUPLICATES dates)
    list(TRANSFORM dates REPLACE "^SOURCE_DATE_EPOCH=" "")
    set(${out} "${dates}" PARENT_SCOPE)
endfunction()

# The changelog's latest entry, in seconds.
file(STRINGS "${SOURCE_DIR}/packaging/changelog" trailer REGEX "^ -- .*>  " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- .*>  " "" changelog_date "${trailer}")
execute_process(COMMAND date -u -d "${changelog_date}" +%s
                OUTPUT_VARIABLE changelog_epoch OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT changelog_epoch MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "no date in the changelog's trailer '${trailer}'")
endif()

# Each case: the epoch in the environment ("-": none), then the date the
# build must use, or the message the configure must stop with.
set(other_epoch 1234567890)
if(changelog_epoch STREQUAL other_epoch)
    set(other_epoch 1234567891)
endif()
set(cases
    "from the environment|${other_epoch}|${other_epoch}"
    "from the changelog without it|-|${changelog_epoch}"
    "another from the environment|1700000000|1700000000"
    "a word stops the configure|yesterday|No build date: set SOURCE_DATE_EPOCH"
    "zero stops the configure|0|No build date: set SOURCE_DATE_EPOCH")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 epoch)
    list(GET fields 2 expected)
    configure("${epoch}" result errors)
    if(expected MATCHES "^[0-9]+$")
        if(NOT result EQUAL 0)
            message(SEND_ERROR "${name}: the configure failed:\n${errors}")
            continue()
        endif()
        dates_used(dates)
        if(NOT dates STREQUAL expected)
            message(SEND_ERROR "${name}: SOURCE_DATE_EPOCH=${epoch} in the environment, "
                               "the build uses '${dates}', expected ${expected}")
        else()
            message(STATUS "PASS ${name}: ${dates}")
        endif()
    elseif(result EQUAL 0)
        message(SEND_ERROR "${name}: the configure accepted SOURCE_DATE_EPOCH=${epoch}")
    elseif(NOT errors MATCHES "${expected}")
        message(SEND_ERROR "${name}: expected \"${expected}\" in:\n${errors}")
    else()
        message(STATUS "PASS ${name}")
    endif()
endforeach()
