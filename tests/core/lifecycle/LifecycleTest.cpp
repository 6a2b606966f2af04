/*
 * Follows modules, services and bridges from their start to a decided state, through success,
 * failure, timeout and loss of connection. The probes expose their starts and let a test report
 * the outcome itself, while the clock and the network are under the test's control. A test sets
 * assets and connection first, starts the runtime and connection manager, then registers waiters
 * and initializes, because both the config and the network state are read during the start. The
 * later tests watch the same states through the debug page.
 */
#include "core/lifecycle/Probes.h"
#include "core/managers/InternetConnectionManager.h"
#include "support/RuntimeTest.h"

namespace Tests {
namespace {

using Result = InitializationResult;

struct Lifecycle : RuntimeTest {
    // The config asset has to be in place before Start, and the frames after Inject give the
    // connection manager a chance to take its first reading.
    Lifecycle() {
        SetAsset("Config/ProbeConfig.json", R"({"enabled": true})");
        Start();
        Managers::InternetConnectionManager::Inject();
        Frames();
    }

    static ProbeModule& Probe() { return ProbeModule::Instance(); }

    /// Everything that WhenReady, WhenInitialized and WhenFailedToInitialize heard, in order.
    Strings Listen() {
        // Registers one waiter of each kind and returns what they heard during registration
        // itself. The exchange leaves the list empty, so calls that come later gather in it for
        // the test to check.
        heard.clear();
        Probe().WhenReady([this](Result result) { heard.push_back("ready " + std::string(NameOf(result))); });
        Probe().WhenInitialized([this] { heard.emplace_back("initialized"); });
        Probe().WhenFailedToInitialize([this] { heard.emplace_back("failed"); });
        return std::exchange(heard, {});
    }

    Strings heard;
};

TEST_F(Lifecycle, ReportsItsStartOnceToEachKindOfWaiter) {
    EXPECT_EQ(Probe().State().Value(), Result::NotInitialized);
    EXPECT_EQ(Probe().InitializationDuration(), 0);
    EXPECT_TRUE(Listen().empty());

    Probe().Initialize();
    EXPECT_EQ(Probe().State().Value(), Result::Initializing);
    EXPECT_EQ(log->Count("Initializing..."), 1);
    // The duration is measured on the test clock, so the log line can be matched exactly.
    clock->Advance(1.5);
    Probe().Report(Result::Initialized);

    // The general waiter is called before the one for success.
    EXPECT_EQ(heard, (Strings{"ready Initialized", "initialized"}));
    EXPECT_TRUE(Probe().Ready());
    EXPECT_DOUBLE_EQ(Probe().InitializationDuration(), 1.5);
    EXPECT_EQ(log->Count("Initialization completed in 1.5 seconds."), 1);
    EXPECT_EQ(Listen(), (Strings{"ready Initialized", "initialized"})) << "decided: answered at once";
}

TEST_F(Lifecycle, ASecondReportReplacesTheStateButWhenReadyHearsOnlyTheFirst) {
    Probe().Initialize();
    Listen();
    Probe().Report(Result::FailedToInitialize, FailureReason::ThirdParty);
    Probe().Report(Result::Initialized);
    // The waiter for success outlives the failure and is called by the second report, while the
    // general waiter was used up by the first.
    EXPECT_EQ(heard, (Strings{"ready FailedToInitialize", "failed", "initialized"}));
    EXPECT_EQ(Probe().State().Value(), Result::Initialized);
    EXPECT_EQ(log->Count("Initialization failed with reason: ThirdParty."), 1);
    EXPECT_EQ(log->Count("Initialization completed in"), 1);

    // A decided module refuses another start, so the probe's counter stays at one.
    Probe().Initialize();
    EXPECT_EQ(log->Count("Initialization already started or done!"), 1);
    EXPECT_EQ(Probe().starts, 1);
}

// A start that should be refused. A null config means that the asset does not exist.
struct FailedStart {
    const char* config;
    bool online;
    FailureReason reason;
};

class FailingStart : public Lifecycle, public testing::WithParamInterface<FailedStart> {};

TEST_P(FailingStart, FailsInsideTheCallWithoutStartingTheModule) {
    const FailedStart& start = GetParam();
    // The fixture has already started with an enabled config, so the asset is replaced and the
    // runtime started again for the module to see this one.
    SetAsset("Config/ProbeConfig.json", start.config ? std::optional<std::string>(start.config) : std::nullopt);
    Start();
    SetOnline(start.online);
    Managers::InternetConnectionManager::Inject();
    Frames();
    Listen();

    Probe().Initialize();
    EXPECT_EQ(Probe().State().Value(), Result::FailedToInitialize);
    EXPECT_EQ(Probe().FailureReason(), start.reason);
    EXPECT_EQ(Probe().starts, 0);
    EXPECT_EQ(heard, (Strings{"ready FailedToInitialize", "failed"}));
    // The module was turned away before it began, so no time is counted.
    EXPECT_EQ(Probe().InitializationDuration(), 0);

    SetOnline(true);
    // Long enough for the connection to be polled, so a restart would have had its chance.
    Run(2.5);
    EXPECT_EQ(Probe().starts, 0) << "only an offline failure starts again";
}

// The middle case is both disabled and offline. Disabled must win, because an offline failure
// would start the module when the connection returned.
INSTANTIATE_TEST_SUITE_P(Cases, FailingStart,
                         testing::Values(FailedStart{nullptr, true, FailureReason::InvalidConfig},
                                         FailedStart{R"({"enabled": false, "internetRequired": true})", false,
                                                     FailureReason::Disabled},
                                         FailedStart{R"({"enabled": false})", true, FailureReason::Disabled}));

TEST_F(Lifecycle, AStartThatFailedOfflineRunsAgainOnceTheConnectionReturns) {
    SetAsset("Config/ProbeConfig.json", R"({"internetRequired": true})");
    Start();
    SetOnline(false);
    Managers::InternetConnectionManager::Inject();
    Frames();
    Listen();

    Probe().Initialize();
    EXPECT_EQ(Probe().FailureReason(), FailureReason::NoInternet);
    EXPECT_EQ(log->Count("App is offline, will initialize again after being online."), 1);
    EXPECT_EQ(heard, (Strings{"ready FailedToInitialize", "failed"}));
    // Cleared so that the final list holds only what happens after the failure. The first waiter
    // for success is still registered, and the next line adds a second.
    heard.clear();
    Probe().WhenInitialized([this] { heard.emplace_back("late initialized"); });

    // Setting the reachability directly skips the poll, so the restart happens inside this call.
    Managers::InternetConnectionManager::SetNetworkReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Probe().starts, 1);
    EXPECT_TRUE(Probe().LateInitialized());
    EXPECT_EQ(log->Count("LateInitializing..."), 1);
    Probe().Report(Result::Initialized);
    EXPECT_EQ(log->Count("Late Initialization completed in"), 1);
    // The general waiter is missing from this list because it had its one answer at the failure.
    EXPECT_EQ(heard, (Strings{"initialized", "late initialized"})) << "both waited through the failure";

    // Drops the connection and restores it once more. A handler still subscribed would start the
    // module a second time.
    Managers::InternetConnectionManager::SetNetworkReachability(NetworkReachability::NotReachable);
    Managers::InternetConnectionManager::SetNetworkReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Probe().starts, 1) << "the handler was unsubscribed";
}

TEST_F(Lifecycle, ConfigIsLookedForAgainWhileMissing) {
    SetAsset("Config/ProbeConfig.json", std::nullopt);
    Start();
    // The failed lookup must not be remembered, or the asset added on the next line would go
    // unnoticed.
    EXPECT_EQ(ProbeModule::Config(), nullptr);
    SetAsset("Config/ProbeConfig.json", R"({"AutoInitialize": true})");
    ASSERT_NE(ProbeModule::Config(), nullptr);
    // With AutoInitialize set, injecting the module starts it without a call to Initialize.
    ProbeModule::Inject();
    EXPECT_EQ(log->Count("Auto Initializing"), 1);
    EXPECT_EQ(Probe().starts, 1);
}

TEST_F(Lifecycle, AServiceTimesOutOnTheSharedContext) {
    auto& service = ProbeService::Instance();
    ProbeService::Inject();
    EXPECT_EQ(service.registrations, 1);
    service.Initialize();
    // With true, passing the deadline fails the service; the next test passes false and gets just
    // the reason.
    service.Bound(true);
    Strings waits;
    service.WhenReady([&](Result result) { waits.push_back(std::string(NameOf(result))); });
    // The name is used for the log, which records once that the callback is deferred and once that
    // it has run.
    service.WhenInitialized([&] { waits.emplace_back("initialized"); }, "Purchase");
    EXPECT_EQ(log->Count("Purchase will be invoked after successful initialization"), 1);

    // Just past the deadline of ten seconds.
    Run(10.1);
    EXPECT_EQ(service.State().Value(), Result::FailedToInitialize);
    EXPECT_EQ(service.FailureReason(), FailureReason::Timeout);
    // An answer after the timeout still replaces the failed state and releases the waiter for
    // success. The general waiter has had its call and is not told again.
    service.Answer(Result::Initialized);
    EXPECT_EQ(service.State().Value(), Result::Initialized);
    EXPECT_EQ(waits, (Strings{"FailedToInitialize", "initialized"}));
    EXPECT_EQ(log->Count("Purchase invoked after successful initialization"), 1);

    // The deadline belongs to the shared context and not to the service, so a new service gets no
    // ten seconds of its own.
    auto late = std::make_unique<ProbeService>(); // a service that listens after the deadline fails at once
    late->Initialize();
    late->Bound(true);
    EXPECT_EQ(late->State().Value(), Result::FailedToInitialize);
}

TEST_F(Lifecycle, AServiceThatDoesNotAbortOnlyRecordsTheTimeout) {
    auto& service = ProbeService::Instance();
    service.Initialize();
    service.Bound(false);
    Run(10.1);
    // The service may still be answered, so its state is left open. The recorded reason stays even
    // after the success below, which means that a reason alone does not prove a failure.
    EXPECT_EQ(service.State().Value(), Result::Initializing);
    EXPECT_EQ(service.FailureReason(), FailureReason::Timeout);
    service.Answer(Result::Initialized);
    EXPECT_EQ(service.State().Value(), Result::Initialized);
    EXPECT_EQ(service.FailureReason(), FailureReason::Timeout);
}

TEST_F(Lifecycle, ABridgeStartedOfflineFailsAtOnceAndRestartsOnline) {
    SetOnline(false);
    // Lets the connection manager's poll notice the loss before the bridge starts.
    Run(2.1);
    auto& bridge = ProbeBridge::Instance();
    ProbeBridge::Inject();
    EXPECT_EQ(bridge.FailureReason(), FailureReason::NoInternet);
    ASSERT_EQ(log->Errors().size(), 2u) << "the offline line and the failure line";
    SetOnline(true);
    Run(2.1);
    EXPECT_EQ(log->Count("LateInitializing..."), 1);
    // Going online has started the bridge again, and calling its pending callback plays the answer
    // to that start.
    bridge.pending(Result::Initialized);
    EXPECT_EQ(log->Count("Late Initialization completed in"), 1);
}

TEST_F(Lifecycle, TheDebugPageIsBuiltFiveSecondsLaterIfThePanelIsUp) {
    DebugPanel::Instance().Initialize();
    ProbeModule::Inject();
    // Stops short of the five seconds; the 0.2 that follow bring the total to 5.1 and cross them.
    Run(4.9);
    EXPECT_FALSE(FindOption("ProbeModule", "Ready"));
    Run(0.2);
    ASSERT_TRUE(FindOption("ProbeModule", "State"));
    EXPECT_EQ(std::get<std::string>(FindOption("ProbeModule", "State")->get()), "NotInitialized");
    FindOption("ProbeModule", "Initialize")->press();
    EXPECT_EQ(std::get<std::string>(FindOption("ProbeModule", "State")->get()), "Initializing");
    // The button stays after the start, and a second press meets the same refusal as a second call
    // to Initialize.
    FindOption("ProbeModule", "Initialize")->press();
    EXPECT_EQ(log->Count("Initialization already started or done!"), 1);

    EXPECT_FALSE(FindOption("ProbeModule", "Starts"));
    // Expanding adds the optional entries and takes its own button away, so the same press cannot
    // add them twice.
    FindOption("ProbeModule", "ExpandOptions")->press();
    EXPECT_FALSE(FindOption("ProbeModule", "ExpandOptions"));
    EXPECT_EQ(std::get<int>(FindOption("ProbeModule", "Starts")->get()), 1);

    ProbeDebugger::Instance().RefreshOptionalContainer();
    EXPECT_FALSE(FindOption("ProbeModule", "Starts")) << "collapsed again";
    // Expanding after a collapse must not leave entries from the first time behind, hence the
    // counts of exactly one.
    FindOption("ProbeModule", "ExpandOptions")->press();
    const auto options = DebugPanel::Instance().Options();
    EXPECT_EQ(std::ranges::count(options, std::string("CollapseOptions"), &DebugOption::name), 1);
    EXPECT_EQ(std::ranges::count(options, std::string("Starts"), &DebugOption::name), 1);

    ProbeDebugger::Instance().Initialize();
    Run(5.1);
    EXPECT_EQ(ProbeDebugger::Instance().builds, 2) << "a built page is not built again, only refreshed";
}

TEST_F(Lifecycle, WithoutThePanelThePageStaysUnbuiltAndAnAutomaticModuleHasNoButton) {
    SetAsset("Config/ProbeConfig.json", R"({"AutoInitialize": true})");
    Start();
    ProbeModule::Inject();
    // The page looks for the panel when its delay ends and finds none, so it stays unbuilt. The
    // module itself does not depend on the page and has started.
    Run(5.1);
    EXPECT_FALSE(FindOption("ProbeModule", "Ready"));
    EXPECT_EQ(Probe().starts, 1);

    DebugPanel::Instance().Initialize();
    // Once the panel is up, the page needs a new request and another full delay. It then leaves
    // out the start button, since this module starts by itself.
    ProbeDebugger::Instance().Initialize();
    Run(5.1);
    EXPECT_TRUE(FindOption("ProbeModule", "Ready"));
    EXPECT_FALSE(FindOption("ProbeModule", "Initialize"));
}

} // namespace
} // namespace Tests
