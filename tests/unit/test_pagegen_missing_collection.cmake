# Without the collection the generator must fail, so that the build stops, and
# say what to install or set. Both at once: a hint followed by success would let
# the build go on without pages.
# cmake -DPAGEGEN=... -DSCRATCH_DIR=... -P test_pagegen_missing_collection.cmake

file(REMOVE_RECURSE ${SCRATCH_DIR})
execute_process(COMMAND ${PAGEGEN} ${SCRATCH_DIR}/no-fortunes ${SCRATCH_DIR}/no-pages
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
    message(FATAL_ERROR "the generator succeeded without a collection:\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "fortunes-ru.*MYSLETKA_FORTUNES_DIR")
    message(FATAL_ERROR "status ${status}, but no hint naming the package and the setting:\n${out}${err}")
endif()
