/*
 * Builds paths from the checkout's root, which is fixed at build time, and gives tests folders of
 * their own.
 */
#include "support/Folders.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace Tests {

std::string SourcePath(std::string_view path) {
    return std::string(VANTARI_SOURCE_DIR "/").append(path);
}

TemporaryFolder::TemporaryFolder() : _path(std::filesystem::temp_directory_path() / "vantari-test-XXXXXX") {
    // Replaces the six X in place, so _path then names the folder really made.
    if (!mkdtemp(_path.data())) {
        throw std::runtime_error("cannot create " + _path);
    }
}

TemporaryFolder::~TemporaryFolder() {
    // A destructor must not throw, so a failed removal is passed over.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

} // namespace Tests
