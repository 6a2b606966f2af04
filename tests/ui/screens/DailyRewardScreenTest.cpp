#include "ui/screens/DailyRewardScreen.h"

#include "economy/dailyrewards/DailyRewardManager.h"
#include "economy/inventory/Hollin.h"
#include "engine/runtime/Time.h"
#include "ui/screens/MainMenu.h"
#include "ui/screens/PagesFixture.h"

namespace Tests {
namespace {

using Game::UI::Controllers::DailyRewardController;
using TarnwickGames::DailyRewardSystem::Managers::DailyRewardManager;
using TarnwickGames::HollinModule::Hollin;
namespace PlayerData = TarnwickGames::GameUtilities::Models::PlayerData;

/// The shipped seven rewards: 100, 150 coins, 3 bullets, 250 coins, a helmet, 400 coins and a gun.
struct DailyPage : PagesTest {
    /// The game at that level, `claimed` rewards claimed and `days` rewards due in all, on the daily page.
    void OpenAt(std::uint64_t level, int claimed, int days, bool again = false) {
        SetAsset("Config/SkarnConfig.json", "{}"); // no remote configuration to wait for
        Launch(again);
        DailyRewardManager::Inject();
        ASSERT_TRUE(RunUntil([] { return DailyRewardManager::Instance().IsReady(); }, 1));
        PlayerData::SetLevel(level);
        DailyRewardManager::SetRollCount(claimed);
        // Each day further back makes one more reward due.
        DailyRewardManager::SetRewardClaimedDate(Time::ToLocal(Time::UtcNow()).AddDays(-days));
        ASSERT_EQ(DailyRewardManager::ReadyToClaimDayCount(), days);
        hub->OpenDailyRewardPage();
        Frames();
        page = hub->DailyRewardController();
    }

    /// Each day shown as "DAY n reward", with + for a claimed day and * for one that shines.
    std::string Days() const {
        std::string days;
        for (const auto& cell : page->View().rewardList) {
            days += (days.empty() ? "" : ", ") + cell->dayText->GetText() + " " + cell->rewardText->GetText() +
                    (cell->tickIcon->ActiveSelf() ? "+" : "") + (cell->shineEffect->IsPlaying() ? "*" : "");
        }
        return days;
    }
    std::string Button() const {
        const auto& view = page->View();
        if (view.beforeLevelThree->ActiveSelf()) {
            return "locked";
        }
        return view.claimButtonText->GetText() + (view.cliamButton->Interactable() ? "" : "*");
    }
    bool OnTheMap() const { return hub->MapController()->View().IsOpen(); }

    DailyRewardController* page = nullptr;
};

TEST_F(DailyPage, OnePressClaimsEveryDueRewardOneASecondAndThenGoesBackToTheMap) {
    OpenAt(5, 0, 3);
    EXPECT_EQ(Days(), "DAY 1 100*, DAY 2 150*, DAY 3 3*, DAY 4 250, DAY 5 , DAY 6 400, DAY 7 ")
        << "a single item shows no number";
    EXPECT_EQ(Button(), "TAP TO CLAIM");
    Shoot("daily-due");

    Tap(page->View().cliamButton->Owner());
    EXPECT_EQ(DailyRewardManager::RollCount(), 1);
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 100);
    Run(1.05);
    EXPECT_EQ(DailyRewardManager::RollCount(), 2);
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 250);
    Run(1);
    EXPECT_EQ(DailyRewardManager::RollCount(), 3);
    EXPECT_EQ(Hollin::GetOwnedQuantity("extraBullet"), 3);
    EXPECT_EQ(Days(), "DAY 1 100+, DAY 2 150+, DAY 3 3+, DAY 4 250, DAY 5 , DAY 6 400, DAY 7 ");
    EXPECT_EQ(Button(), "NEW REWARD TOMORROW*");
    Run(0.5);
    Shoot("daily-claimed");
    Run(1.5);
    EXPECT_FALSE(OnTheMap());
    Run(1.1);
    EXPECT_EQ(DailyRewardManager::RollCount(), 3) << "nothing more was due";
    EXPECT_TRUE(OnTheMap()) << "two seconds after the last claim";
}

TEST_F(DailyPage, ClosingThePageDuringTheLastWaitKeepsItFromSwitchingToTheMap) {
    OpenAt(5, 0, 1);
    Tap(page->View().cliamButton->Owner());
    Run(1.5);
    hub->OpenShopPage();
    EXPECT_FALSE(page->IsActive());
    Run(3);
    EXPECT_FALSE(OnTheMap());
}

TEST_F(DailyPage, ShowsWhatCanBeClaimedAndWhen) {
    struct Case {
        std::uint64_t level;
        int claimed, days;
        const char* button;
        const char* first;
    };
    const Case cases[] = {
        {2, 0, 1, "locked", "DAY 1 100*"},               // due before the rewards unlock
        {4, 1, 1, "NEW REWARD TOMORROW*", "DAY 1 100+"}, // nothing due
        {4, 7, 7, "NEW REWARD TOMORROW*", "DAY 1 100+"}, // a whole week claimed, the next not due yet
        {4, 7, 8, "TAP TO CLAIM", "DAY 8 100*"},         // the eighth day starts the next week, and the list again
    };
    bool again = false;
    for (const Case& test : cases) {
        SCOPED_TRACE(fmt::format("level {}, {} of {}", test.level, test.claimed, test.days));
        OpenAt(test.level, test.claimed, test.days, std::exchange(again, true));
        EXPECT_EQ(Button(), test.button);
        EXPECT_EQ(Days().substr(0, std::string_view(test.first).size()), test.first);
    }
    Tap(page->View().cliamButton->Owner());
    EXPECT_EQ(DailyRewardManager::RollCount(), 8);
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 100);
    EXPECT_EQ(Days().substr(0, 11), "DAY 8 100+,");
}

} // namespace
} // namespace Tests
