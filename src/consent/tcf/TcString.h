#pragma once

#include "engine/base/Names.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace TarnwickGames::DataUsageConsent::Tcf {

/// A TC string that cannot be read: not Base64, cut short, of another version, or with a segment out of order.
class TcStringError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A set of ids from 1 to 65535, as the bit fields and ranges of a TC string give them.
class IdSet {
public:
    bool Has(int id) const { return id > 0 && id < static_cast<int>(_bits.size()) && _bits[id]; }
    void Add(int id);
    void AddRange(int first, int last);
    /// In ascending order.
    std::vector<int> Ids() const;
    bool Empty() const;

private:
    std::vector<bool> _bits;
};

/// What a publisher restriction asks of the vendors it lists.
enum class RestrictionType : std::uint8_t { NotAllowed, RequireConsent, RequireLegitimateInterest, Undefined };
constexpr auto NamesOf(RestrictionType) {
    return Engine::SequentialNames<RestrictionType>("NotAllowed", "RequireConsent", "RequireLegitimateInterest",
                                                    "Undefined");
}

struct PublisherRestriction {
    int purposeId = 0;
    RestrictionType restrictionType = RestrictionType::NotAllowed;
    IdSet vendors;
};

/// The mandatory first segment: the user's choices for purposes and vendors.
struct CoreSegment {
    int version = 0;
    /// Deciseconds since 1970.
    std::int64_t created = 0;
    std::int64_t lastUpdated = 0;
    int cmpId = 0;
    int cmpVersion = 0;
    int consentScreen = 0;
    /// Two upper-case letters.
    std::string consentLanguage;
    int vendorListVersion = 0;
    int tcfPolicyVersion = 0;
    bool isServiceSpecific = false;
    bool useNonStandardTexts = false;
    IdSet specialFeatureOptIns;
    IdSet purposesConsent;
    IdSet purposesLITransparency;
    bool purposeOneTreatment = false;
    std::string publisherCC;
    IdSet vendorConsents;
    IdSet vendorLegitimateInterests;
    std::vector<PublisherRestriction> publisherRestrictions;
};

/// The publisher's own purposes, and its custom ones.
struct PublisherSegment {
    IdSet purposesConsent;
    IdSet purposesLITransparency;
    int numCustomPurposes = 0;
    IdSet customPurposesConsent;
    IdSet customPurposesLITransparency;
};

/// A decoded consent string of version 2 of the transparency and consent framework: the core segment and the
/// optional segments that follow it, each after a ".".
struct TcString {
    /// Throws TcStringError. Base64 in both alphabets is read, with or without padding.
    static TcString Decode(std::string_view text);

    /// The whole structure as indented JSON, for the log.
    std::string ToJson() const;

    CoreSegment core;
    std::optional<IdSet> disclosedVendors;
    std::optional<IdSet> allowedVendors;
    std::optional<PublisherSegment> publisherTC;
};

} // namespace TarnwickGames::DataUsageConsent::Tcf
