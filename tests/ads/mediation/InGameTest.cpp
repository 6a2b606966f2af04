#include "ads/core/Marlo.h"
#include "ads/mediation/MediationFixture.h"
#include "core/managers/GlobalEventsManager.h"
#include "core/managers/InternetConnectionManager.h"
#include "economy/inventory/Hollin.h"
#include "engagement/audio/Rimsby.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Touchscreen.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Raster.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/PlayerDataManager.h"
#include "remoteconfig/Skarn.h"
#include "ui/screens/MainMenu.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/WinPopup.h"

#include <fmt/format.h>

#include <cstdlib>

namespace Tests {
namespace {

using Game::Managers::UIManager;
using TarnwickGames::GameUtilities::Managers::PlayerDataManager;
using TarnwickGames::HollinModule::Hollin;
namespace PlayerData = TarnwickGames::GameUtilities::Models::PlayerData;

/// The shipped game scene with the ads module over the mediation service and its stand-in, as the desktop runs it.
struct InGame : MediationTest {
    InGame() { SetAsset("Config/ProjectSettings.json", R"({"scenes": ["Scenes/Game"]})"); }

    void Play() {
        Configure({{"AmazonAdapterEnabled", false}});
        Start();
        TarnwickGames::Orrin::Managers::GlobalEventsManager::Inject();
        TarnwickGames::Orrin::Managers::InternetConnectionManager::Inject();
        ApplovinMediationService::Inject();
        Marlo::Inject();
        TarnwickGames::DataUsageConsent::DataUsageConsentManager::Instance().Initialize();
        PlayerDataManager::Instance().Initialize();
        Hollin::Instance().Initialize();
        TarnwickGames::RimsbyModule::Rimsby::Instance().Initialize();
        TarnwickGames::SkarnModule::Skarn::Instance().Initialize();
        Marlo::Instance().Initialize();
        ASSERT_TRUE(RunUntil([] { return PlayerDataManager::Instance().IsReady() && Marlo::Instance().Ready(); }));
        Scenes::LoadFirst();
        Run(6); // the fast banner shows, then the other formats load
        hub = UIManager::Instance();
        ASSERT_NE(hub, nullptr);
    }

    void Tap(const Engine::SceneObject& object) {
        const auto corners = object.GetComponent<RectTransform>()->ScreenCorners();
        const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
        Touchscreen::Instance().Report(0, centre, true);
        Frames();
        Touchscreen::Instance().Report(0, centre, false);
        Frames();
    }

    /// Writes what is drawn to a PNG in the folder that VANTARI_SCREENSHOTS names, when it is set.
    static void Shoot(const std::string& name) {
        if (const char* folder = std::getenv("VANTARI_SCREENSHOTS")) {
            const Vec2 size = Screen::Instance().size;
            Raster raster(static_cast<int>(size.x), static_cast<int>(size.y));
            raster.Draw(DrawList::Current().quads);
            raster.SavePng(fmt::format("{}/{}.png", folder, name));
        }
    }

    UIManager* hub = nullptr;
};

TEST_F(InGame, TheTestBannerShowsOnTheMenuAndAWatchedVideoPaysByTouchesOnly) {
    Play();
    EXPECT_TRUE(Marlo::Banner().IsShowing());
    EXPECT_EQ(sdk->VisibleViews(Sdk::ViewFormat::Banner).size(), 1u);
    Shoot("ingame-menu-banner");
    // The strip lies beneath the screens: a touch on the menu's bottom bar reaches the bar.
    const Engine::SceneObject* touched = Engine::EventSystem::Instance().RaycastAt({270, 30});
    ASSERT_NE(touched, nullptr);
    EXPECT_EQ(sdk->FindDrawn(touched->Name()), nullptr) << touched->Name();
    if (std::getenv("VANTARI_SCREENSHOTS")) {
        hub->MainMenuController()->Close();
        Run(3);
        Shoot("ingame-level");
    }

    PlayerData::SetLevel(5);
    Game::UI::Controllers::WinController& win = *hub->WinController();
    hub->OnGameOver(true);
    Run(1.5);
    if (sdk->Showing()) { // the popup's interstitial
        Shoot("ingame-interstitial");
        Tap(*sdk->FindDrawn("Close"));
        Run(1);
    }
    const int before = Hollin::GetOwnedQuantity("coin");
    const int expected = win.Multiplier() * win.EarnedCoin();
    Tap(win.View().ClaimButton->Owner());
    Run(0.5);
    ASSERT_TRUE(sdk->Showing());
    EXPECT_EQ(sdk->Showing()->format, Sdk::FullScreenFormat::Rewarded);
    Shoot("ingame-rewarded");
    Run(5.5);
    Tap(*sdk->FindDrawn("Close"));
    Run(2);
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin") - before, expected);
    EXPECT_GT(expected, 0);
}

} // namespace
} // namespace Tests
