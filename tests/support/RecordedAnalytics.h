#pragma once

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>
#include <string_view>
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

/// The recorded events that `keep` takes by name, as "sdk event", in the order they were written.
inline std::vector<std::string> RecordedEvents(const std::string& folder,
                                               const std::function<bool(std::string_view event)>& keep) {
    std::vector<std::string> events;
    for (const nlohmann::json& json : RecordedAnalytics(folder)) {
        if (const std::string event = json.value("event", ""); keep(event)) {
            events.push_back(json.value("sdk", "") + " " + event);
        }
    }
    return events;
}

/// The parameters of every recorded event of that name that the stand-in `sdk` wrote ("app-analytics",
/// "attribution"; empty for any), in the order they were written.
inline std::vector<nlohmann::json> RecordedParameters(const std::string& folder, std::string_view sdk,
                                                      std::string_view event) {
    std::vector<nlohmann::json> parameters;
    for (const nlohmann::json& json : RecordedAnalytics(folder)) {
        if ((sdk.empty() || json.value("sdk", "") == sdk) && json.value("event", "") == event) {
            parameters.push_back(json.value("parameters", nlohmann::json::object()));
        }
    }
    return parameters;
}

} // namespace Tests
