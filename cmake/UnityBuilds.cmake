# SPDX-License-Identifier: GPL-3.0-or-later
# A unity build compiles a target's sources a few at a time, each group as one file, so that what
# the files share (Qt's and GoogleTest's headers and templates, their debug information) is
# compiled once per group instead of once per file. That pays in a build from scratch, as CI's
# are (scripts/test turns it on), and costs in everyday edits, which recompile the whole group:
# it is off by default.
option(TALLYNEST_UNITY_BUILD "Compile the sources of a library or test program in groups" OFF)
set(TALLYNEST_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per group in a unity build")

# Compiles `target`'s sources in groups when unity builds are on. The files named after SKIP are
# compiled alone: their file-local names clash with those of another file of the target.
# Each group parses the headers once anyway, and a precompiled header costs more to make than
# it saves unless many groups share it: a target of a few groups does without.
function(tallynest_unity target)
    if(NOT TALLYNEST_UNITY_BUILD)
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 1 unity "" "" SKIP)
    set_target_properties(${target} PROPERTIES
        UNITY_BUILD ON
        UNITY_BUILD_BATCH_SIZE ${TALLYNEST_UNITY_BATCH_SIZE})
    if(unity_SKIP)
        set_source_files_properties(${unity_SKIP} TARGET_DIRECTORY ${target}
            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    list(LENGTH unity_SKIP alone)
    # The files compiled alone are units of their own, and use the precompiled header too.
    math(EXPR units "(${count} - ${alone} + ${TALLYNEST_UNITY_BATCH_SIZE} - 1) \
        / ${TALLYNEST_UNITY_BATCH_SIZE} + ${alone}")
    if(units LESS_EQUAL 4)
        set_property(TARGET ${target} PROPERTY PRECOMPILE_HEADERS "")
    endif()
endfunction()
