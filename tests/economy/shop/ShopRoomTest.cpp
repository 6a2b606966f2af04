/*
 * Runs the shipped game scene and checks how the shop room, its cameras and its dressed model work
 * with the menus and loot-box popups around them. Launch brings up the player data, the inventory
 * and the sound, loads the scene and picks out the scene manager and shop handler that the tests
 * then drive. The tests act through those objects and the interface manager, let frames pass, and
 * read the result from the scene: live cameras, names of worn items, open views, fill amounts and
 * texts. The player's level is the shared state behind the loot-box tests.
 */
#include "economy/inventory/Hollin.h"
#include "economy/shop/ShopScene.h"
#include "engagement/audio/Rimsby.h"
#include "engagement/rating/Quillet.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/PlayerModelBehaviour.h"
#include "game/flow/PlayerDataManager.h"
#include "support/RuntimeTest.h"
#include "ui/screens/DailyRewardScreen.h"
#include "ui/screens/LootBoxScreens.h"
#include "ui/screens/MainMenu.h"
#include "ui/screens/ShopScreen.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/WinPopup.h"

namespace Tests {
namespace {

using Game::GameItem;
using Game::Managers::ShopManager;
using Game::Managers::ShopSceneManager;
using Game::Shop::ItemCategory;
using Game::Shop::ShopHandler;
using TarnwickGames::GameUtilities::Managers::PlayerDataManager;
using TarnwickGames::HollinModule::Hollin;
namespace PlayerData = TarnwickGames::GameUtilities::Models::PlayerData;

/// The shipped game scene with its shop room, after start-up.
struct ShopRoom : RuntimeTest {
    // Leaves the game scene as the project's one scene, so it is what LoadFirst loads in Launch.
    ShopRoom() { SetAsset("Config/ProjectSettings.json", R"({"scenes": ["Scenes/Game"]})"); }

    void Launch() {
        Start();
        PlayerDataManager::Instance().Initialize();
        Hollin::Instance().Initialize();
        TarnwickGames::RimsbyModule::Rimsby::Instance().Initialize();
        // The scene is loaded only after the player data and the inventory are ready, so its
        // objects can use both from their first frame.
        ASSERT_TRUE(RunUntil([] { return PlayerDataManager::Instance().IsReady() && Hollin::Instance().Ready(); }));
        Scenes::LoadFirst();
        Frames(2);
        scene = ShopSceneManager::Instance();
        ASSERT_NE(scene, nullptr);
        // Subscribed after the scene has loaded, so ready counts the openings that the test itself
        // causes.
        scene->ShopReady.Subscribe([this] { ++ready; });
        handler = scene->shopHandler->GetComponent<ShopHandler>();
        ASSERT_NE(handler, nullptr);
    }

    /// The names of the room's cameras that are on.
    Strings LiveCameras() const {
        Strings live;
        for (const auto& [category, camera] : handler->shopCameras) {
            // Asks for the state in the hierarchy, so a camera that is on inside a room that is
            // off does not count. Closing the shop therefore empties this list whatever each
            // camera's own switch says.
            if (camera->ActiveInHierarchy()) {
                live.push_back(camera->Name());
            }
        }
        return live;
    }

    static std::shared_ptr<GameItem> Item(std::string_view id) {
        std::shared_ptr<GameItem> item;
        ShopManager::TryGetGameItem(id, item);
        return item;
    }

    /// What the room's model wears or holds, and what stands on the bullet's stand.
    Strings Shown() const {
        Strings names;
        const auto& model = *handler->playerModel;
        // The order of these parents sets the order of the names: body, head, right hand, then the
        // stand. A full room reads Bottom0, Top0, Helmet0, Gun0, Bullet0.
        for (const SceneObject* parent : {model.playerTransform.Get(), model.playerHeadTransform.Get(),
                                          model.rightHand.Get(), handler->bulletAnchor.Get()}) {
            for (const SceneObject* child : parent->Children()) {
                if (child->Tag().starts_with("Shop_") || child->Tag() == "Gun" || child->Tag() == "Bullet") {
                    names.push_back(child->Name());
                }
            }
        }
        return names;
    }

    ShopSceneManager* scene = nullptr;
    ShopHandler* handler = nullptr;
    int ready = 0;
};

TEST_F(ShopRoom, TheRoomIsOffUntilTheShopOpensAndThenShowsTheEquippedItemsThroughTheGunCamera) {
    Launch();
    EXPECT_FALSE(scene->IsShopActive());
    EXPECT_FALSE(scene->room->ActiveInHierarchy());

    scene->ActivateSceneObjects();
    EXPECT_TRUE(scene->IsShopActive());
    // The event comes during the call itself, before another frame has run.
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(LiveCameras(), Strings{"GunCamera"});
    Frames(2);
    EXPECT_EQ(Shown(), (Strings{"Bottom0", "Top0", "Helmet0", "Gun0", "Bullet0"}));

    scene->DeactivateSceneObjects();
    EXPECT_FALSE(scene->IsShopActive());
    EXPECT_FALSE(scene->room->ActiveInHierarchy());
}

TEST_F(ShopRoom, ACategoryTurnsTheRoomToItsCameraAndASelectedItemIsPutOnOrStood) {
    Launch();
    scene->ActivateSceneObjects();
    Frames(2);
    handler->OnCategorySelected(ItemCategory::Helmet);
    EXPECT_EQ(LiveCameras(), Strings{"HelmetCamera"});
    EXPECT_EQ(handler->SelectedCategory(), ItemCategory::Helmet);
    // The helmet stays on while the category and the bullet change, so the list below has both
    // Helmet7 and Bullet5 beside the untouched first items.
    handler->OnItemSelected(Item("Helmet7"));
    handler->OnCategorySelected(ItemCategory::Bullet);
    handler->OnItemSelected(Item("Bullet5"));
    Frames(2);
    EXPECT_EQ(Shown(), (Strings{"Bottom0", "Top0", "Helmet7", "Gun0", "Bullet5"}));
    EXPECT_EQ(ShopManager::EquippedHelmetID(), "Helmet0") << "showing is not equipping";

    // Equipping elsewhere does not dress the room's model: the shop drives it.
    ShopManager::Instance()->Equip(Item("Top4"));
    Frames(2);
    EXPECT_EQ(Shown(), (Strings{"Bottom0", "Top0", "Helmet7", "Gun0", "Bullet5"}));

    scene->DeactivateSceneObjects();
    EXPECT_EQ(LiveCameras(), Strings{});
}

TEST_F(ShopRoom, ACellShowsItsItemAndFollowsOwnershipAndTheEquippedItem) {
    Launch();
    SceneObject& cellObject = SceneObject::Create("Cell");
    auto& cell = cellObject.AddComponent<Game::Shop::ShopItemCellView>();
    cell.thumbnail = &SceneObject::Create("Picture", &cellObject).AddComponent<Image>();
    cell.title = &SceneObject::Create("Title", &cellObject).AddComponent<Text>();
    std::optional<Game::Shop::PaymentList> payments;
    ASSERT_TRUE(ShopManager::Instance()->TryGetPayment(*Item("Gun3"), payments));
    cell.SetData(Item("Gun3"), payments);
    EXPECT_EQ(cell.title->GetText(), "Nightjar");
    EXPECT_EQ(cell.thumbnail->GetSprite(), Item("Gun3")->thumbnail);
    EXPECT_FALSE(cell.Bought());
    EXPECT_FALSE(cell.Equipped());

    Hollin::AddItem("coin", 10000);
    // Goes through only if the first payment is one that the coins cover. The last argument asks
    // for the item to be equipped, which is what turns Equipped on below.
    ShopManager::Instance()->BuyItem(Item("Gun3"), payments->front(), true);
    // The cell keeps the same item and payments, so the change comes from the inventory and the
    // equipped id and not from new data.
    cell.RefreshCellView();
    EXPECT_TRUE(cell.Bought());
    EXPECT_TRUE(cell.Equipped());
    // Gun4 was not bought, so only the empty payment list can make it count as owned.
    cell.SetData(Item("Gun4"), Game::Shop::PaymentList{});
    EXPECT_TRUE(cell.Bought()) << "an empty list counts as owned";
}

TEST_F(ShopRoom, TheClaimedPanelShowsTheGiftOfTheWonLevelsLootBoxAndTakesItAway) {
    Launch();
    const auto* preview = Scenes::FindComponent<Game::Shop::LootBox::LootBoxPreviewBehaviour>();
    ASSERT_NE(preview, nullptr);
    SceneObject& holder = *preview->gunModelHolder;
    EXPECT_FALSE(holder.ActiveSelf());
    // The stored level is the next one to play, so the level just won is one less.
    PlayerData::SetLevel(6); // level 5 was won, and its loot box is Gun3
    Game::Managers::UIManager::Instance()->ShowGunPreview.Raise();
    EXPECT_TRUE(holder.ActiveSelf());
    Frames(2);
    ASSERT_NE(holder.FindChild("Gun3Gift"), nullptr);

    Game::UI::Controllers::LootBoxClaimedController::Closed().Raise();
    Frames();
    EXPECT_FALSE(holder.ActiveSelf());
    EXPECT_EQ(holder.FindChild("Gun3Gift"), nullptr);

    PlayerData::SetLevel(3); // no loot box after level 2
    Game::Managers::UIManager::Instance()->ShowGunPreview.Raise();
    Frames(2);
    EXPECT_TRUE(holder.ActiveSelf()) << "the holder is shown all the same";
    // A fourth child would be a gift left over from before, or one made for a level that has none.
    EXPECT_EQ(holder.Children().size(), 3u) << "its camera and plinth alone";
}

TEST_F(ShopRoom, TheShopPageOpensOnceTheRoomIsReadyAndAnotherPageSwitchesTheRoomOff) {
    Launch();
    auto* hub = Game::Managers::UIManager::Instance();
    hub->OpenShopPage();
    EXPECT_TRUE(scene->IsShopActive());
    Frames();
    // The room is on as soon as the call returns, while the page follows within a frame and may
    // still be in its opening animation, so either state is accepted.
    EXPECT_TRUE(hub->ShopController()->View().IsOpen() || hub->ShopController()->View().IsOpening());
    EXPECT_FALSE(hub->MapController()->View().IsOpen());
    hub->OpenMapPage();
    EXPECT_FALSE(scene->IsShopActive());
}

TEST_F(ShopRoom, TheMapShowsTheWayToTheNextLootBox) {
    Launch();
    PlayerData::SetLevel(3); // the first loot box comes after level 5
    auto* hub = Game::Managers::UIManager::Instance();
    hub->OpenMapPage();
    Frames();
    const Image* bar = hub->MapController()->View().LootBoxBar.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->Owner().ActiveSelf());
    // At level 3 two of the five levels up to the first loot box are won: 2 / 5 = 0.4.
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.4f);
    int icons = 0;
    for (const auto& stone : hub->MapController()->MapStones()) {
        icons += stone->View()._lootboxIcon->ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(icons, 2) << "levels 5 and 10";

    PlayerData::SetLevel(31); // past the last loot box
    // Opened again so that the page takes in the new level. With no loot box ahead the bar is
    // hidden, not shown empty.
    hub->OpenMapPage();
    Frames();
    EXPECT_FALSE(bar->Owner().ActiveSelf());
}

TEST_F(ShopRoom, TheMenuOpensOnTheDailyRewardsWhenOneIsWaitingAtTheirFirstLevel) {
    Launch();
    auto* hub = Game::Managers::UIManager::Instance();
    PlayerData::SetLevel(4);
    hub->MainMenuController()->Open();
    Frames();
    EXPECT_TRUE(hub->DailyRewardController()->View().IsOpen() || hub->DailyRewardController()->View().IsOpening());

    PlayerData::SetLevel(6); // later only after the first won level of the run
    // The reward was not claimed in between, so it is the level alone that now sends the menu to
    // the map.
    hub->MainMenuController()->Open();
    Frames();
    EXPECT_TRUE(hub->MapController()->View().IsOpen() || hub->MapController()->View().IsOpening());
}

TEST_F(ShopRoom, AWonLootBoxLevelFillsTheWinPopupsBarAndLeadsToTheClaimPanel) {
    Launch();
    auto* hub = Game::Managers::UIManager::Instance();
    auto& win = *hub->WinController();
    int closed = 0;
    // Closed has to stay silent while the claim panel takes the popup's place, and come once when
    // there is nothing to claim.
    win.Closed.Subscribe([&closed] { ++closed; });
    PlayerData::SetLevel(6); // level 5 was won, and it has a loot box
    hub->OnGameOver(true);
    // Long enough for the popup to open and its bar to finish filling before the final amount is
    // read.
    Run(2.5);
    SceneObject& root = win.View().Owner();
    EXPECT_TRUE(root.FindDescendant("LootboxContainer")->ActiveSelf());
    EXPECT_FLOAT_EQ(root.FindDescendant("LootboxContainer/Fill")->GetComponent<Image>()->FillAmount(), 1.f);
    EXPECT_EQ(root.FindDescendant("Percentage")->GetComponent<Text>()->GetText(), "%100");

    win.Close();
    Run(1);
    EXPECT_EQ(closed, 0) << "the claim panel comes instead";
    EXPECT_TRUE(hub->LootBoxClaimController()->View().IsOpen() || hub->LootBoxClaimController()->View().IsOpening());

    hub->LootBoxClaimController()->Close();
    Run(1);
    TarnwickGames::QuilletModule::Quillet::SetDontAskAgain(true); // no rating prompt at this level
    PlayerData::SetLevel(3); // level 2 was won: from 20 to 40 percent of the way to the first loot box
    hub->OnGameOver(true);
    Run(2.5);
    // Two of five levels won make 40. The popup is the same one as before, so this also shows that
    // the earlier text was replaced.
    EXPECT_EQ(root.FindDescendant("Percentage")->GetComponent<Text>()->GetText(), "%40");
    win.Close();
    Run(1);
    EXPECT_EQ(closed, 1);
}

} // namespace
} // namespace Tests
