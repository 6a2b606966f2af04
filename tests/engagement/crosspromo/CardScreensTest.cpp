/*
 * Runs the real game scene with the shipped promotion and checks where its cards appear: the small
 * one on the map, the small or large one in the win popup. Launch brings up a new run at a chosen
 * level and stores the scene's UIManager in hub; the tests then raise button clicks or a game over
 * through hub and wait for a card to become visible.
 */
#include "economy/inventory/Hollin.h"
#include "engagement/audio/Rimsby.h"
#include "engagement/crosspromo/CrossPromoFixture.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Raster.h"
#include "game/flow/PlayerDataManager.h"
#include "ui/screens/MainMenu.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/WinPopup.h"

namespace Tests {
namespace {

using TarnwickGames::GameUtilities::Managers::PlayerDataManager;
namespace PlayerData = TarnwickGames::GameUtilities::Models::PlayerData;

/// The shipped game scene at a phone's size, with the shipped promotion.
struct CardScreens : CrossPromoTest {
    CardScreens() { SetAsset("Config/ProjectSettings.json", R"({"scenes": ["Scenes/Game"]})"); }

    // The order matters: SetLevel waits until the player data is ready and comes before LoadFirst,
    // so the scene's screens start out with that level. The module's first result is also in by
    // then.
    void Launch(std::uint64_t level) {
        Start();
        Screen::Instance().size = {1080, 1920};
        PlayerDataManager::Instance().Initialize();
        TarnwickGames::HollinModule::Hollin::Instance().Initialize();
        TarnwickGames::RimsbyModule::Rimsby::Instance().Initialize();
        ASSERT_TRUE(RunUntil([] { return PlayerDataManager::Instance().IsReady(); }));
        PlayerData::SetLevel(level);
        StartModule();
        Scenes::LoadFirst();
        Frames(2);
        hub = Game::Managers::UIManager::Instance();
        ASSERT_NE(hub, nullptr);
    }

    // The name has to belong to a descendant with a CrossPromoCard, as both lookups are
    // dereferenced directly.
    CrossPromoCard& Card(const Component& screen, std::string_view name) const {
        return *screen.Owner().FindDescendant(name)->GetComponent<CrossPromoCard>();
    }
    // Shown reads only the content's own active flag, which can stay set under an inactive parent,
    // so the hierarchy is tested too.
    static bool Visible(const CrossPromoCard& card) { return card.Owner().ActiveInHierarchy() && Shown(card); }

    Game::Managers::UIManager* hub = nullptr;
};

TEST_F(CardScreens, TheMapShowsItsSmallCardOnTheLevelsThatTheConfigurationLists) {
    Launch(1);
    CrossPromoCard& card = Card(*hub->MapController(), "CrossPromoSmallCard");
    ASSERT_TRUE(Await([&card] { return Visible(card); }));
    EXPECT_EQ(card.Current()->title, "SKYLINE DRIFT");
    Frames();
    Shoot("map-card");
    hub->MainMenuController()->View().MissionButton->OnClick().Raise();
    hub->MainMenuController()->View().MapButton->OnClick().Raise();
    Frames(30);
    EXPECT_TRUE(Visible(card)) << "level 1 lists the card";

    Launch(2);
    // Launch has replaced hub, so the card is looked up anew. The 30 frames give it time to appear
    // before its absence is checked.
    Frames(30);
    EXPECT_FALSE(Card(*hub->MapController(), "CrossPromoSmallCard").Owner().ActiveInHierarchy());
}

TEST_F(CardScreens, TheWinPopupShowsAPictureBannerOrAVideoCardThatPlaysAndCloses) {
    Launch(2); // level 1 was won
    hub->OnGameOver(true);
    Run(0.6);
    CrossPromoCard& small = Card(*hub->WinController(), "CrossPromoSmallCard");
    ASSERT_TRUE(Await([&small] { return Visible(small); }));
    EXPECT_FALSE(Card(*hub->WinController(), "CrossPromoLargeCard").Owner().ActiveInHierarchy());
    Run(1.5);
    Shoot("win-small-card");

    Launch(10); // level 9 was won
    hub->OnGameOver(true);
    Run(0.6);
    CrossPromoCard& large = Card(*hub->WinController(), "CrossPromoLargeCard");
    ASSERT_TRUE(Await([&large] { return Visible(large); })) << "once the video is prepared";
    const auto* view = large.Owner().FindChild("Player")->GetComponent<CrossPromoVideoView>();
    // Taken once the card is visible, so only later frames count: from version 5 the texture must
    // reach at least 16.
    const auto version = view->VideoTexture()->version;
    Run(1.5);
    EXPECT_GT(view->VideoTexture()->version, version + 10) << "the video plays";
    Shoot("win-large-card");
    large.Owner().FindDescendant("LargeClose")->GetComponent<Button>()->OnClick().Raise();
    EXPECT_FALSE(large.Owner().ActiveInHierarchy());
}

} // namespace
} // namespace Tests
