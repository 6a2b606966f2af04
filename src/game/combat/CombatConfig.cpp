/*
 * Loads the game configuration on the first call and returns that same object for the rest of the
 * run.
 */
#include "game/combat/CombatConfig.h"

#include "core/lifecycle/ModuleConfig.h"
#include "engine/runtime/Runtime.h"

namespace Game {

namespace {

struct ConfigSlot {
    std::shared_ptr<TarnwickGames::GameUtilities::Models::GameConfig> config;
};

} // namespace

TarnwickGames::GameUtilities::Models::GameConfig& Config() {
    auto& slot = Engine::PerRun<ConfigSlot>();
    if (!slot.config) {
        slot.config = TarnwickGames::Orrin::TWUtility::LoadConfig<TarnwickGames::GameUtilities::Models::GameConfig>();
        if (!slot.config) {
            // Storing the defaults fills the slot, so a failed load is not tried again at the next
            // call.
            slot.config = std::make_shared<TarnwickGames::GameUtilities::Models::GameConfig>();
        }
    }
    return *slot.config;
}

} // namespace Game
