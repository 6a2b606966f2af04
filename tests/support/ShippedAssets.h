#pragma once

#include "support/Folders.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace Tests {

/// The shipped JSON assets under a folder of assets/, each by its resource path ("Shop/Room"), sorted.
inline std::vector<std::string> ShippedJsonFiles(std::string_view folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    const fs::path root = SourcePath("assets");
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        if (entry.path().extension() == ".json") {
            paths.push_back(fs::relative(entry.path(), root).replace_extension().generic_string());
        }
    }
    std::ranges::sort(paths);
    return paths;
}

/// A shipped JSON asset by its resource path, comments allowed.
inline nlohmann::json ReadShipped(std::string_view path) {
    std::ifstream file(SourcePath("assets/" + std::string(path) + ".json"));
    return nlohmann::json::parse(file, nullptr, true, true);
}

} // namespace Tests
