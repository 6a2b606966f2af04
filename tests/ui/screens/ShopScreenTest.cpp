/*
 * Drives the shop and loot box pages of the launched game over a small catalogue that the fixture
 * sets as assets. Each test calls OpenShop first: it launches the game, sets the level, hands out
 * the owned items and taps into the shop, and only then does the shared shop pointer lead
 * anywhere. The tests press buttons or call the controller's handlers, let frames pass, and
 * compare short strings that the fixture reads off the view. What is owned and equipped is checked
 * apart from the page, through Hollin and ShopManager.
 */
#include "ui/screens/ShopScreen.h"

#include "economy/inventory/Hollin.h"
#include "ui/screens/LootBoxScreens.h"
#include "ui/screens/MainMenu.h"
#include "ui/screens/PagesFixture.h"

namespace Tests {
namespace {

using Game::Managers::ShopManager;
using Game::Shop::ItemCategory;
using Game::UI::Controllers::LootBoxClaimController;
using Game::UI::Controllers::LootBoxClaimedController;
using Game::UI::Controllers::ShopController;
using TarnwickGames::HollinModule::Hollin;
namespace PlayerData = TarnwickGames::GameUtilities::Models::PlayerData;

/// A shop of four guns (the first owned, one for coins, one the loot box of level 10, one for videos and money)
/// and two helmets.
struct ShopPage : PagesTest {
    // The assets are set while the fixture is built, so they are in place before OpenShop launches
    // the game.
    ShopPage() {
        // The coin stands first without a comma, so that every item added by the loop can begin
        // with one.
        std::string items = R"("coin": {"title": "Coin", "consumable": true})";
        for (const auto& [id, title, category] :
             std::initializer_list<std::tuple<const char*, const char*, const char*>>{
                 {"Gun0", "RANGER", "Gun"},
                 {"Gun1", "MARKSMAN", "Gun"},
                 {"Gun2", "FALCON", "Gun"},
                 {"Gun3", "NIGHTJAR", "Gun"},
                 {"Helmet0", "FIELD CAP", "Helmet"},
                 {"Helmet1", "BERET", "Helmet"}}) {
            // The category is passed twice, as the item's category and as the end of its thumbnail
            // path, so a gun gets UI/Gun.
            items += fmt::format(R"(, "{}": {{"type": "GameItem", "title": "{}", "maxQuantity": 1,
                                    "category": "{}", "thumbnail": "UI/{}"}})",
                                 id, title, category, category);
        }
        // In a format string a doubled brace prints one brace. The run of three opening and five
        // closing braces is thus one opening brace, the items, and two closing braces.
        SetAsset("Config/HollinConfig.json", fmt::format(R"({{"itemDatabase": {{{}}}}})", items));
        // This text does not go through fmt, so its braces are single. An empty payment list makes
        // an item free, and Gun3 has two payments side by side.
        SetAsset("Data/Shop Database.json", R"({"ItemPayments": {
            "Gun": {"Gun0": {"Payments": []},
                    "Gun1": {"Payments": [{"Payment": {"type": "CoinPayment", "Price": 500}}]},
                    "Gun2": {"Payments": [{"Payment": {"type": "RewardedVideoPayment", "Price": 2,
                                                       "CordelId": "Gun2Video"}}]},
                    "Gun3": {"Payments": [{"Payment": {"type": "RewardedVideoPayment", "Price": 3,
                                                       "CordelId": "Gun3Video"}},
                                          {"Payment": {"type": "RealPayment", "ProductId": "gun3"}}]}},
            "Helmet": {"Helmet0": {"Payments": []},
                       "Helmet1": {"Payments": [{"Payment": {"type": "CoinPayment", "Price": 100}}]}}}})");
        // The key is the level whose loot box holds the gun, which is the level that the warning
        // for Gun2 names.
        SetAsset("Data/LootBox Database.json", R"({"LootBoxItems": {"10": "Gun2"}})");
    }

    // The level and the owned items are set before RebuildItems, and the shop is opened last, so
    // the page starts from the finished state. The function returns void because ASSERT_NE, which
    // leaves it on failure, needs that.
    void OpenShop(std::uint64_t level = 1) {
        Launch();
        PlayerData::SetLevel(level);
        Hollin::AddItem("Gun0", 1);
        Hollin::AddItem("Helmet0", 1);
        ShopManager::Instance()->RebuildItems();
        Tap(hub->MainMenuController()->View().ShopButton->Owner()); // the main menu's shop tab
        Frames(3);
        shop = hub->ShopController();
        ASSERT_NE(shop, nullptr);
    }

    // With nothing selected this gives "none", which is no ID in the catalogue, so a comparison
    // fails with a readable text.
    std::string Selected() const {
        const auto& item = shop->SelectedItem().item;
        return item ? item->Id() : "none";
    }
    /// The buy buttons that show, each with its caption, and * after one that cannot be pressed.
    std::string Offers() const {
        // The order is fixed: coins, video, real money, with a space between. A coin button of 500
        // that can be pressed gives "500", one that cannot gives "500*", and no button at all
        // gives an empty string.
        std::string shown;
        auto& view = shop->View();
        for (const auto& [button, text] : {std::pair{view.CoinBuyButton, view.CoinBuyButtonText},
                                           std::pair{view.RewardedVideoBuyButton, view.RewardedVideoBuyButtonText},
                                           std::pair{view.RealBuyButton, view.RealBuyButtonText}}) {
            if (button->Owner().ActiveSelf()) {
                shown += (shown.empty() ? "" : " ") + text->GetText() + (button->Interactable() ? "" : "*");
            }
        }
        return shown;
    }
    // The warning is hidden through the text's parent, so a text left over under a hidden parent
    // counts as no warning.
    std::string Warning() const {
        const Engine::Text& text = *shop->View().RequiredLevelWarningText;
        return text.Owner().Parent()->ActiveSelf() ? text.GetText() : "";
    }

    // Null until OpenShop has run.
    ShopController* shop = nullptr;
};

TEST_F(ShopPage, OpensOnTheEquippedGunAndWalksTheListBothWays) {
    OpenShop(4);
    // The subscription comes after the shop has opened, so the first selection of Gun0 is not in
    // the list.
    std::vector<std::string> shownByTheRoom;
    ShopController::ItemSelected().Subscribe(
        [&shownByTheRoom](const std::shared_ptr<Game::GameItem>& item) { shownByTheRoom.push_back(item->Id()); });
    EXPECT_EQ(shop->SelectedCategory(), ItemCategory::Gun);
    EXPECT_EQ(Selected(), "Gun0");
    EXPECT_EQ(shop->View().PurchasingItemName->GetText(), "RANGER");
    EXPECT_TRUE(shop->View().EquipedText->ActiveSelf()) << "an owned item is equipped as it is selected";
    EXPECT_EQ(Offers(), "");

    // The press is a pointer to a member function, so one table can walk the list in both
    // directions.
    struct Step {
        void (ShopController::*press)();
        const char* selected;
        const char* offers;
        const char* warning;
    };
    // At level 4 and with no coins given, Gun1 shows its price but cannot be bought, and Gun2
    // shows only the level it waits for. The fourth step wraps from the last gun to the first, and
    // the fifth wraps back.
    const Step steps[] = {
        {&ShopController::OnNextButtonClick, "Gun1", "500*", ""},
        {&ShopController::OnNextButtonClick, "Gun2", "", "Unlocks at Level 10"},
        // The real-money button waits for the store's price.
        // Without the ads module no video is loaded, so the video button waits.
        {&ShopController::OnNextButtonClick, "Gun3", "0/3*", ""},
        {&ShopController::OnNextButtonClick, "Gun0", "", ""},
        {&ShopController::OnPrevButtonClick, "Gun3", "0/3*", ""},
    };
    for (const Step& step : steps) {
        (shop->*step.press)();
        Run(0.5);
        SCOPED_TRACE(step.selected);
        EXPECT_EQ(Selected(), step.selected);
        EXPECT_EQ(Offers(), step.offers);
        EXPECT_EQ(Warning(), step.warning);
        EXPECT_EQ(shop->View().EquipedText->ActiveSelf(), std::string_view(step.selected) == "Gun0")
            << "only an owned item is equipped as it is selected";
    }
    // Gun1, Gun2 and Gun3 were selected but are not owned, so the walk must leave the equipped gun
    // as it was.
    EXPECT_EQ(ShopManager::EquippedGunID(), "Gun0");
    EXPECT_EQ(shownByTheRoom, (std::vector<std::string>{"Gun1", "Gun2", "Gun3", "Gun0", "Gun3"}));
    Shoot("shop");

    // The walk ended on Gun3, so one step back lands on Gun2. Level 11 is past 10, and the warning
    // gives way to the price of two videos.
    PlayerData::SetLevel(11);
    shop->OnPrevButtonClick();
    EXPECT_EQ(Selected(), "Gun2");
    EXPECT_EQ(Offers(), "0/2*") << "past its level the loot box is for sale";
}

TEST_F(ShopPage, BuysWithCoinsAndEquipsAtOnceButNeverWithTooFewCoins) {
    OpenShop();
    shop->OnNextButtonClick();
    Engine::Button& coins = *shop->View().CoinBuyButton;
    // No coins have been given yet, so the button shows but cannot be pressed.
    Tap(coins.Owner());
    EXPECT_FALSE(Hollin::HasItem("Gun1")) << "a button that cannot be pressed buys nothing";

    Hollin::AddItem("coin", 800);
    // Stepping to Gun0 and back selects Gun1 anew, now with 800 coins against a price of 500, so
    // the caption loses its star.
    shop->OnPrevButtonClick();
    shop->OnNextButtonClick();
    EXPECT_EQ(Offers(), "500");
    Tap(coins.Owner());
    EXPECT_TRUE(Hollin::HasItem("Gun1"));
    // 800 coins less the price of 500.
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 300);
    EXPECT_EQ(ShopManager::EquippedGunID(), "Gun1");
    EXPECT_TRUE(shop->View().EquipedText->ActiveSelf());
    EXPECT_EQ(Offers(), "");
    // Index 1 is Gun1, as Gun0 is at 0. The cast gives null for any other kind of cell, which the
    // next check catches.
    auto* cell = dynamic_cast<Game::Shop::ShopItemCellView*>(shop->View().Scroller->GetCellViewAtDataIndex(1));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->Bought());
    EXPECT_TRUE(cell->Equipped());
    Run(0.5);
    Shoot("shop-bought");
}

TEST_F(ShopPage, TheCategoryTogglesSwitchTheListAndTellTheRoom) {
    OpenShop();
    std::vector<ItemCategory> told;
    // Subscribed after the shop opened on the guns, so just the tap on the toggle is recorded.
    ShopController::CategorySelected().Subscribe([&told](ItemCategory category) { told.push_back(category); });
    Tap(*shop->Owner().FindDescendant("HelmetToggle"));
    Frames(2);
    EXPECT_EQ(told, std::vector<ItemCategory>{ItemCategory::Helmet});
    EXPECT_EQ(shop->SelectedCategory(), ItemCategory::Helmet);
    EXPECT_EQ(Selected(), "Helmet0") << "the equipped helmet";
    EXPECT_EQ(shop->View().Scroller->NumberOfCells(), 2);
    shop->OnNextButtonClick();
    EXPECT_EQ(Offers(), "100*");
}

TEST_F(ShopPage, AFreeItemIsWornWhenChosenAndACategoryOpensOnWhatIsWornWithoutPuttingOnItsFirstItem) {
    OpenShop();
    Hollin::RemoveItem("Helmet0", 1); // the catalogue asks nothing for it: free, though not owned
    // Exactly the price of Helmet1, so it can be bought once.
    Hollin::AddItem("coin", 100);
    Tap(*shop->Owner().FindDescendant("HelmetToggle"));
    Frames(2);
    EXPECT_EQ(Selected(), "Helmet0");
    EXPECT_TRUE(shop->View().EquipedText->ActiveSelf());
    EXPECT_EQ(Offers(), "");

    shop->OnNextButtonClick();
    Run(0.5);
    Tap(shop->View().CoinBuyButton->Owner());
    // An ASSERT, as the way back below proves nothing unless Helmet1 is the one worn.
    ASSERT_EQ(ShopManager::EquippedHelmetID(), "Helmet1");

    // Away and back: the list starts at its first cell, yet lands on the worn helmet without putting on the first.
    Tap(*shop->Owner().FindDescendant("GunToggle"));
    Frames(2);
    Tap(*shop->Owner().FindDescendant("HelmetToggle"));
    Frames(3);
    EXPECT_EQ(Selected(), "Helmet1");
    EXPECT_EQ(ShopManager::EquippedHelmetID(), "Helmet1");

    // Helmet0 was taken away above, so it is worn here as a free item and not as an owned one.
    shop->OnPrevButtonClick();
    Run(0.5);
    EXPECT_EQ(ShopManager::EquippedHelmetID(), "Helmet0") << "a free item can be worn again";
    EXPECT_TRUE(shop->View().EquipedText->ActiveSelf());
}

TEST_F(ShopPage, ALootBoxIsClaimedWithItsVideosAndEachVideoShortOfThePriceEndsThePanel) {
    OpenShop(11); // level 10, whose loot box is the two-video gun, was just won
    int continued = 0;
    int claimed = 0;
    // Two counters tell the two endings apart: the claim panel closing without the gun, and the
    // claimed panel closing after it was given.
    LootBoxClaimController::ClosedWithContinue().Subscribe([&continued] { ++continued; });
    LootBoxClaimedController::Closed().Subscribe([&claimed] { ++claimed; });
    std::shared_ptr<Game::GameItem> gun;
    ASSERT_TRUE(ShopManager::TryGetGameItem("Gun2", gun));
    std::optional<Game::Shop::PaymentList> payments;
    ASSERT_TRUE(ShopManager::Instance()->TryGetPayment(*gun, payments) && payments);
    // The cast to a reference throws if the first payment is of another type, which fails the
    // test. The calls below must reach the payment that the claim panel waits on, since the panel
    // closes on them.
    auto& video = dynamic_cast<Game::Shop::RewardedVideoPayment&>(*payments->front());

    // Counting from 1 makes the loop variable the expected watch count. The first pass leaves 1 of
    // 2 and raises ClosedWithContinue, the second reaches 2 of 2 and gives the gun.
    for (int watched = 1; watched <= 2; ++watched) {
        SCOPED_TRACE(watched);
        // The pages are closed first so that both passes open the claim panel from the same state.
        hub->CloseAllMenuPages(false);
        hub->OpenLootBoxClaim();
        Run(0.1);
        // The claim button waits for a loaded video, and the ads module is not part of this run.
        hub->LootBoxClaimController()->ClaimClicked();
        EXPECT_TRUE(hub->LootBoxClaimController()->View().IsOpen()) << "while the video plays";
        // Reports the video as watched by hand, as no ad plays here.
        video.OnVideoWatched();
        EXPECT_FALSE(hub->LootBoxClaimController()->View().IsOpen());
        EXPECT_EQ(video.WatchCount(), watched);
    }
    EXPECT_EQ(continued, 1) << "the first video of two fails the payment, which goes on without the box";
    EXPECT_TRUE(Hollin::HasItem("Gun2"));
    EXPECT_EQ(ShopManager::EquippedGunID(), "Gun2");
    LootBoxClaimedController& shown = *hub->LootBoxClaimedController();
    EXPECT_TRUE(shown.View().IsOpen());
    EXPECT_EQ(shown.View().giftNameText->GetText(), "FALCON");
    Run(0.5);
    Shoot("loot-box-claimed");
    Tap(Part(&shown, "ContinueButton"));
    EXPECT_EQ(claimed, 1);
    // Still the one from the first pass: leaving the claimed panel raises its own event only.
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(hub->MainMenuController()->View().IsOpen()) << "the level-end sequence is over";
}

} // namespace
} // namespace Tests
