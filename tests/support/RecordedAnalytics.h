#pragma once

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace Tests {

/// What the analytics and attribution stand-ins wrote to the data folder's "analytics.jsonl", one object a line, in
/// the order they wrote it; a line that is no JSON object is left out.
inline std::vector<nlohmann::json> RecordedAnalytics(const std::string& folder) {
    std::vector<nlohmann::json> records;
    std::ifstream file(folder + "/analytics.jsonl");
    for (std::string line; std::getline(file, line);) {
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_object()) {
            records.push_back(std::move(json));
        }
    }
    return records;
}

} // namespace Tests
