/*
 * Plays the game scene with dummy adverts and checks what the player gets from them: coins,
 * bullets, shop items and the absence of ads after buying their removal. Play starts a complete
 * new run and can be called several times in a test to act as a restart. Reward only rewrites the
 * dummy service's settings, so the tests follow it with Play. The helpers then work the popups
 * through `hub`, which Play fetches anew for each run.
 */
#include "AdsFixture.h"
#include "ads/core/services/dummy/DummyMediationService.h"
#include "economy/shop/Payments.h"
#include "economy/shop/ShopManager.h"
#include "engagement/audio/Rimsby.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Canvas.h"
#include "game/flow/PlayerDataManager.h"
#include "ui/screens/LosePopup.h"
#include "ui/screens/MainMenu.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/WinPopup.h"

namespace Tests {
namespace {

using Game::Managers::UIManager;
using TarnwickGames::GameUtilities::Managers::PlayerDataManager;
using TarnwickGames::MarloModule::Services::Dummy::DummyMediationService;
namespace PlayerData = TarnwickGames::GameUtilities::Models::PlayerData;

/// The shipped game scene with the ads module started over the dummy mediation service, whose ads load in 1 s.
struct InGame : AdsTest {
    InGame() {
        // With a single scene listed, Scenes::LoadFirst goes straight to the game.
        SetAsset("Config/ProjectSettings.json", R"({"scenes": ["Scenes/Game"]})");
        Reward(true);
    }

    void Reward(bool watched) {
        SetAsset("Config/DummyMediationServiceConfig.json",
                 fmt::format(R"({{"GiveRewardAfterRewardedVideo": {}, "LoadBannerDelay": 1,
                     "LoadInterstitialDelay": 1, "LoadRewardedVideoDelay": 1}})",
                             watched));
    }

    void Play() {
        Start();
        TarnwickGames::Orrin::Managers::GlobalEventsManager::Inject();
        TarnwickGames::Orrin::Managers::InternetConnectionManager::Inject();
        DummyMediationService::Instance().RegisterToModule();
        Marlo::Inject();
        // Differs from LaunchDummy in that player data and Rimsby are also initialized, both
        // before the ads module.
        PlayerDataManager::Instance().Initialize();
        Hollin::Instance().Initialize();
        TarnwickGames::RimsbyModule::Rimsby::Instance().Initialize();
        TarnwickGames::SkarnModule::Skarn::Instance().Initialize();
        Marlo::Instance().Initialize();
        // A failed ASSERT here leaves only Play, not the test that called it, so later failures in
        // the same test may be mere consequences.
        ASSERT_TRUE(RunUntil([] { return PlayerDataManager::Instance().IsReady() && Marlo::Instance().Ready(); }));
        Scenes::LoadFirst();
        // The load delays are 1 s, so 1.1 s is just enough for the banner, interstitial and
        // rewarded video to be ready.
        Run(1.1); // the adverts load meanwhile
        hub = UIManager::Instance();
        ASSERT_NE(hub, nullptr);
    }

    /// Wins a level that shows the multiplier bar, and claims with a video. Returns the coins the claim added.
    int WinAndClaim() {
        PlayerData::SetLevel(5);
        Game::UI::Controllers::WinController& win = *hub->WinController();
        hub->OnGameOver(true);
        Run(1.5);
        // Taken after the popup has had time to open, so the difference holds only what came in
        // from the claim on.
        const int before = Hollin::GetOwnedQuantity("coin");
        // Read right before the tap with no time run in between, so the claim should meet the same
        // multiplier. A multiplier of 3 on 10 earned coins would give 30.
        expected = win.Multiplier() * win.EarnedCoin();
        Tap(win.View().ClaimButton->Owner());
        Run(2);
        return Hollin::GetOwnedQuantity("coin") - before;
    }

    UIManager* hub = nullptr;
    int expected = 0;
};

TEST_F(InGame, AWatchedVideoOnTheWinPopupPaysTheMultipliedCoinsOnceAndAnAbortedOneNothing) {
    Play();
    // EXPECT_EQ holds `expected` by reference, so it compares the value that WinAndClaim has just
    // stored.
    EXPECT_EQ(WinAndClaim(), expected);
    // Without this check a claim of 0 against an expected 0 would pass.
    EXPECT_GT(expected, 0);
    EXPECT_EQ(log->Count("Dummy Interstitial Shown"), 1) << "the popup asks for an interstitial as it opens";

    Reward(false);
    Play();
    EXPECT_EQ(WinAndClaim(), 0);
}

TEST_F(InGame, ExtraBulletsFromTheLosePopupReachTheNextTry) {
    Play();
    const int before = Hollin::GetOwnedQuantity("extraBullet");
    hub->MainMenuController()->Close();
    hub->OnGameOver(false);
    Run(0.6);
    Tap(hub->LoseController()->View().ReplayButton->Owner());
    // The amount comes from the game's own settings, so the test keeps holding when that number is
    // tuned.
    EXPECT_EQ(Hollin::GetOwnedQuantity("extraBullet"), before + Game::UI::Config()->loseExtraBullet);
}

TEST_F(InGame, AfterBuyingNoAdsNoBannerOrInterstitialAppearsAlsoAfterARestartButVideosStillPay) {
    Play();
    ASSERT_TRUE(Marlo::Banner().IsShowing());
    // Stands in for the purchase: "noads" is the id that Settings names as the no-ads item.
    Hollin::AddItem("noads", 1);
    EXPECT_FALSE(Marlo::Banner().IsShowing());
    // Saves the item before the restart, so the second run can find it in the data folder.
    // Clearing the log then limits the counts below to that run.
    TarnwickGames::Orrin::Managers::GlobalEventsManager::Save().Raise();
    log->Clear();
    Play();
    EXPECT_FALSE(Marlo::Banner().IsShowing());
    EXPECT_EQ(WinAndClaim(), expected);
    EXPECT_GT(expected, 0);
    EXPECT_EQ(log->Count("Dummy Banner is shown") + log->Count("Dummy Interstitial Shown"), 0);
    EXPECT_EQ(log->Count("Dummy Rewarded Video Shown"), 1);
}

TEST_F(InGame, AnItemPricedAtThreeVideosIsGrantedAtTheThirdAndAnAbortedVideoCountsNone) {
    Play();
    auto* shop = Game::Managers::ShopManager::Instance();
    ASSERT_NE(shop, nullptr);
    std::shared_ptr<Game::GameItem> item;
    ASSERT_TRUE(Game::Managers::ShopManager::TryGetGameItem("Bottom6", item));
    std::optional<Game::Shop::PaymentList> payments;
    ASSERT_TRUE(shop->TryGetPayment(*item, payments) && payments);
    std::shared_ptr<Game::Shop::PaymentBase> videos;
    for (const auto& payment : *payments) {
        if (std::dynamic_pointer_cast<Game::Shop::RewardedVideoPayment>(payment)) {
            videos = payment;
        }
    }
    ASSERT_TRUE(videos);
    // The loop below buys exactly three times, so it depends on this price.
    ASSERT_EQ(videos->Price(), 3);

    Reward(false);
    Play();
    // The shop belongs to the run, so it is fetched again after each Play, while the item and the
    // payment are kept across runs.
    shop = Game::Managers::ShopManager::Instance();
    shop->BuyItem(item, videos, true);
    Run(2);
    EXPECT_EQ(videos->PriceText(), "0/3") << "an aborted video counts nothing";

    Reward(true);
    Play();
    shop = Game::Managers::ShopManager::Instance();
    for (int watched = 1; watched <= 3; ++watched) {
        // Checked before each video: the player must still own none after zero, one and two of
        // them.
        EXPECT_EQ(Hollin::GetOwnedQuantity("Bottom6"), 0) << watched;
        shop->BuyItem(item, videos, true);
        Run(2); // the video plays, and the next one loads
    }
    EXPECT_EQ(videos->PriceText(), "3/3");
    EXPECT_EQ(Hollin::GetOwnedQuantity("Bottom6"), 1);
    EXPECT_EQ(Game::Managers::ShopManager::EquippedBottomID(), "Bottom6");
}

} // namespace
} // namespace Tests
