#pragma once

#include "engine/assets/Fields.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Sprite;
}

namespace TarnwickGames::RewardSystems::Models {

/// A quantity of an inventory item.
struct Reward {
    void Describe(Engine::Fields& fields) {
        fields.Add("itemId", itemId);
        fields.Add("quantity", quantity);
    }
    bool operator==(const Reward&) const = default;

    std::string itemId;
    int quantity = 0;
};

} // namespace TarnwickGames::RewardSystems::Models

namespace TarnwickGames::DailyRewardSystem::Models {

class DailyRewardConfig;

/// One day's reward and the key of its picture.
struct RewardEntry {
    void Describe(Engine::Fields& fields) {
        fields.Add("spriteId", spriteId);
        fields.Add("reward", reward);
    }
    bool operator==(const RewardEntry&) const = default;

    /// The picture under `spriteId` in the configuration's thumbnails; null when there is none.
    std::shared_ptr<Engine::Sprite> Thumbnail(const DailyRewardConfig& config) const;

    std::string spriteId;
    RewardSystems::Models::Reward reward;
};

/// The rewards in the order they are given: the n-th claim gives the n-th entry.
struct RewardsCollection {
    void Describe(Engine::Fields& fields) { fields.Add("rewards", rewards); }

    std::vector<RewardEntry> rewards;
};

/// The daily rewards, loaded from "Config/DailyRewardConfig".
class DailyRewardConfig final : public Engine::Asset {
public:
    void Describe(Engine::Fields& fields) override;

    bool enabled = true;
    RewardsCollection rewards;
    /// The JSON text of a RewardsCollection; when it is not blank it replaces `rewards`.
    std::string rewardsJson;
    std::map<std::string, std::shared_ptr<Engine::Sprite>> thumbnails;
};

/// The collection that the text holds, or none when it is not one.
std::optional<RewardsCollection> ParseRewards(std::string_view json);

} // namespace TarnwickGames::DailyRewardSystem::Models
