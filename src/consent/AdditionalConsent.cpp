/*
 * Reads an additional-consent string by cutting it at "~" and its id lists at ".". Parse keeps the
 * ids as text first, picks out the disclosed-only ones by comparing text, and then turns the
 * consented ones into distinct numbers. A wrong number of parts yields nothing, while an
 * unreadable id is only left out of the numbers.
 */
#include "consent/AdditionalConsent.h"

#include <algorithm>
#include <charconv>

namespace TarnwickGames::DataUsageConsent {
namespace {

constexpr std::string_view DisclosedPrefix = "dv.";

/// Every part, empty ones included: an empty text is one empty part.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    while (true) {
        const std::size_t at = text.find(separator);
        // For the last part the position is npos, and substr then takes all that remains.
        parts.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(at + 1);
    }
}

/// The disclosed list after its prefix. A part too short to hold the prefix lists nothing.
std::vector<std::string> Disclosed(std::string_view part) {
    return part.size() < DisclosedPrefix.size() ? std::vector<std::string>{}
                                                : Split(part.substr(DisclosedPrefix.size()), '.');
}

std::optional<std::uint64_t> ParseId(std::string_view text) {
    std::uint64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text has to be the number: "12a" stops after "12" and gives nothing, as does a
    // value beyond 64 bits.
    return error == std::errc{} && end == text.data() + text.size() && !text.empty() ? std::optional(id) : std::nullopt;
}

} // namespace

std::optional<AdditionalConsent> AdditionalConsent::Parse(std::string_view text) {
    const std::vector<std::string> parts = Split(text, '~');
    if (parts.size() < 2 || parts.size() > 3) {
        return std::nullopt;
    }
    AdditionalConsent consent;
    consent.specificationVersion = parts[0];
    std::vector<std::string> disclosed;
    // "2~dv.7.8" has two parts and no consented list, so 7 and 8 both end up in disclosedOnly.
    if (parts.size() == 2) {
        if (parts[1].starts_with(DisclosedPrefix)) {
            disclosed = Disclosed(parts[1]);
        }
    } else {
        consent.consentedParts = Split(parts[1], '.');
        disclosed = Disclosed(parts[2]);
    }
    for (const std::string& id : disclosed) {
        if (std::ranges::find(consent.consentedParts, id) == consent.consentedParts.end()) {
            consent.disclosedOnly.push_back(id);
        }
    }
    // From "7..7" come the parts "7", "" and "7", and the single number 7.
    for (const std::string& part : consent.consentedParts) {
        const std::optional<std::uint64_t> id = ParseId(part);
        if (id && std::ranges::find(consent.consentedIds, *id) == consent.consentedIds.end()) {
            consent.consentedIds.push_back(*id);
        }
    }
    return consent;
}

} // namespace TarnwickGames::DataUsageConsent
