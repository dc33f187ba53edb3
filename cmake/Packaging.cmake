# A Debian package of what `cmake --install` puts in place: `cpack -G DEB`
# in a build tree (./dev package does it in a release tree of its own).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mysletka)
set(CPACK_PACKAGE_VENDOR "Mysletka developers")
set(CPACK_PACKAGE_CONTACT "Mysletka developers <mysletka@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "${MYSLETKA_HOMEPAGE_URL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader of Russian aphorisms and silly laws")
set(CPACK_PACKAGE_DESCRIPTION
    "Mysletka is a small desktop reader of a built-in collection of Russian\n\
aphorisms, on two pages, and a page of silly laws from around the world.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# Folders in the package get these whatever the packager's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps (Qt SVG among them); what it cannot
# see is added by hand: the font the design font is mapped to.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-crosextra-carlito")
# Qt's Wayland plugin (without it the program runs through XWayland there), and
# Qt's own Russian texts (menus, the colour chooser; English without them).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")

# The aphorism pages are the fortune collection's texts compiled into the
# program, so Debian policy wants the package and the exact version they came
# from in Built-Using: that of the build machine's fortunes-ru, when the
# collection is the one it installed. CPack has no variable for the field; it
# writes each field's value as given, so the line goes after another field's.
find_program(MYSLETKA_DPKG_QUERY dpkg-query)
mark_as_advanced(MYSLETKA_DPKG_QUERY)
set(fortunes_version "")
if(MYSLETKA_DPKG_QUERY)
    execute_process(COMMAND ${MYSLETKA_DPKG_QUERY} -W "-f=\${Status}|\${Version}" fortunes-ru
                    OUTPUT_VARIABLE fortunes_query ERROR_QUIET)
    execute_process(COMMAND ${MYSLETKA_DPKG_QUERY} -L fortunes-ru
                    OUTPUT_VARIABLE fortunes_files ERROR_QUIET)
    string(REGEX REPLACE "/+$" "" fortunes_dir "${MYSLETKA_FORTUNES_DIR}")
    string(FIND "\n${fortunes_files}\n" "\n${fortunes_dir}\n" fortunes_dir_at)
    if(fortunes_query MATCHES "^install ok installed\\|(.+)$" AND fortunes_dir_at GREATER_EQUAL 0)
        set(fortunes_version "${CMAKE_MATCH_1}")
    endif()
endif()
if(fortunes_version STREQUAL "")
    message(STATUS "The Debian package has no Built-Using: "
                   "${MYSLETKA_FORTUNES_DIR} is not from an installed fortunes-ru")
elseif(NOT fortunes_version MATCHES "^[0-9][A-Za-z0-9.+~:-]*$")
    message(FATAL_ERROR "fortunes-ru's installed version '${fortunes_version}' is not a Debian version")
else()
    string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS "\nBuilt-Using: fortunes-ru (= ${fortunes_version})")
endif()

include(CPack)
