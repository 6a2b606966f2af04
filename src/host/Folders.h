#pragma once

#include <filesystem>
#include <string>

namespace Host {

/// The folder of the running program; the working folder when the system does not say.
std::filesystem::path ProgramFolder();

/// Where the shipped assets are: those of the checkout that the program was built from, or else an "assets" folder
/// beside the program or two levels above it. Empty when none exists.
std::string FindAssets();

/// `$XDG_DATA_HOME/vantari`, or else `~/.local/share/vantari`.
std::string UserDataFolder();

} // namespace Host
