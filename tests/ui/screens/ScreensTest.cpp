/*
 * Runs the shipped game scene and works its user interface as a player would, checking what the
 * screens show, how they open and close, and where things stand on the display. Launch starts the
 * modules, loads the scene and leaves its UIManager in hub; the tests then open screens through
 * hub, run the clock past waits and animations, and read the views. Several tests count events,
 * because a popup or banner that reports its close twice, or not at all, would upset the flow of
 * the level. The layout tests measure screen corners in pixels, with y growing upwards.
 */
#include "economy/inventory/Hollin.h"
#include "engagement/audio/Rimsby.h"
#include "engagement/haptics/Vibrator.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Raster.h"
#include "game/flow/PlayerDataManager.h"
#include "game/flow/ServiceManagers.h"
#include "support/RuntimeTest.h"
#include "ui/framework/Pellam.h"
#include "ui/screens/DailyRewardScreen.h"
#include "ui/screens/InGameBonus.h"
#include "ui/screens/InGameUI.h"
#include "ui/screens/LootBoxScreens.h"
#include "ui/screens/LosePopup.h"
#include "ui/screens/MainMenu.h"
#include "ui/screens/Pages.h"
#include "ui/screens/SettingsMenus.h"
#include "ui/screens/ShopScreen.h"
#include "ui/screens/Tutorial.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/WinPopup.h"

#include <gmock/gmock.h>

namespace Tests {
namespace {

using namespace Game::UI::Controllers;
using Game::Managers::UIManager;
using TarnwickGames::GameUtilities::Managers::PlayerDataManager;
using TarnwickGames::HollinModule::Hollin;
using TarnwickGames::PellamCore::Pellam;
namespace PlayerData = TarnwickGames::GameUtilities::Models::PlayerData;

/// The shipped game scene, its modules started, at a phone's size.
struct Screens : RuntimeTest {
    // With the game scene alone in the list, Scenes::LoadFirst goes straight to it, and Launch
    // starts the modules itself beforehand.
    Screens() { SetAsset("Config/ProjectSettings.json", R"({"scenes": ["Scenes/Game"]})"); }

    // The size is set before the scene loads, so the screens are laid out for it from the start.
    // The hub is fetched only after the scene has loaded and run two frames, and again on each
    // launch, because it belongs to the scene just loaded.
    void Launch(Vec2 size = {1080, 1920}) {
        Start();
        Screen::Instance().size = size;
        PlayerDataManager::Instance().Initialize();
        Hollin::Instance().Initialize();
        TarnwickGames::RimsbyModule::Rimsby::Instance().Initialize();
        ASSERT_TRUE(RunUntil([] {
            return PlayerDataManager::Instance().IsReady() && Hollin::Instance().Ready() &&
                   TarnwickGames::RimsbyModule::Rimsby::Instance().Ready();
        }));
        // As after the splash screen: the game scene comes once the player data is ready.
        Scenes::LoadFirst();
        Frames(2);
        hub = UIManager::Instance();
        ASSERT_NE(hub, nullptr);
    }

    // Null until Launch has run; tests that launch once per screen size must not keep pointers
    // taken from it across launches.
    UIManager* hub = nullptr;
};

TEST_F(Screens, TheHubMountsAllSeventeenScreensAndTheMenuOpensOnTheMap) {
    Launch();
    const std::vector<Engine::Component*> screens{hub->CoinController(),
                                                  hub->InGameUIController(),
                                                  hub->WinController(),
                                                  hub->LoseController(),
                                                  hub->MainMenuController(),
                                                  hub->LootBoxClaimController(),
                                                  hub->LootBoxClaimedController(),
                                                  hub->InGameSettingsMenuController(),
                                                  hub->SettingsMenuController(),
                                                  hub->InGameBonusController(),
                                                  hub->TutorialController(),
                                                  hub->ShopController(),
                                                  hub->MissionController(),
                                                  hub->MapController(),
                                                  hub->InventoryController(),
                                                  hub->TeamLeaderController(),
                                                  hub->DailyRewardController()};
    for (std::size_t i = 0; i < screens.size(); ++i) {
        EXPECT_NE(screens[i], nullptr) << "screen " << i;
    }
    // The loop above shows that each listed screen is there; this count also shows that no further
    // controller was mounted.
    EXPECT_EQ(Pellam::Instance()->FindAll<TarnwickGames::PellamCore::Controller<>>().size(), 17u);
    EXPECT_THAT(log->Errors(), testing::Not(testing::Contains(testing::HasSubstr("cannot not be"))));

    EXPECT_TRUE(hub->MainMenuController()->View().IsOpen());
    EXPECT_TRUE(hub->MapController()->View().IsOpen());
    EXPECT_TRUE(hub->CoinController()->View().IsOpen());
    EXPECT_TRUE(hub->InGameUIController()->View().IsOpen()) << "open, inside the hidden overlay";
    EXPECT_FALSE(hub->OverlayContainer()->ActiveSelf());
    EXPECT_EQ(hub->MapController()->MapStones().size(), 10u);
    Shoot("map");

    Tap(hub->MainMenuController()->View().MissionButton);
    EXPECT_TRUE(hub->MissionController()->View().IsOpen());
    EXPECT_FALSE(hub->MapController()->View().IsOpen()) << "one page at a time";
    EXPECT_FALSE(hub->MainMenuController()->View().SettingsButton->Owner().ActiveSelf());
    Shoot("missions");
    Tap(hub->MainMenuController()->View().MapButton);
    EXPECT_TRUE(hub->MapController()->View().IsOpen());
}

TEST_F(Screens, TheMapLaysOutThePlayersPageOfLevels) {
    Launch();
    // The stones come ten to a page, so level 14 lies on the second page, which starts at 11.
    // Levels 11 to 13 are marked done, 14 has its path green but an empty number, and 15 to 20
    // show a number without a green path.
    PlayerData::SetLevel(14);
    hub->OpenMapPage();
    Frames();
    for (const auto& stone : hub->MapController()->MapStones()) {
        auto& view = stone->View();
        const std::uint64_t n = view.Number();
        EXPECT_EQ(view.DoneImage->ActiveSelf(), n < 14) << n;
        EXPECT_EQ(view.greenPath->ActiveSelf(), n <= 14) << n;
        EXPECT_EQ(view.LevelText->GetText(), n == 14 ? "" : std::to_string(n));
    }
    EXPECT_EQ(hub->MapController()->MapStones().front()->View().Number(), 11u);
    EXPECT_EQ(hub->MapController()->View().LevelText->GetText(), "14");
    Run(1.5);
    Shoot("map-14");
}

TEST_F(Screens, TheHudShowsBulletsAndHealthAndFollowsThem) {
    Launch();
    InGameUIController& hud = *hub->InGameUIController();
    hub->OpenTutorial();
    // True marks a first value, which the HUD shows without taking it for a change: a first count
    // of 80 leaves the tutorial open, while the later step to 79 closes it.
    hud.UpdateBulletCount(true, 80);
    hud.UpdateEnemyCount(true, 5);
    hud.UpdatePlayerHealth(true, 100);
    EXPECT_EQ(hud.View().BulletText()->GetText(), "80");
    EXPECT_EQ(hud.View().EnemyText()->GetText(), "5");
    EXPECT_FLOAT_EQ(hud.View().HealthBar()->FillAmount(), 1);
    EXPECT_TRUE(hub->TutorialController()->View().IsOpen()) << "the first value is no shot";

    hud.UpdateBulletCount(false, 79);
    // The bar moves on even values only: 99 leaves it at 1, and 98 then brings it to 0.98.
    hud.UpdatePlayerHealth(false, 99);
    EXPECT_EQ(hud.View().BulletText()->GetText(), "79");
    EXPECT_FLOAT_EQ(hud.View().HealthBar()->FillAmount(), 1) << "odd health leaves the bar";
    hud.UpdatePlayerHealth(false, 98);
    EXPECT_FLOAT_EQ(hud.View().HealthBar()->FillAmount(), 0.98f);
    EXPECT_FALSE(hub->TutorialController()->View().IsOpen()) << "the first shot closes the tutorial";

    // Each row holds the stage type, whether its banner shows, and the title. The title is not
    // compared for the standard stage, whose banner stays hidden.
    const std::vector<std::tuple<Game::StageType, bool, std::string>> banners{
        {Game::StageType::Standard, false, ""},
        {Game::StageType::ProtectTheFlag, true, "PROTECT THE FLAG"},
        {Game::StageType::DefendYourBase, true, "DEFEND YOUR BASE"}};
    for (const auto& [type, shown, title] : banners) {
        hud.ActivateStageText(type);
        EXPECT_EQ(hud.View().StageInfo->ActiveSelf(), shown);
        if (shown) {
            EXPECT_EQ(hud.View().StageInfoTitle->GetText(), title);
        }
    }
    hub->SetLevelLoadingObjectActive(true);
    hub->OnMainMenuClosed();
    // Just over the second for which the loading screen stays up; the overlay is shown only after
    // that.
    Run(1.1);
    EXPECT_TRUE(hub->OverlayContainer()->ActiveSelf()) << "the level starts after the loading screen";
    Shoot("hud");
}

TEST_F(Screens, ABonusBannerHiddenBeforeItsOpeningEndsStartsNoTimer) {
    Launch();
    auto* banner = hub->InGameBonusController();
    int closed = 0;
    Game::UI::Controllers::InGameBonusController::BonusUIClosed().Subscribe([&](auto) { ++closed; });
    banner->Open();
    banner->SetModelData(1);
    // Opening takes 0.5 s, so after two frames the banner is still on its way up and its timer has
    // not begun. Hiding it now must end the matter: the 3 s run below are enough for a whole
    // timer, and an attempt to start one on the inactive object would be logged.
    Frames(2);
    banner->Owner().SetActive(false); // as when the level's screens go away under it
    Run(3);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(log->Count("A routine cannot start"), 0);
}

TEST_F(Screens, ABonusBannerReopenedAfterItWasHiddenTimesOut) {
    Launch();
    auto* banner = hub->InGameBonusController();
    std::vector<Game::BonusType> closed;
    Game::UI::Controllers::InGameBonusController::BonusUIClosed().Subscribe([&](auto type) { closed.push_back(type); });
    Run(3);                                    // the level behind the map has loaded
    banner->Owner().Parent()->SetActive(true); // the overlay, up while a level is played
    // Hidden while it opens or while its timer runs (by itself, with the overlay at a level's end, or closed by the
    // pause menu), then shown again: the next bonus opens it, and that banner times out.
    enum class Hide { Banner, Overlay, Closed };
    Engine::SceneObject* overlay = banner->Owner().Parent();
    for (const Hide how : {Hide::Banner, Hide::Overlay, Hide::Closed}) {
        // The first delay falls within the 0.5 s opening, the second within the 2 s for which the
        // open banner's timer runs, so each way of hiding is tried in both phases.
        for (const double hideAfter : {0.1, 1.0}) {
            closed.clear();
            banner->Open();
            banner->SetModelData(Game::BonusType::HeadShot);
            Run(hideAfter);
            // With Overlay the parent is switched off and the banner's own active flag is left
            // alone; in the other two cases this is the banner itself. After Closed it is switched
            // on again by hand as well, so the next bonus meets an active object in each case.
            Engine::SceneObject& hidden = how == Hide::Overlay ? *overlay : banner->Owner();
            if (how == Hide::Closed) {
                hub->CloseInGameBonusUI();
            } else {
                hidden.SetActive(false);
            }
            Run(1);
            hidden.SetActive(true);
            banner->Open();
            banner->SetModelData(Game::BonusType::Vandalism);
            // Covers the 0.5 s opening, 2 s up and 0.5 s closing, with half a second to spare.
            Run(3.5);
            // Only the second bonus has to be among the reports; whether the hidden HeadShot
            // banner reported too is left open.
            EXPECT_THAT(closed, testing::Contains(Game::BonusType::Vandalism))
                << "hidden in the way " << static_cast<int>(how) << " after " << hideAfter << " s";
            EXPECT_FALSE(banner->View().IsOpen());
        }
    }
}

TEST_F(Screens, ABonusBannerOpenedUnderAHiddenOverlayTimesOutOnceShown) {
    Launch();
    auto* banner = hub->InGameBonusController();
    std::vector<Game::BonusType> closed;
    Game::UI::Controllers::InGameBonusController::BonusUIClosed().Subscribe([&](auto type) { closed.push_back(type); });
    Run(3);
    Engine::SceneObject* overlay = banner->Owner().Parent();
    overlay->SetActive(false); // a bonus scored as the level ends, when the popup has taken the overlay away
    banner->Open();
    banner->SetModelData(Game::BonusType::Explosion);
    // Three seconds hidden are followed by three seconds shown. Together they must give exactly
    // one report and a closed banner, and no routine may be started on an object that is still
    // inactive.
    Run(3);
    overlay->SetActive(true);
    Run(3);
    EXPECT_THAT(closed, testing::ElementsAre(Game::BonusType::Explosion));
    EXPECT_FALSE(banner->View().IsOpen());
    EXPECT_EQ(log->Count("A routine cannot start"), 0);
}

TEST_F(Screens, ABonusBannerReportsItsCloseOnlyWhenItsTimerClosesIt) {
    using Game::BonusType;
    Launch();
    auto* banner = hub->InGameBonusController();
    std::vector<BonusType> closed;
    Game::UI::Controllers::InGameBonusController::BonusUIClosed().Subscribe(
        [&](BonusType type) { closed.push_back(type); });
    hub->SetLevelLoadingObjectActive(true);
    hub->OnMainMenuClosed();
    Run(1.1); // the level's screens are up
    // No time is run between these two, so they share one opening and give one report, which
    // carries the second type.
    hub->OnInGameBonus(BonusType::HeadShot);
    hub->OnInGameBonus(BonusType::CriticalHit);
    Run(3.2); // 0.5 s opening, 2 s up, 0.5 s closing
    EXPECT_EQ(closed, std::vector{BonusType::CriticalHit}) << "the picture set last";
    EXPECT_FALSE(banner->View().IsOpen());

    // A second bonus while the first's banner is up opens it again with a timer of its own; each timer reports.
    closed.clear();
    hub->OnInGameBonus(BonusType::HeadShot);
    // Counted from the first bonus, its banner is open at 0.5 s and its timer ends at 2.5 s, just
    // before the check at 2.6 s. The second bonus comes at 1 s, so its timer ends at about 3.5 s,
    // before the check at 3.8 s. The last second leaves time for the closing animation.
    Run(1);
    hub->OnInGameBonus(BonusType::Vandalism);
    Run(1.6);
    EXPECT_EQ(closed, std::vector{BonusType::Vandalism}) << "the first timer, with the picture set last";
    Run(1.2);
    EXPECT_EQ(closed, (std::vector{BonusType::Vandalism, BonusType::Vandalism})) << "and the second";
    Run(1);
    EXPECT_FALSE(banner->View().IsOpen());

    closed.clear();
    hub->OnInGameBonus(BonusType::Vandalism);
    // Past the 0.5 s opening and well short of the timer's end, so the pause meets a banner that
    // is fully open with its timer running.
    Run(0.7);
    ASSERT_TRUE(banner->View().IsOpen());
    hub->OpenInGameSettingsMenu();
    Run(1);
    EXPECT_FALSE(banner->View().IsOpen()) << "the pause popup closes it";
    Tap(hub->InGameSettingsMenuController()->View().ContinueButton);
    // Longer than a whole 2 s timer with the clock running again, so a timer that had outlived the
    // pause would have reported by now.
    Run(3);
    EXPECT_TRUE(closed.empty()) << "closed by the pause, not by its timer";
}

TEST_F(Screens, TheLoadingScreenStaysUpForASecond) {
    Launch();
    int started = 0;
    hub->MainMenuPopupClosed.Subscribe([&started] { ++started; });
    hub->SetLevelLoadingObjectActive(true);
    EXPECT_TRUE(hub->LevelLoadingObject()->ActiveSelf());
    // The second counts from the moment the loading screen is shown, not from the menu's closing.
    // The menu closes at 0.3 s, nothing has started at 0.8 s, and the level has started at 1.1 s;
    // counted from the closing, it would not start before 1.3 s.
    Run(0.3);
    hub->OnMainMenuClosed();
    Run(0.5);
    EXPECT_EQ(started, 0);
    Run(0.3);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(hub->LevelLoadingObject()->ActiveSelf());
}

TEST_F(Screens, TheWinPopupCountsTheEarnedCoinsAndAClaimPaysThemMultiplied) {
    Launch();
    const auto& config = *Game::UI::Config();
    EXPECT_EQ(WinController::EarnedCoins(config, 2, 1, 1, 75), 1600);
    EXPECT_EQ(WinController::EarnedCoins(config, 0, 0, 0, 59), 1100);
    using Game::UI::Behaviours::RewardMultiplierBehaviour;
    // The zones are symmetrical about the middle, and a zone's limit already belongs to the next
    // one out: 49 gives 5 but 50 gives 4, 144 gives 4 but 145 gives 3, and 274 gives 3 but 275
    // gives 2. NAN, for which ordered comparisons are false, gets the lowest multiplier.
    for (const auto& [x, multiplier] : std::vector<std::pair<float, int>>{
             {0, 5}, {-49, 5}, {50, 4}, {144, 4}, {-145, 3}, {274, 3}, {275, 2}, {NAN, 2}}) {
        EXPECT_EQ(RewardMultiplierBehaviour::MultiplierAt(x), multiplier) << x;
    }

    PlayerData::SetLevel(5); // level 4 was won: the multiplier bar shows
    const int before = Hollin::GetOwnedQuantity("coin");
    WinController& win = *hub->WinController();
    hub->OnGameOver(true);
    Run(0.6);
    EXPECT_TRUE(win.View().IsOpen());
    const int earned = win.EarnedCoin();
    // This win has an accuracy of 100 and no other bonus, so the level's reward is increased only
    // by one accuracy bonus for each step that fits into 100.
    EXPECT_EQ(earned, config.levelCompleteReward + config.accuracyBonus * (100 / config.accuracyStep));
    EXPECT_NE(win.View().EarnedCoinText()->GetText(),
              TarnwickGames::Utilities::NumberAnimator::DefaultFormatter(earned))
        << "the count is still running";
    // Together with the 0.6 s above this makes 1.4 s: the count must still be running at the first
    // point and be finished by the second, when the button to the next level can be pressed.
    Run(0.8);
    EXPECT_EQ(win.View().EarnedCoinText()->GetText(),
              TarnwickGames::Utilities::NumberAnimator::DefaultFormatter(earned));
    EXPECT_TRUE(win.View().NextLevelButton->Interactable());
    EXPECT_TRUE(win.View().buttonRewardMultiplierPart->ActiveSelf());
    Shoot("win");

    // Read before the tap with no time run in between, so it is the value the claim is paid with.
    // A multiplier of 3 on 1100 earned coins, for example, would add 3300 to the quantity owned
    // before.
    const int multiplier = win.Multiplier();
    EXPECT_GE(multiplier, 2);
    Tap(win.View().ClaimButton);
    win.RewardedClaimSucceeded();
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), before + multiplier * earned);
    int closed = 0;
    hub->GameOverPopupClosed.Subscribe([&closed] { ++closed; });
    // Presses while the popup closes neither pay again nor end the level a second time.
    win.RewardedClaimSucceeded();
    // Switched on by hand, so its button can be pressed at once, while the popup is still closing,
    // without waiting for its delay.
    win.View().lateAppearButton->SetActive(true);
    Tap(win.View().LateCloseButton);
    Tap(win.View().ClaimButton);
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), before + multiplier * earned);
    Run(1.5);
    EXPECT_FALSE(win.View().IsOpen());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(hub->MainMenuController()->View().IsOpen());
}

TEST_F(Screens, TheLosePopupStopsTheClockAndOffersRetryAndHome) {
    Launch();
    LoseController& lose = *hub->LoseController();
    int closed = 0;
    hub->GameOverPopupClosed.Subscribe([&closed] { ++closed; });
    for (const bool retry : {true, false}) {
        // The main menu is open after the launch and again after the first round. Closing it here
        // makes the check at the end of each round show that leaving the popup brought the menu
        // back.
        hub->MainMenuController()->Close();
        hub->OnGameOver(false);
        EXPECT_TRUE(lose.View().IsOpening()) << "no wait before the lose popup";
        lose.ShowReason(Game::Behaviours::LevelState::BulletsOver);
        EXPECT_EQ(lose.View().ReasonText->GetText(), "OUT OF AMMO");
        EXPECT_TRUE(lose.View().ImageOutOfAmmo->ActiveSelf());
        EXPECT_EQ(lose.View().ExtraBulletText->GetText(), "+20");
        if (retry) {
            // Retry is pressed before the clock stops and the way home after it has stopped, so
            // the time scale of 1 checked below covers both a clock that never stopped and one
            // that has to be started again.
            Run(0.6);
            Tap(lose.View().ReplayButton);
        } else {
            Run(2.6);
            EXPECT_FLOAT_EQ(Time::TimeScale(), 0) << "the clock stops 1.5 s after the popup began to open";
            Shoot("lose");
            Tap(lose.View().LoseItButton);
        }
        Run(0.7);
        EXPECT_FALSE(lose.View().IsOpen());
        EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
        EXPECT_TRUE(hub->MainMenuController()->View().IsOpen()) << "home";
    }
    EXPECT_EQ(closed, 2);
    // The remaining reasons are set directly on the popup that has just closed, since ShowReason
    // fills in the text without needing another lost level.
    for (const auto& [reason, text] : std::vector<std::pair<Game::Behaviours::LevelState, std::string>>{
             {Game::Behaviours::LevelState::PlayerHit, "ELIMINATED"},
             {Game::Behaviours::LevelState::TeammateHit, "FRIENDLY FIRE"},
             {Game::Behaviours::LevelState::FlagCaptured, "FLAG CAPTURED"}}) {
        lose.ShowReason(reason);
        EXPECT_EQ(lose.View().ReasonText->GetText(), text);
    }
}

TEST_F(Screens, EveryPopupHasAWayOut) {
    Launch();
    // The 2.5 s let the popup open and its late buttons appear before the tap, and the 1.5 s let
    // it close. The lambda returns nothing because ASSERT_TRUE leaves it with a plain return; a
    // popup that fails to open therefore ends only its own check, and the others are still tried.
    const auto exits = [this](const Engine::SceneObject& button, auto& view) {
        Run(2.5);
        ASSERT_TRUE(view.IsOpen());
        Tap(button);
        Run(1.5);
        EXPECT_FALSE(view.IsOpen()) << button.Name();
    };
    hub->OpenSettingsMenu();
    exits(hub->SettingsMenuController()->View().CloseButton->Owner(), hub->SettingsMenuController()->View());
    hub->OpenInGameSettingsMenu();
    // Checked before any time is run: the call that opens the pause popup stops the clock itself.
    // The popup must then open and answer its button although scaled time stands still, and
    // leaving it must set the scale back to 1.
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
    exits(hub->InGameSettingsMenuController()->View().ContinueButton->Owner(),
          hub->InGameSettingsMenuController()->View());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    hub->CloseAllMenuPages(false); // as while a level is played
    hub->OpenLootBoxClaim();
    exits(*hub->LootBoxClaimController()->Owner().FindDescendant("ContinueButton"),
          hub->LootBoxClaimController()->View());
    hub->CloseAllMenuPages(false); // the claim panel's end opened the menu again
    hub->OpenLootBoxClaimed();
    exits(*hub->LootBoxClaimedController()->Owner().FindDescendant("ContinueButton"),
          hub->LootBoxClaimedController()->View());
    hub->OnGameOver(true);
    exits(hub->WinController()->View().NextLevelButton->Owner(), hub->WinController()->View());
}

TEST_F(Screens, SettingsToggleVibrationAndSound) {
    Launch();
    hub->OpenSettingsMenu();
    Run(0.6);
    Shoot("settings");
    auto& switches = hub->SettingsMenuController()->View().switches;
    const bool vibration = PlayerData::Vibration();
    // The first press switches to the opposite of the stored value and the second switches back,
    // so both directions are checked and the player's setting ends as it began.
    for (const bool on : {!vibration, vibration}) {
        Tap(switches.VibrationButton);
        EXPECT_EQ(PlayerData::Vibration(), on);
        EXPECT_EQ(TarnwickGames::VibrationModule::Vibrator::Enabled(), on);
        EXPECT_EQ(switches.VibrationCancelImage->ActiveSelf(), !on);
    }
    // The cancel images follow the sound manager's switches whatever they read.
    for (int press = 0; press < 2; ++press) {
        Tap(switches.SoundButton);
        EXPECT_EQ(switches.SoundCancelImage->ActiveSelf(), Game::Managers::SoundManager::IsSfxMute());
        Tap(switches.GamePlayMusicButton);
        EXPECT_EQ(switches.GamePlayMusicCancelImage->ActiveSelf(), Game::Managers::SoundManager::IsMusicMute());
    }
    EXPECT_FALSE(hub->SettingsMenuController()->View().GDRPButton->ActiveSelf()) << "no consent service";
}

TEST_F(Screens, ButtonsStayOnScreenAtOtherSizesAndInLandscape) {
    // Looks at the active buttons of the whole scene, including those that lie under the popup,
    // and skips the ones hidden by themselves or by a parent. One pixel of tolerance on each side
    // allows for rounding in the layout.
    const auto onScreen = [](Vec2 size, const char* popup) {
        for (const Button* button : Scenes::FindComponents<Button>()) {
            if (!button->Owner().ActiveInHierarchy()) {
                continue;
            }
            for (const Vec2& corner : button->Owner().GetComponent<RectTransform>()->ScreenCorners()) {
                EXPECT_TRUE(corner.x >= -1 && corner.y >= -1 && corner.x <= size.x + 1 && corner.y <= size.y + 1)
                    << button->Owner().Path() << " over the " << popup << " at " << size.x << "x" << size.y;
            }
        }
    };
    for (const Vec2& size : {Vec2{1080, 2340}, Vec2{1536, 2048}, Vec2{720, 1280}, Vec2{1920, 1080}, Vec2{960, 540}}) {
        Launch(size);
        hub->OpenSettingsMenu();
        Run(0.6);
        Shoot(fmt::format("settings-{}x{}", size.x, size.y));
        onScreen(size, "settings");
        hub->SettingsMenuController()->Close();
        hub->OnGameOver(false);
        Run(2.6);
        Shoot(fmt::format("lose-{}x{}", size.x, size.y));
        onScreen(size, "lose popup");
        // After 2.6 s the lose popup has stopped the clock, so it is left through its own button,
        // which starts the clock again before the win popup needs it.
        hub->LoseController()->View().LoseItButton->OnClick().Raise();
        Run(1);
        hub->OnGameOver(true);
        Run(3);
        Shoot(fmt::format("win-{}x{}", size.x, size.y));
        onScreen(size, "win popup");
    }
}

TEST_F(Screens, APopupCardClosesUpBehindTheRowsItsScreenHides) {
    Launch(); // one canvas unit to the pixel
    // Reports a missing name with EXPECT_NE, since ASSERT_NE cannot be used in a lambda that
    // returns a value, and then falls back to zero corners instead of following a null pointer.
    const auto rectOf = [](const Engine::SceneObject& screen, const char* name) {
        const Engine::SceneObject* object = screen.FindDescendant(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? object->GetComponent<RectTransform>()->ScreenCorners() : std::array<Vec2, 4>{};
    };
    // From the foot of the upper one to the head of the lower one.
    const auto gap = [&](const Engine::SceneObject& screen, const char* upper, const char* lower) {
        return rectOf(screen, upper)[0].y - rectOf(screen, lower)[2].y;
    };

    hub->OpenSettingsMenu();
    Run(0.6);
    const Engine::SceneObject& settings = hub->SettingsMenuController()->Owner();
    ASSERT_FALSE(settings.FindDescendant("GDRPButton")->ActiveSelf()) << "no consent is asked for here";
    EXPECT_NEAR(gap(settings, "Switches", "RestoreButton"), 30, 2) << "where the privacy button would be";
    EXPECT_NEAR(rectOf(settings, "RestoreButton")[0].y - rectOf(settings, "Card")[0].y, 75, 2)
        << "the card ends under the restore button";
    hub->SettingsMenuController()->Close();
    Run(0.6);

    hub->OnGameOver(true);
    // Long enough for the coins to have counted up, after which the popup shows its loot-box bar
    // by itself; from then on the bars can be switched by hand.
    Run(3);
    const Engine::SceneObject& win = hub->WinController()->Owner();
    Engine::SceneObject& lootBox = *win.FindDescendant("LootboxContainer");
    Engine::SceneObject& multiplier = *win.FindDescendant("MultiplierBar");
    // Shows or hides the two bars, then runs frames so that the layout takes up the change before
    // the distance from the last statistics row to the claim button is measured.
    const auto claimUnderStatistics = [&](bool lootBoxShown, bool multiplierShown) {
        lootBox.SetActive(lootBoxShown);
        multiplier.SetActive(multiplierShown);
        Frames();
        return gap(win, "AccuracyRow", "ClaimButton");
    };
    // With both bars hidden this is the baseline for the next checks: if it were 100, showing the
    // multiplier alone would have to make it about 240.
    const float close = claimUnderStatistics(false, false);
    EXPECT_LT(close, 130) << "no room is kept for the hidden multiplier";
    EXPECT_GT(close, 0);
    EXPECT_NEAR(claimUnderStatistics(false, true) - close, 140, 2) << "the multiplier's row";
    EXPECT_EQ(claimUnderStatistics(true, true), claimUnderStatistics(false, true))
        << "the loot-box bar, which shows once the coins have counted up, pushes nothing then";
    EXPECT_GE(gap(win, "LootboxContainer", "Zones"), 0) << "the bars do not overlap";
    EXPECT_GE(gap(win, "Zones", "ClaimButton"), 0);
    EXPECT_GE(gap(win, "ClaimButton", "NextLevelButton"), 0);
}

TEST_F(Screens, TheWinPopupsBannerKeepsClearOfABannerAdvertAtTheFoot) {
    // A banner advert is 50 of the 360 units across a phone's width, at the foot of the screen.
    for (const Vec2& size : {Vec2{1080, 1920}, Vec2{1080, 2340}}) {
        Launch(size);
        hub->OnGameOver(true);
        Run(1);
        Engine::SceneObject& card = *hub->WinController()->Owner().FindDescendant("CrossPromoSmallCard");
        card.SetActive(true);
        Frames();
        // A width of 1080 gives 1080 * 50 / 360 = 150 pixels, the same for both screen heights,
        // since the advert scales with the width alone.
        const float advert = size.x * 50 / 360;
        EXPECT_GE(card.GetComponent<RectTransform>()->ScreenCorners()[0].y, advert) << size.x << "x" << size.y;
    }
}

TEST_F(Screens, TheMapPictureKeepsItsShapeInALandscapeWindow) {
    Launch({1920, 1080});
    Run(0.2);
    Shoot("map-1920x1080");
    const auto* picture = hub->MapController()->View().mapImage->Owner().GetComponent<RectTransform>();
    const auto corners = picture->ScreenCorners();
    const Vec2 size = corners[2] - corners[0];
    // The picture keeps the portrait ratio of 0.5625. At the window's height of 1080 it is about
    // 607 pixels wide, reaching from roughly x 656 to x 1264 around the centre at 960.
    EXPECT_NEAR(size.x / size.y, 1080.0 / 1920.0, 0.01);
    EXPECT_NEAR(size.y, 1080, 1) << "as tall as the window";
    EXPECT_NEAR(corners[0].x + size.x / 2, 960, 1) << "centred";
}

TEST_F(Screens, TheCoinCounterStandsAsideWhileALevelIsPlayed) {
    Launch();
    const Engine::SceneObject& counter = hub->CoinController()->Owner();
    ASSERT_TRUE(counter.ActiveSelf());
    hub->SetLevelLoadingObjectActive(true);
    hub->OnMainMenuClosed();
    Run(1.1);
    EXPECT_FALSE(counter.ActiveSelf()) << "the level's bar shows the bullets there";
    // No time is run before the next check, so the counter has to return within this call, ahead
    // of the popup's opening.
    hub->OnGameOver(true);
    EXPECT_TRUE(counter.ActiveSelf()) << "back for the coins of the win popup";
    hub->OnMainMenuClosed();
    Run(1.1);
    ASSERT_FALSE(counter.ActiveSelf());
    hub->GameEndPopupClosed(); // as the pause popup's way home ends the level
    EXPECT_TRUE(counter.ActiveSelf());
}

} // namespace
} // namespace Tests
