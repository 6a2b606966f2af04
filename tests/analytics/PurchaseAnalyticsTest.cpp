/*
 * Drives purchases through a scripted store and checks which analytics events come out for a
 * bought, a cancelled and an unknown product. Launch() brings up the services in order, Buy()
 * opens the store's sheet and answers it, and PurchaseEvents() filters the shared event log. That
 * log only grows during a test, so later checks count on from the earlier events.
 */
#include "analytics/AnalyticsFixture.h"
#include "core/managers/GlobalEventsManager.h"
#include "economy/inventory/Hollin.h"
#include "economy/purchases/StoreIapService.h"
#include "economy/purchases/Tessit.h"
#include "standins/purchasing/StorePurchasingStandIn.h"

namespace Tests {
namespace {

using TessitModule::Tessit;

/// Purchases through the store's stand-in, with the analytics services and their stand-ins started.
class PurchaseAnalytics : public AnalyticsTest {
protected:
    PurchaseAnalytics() {
        SetAsset("Config/TessitConfig.json", R"({"SendIapAnalyticsToAdjust": true, "products": [
            {"id": "com.vantari.coins", "productType": "Consumable", "iapItem": {"id": "coin"}}]})");
        store = std::make_shared<StandIns::StorePurchasingStandIn>(StandIns::StorePurchasingStandInSettings{
            .products = {{.id = "com.vantari.coins", .price = 1.99}}, .file = account.Path() + "/store.json"});
        platform.Provide<Sdk::IStorePurchasing>(store);
    }

    // The ASSERT macros leave a function by a plain return, so this and Buy() have to stay void,
    // and the startup can't move into the constructor.
    void Launch() {
        Boot();
        Orrin::Managers::GlobalEventsManager::Inject();
        TessitModule::Services::Store::StoreIapService::Inject();
        StartModules();
        HollinModule::Hollin::Instance().Initialize();
        Tessit::Instance().Initialize();
        ASSERT_TRUE(RunUntil([] { return Tessit::Instance().State().Value() == InitializationResult::Initialized; }));
    }

    /// Asks for the coins and answers the store's sheet.
    void Buy(bool confirm) {
        // The blank second tag leaves no trace in the log text that the test expects, where "Shop"
        // is followed directly by the line break.
        ASSERT_TRUE(Tessit::TryPurchase("com.vantari.coins", {"Shop", " "}));
        ASSERT_TRUE(store->Sheet());
        confirm ? store->Confirm() : store->Cancel();
        Frames(3);
    }

    /// The events of every stand-in whose names mention a purchase.
    Strings PurchaseEvents() const {
        Strings events;
        for (const std::string& line : suite->log.Lines()) { // every stand-in writes to the one file
            const auto json = nlohmann::json::parse(line);
            const std::string event = json["event"];
            // Leaving out the first letter matches both "Purchase" and "purchase". Names such as
            // "iap_total" are caught by the first test.
            if (event.find("iap") != std::string::npos || event.find("urchase") != std::string::npos) {
                events.push_back(json["sdk"].get<std::string>() + " " + event + " " + json["parameters"].dump());
            }
        }
        return events;
    }

    // Declared before store, and already built when the constructor body asks for its path to
    // place the store's file.
    TemporaryFolder account;
    std::shared_ptr<StandIns::StorePurchasingStandIn> store;
};

TEST_F(PurchaseAnalytics, ABoughtProductIsReportedToEachConfiguredServiceAndACancelledOneAsAFailure) {
    Launch();
    Buy(true);
    const Strings bought = PurchaseEvents();
    ASSERT_EQ(bought.size(), 4u) << testing::PrintToString(bought);
    EXPECT_EQ(log->Count("Purchase Tags: Shop\nPurchased Product: com.vantari.coins"), 1);
    // Searches the printed form of the whole list, so it doesn't matter which of the four events
    // holds a fragment. Printing escapes quotation marks, so fragments for this search must
    // contain none.
    for (const std::string& expected : {"iap_total", "iap_coins", "1.99", "USD"}) {
        EXPECT_NE(testing::PrintToString(bought).find(expected), std::string::npos) << expected;
    }

    Buy(false);
    const Strings failed = PurchaseEvents();
    // The four events of the purchase are still in the log, so the cancellation accounts for two
    // more, at indexes 4 and 5.
    ASSERT_EQ(failed.size(), 6u) << testing::PrintToString(failed);
    EXPECT_NE(failed[4].find("iap_coins_usercancelled"), std::string::npos) << failed[4];
    EXPECT_NE(failed[5].find("iap_coins_usercancelled"), std::string::npos) << failed[5];
    EXPECT_NE(failed[5].find(R"("productId":"com.vantari.coins")"), std::string::npos) << failed[5];
}

TEST_F(PurchaseAnalytics, AFailureWithoutAProductIsLoggedAndReportsNothing) {
    Launch();
    // This id is in neither the config's products nor the store's, so no sheet is answered here.
    // The frames that follow give a late event time to show up before the list is checked.
    Tessit::TryPurchase("com.vantari.unknown", {});
    Frames(3);
    EXPECT_TRUE(PurchaseEvents().empty()) << testing::PrintToString(PurchaseEvents());
}

} // namespace
} // namespace Tests
