# The about window's author settings, checked before anything else is looked
# for so that a bad value stops the configure at once.
set(MYSLETKA_AUTHOR_NAME "Автор Мыслетки" CACHE STRING "Author's name shown in the about window")
set(MYSLETKA_AUTHOR_EMAIL "author@example.org" CACHE STRING "Author's e-mail address (no scheme)")
set(MYSLETKA_AUTHOR_WEB "www.example.org" CACHE STRING "Author's web address (no scheme)")
# The project's own addresses, for the AppStream metadata (software centres) and
# the manual pages; a packager sets them. Plain addresses too: https:// is put
# in front, as software centres and the metadata checks want.
set(MYSLETKA_HOMEPAGE "www.example.org/mysletka/" CACHE STRING
    "Project's home page (no scheme; https is used)")
set(MYSLETKA_BUGTRACKER "www.example.org/mysletka/issues/" CACHE STRING
    "Where bugs are reported (no scheme; https is used)")
set(MYSLETKA_REPOSITORY "www.example.org/mysletka/source/" CACHE STRING
    "Web view of the source repository (no scheme; https is used)")
set(MYSLETKA_SCREENSHOTS "www.example.org/mysletka/screenshots/" CACHE STRING
    "Folder that serves docs/screenshots/*.png (no scheme; https is used)")

# The application id: the name of the desktop entry, the icon and the metadata,
# and the program's names on the session bus. A distribution or an app store
# sets one on a domain its developer controls.
set(MYSLETKA_APP_ID org.example.Mysletka CACHE STRING
    "Application id, a reverse domain name the packager controls (org.example.App)")
# It is a D-Bus bus and interface name, with ".SearchProvider" after it at the
# longest (255 characters in all), and a file name: two or more elements of
# ASCII letters, digits and '_', none starting with a digit. (A '-' is valid in
# a bus name but not in an interface name, and AppStream warns of it.)
string(LENGTH "${MYSLETKA_APP_ID}" app_id_length)
if(NOT MYSLETKA_APP_ID MATCHES "^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)+$"
   OR app_id_length GREATER 240)
    message(FATAL_ERROR "MYSLETKA_APP_ID='${MYSLETKA_APP_ID}' is not an application id like "
                        "org.example.App: two or more dot-separated elements of ASCII letters, "
                        "digits and '_', none starting with a digit, 240 characters at most.")
endif()
unset(app_id_length)

# TRUE in ${result} when value holds an ASCII control character (1-31, 127).
function(mysletka_has_control_character value result)
    set(codes 127)
    foreach(code RANGE 1 31)
        list(APPEND codes ${code})
    endforeach()
    foreach(code IN LISTS codes)
        string(ASCII ${code} char)
        string(FIND "${value}" "${char}" at)
        if(at GREATER_EQUAL 0)
            set(${result} TRUE PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${result} FALSE PARENT_SCOPE)
endfunction()

# The addresses end up in links the desktop opens, so only plain addresses are
# accepted: no scheme, no spaces, quotes, percent escapes or control characters.
function(mysletka_check_address name value pattern what)
    if(value STREQUAL "")
        message(FATAL_ERROR "${name} is empty: set it to ${what}.")
    endif()
    # A host and port (x.org:8080) is not a scheme.
    if(value MATCHES "://" OR (value MATCHES "^[A-Za-z][A-Za-z0-9+.-]*:"
                               AND NOT value MATCHES "^[A-Za-z0-9.-]+:[0-9]+(/|$)"))
        message(FATAL_ERROR "${name}='${value}' must not contain a scheme: set it to ${what}.")
    endif()
    if(NOT value MATCHES "${pattern}")
        message(FATAL_ERROR "${name}='${value}' is not ${what} "
                            "(no spaces, quotes, percent escapes or control characters).")
    endif()
endfunction()

mysletka_check_address(MYSLETKA_AUTHOR_EMAIL "${MYSLETKA_AUTHOR_EMAIL}"
    "^[A-Za-z0-9._+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$"
    "a plain e-mail address like name@example.org")
mysletka_check_address(MYSLETKA_AUTHOR_WEB "${MYSLETKA_AUTHOR_WEB}"
    "^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+(/[A-Za-z0-9._~/-]*)?$"
    "a plain web address like www.example.org")
# These go into XML and roff as well: the same characters, and a port (a
# project may serve its pages on one; the metadata test serves them locally).
foreach(setting MYSLETKA_HOMEPAGE MYSLETKA_BUGTRACKER MYSLETKA_REPOSITORY MYSLETKA_SCREENSHOTS)
    mysletka_check_address(${setting} "${${setting}}"
        "^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+(:[0-9]+)?(/[A-Za-z0-9._~/-]*)?$"
        "a plain web address like www.example.org/mysletka/")
    set(${setting}_URL "https://${${setting}}")
endforeach()
# The screenshots' names are put after the folder: one slash between.
string(REGEX REPLACE "/+$" "" MYSLETKA_SCREENSHOTS_URL "${MYSLETKA_SCREENSHOTS_URL}")
string(APPEND MYSLETKA_SCREENSHOTS_URL "/")

# The name becomes a C++ string literal passed as a compile definition: a
# quote or backslash would end or change the literal, a semicolon would split
# the definition list, and CMake drops a definition that holds a '#'.
mysletka_has_control_character("${MYSLETKA_AUTHOR_NAME}" name_has_control)
if(MYSLETKA_AUTHOR_NAME STREQUAL "" OR MYSLETKA_AUTHOR_NAME MATCHES "[\"\\\\;#]"
   OR name_has_control)
    message(FATAL_ERROR "MYSLETKA_AUTHOR_NAME='${MYSLETKA_AUTHOR_NAME}' must be a plain, "
                        "non-empty name (no quotes, backslashes, semicolons, '#' or control characters).")
endif()
unset(name_has_control)
