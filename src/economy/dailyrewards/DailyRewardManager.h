#pragma once

#include "core/events/Subject.h"
#include "core/lifecycle/Singletons.h"
#include "economy/dailyrewards/DailyRewardConfig.h"
#include "engine/base/DateTime.h"

namespace TarnwickGames::DailyRewardSystem::Managers {

/// One reward a day, counted in local calendar days from the day before the first start; missed days stay due.
/// The n-th claim gives the n-th reward of the list, and after its last entry the list starts over. The count and
/// the start date live in the player data; the days follow the network clock once it is synced.
class DailyRewardManager final : public Orrin::AsyncSingleton<DailyRewardManager> {
public:
    static constexpr std::string_view RollCountKey = "dailyRewardRollCount";
    static constexpr std::string_view RewardClaimedDateKey = "dailyRewardClaimedDate";
    static constexpr std::string_view TimerKey = "DailyRewardReady";

    /// The load hook: takes the configuration and starts once the player data has.
    static void Inject();

    /// The rewards claimed so far.
    static int RollCount();
    static void SetRollCount(int count);
    /// The start of the count, in local time; a day before now when nothing is stored.
    static Engine::DateTime RewardClaimedDate();
    static void SetRewardClaimedDate(Engine::DateTime local);
    /// Whole local calendar days from the start date to today; 1 on the day of the first start.
    static int ReadyToClaimDayCount();
    static bool IsDailyRewardAvailable();
    /// In seconds: until the next local midnight, when one more reward becomes due.
    static double TimeToNextReward();

    /// Gives the current reward, if there is one. Callers check that one is due first.
    void ClaimReward();
    /// For each day index from `from` to `to`, an entry picked by a generator seeded with that index.
    std::vector<Models::RewardEntry> GetRewards(int from, int to) const;

    const std::shared_ptr<Models::DailyRewardConfig>& Config() const { return config; }
    /// The rewards in use: the configuration's, or those of its JSON text.
    const std::vector<Models::RewardEntry>& Rewards() const { return _rewards; }

    std::shared_ptr<Models::DailyRewardConfig> config;
    /// Whether a reward is due and there is one to give.
    Utilities::Subject<bool> DailyRewardAvailable{false};
    /// The entry that the next claim gives; none when the manager offers no rewards.
    Utilities::Subject<std::optional<Models::RewardEntry>> CurrentReward;
    /// Raised once per claim, after the item was added and the count stored.
    Engine::Event<> dailyRewardTaken;
    /// Whether a wait for the next reward is armed.
    bool timerSetup = false;

    /// The stored form of a local time: its UTC instant in ticks, the top bit marking it as local.
    static std::int64_t ToBinary(Engine::DateTime local);
    /// A stored date as local time.
    static Engine::DateTime FromBinary(std::int64_t data);

protected:
    void OnInitialize(Orrin::SetResult setResult) override;

private:
    void OnPlayerDataReady(Orrin::InitializationResult result);
    /// Whether remote configuration writes the remote keys of that configuration.
    static bool SyncedRemotely(const std::shared_ptr<Models::DailyRewardConfig>& configuration);
    /// Takes `enabled` and the reward list from the configuration, once, and reports.
    void ReadConfiguration();
    /// Whether a reward can be claimed now: one is due and the manager has one to give.
    bool Due() const;
    void RefreshCurrentReward();
    void SetTimerIfNeeded();
    void OnTimeout();

    Orrin::SetResult _setResult;
    std::vector<Models::RewardEntry> _rewards;
    bool _offersRewards = false;
};

} // namespace TarnwickGames::DailyRewardSystem::Managers
