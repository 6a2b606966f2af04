/*
 * Decodes a TCF consent string into its segments and writes the result as JSON. TcString::Decode
 * splits the text at the dots and gives each segment its own BitReader, whose cursor moves on with
 * every read, so the order of the read calls is the format itself. The first segment must be the
 * core; each later one names its type in its first three bits and may appear once. Malformed input
 * ends in a TcStringError and no partial result. Sets of purposes, features and vendors are kept
 * as IdSet, a bit vector whose index is the id.
 */
#include "consent/tcf/TcString.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace TarnwickGames::DataUsageConsent::Tcf {
namespace {

constexpr int SupportedVersion = 2;
// The largest number that the 16-bit id fields can hold. It also limits an IdSet to 65536 bits.
constexpr int MaxId = 65535;

// The positions are the values of the three type bits, 0 to 3, so the order must not change. Core
// is not accepted after the first segment.
enum class SegmentType { Core, DisclosedVendors, AllowedVendors, PublisherTC };

/// The bits of one segment, six for each Base64 letter, read from the most significant one on.
class BitReader {
public:
    // Unpacks everything at once, so the reader does not need the letters afterwards. The letter C
    // has the value 2 and gives the bits 000010, which at the start of a core segment read as
    // version 2.
    explicit BitReader(std::string_view letters) {
        if (letters.empty()) {
            throw TcStringError("a segment is empty");
        }
        _bits.reserve(letters.size() * 6);
        for (const char letter : letters) {
            const int value = Sextet(letter);
            for (int bit = 5; bit >= 0; --bit) {
                _bits.push_back(((value >> bit) & 1) != 0);
            }
        }
    }

    std::int64_t Int(int width, std::string_view field) {
        // Tested before any bit is taken, so a field is read whole or not at all, and a truncated
        // string cannot lead past the end of the vector.
        if (_position + static_cast<std::size_t>(width) > _bits.size()) {
            throw TcStringError(fmt::format("the string ends inside {}", field));
        }
        std::int64_t value = 0;
        for (int bit = 0; bit < width; ++bit) {
            // Each bit pushes the earlier ones up: 1, 0, 1 gives 1, then 2, then 5.
            value = (value << 1) | static_cast<std::int64_t>(_bits[_position++]);
        }
        return value;
    }
    // Meant for widths that fit an int; the widest one used here is 16. The 36-bit times go
    // through Int instead.
    int Small(int width, std::string_view field) { return static_cast<int>(Int(width, field)); }
    bool Bool(std::string_view field) { return Int(1, field) != 0; }

    /// Bits numbered from 1, set for the ids they stand for.
    IdSet Field(int width, std::string_view field) {
        IdSet set;
        // The first bit read belongs to id 1, so the bits 1, 0, 1 give the ids 1 and 3. A width of
        // 0 reads nothing and returns an empty set.
        for (int id = 1; id <= width; ++id) {
            if (Bool(field)) {
                set.Add(id);
            }
        }
        return set;
    }

    std::string Letters(int count, std::string_view field) {
        std::string letters;
        for (int index = 0; index < count; ++index) {
            const int value = Small(6, field);
            // Six bits reach 63, but just 0 to 25 stand for letters: 4 and 13 give EN, and 26 is
            // refused.
            if (value > 25) {
                throw TcStringError(fmt::format("{} holds a letter beyond Z", field));
            }
            letters.push_back(static_cast<char>('A' + value));
        }
        return letters;
    }

    /// A range list: a count of entries, each one id or a first and a last id.
    IdSet Ranges(std::string_view field) {
        IdSet set;
        const int entries = Small(12, field);
        for (int entry = 0; entry < entries; ++entry) {
            // The flag decides the length of the entry: 17 bits for one id, 33 for a range. Flag 1
            // with 5 and 8 adds the ids 5 to 8; flag 0 with 12 adds 12 alone.
            const bool isRange = Bool(field);
            const int first = Small(16, field);
            const int last = isRange ? Small(16, field) : first;
            // Refused here because AddRange silently ignores such a range, and the damaged string
            // would pass as one with fewer vendors.
            if (first == 0 || last < first) {
                throw TcStringError(fmt::format("{} holds the range {} to {}", field, first, last));
            }
            set.AddRange(first, last);
        }
        return set;
    }

    /// A vendor section: the largest id, then a bit field or a range list.
    IdSet Vendors(std::string_view field) {
        // Present in both forms and so read first, but it only sets the width of the bit field. A
        // range list brings its own count.
        const int maxVendorId = Small(16, field);
        return Bool(field) ? Ranges(field) : Field(maxVendorId, field);
    }

private:
    // Takes the URL-safe letters as well as the standard ones for 62 and 63. The padding sign has
    // no value here, so Decode strips it beforehand.
    static int Sextet(char letter) {
        if (letter >= 'A' && letter <= 'Z') {
            return letter - 'A';
        }
        if (letter >= 'a' && letter <= 'z') {
            return letter - 'a' + 26;
        }
        if (letter >= '0' && letter <= '9') {
            return letter - '0' + 52;
        }
        if (letter == '-' || letter == '+') {
            return 62;
        }
        if (letter == '_' || letter == '/') {
            return 63;
        }
        throw TcStringError(fmt::format("'{}' is no Base64 letter", letter));
    }

    std::vector<bool> _bits;
    std::size_t _position = 0;
};

// Reads the fields in the order in which they are stored. The vendor sections vary in length, so
// what follows them has no fixed position and is reached only by reading all that comes before.
CoreSegment ReadCore(BitReader& bits) {
    CoreSegment core;
    core.version = bits.Small(6, "Version");
    // Checked before anything else is read, since the layout below holds for this version alone.
    if (core.version != SupportedVersion) {
        throw TcStringError(fmt::format("version {} is not supported", core.version));
    }
    core.created = bits.Int(36, "Created");
    core.lastUpdated = bits.Int(36, "LastUpdated");
    core.cmpId = bits.Small(12, "CmpId");
    core.cmpVersion = bits.Small(12, "CmpVersion");
    core.consentScreen = bits.Small(6, "ConsentScreen");
    core.consentLanguage = bits.Letters(2, "ConsentLanguage");
    core.vendorListVersion = bits.Small(12, "VendorListVersion");
    core.tcfPolicyVersion = bits.Small(6, "TcfPolicyVersion");
    core.isServiceSpecific = bits.Bool("IsServiceSpecific");
    core.useNonStandardTexts = bits.Bool("UseNonStandardTexts");
    core.specialFeatureOptIns = bits.Field(12, "SpecialFeatureOptIns");
    core.purposesConsent = bits.Field(24, "PurposesConsent");
    core.purposesLITransparency = bits.Field(24, "PurposesLITransparency");
    core.purposeOneTreatment = bits.Bool("PurposeOneTreatment");
    core.publisherCC = bits.Letters(2, "PublisherCC");
    core.vendorConsents = bits.Vendors("VendorConsents");
    core.vendorLegitimateInterests = bits.Vendors("VendorLegitimateInterests");
    const int restrictions = bits.Small(12, "NumPubRestrictions");
    for (int index = 0; index < restrictions; ++index) {
        // The reference stays valid just until the next emplace_back, so it is used within this
        // round only.
        PublisherRestriction& restriction = core.publisherRestrictions.emplace_back();
        restriction.purposeId = bits.Small(6, "PubRestrictions");
        restriction.restrictionType = static_cast<RestrictionType>(bits.Small(2, "PubRestrictions"));
        restriction.vendors = bits.Ranges("PubRestrictions");
    }
    return core;
}

// Decode has already taken the three type bits, so the reader stands at the first purpose here.
PublisherSegment ReadPublisher(BitReader& bits) {
    PublisherSegment publisher;
    publisher.purposesConsent = bits.Field(24, "PubPurposesConsent");
    publisher.purposesLITransparency = bits.Field(24, "PubPurposesLITransparency");
    // Sets the width of both custom fields below, at most 63. With 0 both sets are empty and no
    // bits are read.
    publisher.numCustomPurposes = bits.Small(6, "NumCustomPurposes");
    publisher.customPurposesConsent = bits.Field(publisher.numCustomPurposes, "CustomPurposesConsent");
    publisher.customPurposesLITransparency = bits.Field(publisher.numCustomPurposes, "CustomPurposesLITransparency");
    return publisher;
}

// Fills a segment's slot once. A second segment of the same type is an error, so it cannot quietly
// replace the first.
template <class T>
void Place(std::optional<T>& slot, T value, std::string_view name) {
    if (slot) {
        throw TcStringError(fmt::format("the {} segment appears twice", name));
    }
    slot = std::move(value);
}

// Written as a list of the ids that are set, so an empty set becomes an empty array and not null.
nlohmann::ordered_json IdsJson(const IdSet& set) {
    return set.Ids();
}

nlohmann::ordered_json PublisherJson(const PublisherSegment& publisher) {
    return {{"PubPurposesConsent", IdsJson(publisher.purposesConsent)},
            {"PubPurposesLITransparency", IdsJson(publisher.purposesLITransparency)},
            {"NumCustomPurposes", publisher.numCustomPurposes},
            {"CustomPurposesConsent", IdsJson(publisher.customPurposesConsent)},
            {"CustomPurposesLITransparency", IdsJson(publisher.customPurposesLITransparency)}};
}

} // namespace

void IdSet::Add(int id) {
    AddRange(id, id);
}

void IdSet::AddRange(int first, int last) {
    // An invalid range is ignored as a whole and not cut to fit: 65530 to 70000 adds nothing.
    if (first < 1 || last > MaxId || last < first) {
        return;
    }
    // The index is the id, so the vector needs one place more than the last id, and place 0 stays
    // unused. Adding 5 to 8 to an empty set makes 9 places. It grows when needed and never
    // shrinks, which keeps the ids added before.
    if (_bits.size() <= static_cast<std::size_t>(last)) {
        _bits.resize(static_cast<std::size_t>(last) + 1);
    }
    std::fill(_bits.begin() + first, _bits.begin() + last + 1, true);
}

std::vector<int> IdSet::Ids() const {
    std::vector<int> ids;
    for (std::size_t id = 1; id < _bits.size(); ++id) {
        if (_bits[id]) {
            ids.push_back(static_cast<int>(id));
        }
    }
    return ids;
}

bool IdSet::Empty() const {
    return std::ranges::find(_bits, true) == _bits.end();
}

// Takes one segment per round and cuts it off the front of the text. Bits left over after a
// segment's last field are not looked at.
TcString TcString::Decode(std::string_view text) {
    if (text.empty()) {
        throw TcStringError("the string is empty");
    }
    TcString decoded;
    bool first = true;
    while (true) {
        const std::size_t dot = text.find('.');
        // Without a further dot the position is npos, and substr then takes all the rest.
        std::string_view letters = text.substr(0, dot);
        while (letters.ends_with('=')) {
            letters.remove_suffix(1);
        }
        BitReader bits(letters);
        if (first) {
            decoded.core = ReadCore(bits);
            first = false;
        } else {
            // A Core type or a value from 4 to 7 falls to the default case and fails the whole
            // string.
            switch (static_cast<SegmentType>(bits.Small(3, "SegmentType"))) {
            case SegmentType::DisclosedVendors:
                Place(decoded.disclosedVendors, bits.Vendors("DisclosedVendors"), "disclosed vendors");
                break;
            case SegmentType::AllowedVendors:
                Place(decoded.allowedVendors, bits.Vendors("AllowedVendors"), "allowed vendors");
                break;
            case SegmentType::PublisherTC:
                Place(decoded.publisherTC, ReadPublisher(bits), "publisher");
                break;
            default:
                throw TcStringError("a segment after the first is of no known type");
            }
        }
        if (dot == std::string_view::npos) {
            return decoded;
        }
        // After a trailing dot the rest is empty. The next round then finds no letters, and the
        // BitReader throws.
        text.remove_prefix(dot + 1);
    }
}

std::string TcString::ToJson() const {
    // Made an array explicitly, because a default JSON value is null and would be printed so when
    // there are no restrictions.
    nlohmann::ordered_json restrictions = nlohmann::ordered_json::array();
    for (const PublisherRestriction& restriction : core.publisherRestrictions) {
        restrictions.push_back({{"PurposeId", restriction.purposeId},
                                {"RestrictionType", Engine::NameOf(restriction.restrictionType)},
                                {"Vendors", IdsJson(restriction.vendors)}});
    }
    nlohmann::ordered_json json = {{"Core",
                                    {{"Version", core.version},
                                     {"Created", core.created},
                                     {"LastUpdated", core.lastUpdated},
                                     {"CmpId", core.cmpId},
                                     {"CmpVersion", core.cmpVersion},
                                     {"ConsentScreen", core.consentScreen},
                                     {"ConsentLanguage", core.consentLanguage},
                                     {"VendorListVersion", core.vendorListVersion},
                                     {"TcfPolicyVersion", core.tcfPolicyVersion},
                                     {"IsServiceSpecific", core.isServiceSpecific},
                                     {"UseNonStandardTexts", core.useNonStandardTexts},
                                     {"SpecialFeatureOptIns", IdsJson(core.specialFeatureOptIns)},
                                     {"PurposesConsent", IdsJson(core.purposesConsent)},
                                     {"PurposesLITransparency", IdsJson(core.purposesLITransparency)},
                                     {"PurposeOneTreatment", core.purposeOneTreatment},
                                     {"PublisherCC", core.publisherCC},
                                     {"VendorConsents", IdsJson(core.vendorConsents)},
                                     {"VendorLegitimateInterests", IdsJson(core.vendorLegitimateInterests)},
                                     {"PublisherRestrictions", restrictions}}}};
    // An optional segment that was not in the string gets no key at all, while one that was there
    // without any ids shows an empty array.
    if (disclosedVendors) {
        json["DisclosedVendors"] = IdsJson(*disclosedVendors);
    }
    if (allowedVendors) {
        json["AllowedVendors"] = IdsJson(*allowedVendors);
    }
    if (publisherTC) {
        json["PublisherTC"] = PublisherJson(*publisherTC);
    }
    return json.dump(2);
}

} // namespace TarnwickGames::DataUsageConsent::Tcf
