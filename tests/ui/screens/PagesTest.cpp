/*
 * Drives the tutorial hints, the loot-box panels and the menu pages through the hub of a launched
 * game and checks what a player would see. The tests share the fixture's hub, move time on with
 * Run and press buttons with Tap, so what an expectation finds depends on the time run before it.
 * The tests at the end rewrite the project settings before the launch, because there the level
 * that opens decides whether the hints appear, not a page opened by hand.
 */
#include "engine/runtime/Time.h"
#include "game/combat/GunBehaviour.h"
#include "game/flow/GameConfig.h"
#include "game/flow/LevelManager.h"
#include "ui/screens/DailyRewardScreen.h"
#include "ui/screens/LootBoxScreens.h"
#include "ui/screens/MainMenu.h"
#include "ui/screens/PagesFixture.h"
#include "ui/screens/Tutorial.h"

#include <fstream>

namespace Tests {
namespace {

using namespace Game::UI::Controllers;

TEST_F(PagesTest, TheTutorialShowsOneHintAtATimeAsThePlayerArrivesAimsAndFinds) {
    Launch();
    Run(1);                                   // the level's load, which hides the overlay until the level starts
    hub->OverlayContainer()->SetActive(true); // as while a level is played, whose player is driven by hand here
    hub->OpenTutorial();
    TutorialController& tutorial = *hub->TutorialController();
    auto& view = tutorial.View();
    // Joins the names of the active hints in a fixed order, so one string comparison shows both
    // which hint is up and that no second one is.
    const auto shown = [&view] {
        std::string names;
        for (const auto& hint : {view.pressToAim, view.dragToAim, view.releaseToShoot, view.dragToLook}) {
            if (hint->ActiveSelf()) {
                names += hint->Name();
            }
        }
        return names;
    };
    tutorial.GameStateChanged(true, Game::GameState::CutSceneEnd);
    EXPECT_EQ(shown(), "") << "the call made when subscribing changes nothing";
    tutorial.GameStateChanged(false, Game::GameState::CutSceneEnd);
    EXPECT_EQ(shown(), "DragToLook");
    Frames();
    Shoot("tutorial");
    // Stopping 0.1 s short of the configured wait and then running 0.2 s brackets the change: a
    // hint that changes too early fails the first check, one that changes too late fails the
    // second.
    Run(Game::UI::Config()->tutorialLookPartWaitingSeconds - 0.1);
    EXPECT_EQ(shown(), "DragToLook");
    Run(0.2);
    EXPECT_EQ(shown(), "PressToAim");
    tutorial.GameStateChanged(false, Game::GameState::ToShooting);
    EXPECT_EQ(shown(), "DragToAim");
    tutorial.GameStateChanged(false, Game::GameState::Shooting);
    EXPECT_EQ(shown(), "DragToAim") << "other states change nothing";
    Game::Behaviours::GunBehaviour::AimToEnemy().Raise();
    EXPECT_EQ(shown(), "ReleaseToShoot");

    tutorial.GameStateChanged(false, Game::GameState::CutSceneEnd);
    tutorial.GameStateChanged(false, Game::GameState::ToShooting);
    Run(3);
    EXPECT_EQ(shown(), "DragToAim") << "a press before the look hint's time is up keeps the drag hint";
    hub->CloseTutorialUI();
    EXPECT_EQ(shown(), "");
}

TEST_F(PagesTest, TheLootBoxPanelsOfferTheBoxAndEndTheLevelEndEitherWay) {
    Launch();
    // Must read 1 after the first panel and 2 after the second, so a panel that reported the
    // level's end twice, or not at all, would show here.
    int ended = 0;
    hub->GameOverPopupClosed.Subscribe([&ended] { ++ended; });
    hub->CloseAllMenuPages(false);
    hub->OpenLootBoxClaim();
    LootBoxClaimController& claim = *hub->LootBoxClaimController();
    Engine::SceneObject& late = *claim.View().lateAppearButton;
    EXPECT_FALSE(late.ActiveSelf());
    Run(Game::UI::Config()->UIButtonAppear - 0.1);
    EXPECT_FALSE(late.ActiveSelf());
    Run(0.2);
    EXPECT_TRUE(late.ActiveSelf()) << "the way on without the box comes late";
    Shoot("loot-box-claim");
    Tap(Part(&claim, "ContinueButton"));
    EXPECT_FALSE(claim.View().IsOpen());
    EXPECT_EQ(ended, 1);

    // Leaving the claim panel opens the main menu again, so the pages are closed once more; the
    // last check then shows that the second panel brings the menu back by itself.
    hub->CloseAllMenuPages(false);
    hub->OpenLootBoxClaimed();
    Run(0.5);
    Shoot("loot-box-claimed");
    Tap(Part(hub->LootBoxClaimedController(), "ContinueButton"));
    EXPECT_FALSE(hub->LootBoxClaimedController()->View().IsOpen());
    EXPECT_EQ(ended, 2);
    EXPECT_TRUE(hub->MainMenuController()->View().IsOpen());
}

TEST_F(PagesTest, EveryButtonOfThePagesCallsAMethodThatTheirScreenOffers) {
    Launch();
    Tap(hub->MainMenuController()->View().DailyRewardButton->Owner());
    Run(0.5);
    Shoot("daily");
    Tap(hub->MainMenuController()->View().ShopButton->Owner());
    Run(0.5);
    Shoot("shop-shipped");
    // The element type is spelled out because the two controllers are of different classes, from
    // which a braced list could not deduce one type.
    for (const Engine::Component* screen : std::initializer_list<const Engine::Component*>{
             hub->LootBoxClaimController(), hub->LootBoxClaimedController()}) {
        ASSERT_NE(screen, nullptr);
        EXPECT_THAT(Engine::UnansweredClickCalls(screen->Owner()), testing::IsEmpty()) << screen->Owner().Name();
    }
}

/// The shipped game scene first, in place of the splash, so that the levels' scenes keep their indices.
struct TutorialLevel : PagesTest {
    // Only the first "Scenes/Splash" is swapped. The shipped settings must contain that name,
    // since replace throws when find returns npos.
    TutorialLevel() {
        std::ifstream shipped(platform.assetsFolder + "/Config/ProjectSettings.json");
        std::string settings((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
        settings.replace(settings.find("Scenes/Splash"), std::string("Scenes/Splash").size(), "Scenes/Game");
        SetAsset("Config/ProjectSettings.json", settings);
    }
};

TEST_F(TutorialLevel, OpensOnATutorialLevelOnTheFirstPassThroughTheOrderOnly) {
    // Reads the tutorial only once a current level exists, as a closed tutorial proves nothing
    // before that. The flag is true for the second and later launches within one test.
    const auto tutorialOpensAt = [this](std::uint64_t level, bool again) {
        Launch(again, level);
        EXPECT_TRUE(RunUntil([] { return Game::Managers::LevelManager::CurrentLevel() != nullptr; }, 10));
        return hub->TutorialController()->View().IsOpen();
    };
    EXPECT_TRUE(tutorialOpensAt(1, false));
    EXPECT_FALSE(tutorialOpensAt(2, true));
    // The level after the last of the order is the first level again, which the second pass plays without hints.
    const auto* orders = Game::UI::Config()->CurrentLevelOrder();
    ASSERT_NE(orders, nullptr);
    // Levels count from 1, so with an order of 30 levels this would launch level 31.
    EXPECT_FALSE(tutorialOpensAt(orders->levelOrders.size() + 1, true));
}

} // namespace
} // namespace Tests
