# The lint build (./dev lint): warnings as errors with a fuller warning set.
# Included last, once every target exists.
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
