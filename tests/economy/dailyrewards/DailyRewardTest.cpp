/*
 * Drives the daily reward manager with a device clock that the tests set, on a small list of three
 * rewards. The fixture prepares the configuration and the time, Launch starts the player data, the
 * inventory and the manager in that order, and the tests then move the time and claim. What is due
 * follows from two stored values: the date set at the first start, which gives the days ready, and
 * the number of claims made.
 */
#include "core/managers/GlobalEventsManager.h"
#include "economy/dailyrewards/DailyRewardManager.h"
#include "economy/inventory/Hollin.h"
#include "game/flow/PlayerDataManager.h"
#include "support/RuntimeTest.h"

namespace Tests {
namespace {

using TarnwickGames::DailyRewardSystem::Managers::DailyRewardManager;
using TarnwickGames::GameUtilities::Managers::PlayerDataManager;
using TarnwickGames::HollinModule::Hollin;
using TarnwickGames::Orrin::InitializationResult;

/// Three rewards: 10 coins, 20 coins, then a gun.
constexpr std::string_view Rewards = R"({"enabled": true, "rewardsJson": "", "rewards": {"rewards": [
    {"spriteId": "coin", "reward": {"itemId": "coin", "quantity": 10}},
    {"spriteId": "coin", "reward": {"itemId": "coin", "quantity": 20}},
    {"spriteId": "gun", "reward": {"itemId": "Gun3", "quantity": 1}}]},
    "thumbnails": {"coin": "UI/Coin"}})";

// SetLocalNow moves the clock alone, while Wait also runs the game. The time and configuration set
// by the constructor can be replaced by a test before it calls Launch.
struct DailyRewards : RuntimeTest {
    DailyRewards() {
        SetAsset("Config/DailyRewardConfig.json", std::string(Rewards));
        SetAsset("Config/SkarnConfig.json", "{}"); // no remote configuration to wait for
        clock->SetUtcOffset(2 * 3600);             // local time is two hours ahead
        SetLocalNow(2025, 3, 10, 15.0);
    }

    /// Sets the device's local time to that day at the hour.
    void SetLocalNow(int year, int month, int day, double hour) const {
        // Takes off the two hours of the offset set in the constructor, and must change along with
        // it: 15.0 local is stored as 13:00 UTC, and 1.0 as 23:00 on the day before.
        clock->SetUtcNow(DateTime::FromDate(year, month, day).AddSeconds(hour * 3600 - 2 * 3600));
    }

    /// Moves the device clock and the run's time on together.
    void Wait(double hours) { Run(hours * 3600); }

    /// A run with the player data, the inventory and the manager started.
    void Launch() {
        Start();
        TarnwickGames::Orrin::Managers::GlobalEventsManager::Inject();
        PlayerDataManager::Instance().Initialize();
        Hollin::Instance().Initialize();
        DailyRewardManager::Inject();
        // A failed ASSERT here leaves Launch but not the test that called it.
        ASSERT_TRUE(RunUntil([] { return DailyRewardManager::Instance().IsReady(); }, 1));
        // Counts claims that gave something. Launch does not reset the tally, so a test that
        // launches twice does so itself.
        Manager().dailyRewardTaken.Subscribe([this] { ++taken; });
    }

    static DailyRewardManager& Manager() { return DailyRewardManager::Instance(); }
    static bool Available() { return Manager().DailyRewardAvailable.Value(); }
    // The reward as "id quantity", or "none" while there is no current reward.
    static std::string Current() {
        const auto& reward = Manager().CurrentReward.Value();
        return reward ? fmt::format("{} {}", reward->reward.itemId, reward->reward.quantity) : "none";
    }

    int taken = 0;
};

TEST_F(DailyRewards, TheFirstStartOffersOneRewardAndTheNextComesAtLocalMidnight) {
    Launch();
    EXPECT_EQ(Manager().State(), InitializationResult::Initialized);
    EXPECT_EQ(DailyRewardManager::RewardClaimedDate().ToString(), "03/09/2025 15:00:00") << "yesterday, local";
    // Calendar days from the stored date to today: from 9 to 10 March is 1. Storing yesterday is
    // what makes a first reward due at once.
    EXPECT_EQ(DailyRewardManager::ReadyToClaimDayCount(), 1);
    EXPECT_EQ(DailyRewardManager::RollCount(), 0);
    EXPECT_TRUE(Available());
    EXPECT_EQ(Current(), "coin 10");
    EXPECT_NE(Manager().CurrentReward.Value()->Thumbnail(*Manager().Config()), nullptr);

    Manager().ClaimReward();
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 10);
    EXPECT_EQ(DailyRewardManager::RollCount(), 1);
    EXPECT_EQ(taken, 1);
    EXPECT_FALSE(Available());
    // True while the wait for the next reward is running, and false again once that reward becomes
    // available.
    EXPECT_TRUE(Manager().timerSetup);
    EXPECT_EQ(Current(), "coin 20");
    EXPECT_DOUBLE_EQ(DailyRewardManager::TimeToNextReward(), 9 * 3600);

    // 8.99 hours after 15:00 it is 23:59:24; the further 0.02 hours lead to 00:00:36, just past
    // midnight.
    Wait(8.99);
    EXPECT_FALSE(Available());
    Wait(0.02);
    EXPECT_TRUE(Available()) << "the wait ended at local midnight";
    EXPECT_FALSE(Manager().timerSetup);
}

TEST_F(DailyRewards, MissedDaysStayDueAndAreClaimedOneAfterAnother) {
    Launch();
    Manager().ClaimReward();
    Wait(24);
    Manager().ClaimReward();
    SetLocalNow(2025, 3, 14, 9.0); // four calendar days after the first start
    // From 9 to 14 March is 5 days. Two are claimed already, so the loop below finds 3.
    EXPECT_EQ(DailyRewardManager::ReadyToClaimDayCount(), 5);
    int claimed = 0;
    while (DailyRewardManager::IsDailyRewardAvailable()) {
        Manager().ClaimReward();
        ++claimed;
    }
    EXPECT_EQ(claimed, 3);
    EXPECT_EQ(DailyRewardManager::RollCount(), 5);
}

TEST_F(DailyRewards, AStartBeforeMidnightHasTwoRewardsDueJustAfterIt) {
    SetLocalNow(2025, 3, 10, 23.0 + 59.0 / 60);
    Launch();
    // The clock goes from 23:59 on the 10th to 00:01 on the 11th. Counted from the 9th that is two
    // calendar days, although little more than 24 hours lie between them.
    Wait(2.0 / 60);
    EXPECT_EQ(DailyRewardManager::ReadyToClaimDayCount(), 2);
    Manager().ClaimReward();
    EXPECT_TRUE(Available());
    Manager().ClaimReward();
    EXPECT_FALSE(Available());
}

TEST_F(DailyRewards, TheListStartsOverAfterItsLastEntry) {
    Launch();
    // Makes 11 days due, more than the five claims need, so the list wraps without any waiting.
    SetLocalNow(2025, 3, 20, 12.0);
    Strings given;
    for (int claim = 0; claim < 5; ++claim) {
        // Read before the claim, which moves the current reward on to the next entry.
        given.push_back(Current());
        Manager().ClaimReward();
    }
    EXPECT_EQ(given, (Strings{"coin 10", "coin 20", "Gun3 1", "coin 10", "coin 20"}));
}

TEST_F(DailyRewards, TheStartDateIsStoredOnceInTheBinaryDateForm) {
    Launch();
    const auto stored = PlayerDataManager::Get<std::int64_t>(DailyRewardManager::RewardClaimedDateKey, 0);
    EXPECT_EQ(DailyRewardManager::FromBinary(stored).ToString(), "03/09/2025 15:00:00");
    Manager().ClaimReward();
    Restart();
    PlayerDataManager::Instance().Initialize();
    DailyRewardManager::Inject();
    ASSERT_TRUE(RunUntil([] { return DailyRewardManager::Instance().IsReady(); }, 1));
    // Compared as the raw number: neither the claim nor the restart may write the date again, as
    // that would shift the days that are due.
    EXPECT_EQ(PlayerDataManager::Get<std::int64_t>(DailyRewardManager::RewardClaimedDateKey, 0), stored);
    EXPECT_EQ(Current(), "coin 20");

    // 2025-01-01 00:00 UTC, marked as local time.
    EXPECT_EQ(DailyRewardManager::FromBinary(-8584659172854775808LL).ToString(), "01/01/2025 02:00:00");
    // The sign bit carries the mark for local time. Without it 638,712,864,000,000,000 remains,
    // the count of 100-nanosecond ticks from year 1 to 2025 in UTC. The round trip must keep both
    // parts.
    EXPECT_EQ(DailyRewardManager::ToBinary(DailyRewardManager::FromBinary(-8584659172854775808LL)),
              -8584659172854775808LL);
}

TEST_F(DailyRewards, ADisabledManagerOrAnEmptyListOffersNothingAndAClaimGivesNothing) {
    for (const std::string config : {R"({"enabled": false, "rewards": {"rewards": [
                                         {"reward": {"itemId": "coin", "quantity": 10}}]}})",
                                     R"({"rewards": {"rewards": []}})"}) {
        SetAsset("Config/DailyRewardConfig.json", config);
        taken = 0;
        Launch();
        EXPECT_EQ(Current(), "none") << config;
        Manager().ClaimReward();
        EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 0) << config;
        EXPECT_EQ(taken, 0) << config;
        EXPECT_EQ(DailyRewardManager::RollCount(), 0) << config;
    }
    // These two checks follow the loop and so speak of its last configuration, the empty list.
    EXPECT_EQ(Manager().State(), InitializationResult::Initialized) << "an empty list is no failure";
    EXPECT_FALSE(Available()) << "a day is due, but there is nothing to give";
}

TEST_F(DailyRewards, UntilThePlayerDataIsReadyThereIsNothingToClaim) {
    // Start without Launch, since Launch would initialize the player data whose absence is tested
    // here.
    Start();
    Hollin::Instance().Initialize();
    DailyRewardManager::Inject();
    Frames(3);
    EXPECT_FALSE(Manager().IsReady()) << "it waits for the player data";
    Manager().ClaimReward();
    EXPECT_EQ(Current(), "none");
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 0);
}

TEST_F(DailyRewards, ARemoteListReplacesTheConfiguredOneAndABrokenOneIsIgnored) {
    // rewardsJson holds JSON text inside a JSON string, hence the escaped quotes. When it can be
    // read, it wins over the list in "rewards".
    SetAsset("Config/DailyRewardConfig.json",
             R"({"rewards": {"rewards": [{"reward": {"itemId": "coin", "quantity": 1}}]},
        "rewardsJson": "{\"rewards\": [{\"spriteId\": \"b\", \"reward\": {\"itemId\": \"extraBullet\", \"quantity\": 2}}]}"})");
    Launch();
    EXPECT_EQ(Current(), "extraBullet 2");

    SetAsset("Config/DailyRewardConfig.json",
             R"({"rewards": {"rewards": [{"reward": {"itemId": "coin", "quantity": 1}}]},
        "rewardsJson": "[1, 2"})");
    // The text "[1, 2" lacks its closing bracket, so the configured coin is offered and the log
    // notes the failure once.
    Launch();
    EXPECT_EQ(Current(), "coin 1");
    EXPECT_EQ(log->Count("no list of rewards"), 1);
}

TEST_F(DailyRewards, TheSameDayIndexAlwaysPicksTheSameReward) {
    Launch();
    // Both ends are included, so -5 to 20 gives 26 rewards, and day indexes below zero are valid.
    const auto first = Manager().GetRewards(-5, 20);
    EXPECT_EQ(first.size(), 26u);
    EXPECT_EQ(first, Manager().GetRewards(-5, 20));
    // Day 3 stands at index 3 - (-5) = 8, so a range that starts elsewhere must agree with the
    // longer one.
    EXPECT_EQ(Manager().GetRewards(3, 3).front(), first[8]);
}

} // namespace
} // namespace Tests
