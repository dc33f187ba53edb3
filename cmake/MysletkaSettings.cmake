# The author's addresses end up in links opened by the desktop, so only plain
# addresses are accepted: no scheme, no spaces, no quotes, no control characters.
function(mysletka_check_address name value pattern what)
    if(value STREQUAL "")
        message(FATAL_ERROR "${name} is empty: set it to ${what}.")
    endif()
    if(value MATCHES "://" OR value MATCHES "^[A-Za-z][A-Za-z0-9+.-]*:")
        message(FATAL_ERROR "${name}='${value}' must not contain a scheme: set it to ${what}.")
    endif()
    if(NOT value MATCHES "${pattern}")
        message(FATAL_ERROR "${name}='${value}' is not ${what} "
                            "(no spaces, quotes or control characters).")
    endif()
endfunction()

mysletka_check_address(MYSLETKA_AUTHOR_EMAIL "${MYSLETKA_AUTHOR_EMAIL}"
    "^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$" "a plain e-mail address like name@example.org")
mysletka_check_address(MYSLETKA_AUTHOR_WEB "${MYSLETKA_AUTHOR_WEB}"
    "^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+(/[A-Za-z0-9._~/-]*)?$" "a plain web address like www.example.org")
if(MYSLETKA_AUTHOR_NAME MATCHES "[\"<>\\\\]" OR MYSLETKA_AUTHOR_NAME STREQUAL "")
    message(FATAL_ERROR "MYSLETKA_AUTHOR_NAME='${MYSLETKA_AUTHOR_NAME}' must be a plain, non-empty name.")
endif()
