# Writes the checkout's commit into the text resource "commit_hash" (assets/commit_hash.txt), which the splash's
# version label and the debug panel's "Commit" show. It runs at every build, so that a new commit shows without
# configuring again, and rewrites the file only when the commit has changed. Outside a git checkout it writes nothing.
#
#     cmake -DGIT=<git> -DSOURCE_DIR=<checkout> -DBINARY_DIR=<build folder> -P CommitHash.cmake

if(NOT GIT)
    return()
endif()
# The checkout must be the source tree itself: a tree unpacked inside another checkout is no checkout of its own.
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --show-toplevel
                OUTPUT_VARIABLE toplevel RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(failed)
    return()
endif()
file(REAL_PATH ${toplevel} toplevel)
file(REAL_PATH ${SOURCE_DIR} source)
if(NOT toplevel STREQUAL source)
    return()
endif()
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --verify HEAD
                OUTPUT_VARIABLE commit RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(failed OR NOT commit MATCHES "^[0-9a-f]+$")
    return()
endif()
set(resource ${SOURCE_DIR}/assets/commit_hash.txt)
if(EXISTS ${resource})
    file(READ ${resource} written)
    if(written STREQUAL commit)
        return()
    endif()
endif()
# Whole or not at all: builds of several presets may write it at once, and the game may be reading it.
string(RANDOM LENGTH 8 suffix)
set(partial ${BINARY_DIR}/commit_hash.txt.${suffix})
file(WRITE ${partial} ${commit})
file(RENAME ${partial} ${resource} RESULT renamed)
if(NOT renamed EQUAL 0)
    file(REMOVE ${partial})
    message(WARNING "Could not write ${resource}: ${renamed}")
endif()
