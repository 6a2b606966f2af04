#include "ads/core/Marlo.h"
#include "ads/core/RecordingAnalytics.h"
#include "ads/mediation/MediationFixture.h"
#include "core/managers/GlobalEventsManager.h"
#include "core/managers/InternetConnectionManager.h"
#include "economy/inventory/Hollin.h"
#include "engagement/audio/Rimsby.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Raster.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/PlayerDataManager.h"
#include "remoteconfig/Skarn.h"
#include "standins/mediation/TestAdCanvas.h"
#include "ui/screens/InGameUI.h"
#include "ui/screens/MainMenu.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/WinPopup.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace Tests {
namespace {

using Game::Managers::UIManager;
using TarnwickGames::GameUtilities::Managers::PlayerDataManager;
using TarnwickGames::HollinModule::Hollin;
namespace PlayerData = TarnwickGames::GameUtilities::Models::PlayerData;

/// The ads module over the mediation service and its stand-in, started as the sequencer starts it, with analytics
/// that record what they are sent.
struct AdsOverMediation : MediationTest {
    /// Returns once the ads module is ready: its controllers are initialised and its first loads asked for.
    void StartAds(const nlohmann::json& changes = nlohmann::json::object(),
                  const nlohmann::json& marlo = nlohmann::json::object()) {
        nlohmann::json mediation = {{"AmazonAdapterEnabled", false}};
        mediation.update(changes);
        Configure(mediation, marlo);
        Start();
        TarnwickGames::Orrin::Managers::GlobalEventsManager::Inject();
        TarnwickGames::Orrin::Managers::InternetConnectionManager::Inject();
        TarnwickGames::VistrelModule::Vistrel::RegisterService(
            static_cast<TarnwickGames::VistrelModule::IAdjustAnalyticsService&>(analytics));
        ApplovinMediationService::Inject();
        Marlo::Inject();
        TarnwickGames::DataUsageConsent::DataUsageConsentManager::Instance().Initialize();
        PlayerDataManager::Instance().Initialize();
        Hollin::Instance().Initialize();
        TarnwickGames::RimsbyModule::Rimsby::Instance().Initialize();
        TarnwickGames::SkarnModule::Skarn::Instance().Initialize();
        Marlo::Instance().Initialize();
        ASSERT_TRUE(RunUntil([] { return PlayerDataManager::Instance().IsReady() && Marlo::Instance().Ready(); }));
    }

    RecordingAnalytics analytics;
};

/// The shipped game scene with the ads module over the mediation service and its stand-in, as the desktop runs it.
struct InGame : AdsOverMediation {
    InGame() { SetAsset("Config/ProjectSettings.json", R"({"scenes": ["Scenes/Game"]})"); }

    void Play() {
        StartAds();
        Scenes::LoadFirst();
        Run(6); // the fast banner shows, then the other formats load
        hub = UIManager::Instance();
        ASSERT_NE(hub, nullptr);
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

TEST_F(InGame, InALevelTheTestBannerIsVisibleAndCoversNoControlOfTheHud) {
    Play();
    const Vec2 screen = Screen::Instance().size;
    Tap(Vec2{screen.x / 2, screen.y * 0.19f}); // the map's play button
    Run(3);
    ASSERT_TRUE(hub->OverlayContainer()->ActiveSelf()) << "the level has started";
    ASSERT_TRUE(Marlo::Banner().IsShowing());
    Shoot("ingame-level-hud");

    // The strip in screen points, from the bottom left as touches and corners are.
    const auto strip = sdk->ViewLayout(Sdk::ViewFormat::Banner, sdk->VisibleViews(Sdk::ViewFormat::Banner).at(0));
    const float density = StandIns::TestAdCanvas::Density();
    const Vec2 low{strip.x * density, screen.y - (strip.y + strip.height) * density};
    const Vec2 high{(strip.x + strip.width) * density, screen.y - strip.y * density};
    EXPECT_THAT(sdk->Texts(), testing::Contains("Test ad - Banner - Test Network"));
    EXPECT_GT(low.y, -1) << "on the screen";

    const auto& hud = hub->InGameUIController()->View();
    const std::vector<std::pair<const char*, const Engine::SceneObject*>> controls{
        {"pause", &hud.SettingsButton->Owner()}, {"shot", &hud.ShotButton->Owner()}};
    for (const auto& [name, control] : controls) {
        const auto corners = control->GetComponent<RectTransform>()->ScreenCorners();
        const float bottom = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
        const float left = std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
        const float right = std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
        const bool overlaps = bottom < high.y && left < high.x && right > low.x;
        EXPECT_FALSE(overlaps) << name << " bottom " << bottom << ", strip top " << high.y;
    }
}

TEST_F(AdsOverMediation, NoAdsBoughtWhileTheFastBannerLoadsDropsTheHeldLoadsOfTheFormatsItTurnsOff) {
    // One unit of each full-screen format, so that their only loads are those that the ads module asks for.
    StartAds({{"_androidFastInterstitialAdUnitId", ""}, {"_androidFastRewardedVideoAdUnitId", ""}},
             {{"_noAdsItem", {{"id", "noads"}}}});
    Marlo::Mrec().Load();
    EXPECT_EQ(log->Count("[INTERBUSINESS] Load is blocked, will load once unblocked..."), 1) << "in the fast phase";
    Hollin::AddItem("noads", 1);
    Run(8);
    ASSERT_TRUE(Marlo::NoAds());
    EXPECT_EQ(sdk->Loads("interstitial-default"), 0);
    EXPECT_EQ(sdk->Loads("mrec-default"), 0);
    EXPECT_EQ(sdk->Loads("rewarded-default"), 1);
    EXPECT_TRUE(Marlo::RewardedVideo().IsLoaded()) << "no-ads leaves the rewarded video";
}

TEST_F(AdsOverMediation, AnMrecRefreshIsAReportedRepeatOnlyWhenItPaysWhatTheLastOnePaid) {
    sdk->script.viewRefreshInterval = 5;
    StartAds();
    Marlo::Mrec().Load(); // it loads once the fast banner has shown
    Run(3);
    Marlo::Mrec().Show("shop");
    Frames();
    const auto mrecRepeats = [&] {
        Strings repeats = analytics.Starting("custom ad_error_data");
        std::erase_if(repeats, [](const std::string& line) {
            return line.find(" ad_unit_name=mrec-default ") == std::string::npos;
        });
        return repeats;
    };
    std::vector<std::size_t> counts{mrecRepeats().size()};
    for (const double revenue : {0.002, 0.002}) { // the view keeps one record, which each refresh fills again
        sdk->script.units["mrec-default"].revenue = revenue;
        Run(5);
        counts.push_back(mrecRepeats().size());
    }
    EXPECT_EQ(analytics.Starting("impression 0.002 ").size(), 2U);
    EXPECT_EQ(counts, (std::vector<std::size_t>{0, 0, 1}));
    EXPECT_THAT(mrecRepeats(), testing::ElementsAre(
                                   testing::EndsWith("ad_error_type=RevenueDuplicate ad_error_reason=00:00:05|0.002")));
}

} // namespace
} // namespace Tests
