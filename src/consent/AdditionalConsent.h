#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TarnwickGames::DataUsageConsent {

/// An additional-consent string: "version~consented ids~dv.disclosed ids", with the ids joined by ".".
struct AdditionalConsent {
    /// Nothing for a string of fewer than two or more than three parts. Never throws.
    static std::optional<AdditionalConsent> Parse(std::string_view text);

    std::string specificationVersion;
    /// The consented ids as written, repeats and unreadable ones included.
    std::vector<std::string> consentedParts;
    /// The disclosed ids that are not among the consented ones, in their order.
    std::vector<std::string> disclosedOnly;
    /// Each consented id that reads as a decimal number, once, in order of first appearance.
    std::vector<std::uint64_t> consentedIds;
};

} // namespace TarnwickGames::DataUsageConsent
