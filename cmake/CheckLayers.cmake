# Which folder's code may include from which: cmake -P cmake/CheckLayers.cmake
# (from the lint, and as the test test_layers). A folder may include from
# its own files and from what its line names, nothing else; a folder that
# holds code but has no line here is allowed nothing, so a new folder must
# say what it needs. Links catch most of this, but a header-only include
# would slip through them.
#
# With -DGRAPH=FILE it also draws the house: the includes found, folder to
# folder, as a Graphviz graph (dot -Tsvg FILE).
#
# Read upwards: the documents stand on nothing; the window-free logic on the
# documents; the D-Bus contract between the reader and its search provider
# (names, paths, the find text's length) on nothing; the platform layer (what
# differs by system or desktop) on the contract alone, for the reader's objects
# on the bus; the run-time setup on nothing of ours; our controls on those, and
# the find box on the contract for its length; the tray and the about window on
# the controls; the main window on all of them. The search provider answers
# without windows: logic and the contract only; the terminal's programs on the
# logic alone. The build-time tools in resources/ draw the bitmaps of what the
# windows show at start with the windows' own code (controls, design fonts,
# the about window's texts).
cmake_minimum_required(VERSION 3.25)

set(allowed
    "documents:"
    "logic:documents"
    "dbus:"
    "platform:dbus"
    "runtime:"
    "widgets:platform runtime dbus"
    "tray:platform runtime widgets"
    "aboutbox:platform runtime widgets"
    "reader:documents logic platform runtime widgets tray aboutbox"
    "searchprovider:logic dbus"
    "terminal:logic"
    "resources:runtime widgets aboutbox"
    "bench:documents logic runtime widgets reader"
    "tests/unit:documents logic runtime tray searchprovider dbus"
    "tests/gui:documents logic platform runtime widgets tray aboutbox reader"
    "tests/fuzz:logic"
)

if(NOT DEFINED SOURCE_DIR)
    get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

set(folders "")
foreach(line IN LISTS allowed)
    string(REPLACE ":" ";" parts "${line}")
    list(GET parts 0 folder)
    list(APPEND folders "${folder}")
    list(LENGTH parts n)
    set(may_${folder} "${folder}")
    if(n GREATER 1)
        list(GET parts 1 names)
        string(REPLACE " " ";" names "${names}")
        list(APPEND may_${folder} ${names})
    endif()
endforeach()
# Longest folder first, so that tests/unit wins over a plain tests.
list(SORT folders ORDER DESCENDING)

# The source folders are those CMake builds: a top folder with a CMakeLists.txt
# (so no build tree, however deep, is read).
file(GLOB tops RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*/CMakeLists.txt")
set(sources "")
foreach(top IN LISTS tops)
    get_filename_component(top "${top}" DIRECTORY)
    file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${top}/*.cpp" "${SOURCE_DIR}/${top}/*.h")
    list(APPEND sources ${found})
endforeach()
set(bad 0)
set(edges "")
foreach(source IN LISTS sources)
    set(owner "")
    foreach(folder IN LISTS folders)
        if(source MATCHES "^${folder}/")
            set(owner "${folder}")
            break()
        endif()
    endforeach()
    if(owner STREQUAL "")
        message(NOTICE "${source}: its folder has no line in cmake/CheckLayers.cmake")
        set(bad 1)
        continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^#include \"[^\"/]+/")
    foreach(include IN LISTS includes)
        string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" path "${include}")
        set(ok 0)
        foreach(may IN LISTS may_${owner})
            if(path MATCHES "^${may}/")
                set(ok 1)
            endif()
        endforeach()
        if(NOT ok)
            message(NOTICE "${source}: ${owner}/ may not include ${path}")
            set(bad 1)
        endif()
        string(REGEX REPLACE "/.*" "" to "${path}")
        if(NOT path MATCHES "^${owner}/")
            list(APPEND edges "    \"${owner}/\" -> \"${to}/\"")
        endif()
    endforeach()
endforeach()
if(DEFINED GRAPH)
    list(REMOVE_DUPLICATES edges)
    list(SORT edges)
    list(JOIN edges "\n" lines)
    file(WRITE "${GRAPH}" "digraph includes {\n    rankdir=BT;\n${lines}\n}\n")
endif()
if(bad)
    message(FATAL_ERROR "include rules broken (cmake/CheckLayers.cmake)")
endif()
