/*
 * Decides when a daily reward is due, hands it to the inventory and waits for the next local
 * midnight. Starting runs in stages: player data first, then remote configuration if it lists this
 * asset, then the reward list is read. From there a reward is due while the stored claim count is
 * below the number of days since the stored start date. A claim and a timeout both recompute that
 * state and arm the timer again if nothing is due.
 */
#include "economy/dailyrewards/DailyRewardManager.h"

#include "core/managers/DateTimeUtility.h"
#include "core/managers/TimeoutManager.h"
#include "economy/inventory/Hollin.h"
#include "engine/base/Random.h"
#include "engine/runtime/Time.h"
#include "game/flow/PlayerDataManager.h"
#include "remoteconfig/Skarn.h"

#include <algorithm>
#include <optional>

namespace TarnwickGames::DailyRewardSystem::Managers {

using GameUtilities::Managers::PlayerDataManager;
using Orrin::InitializationResult;
using Orrin::Managers::TimeoutManager;

namespace {

// The stored 64 bits hold the tick count in the lower 62 and the kind of time in the top two. The
// ceiling is one more than the largest tick count that fits.
constexpr std::uint64_t LocalMask = 0x8000'0000'0000'0000;
constexpr std::uint64_t TicksMask = 0x3FFF'FFFF'FFFF'FFFF;
constexpr std::int64_t TicksCeiling = 0x4000'0000'0000'0000;

bool IsBlank(std::string_view text) {
    return std::ranges::all_of(text, [](unsigned char letter) { return std::isspace(letter) != 0; });
}

} // namespace

void DailyRewardManager::Inject() {
    DailyRewardManager& manager = Instance();
    manager.config = Engine::Resources::Load<Models::DailyRewardConfig>("Config/DailyRewardConfig");
    manager.Initialize();
}

// At two hours ahead of UTC, local 10:00 is stored as the ticks of 08:00 with the top bit set.
std::int64_t DailyRewardManager::ToBinary(Engine::DateTime local) {
    // The device's offset near that moment, as local time is ahead of UTC by it.
    const Engine::DateTime guess{local.ticks, Engine::DateTime::Kind::Utc};
    std::int64_t ticks = local.ticks - (Engine::Time::ToLocal(guess).ticks - guess.ticks);
    // A time just after the calendar's start can fall before it in UTC. Such a negative count
    // wraps to just below the ceiling, where FromBinary recognises it.
    if (ticks < 0) {
        ticks += TicksCeiling;
    }
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | LocalMask);
}

Engine::DateTime DailyRewardManager::FromBinary(std::int64_t data) {
    const auto bits = static_cast<std::uint64_t>(data);
    auto ticks = static_cast<std::int64_t>(bits & TicksMask);
    // Without the top bit, the next bit marks a UTC time, which is converted; with neither set,
    // the ticks are taken as local already.
    if ((bits & LocalMask) == 0) {
        const bool utc = (bits & ~TicksMask) != 0;
        return utc ? Engine::Time::ToLocal({ticks, Engine::DateTime::Kind::Utc})
                   : Engine::DateTime{ticks, Engine::DateTime::Kind::Local};
    }
    // Undoes the wrap of ToBinary: a count within the last day below the ceiling stands for a
    // negative one.
    if (ticks > TicksCeiling - Engine::DateTime::TicksPerDay) {
        ticks -= TicksCeiling;
    }
    return Engine::Time::ToLocal({ticks, Engine::DateTime::Kind::Utc});
}

int DailyRewardManager::RollCount() {
    return PlayerDataManager::Get<int>(RollCountKey, 0);
}

void DailyRewardManager::SetRollCount(int count) {
    PlayerDataManager::Set<int>(RollCountKey, count);
}

Engine::DateTime DailyRewardManager::RewardClaimedDate() {
    // A date of another type reads as an absent one, not as the first day of the calendar.
    const auto stored = PlayerDataManager::Get<std::optional<std::int64_t>>(RewardClaimedDateKey, std::nullopt);
    return stored ? FromBinary(*stored) : Orrin::DateTimeUtility::Now().AddDays(-1);
}

void DailyRewardManager::SetRewardClaimedDate(Engine::DateTime local) {
    PlayerDataManager::Set<std::int64_t>(RewardClaimedDateKey, ToBinary(local));
}

// Both times are cut to midnight before subtracting, so a start at 23:50 yesterday counts as 1 at
// 00:10 today. The result is negative if the clock now stands days before the start date.
int DailyRewardManager::ReadyToClaimDayCount() {
    const std::int64_t days =
        (Orrin::DateTimeUtility::Now().Date().ticks - RewardClaimedDate().Date().ticks) / Engine::DateTime::TicksPerDay;
    return static_cast<int>(std::clamp<std::int64_t>(days, INT32_MIN, INT32_MAX));
}

bool DailyRewardManager::IsDailyRewardAvailable() {
    return RollCount() < ReadyToClaimDayCount();
}

// At 22:30 this gives 5400.
double DailyRewardManager::TimeToNextReward() {
    const Engine::DateTime now = Orrin::DateTimeUtility::Now();
    return now.Date().AddDays(1) - now;
}

void DailyRewardManager::OnInitialize(Orrin::SetResult setResult) {
    _setResult = std::move(setResult);
    // Keeps claims without effect until ReadConfiguration has run, also when the manager is
    // started again.
    _offersRewards = false;
    PlayerDataManager::Instance().WhenReady({this, &DailyRewardManager::OnPlayerDataReady});
}

void DailyRewardManager::OnPlayerDataReady(InitializationResult result) {
    // Fixes the start date once. Without a stored date, RewardClaimedDate would answer with
    // yesterday on each call and the day count would stay at 1.
    if (!PlayerDataManager::Has(RewardClaimedDateKey)) {
        SetRewardClaimedDate(Orrin::DateTimeUtility::Now().AddDays(-1));
    }
    if (result != InitializationResult::Initialized || !config) {
        _setResult(InitializationResult::FailedToInitialize);
        return;
    }
    // Remote configuration starts after the player data: where it syncs this configuration, its two remote keys are
    // read once it has written them, whatever its result.
    if (SyncedRemotely(config)) {
        SkarnModule::Skarn::Instance().WhenReady({this, [this](InitializationResult) { ReadConfiguration(); }});
    } else {
        ReadConfiguration();
    }
}

bool DailyRewardManager::SyncedRemotely(const std::shared_ptr<Models::DailyRewardConfig>& configuration) {
    const auto* synced = SkarnModule::Skarn::ConfigList();
    // Compares pointers, so only this very asset counts, not one with equal contents; without a
    // list the answer is false.
    return synced && std::ranges::any_of(*synced, [&](const SkarnModule::ConfigAsset& listed) {
               return listed.asset == configuration;
           });
}

void DailyRewardManager::ReadConfiguration() {
    if (!config->enabled) {
        // Offers nothing: no current reward, and a claim does nothing.
        _setResult(InitializationResult::FailedToInitialize);
        return;
    }
    _rewards = config->rewards.rewards;
    if (!IsBlank(config->rewardsJson)) {
        // A parsed list replaces the configured one even when it is empty, and then there is
        // nothing to claim.
        if (auto parsed = Models::ParseRewards(config->rewardsJson)) {
            _rewards = std::move(parsed->rewards);
        } else {
            Engine::Log::Error("The daily rewards' JSON text is no list of rewards; the configured list stays");
        }
    }
    // Order matters here: Due reads this flag, and SetTimerIfNeeded reads the availability set on
    // the next line. The result is reported last, when the state is complete.
    _offersRewards = true;
    DailyRewardAvailable.SetValue(Due());
    SetTimerIfNeeded();
    RefreshCurrentReward();
    _setResult(InitializationResult::Initialized);
}

bool DailyRewardManager::Due() const {
    return _offersRewards && !_rewards.empty() && IsDailyRewardAvailable();
}

void DailyRewardManager::RefreshCurrentReward() {
    if (!_offersRewards || _rewards.empty()) {
        CurrentReward.SetValue(std::nullopt);
        return;
    }
    // With three entries and four claims the index is 4 % 3 = 1, the second entry. A negative
    // stored count is read as 0, as its unsigned form would be a huge number.
    const int count = std::max(RollCount(), 0);
    CurrentReward.SetValue(_rewards[static_cast<std::size_t>(count) % _rewards.size()]);
}

void DailyRewardManager::ClaimReward() {
    const auto reward = CurrentReward.Value();
    if (!_offersRewards || !reward) {
        return;
    }
    HollinModule::Hollin::AddItem(reward->reward.itemId, reward->reward.quantity);
    // Stored before the refresh below, since both the next entry and Due are worked out from the
    // count. Listeners of the event run in between and still find the claimed entry in
    // CurrentReward.
    SetRollCount(RollCount() + 1);
    dailyRewardTaken.Raise();
    RefreshCurrentReward();
    DailyRewardAvailable.SetValue(Due());
    SetTimerIfNeeded();
}

std::vector<Models::RewardEntry> DailyRewardManager::GetRewards(int from, int to) const {
    std::vector<Models::RewardEntry> picked;
    if (_rewards.empty()) {
        return picked;
    }
    for (int day = from; day <= to; ++day) {
        // Seeding per day makes the pick depend only on the index and the list's size, so
        // overlapping ranges agree on their shared days. A range with `from` above `to` yields
        // nothing.
        Engine::Random chance(static_cast<std::uint64_t>(static_cast<std::int64_t>(day)));
        picked.push_back(_rewards[static_cast<std::size_t>(chance.Range(0, static_cast<int>(_rewards.size())))]);
    }
    return picked;
}

void DailyRewardManager::SetTimerIfNeeded() {
    // One wait at a time, and none while a reward is due; the claim that uses up the last due
    // reward arms it.
    if (DailyRewardAvailable.Value() || timerSetup) {
        return;
    }
    TimeoutManager* timeouts = TimeoutManager::Instance();
    if (!timeouts) {
        return;
    }
    timerSetup = true;
    timeouts->CreateContext(std::string(TimerKey), static_cast<float>(TimeToNextReward()));
    timeouts->StartListeningForTimeout(TimerKey, {this, &DailyRewardManager::OnTimeout});
}

void DailyRewardManager::OnTimeout() {
    if (TimeoutManager* timeouts = TimeoutManager::Instance()) {
        timeouts->StopListeningForTimeout(TimerKey, {this, &DailyRewardManager::OnTimeout});
    }
    DailyRewardAvailable.SetValue(Due());
    // Cleared before the call below, which would otherwise return at once. A listener that claims
    // during SetValue above arms nothing, as the flag is still set then.
    timerSetup = false;
    SetTimerIfNeeded();
}

} // namespace TarnwickGames::DailyRewardSystem::Managers
