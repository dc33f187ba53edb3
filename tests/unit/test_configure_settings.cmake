# Configures the source tree with bad author, address and application id settings and expects each to stop
# the configure with its message; good values must pass the same check.
# Run as: cmake -DSOURCE_DIR=... -DSCRATCH_DIR=... -DGENERATOR=... -P this file

foreach(required SOURCE_DIR SCRATCH_DIR GENERATOR)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "${required} is not set")
    endif()
endforeach()

set(good_name "Автор Мыслетки")
set(good_email "author@example.org")
set(good_web "www.example.org")
set(failures 0)

# The value as a quoted CMake argument.
function(quoted value out)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "$" "\\$" value "${value}")
    set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

# The project's addresses and the application id, good unless a case sets one.
set(upstream MYSLETKA_HOMEPAGE MYSLETKA_BUGTRACKER MYSLETKA_REPOSITORY MYSLETKA_SCREENSHOTS
    MYSLETKA_APP_ID)
set(good_MYSLETKA_HOMEPAGE "www.example.org/mysletka/")
set(good_MYSLETKA_BUGTRACKER "www.example.org/mysletka/issues/")
set(good_MYSLETKA_REPOSITORY "www.example.org/mysletka/source/")
set(good_MYSLETKA_SCREENSHOTS "www.example.org/mysletka/screenshots/")
set(good_MYSLETKA_APP_ID "org.example.Test")

# Writes an initial cache with the given settings, so that any byte (quotes,
# semicolons, control characters) reaches the configure unchanged. Every
# setting is written each time: the scratch tree's cache outlives a case.
# write_settings(FILE NAME EMAIL WEB [VARIABLE VALUE]): VARIABLE one of ${upstream}.
function(write_settings file name email web)
    quoted("${name}" name)
    quoted("${email}" email)
    quoted("${web}" web)
    # Strings, not lists: a value may hold a semicolon.
    set(text "set(MYSLETKA_AUTHOR_NAME ${name} CACHE STRING \"\" FORCE)\n")
    string(APPEND text "set(MYSLETKA_AUTHOR_EMAIL ${email} CACHE STRING \"\" FORCE)\n")
    string(APPEND text "set(MYSLETKA_AUTHOR_WEB ${web} CACHE STRING \"\" FORCE)\n")
    foreach(setting IN LISTS upstream)
        set(value "${good_${setting}}")
        if(ARGC GREATER 5 AND setting STREQUAL ARGV4)
            set(value "${ARGV5}")
        endif()
        quoted("${value}" value)
        string(APPEND text "set(${setting} ${value} CACHE STRING \"\" FORCE)\n")
    endforeach()
    file(WRITE "${file}" "${text}")
endfunction()

# expect_rejected(CASE VARIABLE VALUE MESSAGE): configuring with VARIABLE set
# to VALUE (the others good) fails and says MESSAGE.
function(expect_rejected case variable value expected)
    set(name "${good_name}")
    set(email "${good_email}")
    set(web "${good_web}")
    set(extra)
    if(variable STREQUAL "MYSLETKA_AUTHOR_NAME")
        set(name "${value}")
    elseif(variable STREQUAL "MYSLETKA_AUTHOR_EMAIL")
        set(email "${value}")
    elseif(variable STREQUAL "MYSLETKA_AUTHOR_WEB")
        set(web "${value}")
    else()
        set(extra "${variable}")
    endif()
    # One scratch tree for all cases keeps the compiler checks from repeating.
    if(extra)
        write_settings("${SCRATCH_DIR}/settings.cmake" "${name}" "${email}" "${web}"
                       ${extra} "${value}")
    else()
        write_settings("${SCRATCH_DIR}/settings.cmake" "${name}" "${email}" "${web}")
    endif()
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${SCRATCH_DIR}/build" -G "${GENERATOR}"
                -C "${SCRATCH_DIR}/settings.cmake"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
    if(result EQUAL 0)
        message(SEND_ERROR "${case}: the configure accepted ${variable}")
    elseif(NOT errors MATCHES "${expected}")
        message(SEND_ERROR "${case}: expected \"${expected}\" in:\n${errors}")
    else()
        message(STATUS "PASS ${case}")
    endif()
endfunction()

# expect_accepted(CASE NAME EMAIL WEB [VARIABLE VALUE]): the check itself lets these through.
function(expect_accepted case name email web)
    write_settings("${SCRATCH_DIR}/settings.cmake" "${name}" "${email}" "${web}" ${ARGN})
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -C "${SCRATCH_DIR}/settings.cmake"
                -P "${SOURCE_DIR}/cmake/MysletkaSettings.cmake"
        RESULT_VARIABLE result ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(SEND_ERROR "${case}: rejected good settings:\n${errors}")
    else()
        message(STATUS "PASS ${case}")
    endif()
endfunction()

file(REMOVE_RECURSE "${SCRATCH_DIR}")
file(MAKE_DIRECTORY "${SCRATCH_DIR}")

string(ASCII 9 tab)
string(ASCII 10 newline)
string(ASCII 1 soh)
string(ASCII 127 del)

set(email_kind "is not a plain e-mail address")
set(web_kind "is not a plain web address")
expect_rejected("e-mail with a scheme" MYSLETKA_AUTHOR_EMAIL "http://x.org"
                "MYSLETKA_AUTHOR_EMAIL='http://x.org' must not contain a scheme")
expect_rejected("e-mail with mailto:" MYSLETKA_AUTHOR_EMAIL "mailto:a@x.org"
                "must not contain a scheme")
expect_rejected("e-mail with a space" MYSLETKA_AUTHOR_EMAIL "a b@x.org" "${email_kind}")
expect_rejected("e-mail with a quote" MYSLETKA_AUTHOR_EMAIL "a\"@x.org" "${email_kind}")
expect_rejected("e-mail with a query" MYSLETKA_AUTHOR_EMAIL "a@x.org?cc=b@x.org" "${email_kind}")
expect_rejected("e-mail with a percent escape" MYSLETKA_AUTHOR_EMAIL "a%0A@x.org"
                "${email_kind}")
expect_rejected("e-mail with a line break" MYSLETKA_AUTHOR_EMAIL "a@x.org${newline}Bcc:b@x.org"
                "${email_kind}")
expect_rejected("empty e-mail" MYSLETKA_AUTHOR_EMAIL "" "MYSLETKA_AUTHOR_EMAIL is empty")
expect_rejected("web with a scheme" MYSLETKA_AUTHOR_WEB "http://x.org"
                "MYSLETKA_AUTHOR_WEB='http://x.org' must not contain a scheme")
expect_rejected("web with a space" MYSLETKA_AUTHOR_WEB "x.org/a b" "${web_kind}")
expect_rejected("web with a quote" MYSLETKA_AUTHOR_WEB "x.org/\"" "${web_kind}")
expect_rejected("web with a single quote" MYSLETKA_AUTHOR_WEB "x.org/'" "${web_kind}")
expect_rejected("web with a user" MYSLETKA_AUTHOR_WEB "evil.org@x.org" "${web_kind}")
expect_rejected("web with a tab" MYSLETKA_AUTHOR_WEB "x.org${tab}" "${web_kind}")
expect_rejected("empty web" MYSLETKA_AUTHOR_WEB "" "MYSLETKA_AUTHOR_WEB is empty")
set(name_kind "must be a plain, non-empty name")
expect_rejected("name with a quote" MYSLETKA_AUTHOR_NAME "Иван \"Ваня\"" "${name_kind}")
expect_rejected("name with a backslash" MYSLETKA_AUTHOR_NAME "Иван\\n" "${name_kind}")
expect_rejected("name with a semicolon" MYSLETKA_AUTHOR_NAME "Иван;Пётр" "${name_kind}")
expect_rejected("name with a hash" MYSLETKA_AUTHOR_NAME "Иван #1" "${name_kind}")
expect_rejected("name with a line break" MYSLETKA_AUTHOR_NAME "Иван${newline}Пётр"
                "${name_kind}")
expect_rejected("name with a control character" MYSLETKA_AUTHOR_NAME "Иван${soh}" "${name_kind}")
expect_rejected("name with DEL" MYSLETKA_AUTHOR_NAME "Иван${del}" "${name_kind}")
expect_rejected("empty name" MYSLETKA_AUTHOR_NAME "" "${name_kind}")

set(address_kind "is not a plain web address like www.example.org/mysletka/")
expect_rejected("home page with a scheme" MYSLETKA_HOMEPAGE "https://x.org/"
                "MYSLETKA_HOMEPAGE='https://x.org/' must not contain a scheme")
expect_rejected("bug tracker with javascript:" MYSLETKA_BUGTRACKER "javascript:alert(1)"
                "must not contain a scheme")
expect_rejected("home page closing its XML element" MYSLETKA_HOMEPAGE "x.org/\"></url><url>"
                "${address_kind}")
expect_rejected("bug tracker with a line break" MYSLETKA_BUGTRACKER "x.org/${newline}.SH X"
                "${address_kind}")
expect_rejected("repository with a space" MYSLETKA_REPOSITORY "x.org/a b" "${address_kind}")
expect_rejected("screenshots with an ampersand" MYSLETKA_SCREENSHOTS "x.org/?a&b" "${address_kind}")
expect_rejected("repository with a user" MYSLETKA_REPOSITORY "evil.org@x.org/" "${address_kind}")
expect_rejected("screenshots with a bad port" MYSLETKA_SCREENSHOTS "x.org:80x/"
                "MYSLETKA_SCREENSHOTS='x.org:80x/' must not contain a scheme")
expect_rejected("empty bug tracker" MYSLETKA_BUGTRACKER "" "MYSLETKA_BUGTRACKER is empty")

# The id names files and D-Bus names and interfaces, and goes into XML.
set(id_kind "is not an application id like org.example.App")
string(REPEAT "a" 236 long_element)  # "org." and this: 240 characters
expect_rejected("id of one element" MYSLETKA_APP_ID "Mysletka" "${id_kind}")
expect_rejected("id with an empty element" MYSLETKA_APP_ID "org..Mysletka" "${id_kind}")
expect_rejected("id with a hyphen" MYSLETKA_APP_ID "org.my-site.Mysletka" "${id_kind}")
expect_rejected("id element starting with a digit" MYSLETKA_APP_ID "org.2site.Mysletka" "${id_kind}")
expect_rejected("id with a slash" MYSLETKA_APP_ID "org.site/../x.App" "${id_kind}")
expect_rejected("id closing its XML element" MYSLETKA_APP_ID "org.x.App</id>" "${id_kind}")
expect_rejected("id with a line break" MYSLETKA_APP_ID "org.x.App${newline}Exec=x" "${id_kind}")
expect_rejected("id too long for a bus name" MYSLETKA_APP_ID "org.${long_element}a" "${id_kind}")
expect_rejected("empty id" MYSLETKA_APP_ID "" "${id_kind}")

expect_accepted("defaults" "${good_name}" "${good_email}" "${good_web}")
expect_accepted("an id of the longest length" "${good_name}" "${good_email}" "${good_web}"
                MYSLETKA_APP_ID "org.${long_element}")
expect_accepted("an id with digits and underscores" "${good_name}" "${good_email}" "${good_web}"
                MYSLETKA_APP_ID "io.github.some_user.App_2")
expect_accepted("an address with a port" "${good_name}" "${good_email}" "${good_web}"
                MYSLETKA_SCREENSHOTS "127.0.0.1:8443/mysletka/screenshots")
expect_accepted("a host with a port" "${good_name}" "${good_email}" "${good_web}"
                MYSLETKA_HOMEPAGE "mysletka.example.org:8080")
expect_accepted("plain variants" "O'Brien <Jr.> & Co $x `id` 100%"
                "a.b+c_d-e@mail.example-site.org"
                "www.example.org/~me/page.html")
