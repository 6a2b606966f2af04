/*
 * Finds the folders that the program reads from and writes to, using only the system's view of the
 * running program and the environment. Failures are not thrown: each lookup falls through to its
 * next choice.
 */
#include "host/Folders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Host {
namespace {

bool HasSettings(const std::filesystem::path& assets) {
    std::error_code error;
    return std::filesystem::is_regular_file(assets / "Config" / "ProjectSettings.json", error);
}

} // namespace

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : program.parent_path();
}

std::string FindAssets() {
    const std::filesystem::path program = ProgramFolder();
    for (const std::filesystem::path& candidate :
         {std::filesystem::path(VANTARI_ASSETS_DIR), program / "assets", program / ".." / ".." / "assets"}) {
        // The first candidate with a settings file wins, so an empty folder named "assets" does
        // not hide a good one further on.
        if (HasSettings(candidate)) {
            return std::filesystem::weakly_canonical(candidate).string();
        }
    }
    return {};
}

std::string UserDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative path is ignored, as the XDG rules ask, and HOME is used instead.
    if (xdg && *xdg == '/') {
        return std::string(xdg) + "/vantari";
    }
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/vantari";
}

} // namespace Host
