# The build's text resource "commit_hash": the checkout's commit, renewed when the commit changes, and nothing written
# outside a checkout.
#
#     cmake -DGIT=<git> -DSCRIPT=<cmake/CommitHash.cmake> -DWORK=<an empty folder> -P CommitHashTest.cmake

function(git)
    execute_process(COMMAND ${GIT} -C ${WORK}/checkout -c user.name=Tester -c user.email=tester@localhost ${ARGN}
                    OUTPUT_VARIABLE out OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "git ${ARGN} failed")
    endif()
    set(out ${out} PARENT_SCOPE)
endfunction()

function(write_resource folder)
    execute_process(COMMAND ${CMAKE_COMMAND} -DGIT=${GIT} -DSOURCE_DIR=${folder} -DBINARY_DIR=${WORK}
                            -P ${SCRIPT} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "the script failed in ${folder}")
    endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/checkout/assets ${WORK}/plain/assets)
git(init -q)
git(commit -q --allow-empty -m first)
git(rev-parse HEAD)
set(first ${out})

write_resource(${WORK}/checkout)
file(READ ${WORK}/checkout/assets/commit_hash.txt written)
if(NOT written STREQUAL first)
    message(FATAL_ERROR "wrote '${written}', not the commit ${first}")
endif()

git(commit -q --allow-empty -m second)
git(rev-parse HEAD)
write_resource(${WORK}/checkout)
file(READ ${WORK}/checkout/assets/commit_hash.txt written)
if(NOT written STREQUAL out)
    message(FATAL_ERROR "a new commit is not written: '${written}'")
endif()

write_resource(${WORK}/plain)
if(EXISTS ${WORK}/plain/assets/commit_hash.txt)
    message(FATAL_ERROR "a tree outside git got a commit")
endif()
file(MAKE_DIRECTORY ${WORK}/checkout/unpacked/assets)
write_resource(${WORK}/checkout/unpacked)
if(EXISTS ${WORK}/checkout/unpacked/assets/commit_hash.txt)
    message(FATAL_ERROR "a tree inside another checkout got its commit")
endif()
file(REMOVE_RECURSE ${WORK})
