/*
 * Keeps event parameters in a flat list searched from the front, so a key appears once and keeps
 * its first position, and turns a value into text by the type it holds.
 */
#include "analytics/AnalyticsValue.h"

#include <fmt/format.h>

#include <algorithm>

namespace TarnwickGames::VistrelModule {

void AnalyticsParameters::Set(const std::string& key, AnalyticsValue value) {
    const auto found = std::ranges::find(_entries, key, &std::pair<std::string, AnalyticsValue>::first);
    if (found != _entries.end()) {
        found->second = std::move(value);
    } else {
        _entries.emplace_back(key, std::move(value));
    }
}

// Null for an unknown key. The pointer leads into the list's own storage, so a later Set that adds
// a key can leave it dangling.
const AnalyticsValue* AnalyticsParameters::Find(std::string_view key) const {
    const auto found = std::ranges::find(_entries, key, &std::pair<std::string, AnalyticsValue>::first);
    return found == _entries.end() ? nullptr : &found->second;
}

std::string ToText(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& held) -> std::string {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::same_as<T, std::monostate>) {
                return {};
            } else if constexpr (std::same_as<T, bool>) {
                // Written out because fmt would give lowercase "true" and "false".
                return held ? "True" : "False";
            } else if constexpr (std::same_as<T, std::string>) {
                return held;
            } else {
                return fmt::format("{}", held);
            }
        },
        value);
}

} // namespace TarnwickGames::VistrelModule
