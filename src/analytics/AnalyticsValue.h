#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace TarnwickGames::VistrelModule {

/// A parameter value of an analytics event, of the exact type that the caller meant. Nothing is no value at all.
using AnalyticsValue = std::variant<std::monostate, bool, std::int32_t, std::uint32_t, std::int64_t, std::uint64_t,
                                    float, double, std::string>;

/// Parameters by name, in the order they were added.
class AnalyticsParameters {
public:
    AnalyticsParameters() = default;
    AnalyticsParameters(std::initializer_list<std::pair<std::string, AnalyticsValue>> entries) {
        for (const auto& [key, value] : entries) {
            Set(key, value);
        }
    }

    /// Replaces the value of a known key in its place.
    void Set(const std::string& key, AnalyticsValue value);
    const AnalyticsValue* Find(std::string_view key) const;
    bool Empty() const { return _entries.empty(); }
    std::size_t Size() const { return _entries.size(); }

    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    bool operator==(const AnalyticsParameters&) const = default;

private:
    std::vector<std::pair<std::string, AnalyticsValue>> _entries;
};

/// Parameters that a caller may leave out.
using OptionalParameters = std::optional<AnalyticsParameters>;

/// The value as invariant-culture text: "True" or "False", plain digits, the shortest decimals that read back, and
/// empty text for no value.
std::string ToText(const AnalyticsValue& value);

} // namespace TarnwickGames::VistrelModule
