# Builds GoogleTest from Debian's sources (package googletest) with the project's compiler, for builds such as the
# arm64 one, whose target has no GoogleTest of its own. Its own build gives the same
# GTest:: targets as find_package(GTest).
set(VANTARI_GOOGLETEST_SOURCES /usr/src/googletest CACHE PATH "GoogleTest's sources, for cross builds")
if(NOT EXISTS ${VANTARI_GOOGLETEST_SOURCES}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's sources are not in ${VANTARI_GOOGLETEST_SOURCES}: install the package googletest")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${VANTARI_GOOGLETEST_SOURCES} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(library gtest gtest_main gmock gmock_main)
    target_compile_options(${library} PRIVATE -w) # its code is not ours to keep free of warnings
endforeach()
