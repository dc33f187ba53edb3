# The lint build (./dev lint): warnings as errors with a fuller warning set, and
# no implicit conversion between char * and QString in the program's own code.
# Included last, once every target exists.
option(MYSLETKA_LINT "Warnings as errors, a fuller warning set, no implicit ASCII casts" OFF)
if(NOT MYSLETKA_LINT)
    return()
endif()

set(mysletka_lint_warnings
    -Werror -Wall -Wextra -Wpedantic -Wshadow -Wsuggest-override -Wold-style-cast
    -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-qual -Wformat=2 -Wundef
    -Wimplicit-fallthrough -Wmissing-declarations)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Not -Wuseless-cast: a cast needed where qsizetype and long long differ is
    # useless where they are the same type.
    list(APPEND mysletka_lint_warnings -Wduplicated-cond -Wduplicated-branches -Wlogical-op)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    list(APPEND mysletka_lint_warnings -Winconsistent-missing-override -Wunreachable-code
         -Wshadow-field-in-constructor)
endif()

# C++ only: the tests' few C helpers get the compiler's default set.
set(mysletka_lint_options)
foreach(flag IN LISTS mysletka_lint_warnings)
    list(APPEND mysletka_lint_options "$<$<COMPILE_LANGUAGE:CXX>:${flag}>")
endforeach()

# The program's code (the libraries the binary is built from, and the binary).
set(mysletka_program_targets
    mysletka mysletka_reader_window mysletka_reader_logic mysletka_platform mysletka_widgets
    mysletka_tray mysletka_about mysletka_documents mysletka_pagebuilder mysletka_pagegen
    mysletka_resources mysletka_svg2png mysletka_search_provider mysletka-search-provider)

# Every C++ target built here, tests and benchmarks too.
function(mysletka_lint_targets dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$")
            target_compile_options(${target} PRIVATE ${mysletka_lint_options})
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        mysletka_lint_targets(${subdir})
    endforeach()
endfunction()
mysletka_lint_targets(${PROJECT_SOURCE_DIR})

foreach(target IN LISTS mysletka_program_targets)
    if(TARGET ${target})
        target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
    endif()
endforeach()
