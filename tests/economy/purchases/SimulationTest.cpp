/*
 * Drives the purchase module over the simulated store, whose modes and delays come from the
 * module's own JSON configuration. A test launches with one settings object, lets time pass with
 * Run, and compares events and owned quantities with the expected ones. Heard empties the event
 * list, so an expectation covers only what happened since the previous call.
 */
#include "economy/purchases/PurchasesFixture.h"
#include "economy/purchases/SimulationPurchasingService.h"

namespace Tests {
namespace {

using Simulation::SimulationPurchasingService;

struct Simulated : PurchasesTest {
    /// A run with the simulated store under those settings, started.
    void Launch(std::string_view settings) {
        std::string config(TestProducts);
        // Goes in before the catalogue's closing brace, giving {"products": [...],
        // "simulationConfig": {...}}; TestProducts must therefore end in that brace with nothing
        // after it.
        config.insert(config.size() - 1, fmt::format(R"(, "simulationConfig": {})", settings));
        SetAsset("Config/TessitConfig.json", config);
        Boot();
        SimulationPurchasingService::Inject();
        Listen();
        Tessit::Instance().Initialize();
    }
    static InitializationResult State() { return Tessit::Instance().State().Value(); }
};

TEST_F(Simulated, ADelayedFailingStartTakesAtLeastOneSecond) {
    Launch(R"({"initMode": "FailDelayed", "operationDelay": 0.2})");
    // The configured 0.2 seconds are long over here, yet the start is still open at 0.95 and has
    // failed by 1.05.
    Run(0.95);
    EXPECT_EQ(State(), InitializationResult::Initializing);
    Run(0.1);
    EXPECT_EQ(State(), InitializationResult::FailedToInitialize);
}

TEST_F(Simulated, ASubscriptionIsGrantedAfterASecondAndExpiresAMinuteAfterTheRequest) {
    Launch(R"({"store": "GooglePlay"})");
    Run(1.1);
    ASSERT_TRUE(Tessit::Instance().Ready());
    EXPECT_EQ(SimulationPurchasingService::Instance().Store(), Models::IapStore::GooglePlay);
    ASSERT_TRUE(Tessit::TryPurchase("vip", {"Shop"}));
    ASSERT_TRUE(Tessit::TryPurchase("noads"));
    EXPECT_EQ(Heard(), (Strings{"busy", "busy"})) << "requests run side by side";
    Run(1.05);
    EXPECT_EQ(Heard(), (Strings{"idle", "purchased vip", "idle", "purchased noads"}));
    EXPECT_EQ(Owned("Gun1"), 1);
    EXPECT_EQ(Owned("coin"), 100);
    ASSERT_EQ(purchases.size(), 2u);
    EXPECT_EQ(purchases[0].PurchaseTags, Strings{"Shop"});
    EXPECT_EQ(purchases[0].Receipt, "");
    // Makes 59.85 seconds since the request (1.05 + 58.8). The next 0.2 reach 60.05, past a minute
    // counted from the request; counted from the grant a second later, it would still run.
    Run(58.8);
    EXPECT_EQ(Owned("Gun1"), 1);
    Run(0.2);
    EXPECT_EQ(Heard(), Strings{"expired vip"});
    EXPECT_EQ(Owned("Gun1"), 0);
    EXPECT_EQ(Owned("extraBullet"), 0);
    EXPECT_EQ(Owned("coin"), 100);
    EXPECT_EQ(Owned("noads"), 1);
}

TEST_F(Simulated, RestoresCanFailWhilePurchasesSucceed) {
    Launch(R"({"restoreMode": "Fail", "purchaseMode": "OkDelayed", "operationDelay": 3,
               "subscriptionExpireDuration": 10})");
    Run(1.1);
    ASSERT_TRUE(Tessit::TryRestore());
    Run(1.05);
    EXPECT_EQ(Heard(), (Strings{"busy", "idle", "restore failed"}));
    ASSERT_TRUE(Tessit::TryPurchase("vip"));
    Run(2.9);
    EXPECT_EQ(Heard(), Strings{"busy"});
    Run(0.2);
    EXPECT_EQ(Heard(), (Strings{"idle", "purchased vip"}));
    // Brings the time since the request to 60.1 seconds (2.9 + 0.2 + 57).
    Run(57);
    EXPECT_EQ(Owned("Gun1"), 0) << "a delayed purchase's subscription lasts at least a minute";
}

TEST_F(Simulated, AFailedPurchaseReportsTheConfiguredReason) {
    Launch(R"({"purchaseMode": "Fail", "failReason": "PaymentDeclined"})");
    Run(1.1);
    ASSERT_TRUE(Tessit::TryPurchase("noads"));
    Run(1.05);
    EXPECT_EQ(Heard(), (Strings{"busy", "idle", "failed noads PaymentDeclined"}));
    EXPECT_EQ(Owned("noads"), 0);
}

} // namespace
} // namespace Tests
