#include "consent/tcf/TcString.h"

#include "consent/AdditionalConsent.h"
#include "standins/consent/ConsentPlatformStandIn.h"
#include "support/Folders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace Tests {
namespace {

using namespace TarnwickGames::DataUsageConsent;
using Tcf::TcString;
using Tcf::TcStringError;
using Ids = std::vector<int>;

// A file that cannot be opened reads as empty input, on which the parser throws, so a wrong path
// fails the test.
nlohmann::json ReadJson(const std::string& path) {
    std::ifstream file(SourcePath(path));
    return nlohmann::json::parse(file);
}

TEST(TcString, DecodesEveryReferenceStringToItsSets) {
    const nlohmann::json cases = ReadJson("tests/data/tc-strings.json");
    // Without this check an empty list would skip the loop and the test would pass having compared
    // nothing.
    ASSERT_FALSE(cases.empty());
    for (const nlohmann::json& expected : cases) {
        const std::string text = expected["tcString"];
        SCOPED_TRACE(text);
        const TcString decoded = TcString::Decode(text);
        EXPECT_EQ(decoded.core.version, 2);
        EXPECT_EQ(decoded.core.cmpId, expected["cmpId"].get<int>());
        EXPECT_EQ(decoded.core.purposesConsent.Ids(), expected["purposeConsents"].get<Ids>());
        EXPECT_EQ(decoded.core.purposesLITransparency.Ids(), expected["purposeLegitimateInterests"].get<Ids>());
        EXPECT_EQ(decoded.core.vendorConsents.Ids(), expected["vendorConsents"].get<Ids>());
        EXPECT_EQ(decoded.core.vendorLegitimateInterests.Ids(), expected["vendorLegitimateInterests"].get<Ids>());
        // An absent segment compares as an empty list, because the reference data has no separate
        // mark for a segment that is missing.
        EXPECT_EQ(decoded.disclosedVendors.value_or(Tcf::IdSet()).Ids(), expected["vendorsDisclosed"].get<Ids>());
        EXPECT_EQ(decoded.publisherTC ? decoded.publisherTC->purposesConsent.Ids() : Ids(),
                  expected["publisherConsents"].get<Ids>());
    }
}

// Covers forms chosen by flag bits inside the string. The vendor section gives 7 as its highest
// id, then a range flag and two entries: a 0 bit followed by the single id 3, and a 1 bit followed
// by the bounds 5 and 7. Language letters take six bits counted from A, so 4 and 13 give "EN" and
// twelve zeros give "AA".
TEST(TcString, ReadsRangesAndPublisherRestrictions) {
    // Written bit by bit: vendor consents as ranges {3} and {5..7}, no legitimate interests, one restriction
    // (purpose 2, require consent, vendors 9..10), then a publisher segment with two custom purposes.
    std::string bits = "000010" + std::string(72, '0') + "000000000111" + "000000000001" + "000001" + "000100001101" +
                       "000000000010" + "000100" + "1" + "0" + std::string(12, '0') + "110000000000000000000000" +
                       std::string(24, '0') + "0" + "000000000000" + "0000000000000111" + "1" + "000000000010" + "0" +
                       "0000000000000011" + "1" + "0000000000000101" + "0000000000000111" + "0000000000000000" + "0" +
                       "000000000001" + "000010" + "01" + "000000000001" + "1" + "0000000000001001" +
                       "0000000000001010";
    // Packs bits into letters. The size is first rounded up to a multiple of six with zero bits,
    // because a shorter last group would be read as a smaller number: the 61 bits of the publisher
    // segment become 66, which makes 11 letters.
    const auto letters = [](std::string bitText) {
        constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
        bitText.resize((bitText.size() + 5) / 6 * 6, '0');
        std::string text;
        for (std::size_t at = 0; at < bitText.size(); at += 6) {
            text.push_back(Alphabet[std::stoi(bitText.substr(at, 6), nullptr, 2)]);
        }
        return text;
    };
    // The first three bits, 011, mark the segment as the publisher's. The 24 consent bits that
    // follow have their last one set, which is purpose 24, since ids count from 1 at the left.
    // After 24 zeros comes the number 2, then one consent bit and one legitimate-interest bit for
    // each of the two custom purposes.
    const std::string publisher = "011" + std::string(23, '0') + "1" + std::string(24, '0') + "000010" + "10" + "01";
    const TcString decoded = TcString::Decode(letters(bits) + "." + letters(publisher));

    EXPECT_EQ(decoded.core.cmpId, 7);
    EXPECT_EQ(decoded.core.consentLanguage, "EN");
    EXPECT_EQ(decoded.core.publisherCC, "AA");
    EXPECT_EQ(decoded.core.purposesConsent.Ids(), (Ids{1, 2}));
    EXPECT_EQ(decoded.core.vendorConsents.Ids(), (Ids{3, 5, 6, 7}));
    EXPECT_TRUE(decoded.core.vendorLegitimateInterests.Empty());
    ASSERT_EQ(decoded.core.publisherRestrictions.size(), 1u);
    EXPECT_EQ(decoded.core.publisherRestrictions[0].purposeId, 2);
    EXPECT_EQ(decoded.core.publisherRestrictions[0].restrictionType, Tcf::RestrictionType::RequireConsent);
    EXPECT_EQ(decoded.core.publisherRestrictions[0].vendors.Ids(), (Ids{9, 10}));
    ASSERT_TRUE(decoded.publisherTC);
    EXPECT_EQ(decoded.publisherTC->purposesConsent.Ids(), (Ids{24}));
    EXPECT_EQ(decoded.publisherTC->numCustomPurposes, 2);
    EXPECT_EQ(decoded.publisherTC->customPurposesConsent.Ids(), (Ids{1}));
    EXPECT_EQ(decoded.publisherTC->customPurposesLITransparency.Ids(), (Ids{2}));
    EXPECT_NE(decoded.ToJson().find("\"RequireConsent\""), std::string::npos);
}

TEST(TcString, RefusesWhatItCannotRead) {
    const std::string good = "CQv1iMAQv1iMAL-ABAENAyEgALagAAOAAAAAAAAAoHgogsRqAAAA";
    // The first letter carries the version: C is 2 and B is 1, which is refused. The others
    // include an empty string, one cut short, a letter outside the alphabet, an empty segment
    // after the dot, a segment that ends inside its fields, and a second segment of the core's own
    // type 0.
    for (const std::string& bad :
         {std::string(), good.substr(0, 20), good.substr(0, 30) + "!" + good.substr(31), "B" + good.substr(1),
          good + ".", good + ".IA", good + ".AAAA", good + ".IA8I.IA8I"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(TcString::Decode(bad), TcStringError);
    }
    // Padding signs at the end add no bits and are accepted.
    EXPECT_NO_THROW(TcString::Decode(good + "=="));
}

TEST(TcString, TheStandInWritesStringsThatDecodeToItsChoice) {
    // The time is larger than 32 bits can hold, 4,294,967,295, so a field narrowed to an int would
    // show here. The ids 2 and 755 lie far apart, which tests a long run of vendors without
    // consent.
    const std::string text = StandIns::EncodeTcString(300, 12, 17'000'000'000, {1, 3, 11}, {2, 755});
    const TcString decoded = TcString::Decode(text);
    EXPECT_EQ(decoded.core.cmpId, 300);
    EXPECT_EQ(decoded.core.vendorListVersion, 12);
    EXPECT_EQ(decoded.core.created, 17'000'000'000);
    EXPECT_EQ(decoded.core.purposesConsent.Ids(), (Ids{1, 3, 11}));
    EXPECT_EQ(decoded.core.vendorConsents.Ids(), (Ids{2, 755}));
    // Empty sets must survive the round trip too, as this is what a full refusal looks like.
    EXPECT_TRUE(TcString::Decode(StandIns::EncodeTcString(300, 1, 0, {}, {})).core.vendorConsents.Empty());
}

// When parses is false the lists are not compared.
struct AcCase {
    const char* text;
    bool parses;
    std::vector<std::uint64_t> consented;
    std::vector<std::string> consentedParts;
    std::vector<std::string> disclosedOnly;
};

TEST(AdditionalConsent, SplitsConsentedAndDisclosedProviders) {
    // Ids are the parts that read as numbers, without repeats, while the parts keep the text as
    // written: "1.1.x.3" gives the ids 1 and 3 but four parts. Provider 3 is both consented and
    // disclosed, so just 9 is left as disclosed only. 18446744073709551615 is the largest 64-bit
    // number; one more does not fit and survives as a part alone. Without a "dv" section, "2~4"
    // parses but 4 enters no list.
    const std::vector<AcCase> cases = {
        {"1", false, {}, {}, {}},
        {"1~2~3~4", false, {}, {}, {}},
        {"2~dv.5.7", true, {}, {}, {"5", "7"}},
        {"2~1.1.x.3~dv.3.9", true, {1, 3}, {"1", "1", "x", "3"}, {"9"}},
        {"2~~dv.5", true, {}, {""}, {"5"}},
        {"2~7.18446744073709551615.18446744073709551616~dv",
         true,
         {7, 18446744073709551615u},
         {"7", "18446744073709551615", "18446744073709551616"},
         {}},
        {"2~4", true, {}, {}, {}},
    };
    for (const AcCase& expected : cases) {
        SCOPED_TRACE(expected.text);
        const auto parsed = AdditionalConsent::Parse(expected.text);
        // Stops the test on a mismatch, since the lists below can be read only from a value that
        // is there.
        ASSERT_EQ(parsed.has_value(), expected.parses);
        if (parsed) {
            EXPECT_EQ(parsed->specificationVersion, "2");
            EXPECT_EQ(parsed->consentedIds, expected.consented);
            EXPECT_EQ(parsed->consentedParts, expected.consentedParts);
            EXPECT_EQ(parsed->disclosedOnly, expected.disclosedOnly);
        }
    }
}

} // namespace
} // namespace Tests
