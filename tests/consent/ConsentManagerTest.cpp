/*
 * Runs the consent manager through whole starts against an HTTP server that gives scripted
 * answers, then reads the outcome from its static getters and the log. A test prepares answers and
 * settings, boots, injects a service if it needs one, and only then starts the modules. Time moves
 * only as the test asks, but server answers come from other threads, so those are awaited. Later
 * tests feed consent strings through a scripted service, read the debug page and replay stored
 * inputs through both string parsers.
 */
#include "consent/ConsentFixture.h"
#include "engine/platform/Preferences.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace Tests {
namespace {

using Manager = DataUsageConsentManager;

TEST_F(ConsentTest, AFirstStartShowsThePopupAndASecondDoesNot) {
    server.Answer("/getconfig/pubvendors", R"({"is_request_in_eea_or_unknown": true})");
    Boot();
    StartModules();
    ASSERT_TRUE(Popup());
    EXPECT_EQ(Popup()->thanksForDownloadingText->GetText(), "Hi Vantari");
    EXPECT_EQ(State(), InitializationResult::Initializing);
    // With no service injected, all three forms of the query (template name, vendor with purposes,
    // provider id) answer Yes, even while the popup is still unanswered.
    EXPECT_EQ(Manager::GetConsent("any"), UserResponse::Yes) << "without a service nothing needs consent";
    EXPECT_EQ(Manager::GetConsent(8, {1}), UserResponse::Yes);
    EXPECT_EQ(Manager::GetConsent(std::uint64_t{89}), UserResponse::Yes);
    EXPECT_EQ(Manager::CountryCode(), std::nullopt);
    ASSERT_TRUE(Await([] { return Manager::CurrentArea() == Area::EuropeEconomicArea; }));

    // The clock moves while the popup is open, so the measured response time should be about 4
    // seconds. The tolerance of two frames covers the frames run around it.
    clock->Advance(4);
    Popup()->Confirm();
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_EQ(Manager::UserConsent(), UserResponse::Yes);
    EXPECT_NEAR(Manager().UserResponseDuration(), 4, 2 * FrameTime);
    Frames();
    EXPECT_FALSE(Popup()) << "the dismissed popup is destroyed";

    // The answer given above has to survive the restart: the second start finds it, logs that it
    // did and shows no popup.
    Restart();
    TarnwickGames::Orrin::Managers::InternetConnectionManager::Inject();
    StartModules();
    EXPECT_FALSE(Popup());
    EXPECT_EQ(log->Count("UserConsent is already given: Yes. Finishing initialization..."), 1);
    EXPECT_TRUE(Await([] { return State() == InitializationResult::Initialized; }));
}

// A null template leaves nothing to ask with. The start must still finish, and the answer must
// stay Unknown rather than turn into a Yes the user never gave.
TEST_F(ConsentTest, WithoutATemplateThePopupIsSkippedRatherThanHoldingTheStart) {
    server.Answer("/getconfig/pubvendors", "{}");
    SetConsent(R"("DefaultPopupTemplate": null)");
    Boot();
    StartModules();
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_EQ(Manager::UserConsent(), UserResponse::Unknown) << "nobody answered";
}

// One row of the lookup table: the detection method to configure, the answer the server gives, and
// the area and log text expected from it. The text may be a fragment of the logged message.
struct LookupCase {
    const char* method;
    const char* body;
    int status;
    Area area;
    const char* failure; ///< empty for success
};

TEST_F(ConsentTest, TheRegionLookupReadsGoodAnswersAndFailsSafeOnBadOnes) {
    // The padding alone fills the 16384 bytes, so the JSON around it pushes the body over the
    // limit. The body is valid and claims the consent region, so ending in Safe shows that it was
    // refused and not read. The table keeps a bare pointer into this string, which therefore has
    // to outlive it.
    const std::string oversized =
        R"({"is_request_in_eea_or_unknown": true, "padding": ")" + std::string(16384, 'x') + "\"}";
    // The two methods treat a missing field differently. An empty object from Google counts as a
    // successful Safe, while a user lookup without its identifier is a failure, even with a
    // country present. Every failing row falls back to Safe.
    const std::vector<LookupCase> cases = {
        {"Google", R"({"is_request_in_eea_or_unknown": true})", 200, Area::EuropeEconomicArea, ""},
        {"Google", "{}", 200, Area::Safe, ""},
        {"UserLookup", R"({"identifier": "gdpr", "country": "DE"})", 200, Area::EuropeEconomicArea, ""},
        {"UserLookup", R"({"identifier": "ccpa"})", 200, Area::California, ""},
        {"UserLookup", R"({"identifier": "none"})", 200, Area::Safe, ""},
        {"UserLookup", R"({"country": "DE"})", 200, Area::Safe, "identifier"},
        {"Google", R"({"is_request_in_eea_or_unknown": )", 200, Area::Safe, "GDPR fetching failed"},
        {"Google", "[true]", 200, Area::Safe, "GDPR fetching failed"},
        {"Google", "{}", 503, Area::Safe, "Request error - HTTP status 503 with Google"},
        {"Google", oversized.c_str(), 200, Area::Safe,
         "Request error - The answer is longer than 16384 bytes with Google"},
    };
    for (const LookupCase& lookup : cases) {
        SCOPED_TRACE(lookup.body);
        // Each row gets a server of its own, so no route or request count carries over from the
        // row before.
        LoopbackServer answering;
        answering.Answer(lookup.method == std::string("Google") ? "/getconfig/pubvendors" : "/api/v1/user-lookup",
                         lookup.body, lookup.status);
        // Doubled braces are literal ones to fmt. Both hosts get the same address, so the
        // configured method alone decides which path is asked.
        SetAsset(
            "Config/DataUsageConsentConfig.json",
            fmt::format(R"({{"GeoLocationDetectionMethod": "{0}", "PubVendorsHost": "{1}", "UserLookupHost": "{1}"}})",
                        lookup.method, answering.Url()));
        // The counts below expect exactly one message, so what earlier rows logged has to go
        // first.
        log->Clear();
        Boot();
        // A stored answer keeps the popup away, which leaves the lookup as the only thing to wait
        // for. It has to be in place before the modules start.
        Engine::Preferences::SetInt("userConsent", 1);
        StartModules();
        // Success and failure end in different messages, so either one ends the wait.
        ASSERT_TRUE(Await([&] { return log->Count("Request Finished") + log->Count("GDPR fetching failed") > 0; }));
        EXPECT_EQ(Manager::CurrentArea(), lookup.area);
        // An empty failure text starts with the terminating zero, which marks the row as a
        // success.
        EXPECT_EQ(Manager::GeoLocationFetchingFailed(), *lookup.failure != '\0');
        if (*lookup.failure) {
            EXPECT_EQ(log->Count(lookup.failure), 1);
            // One bad answer may be reported as an error only once.
            EXPECT_EQ(log->Errors().size(), 1u);
        } else {
            EXPECT_EQ(log->Count("Request Finished ("), 1);
        }
    }
}

// The held answer claims the consent region, so if it were still applied after the timeout the
// area would change from Safe. That makes the final area check meaningful.
TEST_F(ConsentTest, ALookupSlowerThanSevenSecondsFailsAndItsLateAnswerIsIgnored) {
    server.Answer("/getconfig/pubvendors", R"({"is_request_in_eea_or_unknown": true})", 200, true);
    Boot();
    StartModules();
    // The request has to be at the server before time moves on. Otherwise the test could time out
    // a lookup that never left.
    ASSERT_TRUE(Await([this] { return server.Requests() == 1; }));
    Run(7.1);
    EXPECT_EQ(log->Count("GDPR fetching failed. Reason: request time out"), 1);
    // Released only after the 7 seconds have run out, so the answer is certain to be late.
    server.Release();
    Popup()->Confirm();
    EXPECT_EQ(State(), InitializationResult::FailedToInitialize) << "the lookup had failed when the popup closed";
    // Gives the late answer frames in which it could do damage before the checks that it did none.
    Run(1);
    EXPECT_EQ(Manager::CurrentArea(), Area::Safe);
    EXPECT_EQ(log->Count("Request Finished"), 0);
}

// The failure is already logged when StartModules returns, so nothing is awaited. The request
// count of 0 shows that the connection is checked before anything is sent.
TEST_F(ConsentTest, OfflineTheLookupFailsAtOnceWithoutARequest) {
    SetOnline(false);
    Boot();
    StartModules();
    EXPECT_EQ(log->Count("GDPR fetching failed. Reason: No internet"), 1);
    Popup()->Confirm();
    EXPECT_EQ(State(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(server.Requests(), 0);
}

TEST_F(ConsentTest, ALookupThatSucceedsLaterLetsTheStartSucceed) {
    server.Answer("/getconfig/pubvendors", "{}", 200, true);
    Boot();
    StartModules();
    ASSERT_TRUE(Await([this] { return server.Requests() == 1; }));
    // The lookup is still held here. A pending lookup does not fail the start, whereas one that
    // has already timed out does, as the slow lookup test shows.
    Popup()->Confirm();
    EXPECT_EQ(State(), InitializationResult::Initialized);
    server.Release();
    EXPECT_TRUE(Await([this] { return log->Count("Request Finished ({})") == 1; }));
    EXPECT_FALSE(Manager::GeoLocationFetchingFailed());
}

/// A started manager with a scripted service in a consent region that has already chosen.
class ConsentQueries : public ConsentTest {
protected:
    // The service is injected before the start so that the manager finds it, and the stored answer
    // spares the popup. The subscription comes after the start, so updates counts only what a test
    // itself triggers.
    ConsentQueries() {
        Boot();
        ScriptedService::Inject();
        Engine::Preferences::SetInt("userConsent", 1);
        StartModules();
        Manager::ConsentUpdated().Subscribe([this] { ++updates; });
    }

    static ScriptedService& Service() { return ScriptedService::Instance(); }

    int updates = 0;
};

TEST_F(ConsentQueries, VendorsPassPurposeByPurposeThroughConsentOrLegitimateInterest) {
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_EQ(Manager::GetConsent(8, {1}), UserResponse::Unknown) << "nothing decoded yet";
    EXPECT_EQ(log->Count("TcfMap is null. Returning Unknown for vendor 8 and purposes 1"), 1);

    // Purposes 1, 3, 4, 5, 6, 8, 11 by consent and 2, 7, 10 by interest; vendor 8 consents, 755 has interest only.
    Service().Choose("CQv1iMAQv1iMA3uABAENAyEgAL0gAEJAAAAAATEFEWQdMDFIAwBEACegGjAPsAvMBigAAAAA", "");
    EXPECT_EQ(updates, 1);
    // Purposes 1 and 3 both stand by consent and vendor 8 is in the consent list, so every purpose
    // passes.
    EXPECT_EQ(Manager::GetConsent(8, {1, 3}), UserResponse::Yes);
    EXPECT_EQ(Manager::GetConsent(8, {2}), UserResponse::No) << "a consenting vendor does not pass by interest";
    // Vendor 755 is in the interest list only, and purposes 2 and 7 stand by interest, so both
    // pass.
    EXPECT_EQ(Manager::GetConsent(755, {2, 7}), UserResponse::Yes);
    // Purpose 2 passes by interest, purpose 1 stands by consent only and fails, and 7 is never
    // reached. The message for purpose 7 therefore still counts 1, from the query before.
    EXPECT_EQ(Manager::GetConsent(755, {2, 1, 7}), UserResponse::No);
    EXPECT_EQ(log->Count("Vendor 755 has legitimate interest for purpose id 7"), 1) << "the loop stops at 1";
    // An empty purpose list is answered No, even for a vendor that has consent.
    EXPECT_EQ(Manager::GetConsent(8, {}), UserResponse::No);
    EXPECT_EQ(Manager::GetConsent(9, {1}), UserResponse::No);
    EXPECT_EQ(log->Count("Vendor 9 isn't in the vendor consents list or vendor legitimate interests list. "
                         "Returning No for vendor 9 and purposes 1"),
              1);

    // The same query was No a moment ago: when the service requires no consent, the lists no
    // longer matter.
    Service().required = false;
    EXPECT_EQ(Manager::GetConsent(9, {1}), UserResponse::Yes);
}

TEST_F(ConsentQueries, TemplatesAndProvidersAnswerFromTheirMaps) {
    // A template has three outcomes: true is Yes, false is No, and a name the map lacks is
    // Unknown. Without a map every name is Unknown.
    Service().map = ConsentMap{{"ads", true}, {"stats", false}};
    EXPECT_EQ(Manager::GetConsent("ads"), UserResponse::Yes);
    EXPECT_EQ(Manager::GetConsent("stats"), UserResponse::No);
    EXPECT_EQ(Manager::GetConsent("maps"), UserResponse::Unknown);
    Service().map.reset();
    EXPECT_EQ(Manager::GetConsent("ads"), UserResponse::Unknown);

    EXPECT_EQ(Manager::GetConsent(std::uint64_t{1}), UserResponse::Unknown);
    EXPECT_EQ(log->Count("AtpMap is null. Returning Unknown for Google ATP 1"), 1);
    // The parts between the tildes are a version, the consented ids and the disclosed ids. From
    // 1.1.x.3 the repeated 1 and the x drop out, leaving 1 and 3, though the log shows the list as
    // it came. Id 3 is also among the disclosed ones, but only 9 is logged there. The empty first
    // string does not stop the second from being read.
    Service().Choose("", "2~1.1.x.3~dv.3.9");
    EXPECT_EQ(Manager::AtpMap(), (std::vector<std::uint64_t>{1, 3}));
    EXPECT_EQ(Manager::GetConsent(std::uint64_t{3}), UserResponse::Yes);
    // Being disclosed is not consent: 9 is listed only in the last part, so the answer is No.
    EXPECT_EQ(Manager::GetConsent(std::uint64_t{9}), UserResponse::No);
    EXPECT_EQ(log->Count("Consent for Google ATP ID: 9 is No"), 1);
    Service().required = false;
    EXPECT_EQ(Manager::GetConsent(std::uint64_t{9}), UserResponse::Yes);
    EXPECT_EQ(log->Count("Consent is not required in this location from CMP. Returning Yes for Google ATP ID: 9."), 1);
    EXPECT_EQ(log->Count("User-Consented ATP IDs: 1, 1, x, 3"), 1);
    EXPECT_EQ(log->Count("Disclosed ATP IDs: 9"), 1);
}

TEST_F(ConsentQueries, BadStringsAreLoggedKeepTheirPredecessorsAndStallNothing) {
    const std::string good = "CQv1iMAQv1iMAL-ABAENAyEgALagAAOAAAAAAAAAoHgogsRqAAAA";
    Service().Choose(good, "2~5~dv.5");
    // Drops what the good pair logged, so the counts below belong to the bad strings alone.
    log->Clear();
    // Four ways to be bad: empty, cut to 20 characters, a foreign character in front, and a
    // changed first character. The first has a message of its own; the other three share one. The
    // second string is valid each time and must be applied regardless.
    for (const std::string& tc : {std::string(), good.substr(0, 20), "#" + good, "B" + good.substr(1)}) {
        Service().Choose(tc, "2~7~d");
    }
    // One update for the good pair and one for each of the four bad ones.
    EXPECT_EQ(updates, 5) << "every change is announced";
    EXPECT_EQ(log->Count("TCString is null or empty"), 1);
    EXPECT_EQ(log->Count("TCString could not be decoded"), 3);
    EXPECT_EQ(Manager::TcfMap()->core.cmpId, 766) << "the last string that decoded stays";
    EXPECT_EQ(Manager::AtpMap(), (std::vector<std::uint64_t>{7})) << "a short third part lists nothing disclosed";

    // An empty string, one part and four parts are all refused, so the 7 from the loop above has
    // to remain.
    for (const char* ac : {"", "1", "1~2~3~4"}) {
        Service().Choose(good, ac);
    }
    EXPECT_EQ(log->Count("ACString is null or empty"), 1);
    EXPECT_EQ(log->Count("The AC string is not in the expected format."), 2);
    EXPECT_EQ(Manager::AtpMap(), (std::vector<std::uint64_t>{7}));
}

TEST_F(ConsentTest, TheDebugPageAddsTheDecodedStringsWhenTheStartReports) {
    // The option must exist, since the result is dereferenced at once, and it must hold text, or
    // std::get throws.
    const auto text = [](std::string_view name) {
        return std::get<std::string>(FindOption("DataUsageConsentManager", name)->get());
    };
    Boot();
    DebugPanel::Instance().Initialize();
    // StartModules is not called in this half, so the manager is injected by hand. Its entries are
    // expected after 5.1 seconds, without a start.
    Manager::Inject();
    Run(5.1);
    EXPECT_TRUE(FindOption("DataUsageConsentManager", "CurrentArea"));
    EXPECT_FALSE(FindOption("DataUsageConsentManager", "CountryCode")) << "no service, no service entries";

    Boot();
    DebugPanel::Instance().Initialize();
    ScriptedService::Inject();
    ScriptedService& service = ScriptedService::Instance();
    service.map = ConsentMap{{"ads", true}};
    service.tc = "CQv1iMAQv1iMAL-ABAENAyEgALagAAOAAAAAAAAAoHgogsRqAAAA";
    service.ac = "2~4.5~dv.";
    // The service applies its strings when it starts. That is why the decoded entries are absent
    // before StartModules and present after it.
    service.applyOnStart = true;
    Engine::Preferences::SetInt("userConsent", 1);
    Manager::Inject();
    Run(5.1);
    EXPECT_TRUE(FindOption("DataUsageConsentManager", "ScriptedService"));
    EXPECT_FALSE(FindOption("DataUsageConsentManager", "VendorConsents"));

    StartModules();
    EXPECT_EQ(State(), InitializationResult::Initialized);
    // The entry exists but is empty: this string lists no vendor by consent, only by interest. In
    // filled entries each id is followed by a semicolon.
    EXPECT_EQ(text("VendorConsents"), "");
    EXPECT_EQ(text("VendorLegitimateInterests"), "3;4;5;6;12;14;18;24;26;27;31;35;36;38;40;");
    EXPECT_EQ(text("PurposeConsents"), "1;3;4;6;7;9;11;");
    EXPECT_EQ(text("ATPs"), "4;5;");
    EXPECT_TRUE(std::get<bool>(FindOption("DataUsageConsentManager", "ads")->get()));
}

// The inputs that ten minutes of fuzzing found to reach new code, one a line in hexadecimal.
TEST(ConsentFuzzFindings, EveryKeptInputIsRefusedOrRead) {
    // If the file cannot be opened the loop never runs, and the count at the end fails the test
    // instead of letting it pass on nothing.
    std::ifstream file(SourcePath("tests/data/consent-fuzz.txt"));
    int inputs = 0;
    for (std::string line; std::getline(file, line); ++inputs) {
        std::string text;
        // Two hexadecimal digits make one byte, so 4a becomes J. A single character left over at
        // the end of a line is ignored, while a pair that is not hexadecimal makes stoi throw and
        // fails the test.
        for (std::size_t at = 0; at + 1 < line.size(); at += 2) {
            text.push_back(static_cast<char>(std::stoi(line.substr(at, 2), nullptr, 16)));
        }
        // A refused string is a fine answer; only a crash or another exception is a fault.
        const auto decodes = [](const std::string& input) {
            // Writing the result out as JSON also reads every field that was decoded. Only the
            // decoder's own error is caught here; the additional consent parser gets the same
            // bytes with no catch, so it may not throw at all.
            try {
                (void)Tcf::TcString::Decode(input).ToJson();
                return true;
            } catch (const Tcf::TcStringError&) {
                return false;
            }
        };
        (void)decodes(text);
        (void)AdditionalConsent::Parse(text);
    }
    EXPECT_GT(inputs, 100);
}

} // namespace
} // namespace Tests
