/*
 * Binds the daily reward settings to their field names, looks up reward pictures and turns JSON
 * text into a reward list.
 */
#include "economy/dailyrewards/DailyRewardConfig.h"

#include "engine/ui/Graphic.h"

namespace TarnwickGames::DailyRewardSystem::Models {

std::shared_ptr<Engine::Sprite> RewardEntry::Thumbnail(const DailyRewardConfig& config) const {
    const auto found = config.thumbnails.find(spriteId);
    return found == config.thumbnails.end() ? nullptr : found->second;
}

void DailyRewardConfig::Describe(Engine::Fields& fields) {
    Asset::Describe(fields);
    // Only this switch and the JSON text carry a remote key; the list and the pictures have none.
    fields.Add("enabled", enabled).Remote("dailyRewardsEnabled");
    fields.Add("rewards", rewards);
    fields.Add("rewardsJson", rewardsJson).Remote("dailyRewardsJson");
    fields.Add("thumbnails", thumbnails);
}

std::optional<RewardsCollection> ParseRewards(std::string_view json) {
    // Any standard exception from parsing or reading becomes an empty result, so callers need no
    // handler.
    try {
        RewardsCollection collection;
        Engine::ReadValue(collection, Engine::JsonReader::Parse(json, "dailyRewardsJson"));
        return collection;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace TarnwickGames::DailyRewardSystem::Models
