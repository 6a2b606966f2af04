#include "analytics/AnalyticsFixture.h"
#include "analytics/VistrelUtility.h"
#include "engine/assets/Resources.h"
#include "game/EventNames.h"
#include "game/flow/Levels.h"
#include "game/flow/PlayerDataManager.h"
#include "game/flow/ServiceManagers.h"

#include <filesystem>

namespace Tests {
namespace {

using GameUtilities::Utilities::LevelUtility::LevelCompleteExtraParameters;
namespace LevelUtility = GameUtilities::Utilities::LevelUtility;

TEST_F(AnalyticsTest, WithConsentRefusedTheAppAnalyticsStandInRecordsNothing) {
    Boot(false);
    StartModules();
    // Shows that the module did start, so the empty records below come from the refusal and not
    // from a start that never happened.
    ASSERT_EQ(StateOf(Vistrel::Instance()), InitializationResult::Initialized);
    LevelUtility::SendLevelStartEvents(12);
    EXPECT_EQ(Recorded("app-analytics"), Strings{});
    EXPECT_FALSE(suite->CollectionEnabled());
    EXPECT_EQ(Recorded("attribution"), Strings{}) << "no measurement consent either";
}

TEST_F(AnalyticsTest, TheAppAnalyticsStandInHoldsEarlyEventsUntilItIsToldWhetherToCollect) {
    for (const bool collect : {true, false}) {
        Script();
        suite->LogEvent("early", {{"n", std::int64_t{1}}});
        suite->LogEvent("second", {});
        EXPECT_EQ(suite->log.Lines(), Strings{}) << "nothing is written before the answer";
        suite->SetAnalyticsCollectionEnabled(collect);
        suite->LogEvent("late", {});
        // For the refused round this is the first yes, and it must bring back nothing but what is
        // sent from here on.
        suite->SetAnalyticsCollectionEnabled(true);
        suite->LogEvent("again", {});
        const Strings expected = collect ? Strings{"early {\"n\":1}", "second {}", "late {}", "again {}"}
                                         : Strings{"again {}"}; // the refused ones are gone for good
        EXPECT_EQ(Recorded("app-analytics"), expected) << "collect: " << collect;
        // Both rounds write to the same file, so the first round's lines would otherwise be read
        // again in the second.
        std::filesystem::remove(dataFolder.Path() + "/analytics.jsonl");
    }
}

TEST_F(AnalyticsTest, LevelEventsReachBothServicesWithTheirNamesAndExtras) {
    Boot(true);
    StartModules();
    LevelUtility::SendLevelStartEvents(12);
    // One extra for each way a value can go: 3.5 passes unchanged, the unsigned 4294967295 wraps
    // to -1 when cast to int, and the bool is left out with a log line.
    LevelCompleteExtraParameters() =
        VistrelModule::AnalyticsParameters{{"duration", 3.5}, {"count", std::uint32_t{4294967295U}}, {"flag", true}};
    // The extras are joined with the level name and the success flag that the event carries by
    // itself.
    LevelUtility::SendLevelCompleteEvents(12);
    EXPECT_FALSE(LevelCompleteExtraParameters()) << "a send clears its extras";
    EXPECT_EQ(Recorded("app-analytics"),
              (Strings{R"(level_start {"level_name":"level12"})",
                       R"(level_end {"count":-1,"duration":3.5,"level_name":"level12","success":"True"})"}));
    EXPECT_EQ(log->Count("Parameter count is uint. Casted to int"), 1);
    EXPECT_EQ(log->Count("Parameter flag isn't int, float, long, double or string. Thus it won't be sent"), 1);
    // This service puts the level into the event's name and sends no parameters, so the extras do
    // not show up here.
    EXPECT_EQ(Recorded("attribution"), (Strings{"level12_start {}", "level12_complete {}"}));
}

TEST_F(AnalyticsTest, TheGamesOwnEventsCarryTheirPendingParametersOnceAndTheLevelOfTheirName) {
    using Game::Managers::AnalyticsManager;
    Boot(true);
    StartModules();
    GameUtilities::Managers::PlayerDataManager::Instance().Initialize();
    // The player data becomes ready some frames after Initialize, and the level is set only then.
    ASSERT_TRUE(RunUntil([] { return GameUtilities::Managers::PlayerDataManager::Instance().IsReady(); }));
    GameUtilities::Models::PlayerData::SetLevel(7);
    // Pending parameters belong to the next send alone: level_win_action takes them and shop_visit
    // goes out with none.
    AnalyticsManager::FirebaseParams() = AnalyticsManager::Parameters{{"level_index", "7"}, {"claim_rewarded", "no"}};
    AnalyticsManager::FireBaseSendCustom("level_win_action");
    AnalyticsManager::FireBaseSendCustom("shop_visit");
    // The current level becomes part of the name, so with level 7 "restart" is recorded as
    // "level7_restart". An empty name is logged and sends nothing.
    AnalyticsManager::SendAdjustCustomEvent("restart");
    AnalyticsManager::SendAdjustCustomEvent("");
    EXPECT_EQ(Recorded("app-analytics"),
              (Strings{R"(level_win_action {"claim_rewarded":"no","level_index":"7"})", "shop_visit {}"}));
    EXPECT_EQ(Recorded("attribution"), Strings{"level7_restart {}"});
    EXPECT_EQ(log->Count("Level Complete Event Name is empty. Not sending any analytics"), 1);
}

// The two services treat an early event differently. The attribution service keeps it until its
// own start has succeeded, while the app analytics service passes it to the SDK without waiting.
TEST_F(AnalyticsTest, AnEventSentBeforeTheStartIsHeldByTheAttributionServiceAndTriedAtOnceByTheOther) {
    Boot(true);
    Vistrel::Service<VistrelModule::IAdjustAnalyticsService>()->SendCustom("early", std::nullopt);
    suite->SetAnalyticsCollectionEnabled(true);
    Vistrel::Service<VistrelModule::IFirebaseAnalyticsService>()->SendCustom("early", std::nullopt);
    EXPECT_EQ(Recorded("app-analytics"), Strings{"early {}"});
    // A count of one shows that just one of the two services postponed its event.
    EXPECT_EQ(log->Count("SendCustom will be invoked after successful initialization"), 1);
    StartModules();
    EXPECT_EQ(Recorded("attribution"), Strings{"early {}"});
}

/// How one SDK misbehaves, and what the services over it report.
struct Misbehaviour {
    const char* name;
    SdkScript appSuite;
    SdkScript mediation;
    // These three are the expectations after the shared waiting time has run out, before any held
    // answer is released.
    InitializationResult firebase;
    // Unknown is also the reason reported where nothing failed, as in the healthy row.
    FailureReason firebaseReason;
    InitializationResult admost;
};

class Misbehaving : public AnalyticsTest, public testing::WithParamInterface<Misbehaviour> {};

TEST_P(Misbehaving, TheModulesEndTheirStartAsEveryServiceAnswers) {
    const Misbehaviour& row = GetParam();
    // The scripted SDKs must be in place before Boot, which would otherwise make healthy ones.
    Script(row.appSuite, row.mediation);
    Boot(true);
    StartModules();
    Run(11); // past the shared 10 s of "InitializationContext"
    // The modules wait for an answer from each service, not for success, so one broken SDK cannot
    // stop the module above it.
    EXPECT_EQ(StateOf(Vistrel::Instance()), InitializationResult::Initialized) << "failures count as answers";
    EXPECT_EQ(StateOf(SkarnModule::Skarn::Instance()), InitializationResult::Initialized);
    EXPECT_EQ(StateOf(Firebase::Instance()), row.firebase);
    EXPECT_EQ(Firebase::Instance().FailureReason(), row.firebaseReason);
    EXPECT_EQ(StateOf(Admost::Instance()), row.admost);
    EXPECT_EQ(StateOf(Adjust::Instance()), InitializationResult::Initialized) << "it waits for no SDK";
    // Lets the held SDKs answer after the services have already given up on them.
    suite->answerer.Release();
    mediationSdk->answerer.Release();
    Frames(3);
    // A held answer that carries no failure turns the timed-out service, and the remote
    // configuration over the same SDK, into an initialized one. An SDK scripted to fail gets no
    // such second chance, so its rows skip this check.
    if (row.appSuite.answering == Answering::Held && !row.appSuite.fail) {
        EXPECT_EQ(StateOf(Firebase::Instance()), InitializationResult::Initialized) << "a late bridge still counts";
        EXPECT_EQ(StateOf(RemoteFirebase::Instance()), InitializationResult::Initialized);
    }
    if (row.mediation.answering == Answering::Held && !row.mediation.fail) {
        EXPECT_EQ(StateOf(Admost::Instance()), InitializationResult::Initialized);
    }
}

constexpr SdkScript Failing{.fail = true};
// Held answers wait for Release, so the service runs into its time limit and reports Timeout,
// where a failing SDK makes it report ThirdParty.
constexpr SdkScript Late{.answering = Answering::Held};

// Each row breaks at most one SDK. The service over the other one must still come up, which shows
// that the two do not affect each other.
INSTANTIATE_TEST_SUITE_P(EachSdk, Misbehaving,
                         testing::Values(Misbehaviour{"Healthy",
                                                      {},
                                                      {},
                                                      InitializationResult::Initialized,
                                                      FailureReason::Unknown,
                                                      InitializationResult::Initialized},
                                         Misbehaviour{"SuiteFails",
                                                      Failing,
                                                      {},
                                                      InitializationResult::FailedToInitialize,
                                                      FailureReason::ThirdParty,
                                                      InitializationResult::Initialized},
                                         Misbehaviour{"SuiteLate",
                                                      Late,
                                                      {},
                                                      InitializationResult::FailedToInitialize,
                                                      FailureReason::Timeout,
                                                      InitializationResult::Initialized},
                                         Misbehaviour{"MediationFails",
                                                      {},
                                                      Failing,
                                                      InitializationResult::Initialized,
                                                      FailureReason::Unknown,
                                                      InitializationResult::FailedToInitialize},
                                         Misbehaviour{"MediationLate",
                                                      {},
                                                      Late,
                                                      InitializationResult::Initialized,
                                                      FailureReason::Unknown,
                                                      InitializationResult::FailedToInitialize}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BridgeConsent {
    std::string_view name;
    std::optional<bool> granted; // unset: the platform answers nothing for any template
    // What the mediation SDK is given at its start: "1" for granted, "0" for refused, and unset
    // when there is no answer.
    std::optional<std::string> mediationConsent;
    // Unset means that the social SDK was never told anything, which differs from being told
    // false.
    std::optional<bool> trackingAtStart;
};

class Bridges : public AnalyticsTest, public testing::WithParamInterface<BridgeConsent> {};

TEST_P(Bridges, PassTheConsentOnAndOnlyTheCrashReporterAndTheSocialSdkFollowItsChanges) {
    const BridgeConsent& row = GetParam();
    Boot(row.granted.value_or(false));
    if (!row.granted) {
        // Boot has filled the map with refusals, so it is cleared before the modules start and
        // first read it.
        GrantingService::Instance().map.reset();
    }
    StartModules();
    ASSERT_EQ(StateOf(AdmostBridge::TWAdmostBridge::Instance()), InitializationResult::Initialized);
    const auto started = mediationSdk->StartedWith();
    // Stops the test here if the SDK was never started, since the lines below look into the value.
    ASSERT_TRUE(started);
    EXPECT_EQ(started->userConsent, row.mediationConsent);
    EXPECT_EQ(started->subjectToGdpr, "0") << "the region is safe";
    EXPECT_EQ(started->subjectToCcpa, "0");
    // The crash reporter takes a missing answer as a no, while the social SDK is then left without
    // a setting.
    EXPECT_EQ(suite->CrashCollection(), row.granted.value_or(false));
    EXPECT_EQ(social->Tracking(), row.trackingAtStart);

    // Always the opposite of what the crash reporter started with: granted turns to refused, while
    // refused and unknown both turn to granted.
    const bool changed = !row.granted.value_or(false);
    GrantingService::Instance().Grant(changed);
    // Grant changes the map silently; this event is what makes the bridges read it again.
    GrantingService::Instance().updated.Raise();
    Frames(2);
    EXPECT_EQ(suite->CrashCollection(), changed);
    EXPECT_EQ(social->Tracking(), changed);
    EXPECT_EQ(mediationSdk->StartedWith()->userConsent, row.mediationConsent) << "read once, at its start";
}

// The third row keeps "no answer" apart from "no": crash collection is off in both, but the other
// two SDKs get nothing instead of a refusal.
INSTANTIATE_TEST_SUITE_P(Consent, Bridges,
                         testing::Values(BridgeConsent{"Granted", true, "1", true},
                                         BridgeConsent{"Refused", false, "0", false},
                                         BridgeConsent{"Unknown", std::nullopt, std::nullopt, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsTest, StartedOfflineTheModulesStartLateWhenTheConnectionReturns) {
    SetOnline(false);
    Boot(true);
    StartModules();
    EXPECT_EQ(StateOf(Vistrel::Instance()), InitializationResult::FailedToInitialize);
    EXPECT_EQ(Vistrel::Instance().FailureReason(), FailureReason::NoInternet);
    // The module checks the connection before it touches its services, so they are not failed but
    // simply untouched and can still be started later.
    EXPECT_EQ(StateOf(Firebase::Instance()), InitializationResult::NotInitialized) << "no service was started";
    SetOnline(true);
    // The connection is noticed after some time and the whole start follows from there, without a
    // second call to Initialize.
    Run(3);
    EXPECT_EQ(StateOf(Vistrel::Instance()), InitializationResult::Initialized);
    // Tells a start that succeeded on a later try from one that succeeded at once.
    EXPECT_TRUE(Vistrel::Instance().LateInitialized());
    EXPECT_EQ(StateOf(SkarnModule::Skarn::Instance()), InitializationResult::Initialized);
    EXPECT_EQ(StateOf(Firebase::Instance()), InitializationResult::Initialized);
}

TEST_F(AnalyticsTest, StartUpTelemetryReportsPackagesAndProcessesOnceTheSuiteIsUp) {
    Boot(true);
    suite->SetAnalyticsCollectionEnabled(true);
    auto& telemetry = OsterlyModule::Osterly::Instance();
    // With a single tracked package, exactly one package event is expected among the two below.
    OsterlyModule::Osterly::SetTrackedPackages({{"Vistrel", &Vistrel::Instance()}});
    SetAsset("Config/OsterlyConfig.json", R"({"CustomStartupTracking": true})");
    telemetry.Initialize();
    OsterlyModule::Osterly::StartTrackingCustomProcess("Shaders");
    // A second start under the same name is logged and otherwise ignored.
    OsterlyModule::Osterly::StartTrackingCustomProcess("Shaders");
    StartModules();
    // The process was started before the modules, so its duration is this second plus a few
    // frames, which is why the text checked below begins with "1.".
    Run(1);
    OsterlyModule::Osterly::StopTrackingCustomProcess("Shaders", "Initialized", std::nullopt, -1);
    // A stop without a matching start is logged and sends no event, so the count below stays at
    // two.
    OsterlyModule::Osterly::StopTrackingCustomProcess("Unknown", "Initialized", std::nullopt, -1);
    EXPECT_EQ(log->Count("Already tracking custom process Shaders"), 1);
    EXPECT_EQ(log->Count("No tracking found for custom process Unknown"), 1);
    const Strings events = Recorded("app-analytics");
    ASSERT_EQ(events.size(), 2U);
    // rfind with position 0 matches at the very beginning only. The durations vary from run to
    // run, so the fixed beginning and the fixed parameters are checked separately.
    EXPECT_EQ(events[0].rfind("TWSDK_PackageInitialization {", 0), 0U) << events[0];
    EXPECT_NE(events[0].find(R"("PackageInitResult":"Initialized","PackageName":"Vistrel")"), std::string::npos);
    EXPECT_EQ(events[1].rfind(R"(TWSDK_ProcessInitialization {"ProcessInitDuration":"1.)", 0), 0U) << events[1];
    EXPECT_NE(events[1].find(R"("ProcessInitResult":"Initialized","ProcessName":"Shaders"})"), std::string::npos);
}

TEST_F(AnalyticsTest, StartUpTelemetryReportsEachEndOfAPackagesStartAndAPackageDecidedBeforeItsOwnStartAtOnce) {
    // Offline, the first start of Vistrel fails, and the returning connection later gives it a
    // second end to report.
    SetOnline(false);
    Boot(true);
    suite->SetAnalyticsCollectionEnabled(true);
    SetAsset("Config/OsterlyConfig.json", R"({"CustomStartupTracking": true})");
    // Without its configuration this package fails at once, and it has to be decided before
    // tracking begins for the case tested here.
    PrivacyPolicyPopup::PrivacyPolicy::Instance().Initialize();
    ASSERT_EQ(StateOf(PrivacyPolicyPopup::PrivacyPolicy::Instance()), InitializationResult::FailedToInitialize);
    // One package is already decided and the other has not started, so both ways of being tracked
    // are covered.
    OsterlyModule::Osterly::SetTrackedPackages(
        {{"PrivacyPolicy", &PrivacyPolicyPopup::PrivacyPolicy::Instance()}, {"Vistrel", &Vistrel::Instance()}});
    OsterlyModule::Osterly::Instance().Initialize();
    EXPECT_EQ(log->Count("Package PrivacyPolicy initialization completed."), 1) << "decided already: finished at once";
    StartModules();
    SetOnline(true);
    Run(3);
    ASSERT_EQ(StateOf(Vistrel::Instance()), InitializationResult::Initialized);
    Strings results;
    for (const std::string& event : Recorded("app-analytics")) {
        // Keeps the package events and passes over any other telemetry in the same log.
        if (event.starts_with("TWSDK_PackageInitialization ")) {
            // A recorded line is the event's name, a space and a JSON object, so the object begins
            // at the first brace.
            const auto parameters = nlohmann::json::parse(event.substr(event.find('{')));
            results.push_back(parameters["PackageName"].get<std::string>() + " " +
                              parameters["PackageInitResult"].get<std::string>());
        }
    }
    // The first two ends happened while no bridge was up to send them. They still arrive, in the
    // order they happened, followed by the late success.
    EXPECT_EQ(results,
              (Strings{"PrivacyPolicy FailedToInitialize", "Vistrel FailedToInitialize", "Vistrel Initialized"}))
        << "held until the bridge is up, and one event for each end of a start";
}

struct TelemetrySends {
    std::string_view name;
    bool bridgeFails;
    // Three with the bridge up: two stops of the process and one of the start-up. None when the
    // bridge fails.
    std::size_t events;
};

class TelemetryBridge : public AnalyticsTest, public testing::WithParamInterface<TelemetrySends> {};

TEST_P(TelemetryBridge, SendsEachStopOfAProcessAndOfTheStartUpOnlyOnceTheBridgeIsUp) {
    Script(SdkScript{.fail = GetParam().bridgeFails});
    Boot(true);
    suite->SetAnalyticsCollectionEnabled(true);
    SetAsset("Config/OsterlyConfig.json", R"({"CustomStartupTracking": true})");
    // Without tracked packages no package event can join in, and the positions in the log are
    // fixed.
    OsterlyModule::Osterly::SetTrackedPackages({});
    OsterlyModule::Osterly::Instance().Initialize();
    StartModules();
    OsterlyModule::Osterly::StartTrackingCustomProcess("Shaders");
    Run(1);
    // The first stop has no failure reason and a negative response time, and both parameters are
    // then left out of its event.
    OsterlyModule::Osterly::StopTrackingCustomProcess("Shaders", "Initialized", std::nullopt, -1);
    Run(1);
    // The same process is stopped a second time without a new start. Its time is still counted
    // from the one start, so it comes to about two seconds after about one for the first stop.
    OsterlyModule::Osterly::StopTrackingCustomProcess("Shaders", "FailedToInitialize", "Timeout", 0.5);
    EXPECT_EQ(log->Count("Stopping tracking startup"), 0) << "the start-up is ended by the game alone";
    OsterlyModule::Osterly::StopTrackingStartup();
    // Stops are logged whether or not the bridge is up; it is the sending that depends on it.
    EXPECT_EQ(log->Count("Ending tracking custom process Shaders. It took"), 2);
    EXPECT_EQ(log->Count("Stopping tracking startup. It took"), 1);
    const Strings events = Recorded("app-analytics");
    ASSERT_EQ(events.size(), GetParam().events);
    // The failing row ends here, as there is nothing to index below.
    if (events.empty()) {
        return;
    }
    const auto first = nlohmann::json::parse(events[0].substr(events[0].find('{')));
    const auto second = nlohmann::json::parse(events[1].substr(events[1].find('{')));
    EXPECT_FALSE(first.contains("ProcessInitFailureReason"));
    EXPECT_FALSE(first.contains("UserResponseDuration"));
    EXPECT_EQ(second["ProcessInitFailureReason"], "Timeout");
    EXPECT_EQ(second["UserResponseDuration"], 0.5);
    // The durations are sent as text and need converting. The two stops lie one second apart, so a
    // margin of 0.5 leaves room for the length of a frame, while a start time reset by the first
    // stop would fail the check.
    EXPECT_GT(std::stod(second["ProcessInitDuration"].get<std::string>()),
              std::stod(first["ProcessInitDuration"].get<std::string>()) + 0.5)
        << "the first start time stays";
    EXPECT_EQ(events[2].rfind("TWSDK_Startup {\"StartupDuration\":", 0), 0U) << events[2];
}

INSTANTIATE_TEST_SUITE_P(Telemetry, TelemetryBridge,
                         testing::Values(TelemetrySends{"BridgeUp", false, 3}, TelemetrySends{"BridgeFails", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsTest, NamesFollowTheTagsAndTheShippedEventsTableHasNoError) {
    // Names need the configuration and nothing else, so the run is started without booting the
    // services.
    Start();
    using namespace VistrelModule::VistrelUtility;
    EXPECT_EQ(GetLevelEventName(std::uint64_t{7}, "fail"), "level7_fail");
    EXPECT_EQ(GetECPMEventName(300), "ecpmGreaterThan300");
    EXPECT_EQ(GetCumulativeRevenueEventName(500), "cumulativeRevenueGreaterThan500");
    EXPECT_EQ(GetCumulativeRevenueCountEventName(500), "cumulativeRevenueCountGreaterThan500");
    EXPECT_EQ(GetAdImpressionCountEventName(50), "adimpsx50");
    // Only the part after the last dot goes into the name; an id without dots is used whole, and a
    // state given as second argument is added at the end.
    EXPECT_EQ(GetIapEventName("a.b.c"), "iap_c");
    EXPECT_EQ(GetIapEventName("coins", "cancelled"), "iap_coins_cancelled");
    // An event missing from the table is not an error for the caller: its own name comes back and
    // the miss is logged.
    EXPECT_EQ(GetTokenOf("unknown", false), "unknown");
    EXPECT_EQ(log->Count("Event unknown not found in Vistrel.Config.events. Returning unknown."), 1);
    const VistrelModule::Models::ConversionValue value(12, VistrelModule::Models::CoarseValue::Medium, false);
    EXPECT_EQ(VistrelModule::Models::AnalyticsEvent("A", "B", "", value).ToString(), "A;B;12;medium;False");

    std::string message;
    std::optional<VistrelModule::Models::MessageType> kind;
    const std::map<std::string, VistrelModule::Models::AnalyticsEvent> spaced{
        {"key ", VistrelModule::Models::AnalyticsEvent(" A", "B", "")}};
    EXPECT_FALSE(VistrelModule::VistrelConfig::ValidateEvents(&spaced, message, kind));
    EXPECT_EQ(std::ranges::count(message, '['), 2) << message;
    VistrelModule::VistrelConfig::ValidateEvents(&Vistrel::Config()->events, message, kind);
    // Anything milder than an error is accepted for the shipped table. The message is printed on
    // failure, since it says which entry is wrong.
    EXPECT_NE(kind, VistrelModule::Models::MessageType::Error) << message;

    // The build writes the constants from the shipped table: one a key, named by the key in a capital and small
    // letters, holding the key.
    using VistrelModule::Generated::EventNames;
    std::vector<std::string> keys;
    for (const auto& [key, event] : Vistrel::Config()->events) {
        keys.push_back(key);
    }
    // Compares the order as well as the content: the table is walked in the order of its sorted
    // keys and the generated list has to follow it. A missing, extra or outdated constant fails
    // here.
    EXPECT_EQ(std::vector<std::string>(EventNames::All.begin(), EventNames::All.end()), keys);
    // Two samples of the naming rule: the constant's name loses the inner capitals while its value
    // keeps them.
    EXPECT_EQ(EventNames::Ecpmgreaterthan10, "ecpmGreaterThan10");
    EXPECT_EQ(EventNames::Cumulativerevenuegreaterthan200, "cumulativeRevenueGreaterThan200");
}

} // namespace
} // namespace Tests
