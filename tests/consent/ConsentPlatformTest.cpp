#include "consent/ConsentFixture.h"
#include "engine/platform/Preferences.h"

namespace Tests {
namespace {

using Manager = DataUsageConsentManager;
using Services::Usercentrics::UsercentricsDataUsageConsentService;
using StandIns::ConsentLayer;
using StandIns::ConsentPlatformScript;
using StandIns::ConsentPlatformStandIn;

/// Runs with the consent platform's stand-in in a TCF region, listing two services.
class ConsentPlatformTest : public ConsentTest {
protected:
    // Every test begins with a well-behaved platform. One that needs another replaces it before
    // calling StartRun.
    ConsentPlatformTest() { Install({}); }

    void Install(ConsentPlatformScript script) {
        // The ids tie the three kinds of query together: a choice for ads also decides vendor 755
        // and provider 89, and one for stats decides vendor 8.
        standIn = std::make_shared<ConsentPlatformStandIn>(
            StandIns::ConsentPlatformStandInSettings{
                .services = {{.templateId = "ads", .vendorId = 755, .providerId = 89},
                             {.templateId = "stats", .vendorId = 8, .providerId = 0}}},
            script);
        // The test and the platform share one object, so what the test does to standIn is what the
        // service sees.
        platform.Provide<Sdk::IConsentPlatform>(standIn);
    }

    /// A new run that registers the service and starts both modules.
    void StartRun(bool answeredBefore = false) {
        Boot();
        if (answeredBefore) {
            Engine::Preferences::SetInt("userConsent", 1);
        }
        UsercentricsDataUsageConsentService::Inject();
        // Subscribed before the start, so updates also counts a choice that is applied while the
        // modules start.
        Manager::ConsentUpdated().Subscribe([this] { ++updates; });
        StartModules();
        Run(0.5); // the service looks for the TCF data every 167 ms
    }

    std::shared_ptr<ConsentPlatformStandIn> standIn;
    int updates = 0;
};

TEST_F(ConsentPlatformTest, AFirstStartAsksAndRefusingAnswersNo) {
    StartRun();
    EXPECT_EQ(standIn->Layer(), ConsentLayer::First);
    EXPECT_EQ(State(), InitializationResult::Initializing);
    EXPECT_EQ(Manager::CurrentArea(), Area::EuropeEconomicArea);
    EXPECT_EQ(Manager::CountryCode(), "DE");
    EXPECT_FALSE(Popup()) << "the platform asks, not the built-in popup";

    // The layer is already showing, so these 3 seconds count as the user's response time.
    clock->Advance(3);
    standIn->DenyAll();
    Frames();
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_EQ(updates, 1);
    // UserConsent tells only that the notice was answered. What was chosen is in GetConsent, which
    // says No for everything below.
    EXPECT_EQ(Manager::UserConsent(), UserResponse::Yes) << "the user has closed the notice";
    EXPECT_GE(Manager().UserResponseDuration(), 3);
    EXPECT_LT(Manager().UserResponseDuration(), 3.5) << "from the layer's showing to its closing";
    EXPECT_EQ(Manager::GetConsent("ads"), UserResponse::No);
    EXPECT_EQ(Manager::GetConsent(755, {1}), UserResponse::No);
    EXPECT_EQ(Manager::GetConsent(std::uint64_t{89}), UserResponse::No);
    EXPECT_EQ(Manager::StoredConsentMap(), (ConsentMap{{"ads", false}, {"stats", false}}));
}

TEST_F(ConsentPlatformTest, ASecondStartDoesNotAskAndALaterChangeIsAnnounced) {
    StartRun();
    standIn->DenyAll();
    Frames();
    Restart();
    // The counter is a member of the test and still holds the first run's update.
    updates = 0;
    TarnwickGames::Orrin::Managers::InternetConnectionManager::Inject();
    UsercentricsDataUsageConsentService::Inject();
    Manager::ConsentUpdated().Subscribe([this] { ++updates; });
    StartModules();
    Run(0.5);
    EXPECT_EQ(standIn->Layer(), ConsentLayer::None);
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_EQ(updates, 1) << "the remembered choice is applied during the start";
    EXPECT_EQ(Manager::GetConsent("stats"), UserResponse::No);

    Manager::ShowAdvancedConsentForm();
    EXPECT_EQ(standIn->Layer(), ConsentLayer::Second);
    bool closed = false;
    // Subscribed before Save, because saving is what closes the form.
    Manager::AdvancedConsentFormClosed()->Subscribe([&] { closed = true; });
    // Only ads is named, so stats keeps the No from the first run. Vendor 755 and provider 89 turn
    // to Yes with ads, while vendor 8 stays at No with stats.
    standIn->Save({{"ads", true}});
    Frames();
    EXPECT_TRUE(closed);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(Manager::GetConsent("ads"), UserResponse::Yes);
    EXPECT_EQ(Manager::GetConsent("stats"), UserResponse::No);
    EXPECT_EQ(Manager::GetConsent(755, {1, 2}), UserResponse::Yes);
    EXPECT_EQ(Manager::GetConsent(8, {1}), UserResponse::No);
    EXPECT_EQ(Manager::GetConsent(std::uint64_t{89}), UserResponse::Yes);
}

TEST_F(ConsentPlatformTest, OutsideAConsentRegionNothingIsAskedAndEverythingIsAllowed) {
    standIn = std::make_shared<ConsentPlatformStandIn>(
        StandIns::ConsentPlatformStandInSettings{.variant = Sdk::ConsentVariant::Default, .countryCode = "BR"});
    platform.Provide<Sdk::IConsentPlatform>(standIn);
    StartRun(true);
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(Manager::CurrentArea(), Area::Safe);
    EXPECT_EQ(Manager::GetConsent("ads"), UserResponse::Yes);
}

// One way for the platform to fail, with the reason the service should give. The wait is in
// seconds and comes on top of the half second in StartRun; only the timeout needs it.
struct Misbehaviour {
    const char* name;
    ConsentPlatformScript script;
    FailureReason reason;
    double wait;
};

class MisbehavingPlatform : public ConsentPlatformTest, public testing::WithParamInterface<Misbehaviour> {};

TEST_P(MisbehavingPlatform, DoesNotHoldTheStartAndTheBuiltInPopupAsks) {
    Install(GetParam().script);
    // Once the service has failed, the manager does its own region lookup, which needs an answer
    // to succeed.
    server.Answer("/getconfig/pubvendors", "{}");
    StartRun();
    Run(GetParam().wait);
    auto& service = UsercentricsDataUsageConsentService::Instance();
    // The service stays failed while the manager still ends up initialized after the popup, so one
    // failure must not spread to the other.
    EXPECT_EQ(service.State().Value(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(service.FailureReason(), GetParam().reason);
    ASSERT_TRUE(Popup());
    Popup()->Confirm();
    EXPECT_EQ(State(), InitializationResult::Initialized);
}

// The last argument names each case after its name field. GoogleTest wants such names unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, MisbehavingPlatform,
    testing::Values(Misbehaviour{"NeverDeliversTcfData", {.neverDeliverTcfData = true}, FailureReason::Timeout, 10.1},
                    Misbehaviour{"FailsPartWay", {.failPartWay = true}, FailureReason::ThirdParty, 0},
                    Misbehaviour{"ReportsAnError", {.failStart = true}, FailureReason::ThirdParty, 0},
                    Misbehaviour{"Throws", {.throwOnStart = true}, FailureReason::ThirdParty, 0}),
    [](const testing::TestParamInfo<Misbehaviour>& info) { return info.param.name; });

TEST_F(ConsentPlatformTest, WithoutThePlatformTheServiceFailsAndTheDefaultFlowRuns) {
    platform.Provide<Sdk::IConsentPlatform>(nullptr);
    StartRun();
    EXPECT_EQ(UsercentricsDataUsageConsentService::Instance().FailureReason(), FailureReason::ThirdParty);
    // The failed service has no consent string to offer, and that is logged once rather than
    // passed over.
    EXPECT_EQ(log->Count("TCString is null or empty"), 1);
    EXPECT_TRUE(Popup());
}

} // namespace
} // namespace Tests
