# cmake -DTABLE=<analytics configuration> -DOUTPUT=<header> -P EventNames.cmake
# Writes one constant for each key of the events table, named by the key with its first letter in upper case and the
# rest in lower case, and holding the key itself. A key that makes no name, or two keys that make one, stop the build.
cmake_minimum_required(VERSION 3.25)
file(READ "${TABLE}" text)
string(REGEX REPLACE "^([ \t]*//[^\n]*\n)+" "" text "${text}") # the assets' leading comment lines
string(JSON count ERROR_VARIABLE error LENGTH "${text}" events)
if(error)
    message(FATAL_ERROR "${TABLE}: no events table: ${error}")
endif()
set(constants "")
set(names "")
set(all "")
if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
        string(JSON key MEMBER "${text}" events ${index})
        if(NOT key MATCHES "^[A-Za-z][A-Za-z0-9_]*$")
            message(FATAL_ERROR "${TABLE}: the event \"${key}\" makes no constant's name")
        endif()
        string(SUBSTRING "${key}" 0 1 first)
        string(SUBSTRING "${key}" 1 -1 rest)
        string(TOUPPER "${first}" first)
        string(TOLOWER "${rest}" rest)
        set(name "${first}${rest}")
        if(name IN_LIST names)
            message(FATAL_ERROR "${TABLE}: two events make the constant ${name}")
        endif()
        list(APPEND names "${name}")
        string(APPEND constants "    static constexpr std::string_view ${name} = \"${key}\";\n")
        string(APPEND all "        ${name},\n")
    endforeach()
endif()
set(header "#pragma once

// Written by the build from the events table of the analytics configuration; change the table, not this file.

#include <array>
#include <string_view>

namespace TarnwickGames::VistrelModule::Generated {

/// The names of the events table, one constant a key.
struct EventNames {
${constants}
    /// Every constant, in the order of the keys.
    static constexpr std::array<std::string_view, ${count}> All{
${all}    };
};

} // namespace TarnwickGames::VistrelModule::Generated
")
# Unchanged content keeps its time, so that nothing that includes it builds again.
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "${header}" @ONLY)
