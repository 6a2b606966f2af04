/*
 * Checks that the remove-ads button hides its object once its product is owned, and leaves it
 * visible after a failed or unrelated purchase. Launch configures a simulated store, starts the
 * modules and adds the button only when the store is ready. A purchase takes time to complete, so
 * the tests run a little over a second before they look at the result.
 */
#include "core/managers/GlobalEventsManager.h"
#include "core/managers/InternetConnectionManager.h"
#include "economy/inventory/Hollin.h"
#include "economy/purchases/SimulationPurchasingService.h"
#include "economy/purchases/Tessit.h"
#include "support/RuntimeTest.h"
#include "ui/screens/MainMenu.h"

#include <fmt/format.h>

namespace Tests {
namespace {

using Game::UI::Behaviours::NoadsButtonBehaviour;
using TarnwickGames::HollinModule::Hollin;
using TarnwickGames::TessitModule::Tessit;
namespace Models = TarnwickGames::TessitModule::Models;

/// The remove-ads button on an object of its own, over the simulated store.
struct NoAdsButton : RuntimeTest {
    void Launch(std::string_view purchaseMode) {
        // The doubled braces are literal ones for fmt. The two single pairs take the button's own
        // product id and the purchase mode, so the configured product cannot drift from the one
        // the button buys.
        SetAsset(
            "Config/TessitConfig.json",
            fmt::format(R"({{"products": [{{"id": "{}", "productType": "NonConsumable", "iapItem": {{"id": "noads"}}}},
                                             {{"id": "coins", "productType": "Consumable", "iapItem": {{"id": "coin"}}}}],
                                "simulationConfig": {{"enabled": true, "purchaseMode": "{}"}}}})",
                        NoadsButtonBehaviour::NoAdsId, purchaseMode));
        Start();
        TarnwickGames::Orrin::Managers::GlobalEventsManager::Inject();
        TarnwickGames::Orrin::Managers::InternetConnectionManager::Inject();
        Hollin::Instance().Initialize();
        TarnwickGames::TessitModule::Simulation::SimulationPurchasingService::Inject();
        Tessit::Instance().Initialize();
        ASSERT_TRUE(RunUntil([] { return Tessit::Instance().Ready(); }, 5));
        Tessit::Purchased().Subscribe(
            [this](const Models::PurchaseInfo& info, bool, bool) { tags = info.PurchaseTags; });
        object = &SceneObject::Create("NoAds");
        button = &object->AddComponent<NoadsButtonBehaviour>();
        Frames();
    }

    SceneObject* object = nullptr;
    NoadsButtonBehaviour* button = nullptr;
    // Replaced by each purchase notice, so it holds the tags of the latest one.
    std::vector<std::string> tags;
};

TEST_F(NoAdsButton, GoesAwayOnceTheProductIsBoughtAndStaysAfterAFailure) {
    Launch("Ok");
    ASSERT_TRUE(object->ActiveSelf());
    ASSERT_TRUE(Tessit::TryPurchase("coins"));
    Run(1.1);
    EXPECT_TRUE(object->ActiveSelf()) << "another product changes nothing";
    button->NoAdsButtonClicked();
    Run(1.1);
    EXPECT_TRUE(Hollin::HasItem("noads"));
    EXPECT_FALSE(object->ActiveSelf());
    // Stops the test before the indexing below if the tags are not exactly two.
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0], "noads");
    EXPECT_TRUE(tags[1].starts_with("LEVEL ")) << tags[1];

    Restart();
    // In this mode no purchase can succeed, so the button can only be hidden because of the item
    // kept across the restart.
    Launch("Fail");
    EXPECT_FALSE(object->ActiveSelf()) << "the item bought before is still owned";
}

TEST_F(NoAdsButton, AFailedPurchaseLeavesItVisible) {
    Launch("Fail");
    button->NoAdsButtonClicked();
    Run(1.1);
    EXPECT_FALSE(Hollin::HasItem("noads"));
    EXPECT_TRUE(object->ActiveSelf());
}

} // namespace
} // namespace Tests
