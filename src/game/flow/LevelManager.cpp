/*
 * Picks a level from the player's level number, loads it and keeps the cycle of play going.
 * OnCreate subscribes to LevelLoaded and LevelUnloaded, and OnStart makes the first load. Once a
 * level is loaded, its end is passed on through ActiveLevelEnd, and the closing of the game-over
 * popup unloads it; the unloaded event then calls LoadLevel again, which reads the level number
 * afresh. LevelUtility holds the current level by plain pointer, so _previousLevelAsset must keep
 * that object alive.
 */
#include "game/flow/LevelManager.h"

#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scenes.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/PlayerDataManager.h"
#include "game/flow/ServiceManagers.h"
#include "ui/screens/UIManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace Game::Managers {
namespace {

namespace Models = TarnwickGames::GameUtilities::Models;
namespace LevelUtility = TarnwickGames::GameUtilities::Utilities::LevelUtility;

/// A call that reaches those who were subscribed to the event when it was made.
Engine::Action<> RaiseOnSnapshot(const Engine::Event<>& event) {
    // The copy fixes the listeners: one that subscribes after the load or unload was requested is
    // not reached by it.
    std::vector<Engine::Action<>> callbacks;
    event.ForEach([&](const Engine::Action<>& callback) { callbacks.push_back(callback); });
    return [callbacks = std::move(callbacks)] {
        for (const auto& callback : callbacks) {
            callback();
        }
    };
}

} // namespace

// Null comes back when there is no current level, when it is of another kind, or when its
// behaviour has not registered yet.
Behaviours::LevelBehaviour* LevelManager::CurrentLevel() {
    auto* level = dynamic_cast<Models::TemplateWithSceneLevel*>(LevelUtility::CurrentLevel());
    return level ? dynamic_cast<Behaviours::LevelBehaviour*>(level->BehaviourBase()) : nullptr;
}

void LevelManager::Describe(Engine::Fields& fields) {
    fields.Add("bulletPool", bulletPool);
}

void LevelManager::OnCreate() {
    playedLevelInSession = 0;
    if (bulletPool.CountAll() == 0) {
        try {
            bulletPool.Initialize(nullptr, nullptr, nullptr, nullptr, true, 10000, 10);
        } catch (const std::invalid_argument& error) {
            Engine::Log::Error(fmt::format("The enemies' bullet pool is not ready: {}", error.what()));
        }
    }
    _levelStatBehaviour = std::make_unique<Behaviours::LevelStatBehaviour>();
    // These come before the LoadLevel in OnStart, since RaiseOnSnapshot copies the listeners at
    // the moment of that call.
    LevelLoaded.Subscribe({this, &LevelManager::OnLevelLoaded});
    LevelUnloaded.Subscribe({this, &LevelManager::OnLevelUnloaded});
    _levelStatBehaviour->AddListeners();
}

void LevelManager::OnStart() {
    LoadLevel();
}

void LevelManager::OnDestroy() {
    LevelLoaded.Unsubscribe({this, &LevelManager::OnLevelLoaded});
    LevelUnloaded.Unsubscribe({this, &LevelManager::OnLevelUnloaded});
    if (Behaviours::LevelBehaviour* level = CurrentLevel()) {
        level->LevelEnd.Unsubscribe({this, &LevelManager::OnLevelEnd});
    }
    if (UIManager* hub = Engine::Scenes::FindComponent<UIManager>()) {
        hub->GameOverPopupClosed.Unsubscribe({this, &LevelManager::OnGameOverPopupClosed});
    }
    if (_levelStatBehaviour) {
        _levelStatBehaviour->RemoveListeners();
    }
    SingletonBehaviour::OnDestroy();
}

void LevelManager::LoadLevel() {
    GameManager* gameManager = GameManager::Instance();
    if (!gameManager || !gameManager->Config()) {
        Engine::Log::Error("No game configuration: no level to load.");
        return;
    }
    Models::GameConfig& config = *gameManager->Config();
    // A negative AB index leaves the configured order alone; zero or more overwrites it in the
    // shared configuration, before the order is looked up.
    if (config.levelOrderIndexAB >= 0) {
        config.levelOrderIndex = config.levelOrderIndexAB;
    }
    const Models::LevelOrderList* list = config.CurrentLevelOrder();
    // The empty check also keeps the modulo below from dividing by zero.
    if (!list || list->levelOrders.empty()) {
        Engine::Log::Error("The level order holds no level.");
        return;
    }
    const std::uint64_t count = list->levelOrders.size();
    // Level numbers start at 1 and wrap around: with 10 entries, level 1 takes entry 0, level 10
    // entry 9 and level 11 entry 0 again.
    const Models::LevelOrder& entry = list->levelOrders[(Models::PlayerData::Level() - 1) % count];
    const std::string path = fmt::format("{0}/Level.{1}", LEVEL_PATH, entry.order);
    auto asset = Engine::Resources::Load<Models::TemplateWithSceneLevelAsset>(path);
    if (!asset) {
        Engine::Log::Error(fmt::format("There is no level at {}.", path));
        return;
    }
    // Replaced only after a successful load, so a missing asset leaves the earlier one in place.
    _previousLevelAsset = std::move(asset);
    Models::TemplateWithSceneLevel& level = _previousLevelAsset->Level;
    // Persistence belongs to the entry of the order, so it is set again on each load, which also
    // undoes the change made by StartLevel.
    level.SetPersistentScene(entry.persistentScene);
    LevelUtility::LoadLevel(level, RaiseOnSnapshot(LevelLoaded), RaiseOnSnapshot(LevelLoading));
}

void LevelManager::OnLevelLoaded() {
    // Heard for this level only: the first close unloads it, and a second one finds nothing to unload.
    if (UIManager* hub = Engine::Scenes::FindComponent<UIManager>()) {
        // Unsubscribing first keeps a single subscription when the same hub outlives several
        // levels.
        hub->GameOverPopupClosed.Unsubscribe({this, &LevelManager::OnGameOverPopupClosed});
        hub->GameOverPopupClosed.Subscribe({this, &LevelManager::OnGameOverPopupClosed});
    }
    if (Behaviours::LevelBehaviour* level = CurrentLevel()) {
        level->LevelEnd.Unsubscribe({this, &LevelManager::OnLevelEnd});
        level->LevelEnd.Subscribe({this, &LevelManager::OnLevelEnd});
    }
    _levelStatBehaviour->OnLevelLoad();
    // A tutorial level teaches the aiming on the first pass through the order only.
    GameManager* gameManager = GameManager::Instance();
    const Models::LevelOrderList* list =
        gameManager && gameManager->Config() ? gameManager->Config()->CurrentLevelOrder() : nullptr;
    if (GetPlayTutorial() && list && Models::PlayerData::Level() < list->levelOrders.size()) {
        if (UIManager* hub = UIManager::Instance()) {
            hub->OpenTutorial();
        }
    }
}

void LevelManager::OnLevelEnd(bool win, int stage, Behaviours::LevelState reason) {
    ActiveLevelEnd.Raise(win, stage, reason);
}

void LevelManager::OnGameOverPopupClosed() {
    if (UIManager* hub = Engine::Scenes::FindComponent<UIManager>()) {
        hub->GameOverPopupClosed.Unsubscribe({this, &LevelManager::OnGameOverPopupClosed});
    }
    // The unloaded snapshot includes OnLevelUnloaded, so the next load starts from here once the
    // unload has finished.
    LevelUtility::UnloadCurrentLevel(RaiseOnSnapshot(LevelUnloaded), RaiseOnSnapshot(LevelUnloading));
}

void LevelManager::OnLevelUnloaded() {
    LoadLevel();
}

void LevelManager::StartLevel(int value) {
    if (_previousLevelAsset) {
        // Without persistence the unload takes the scene away too, instead of leaving it for the
        // chosen level.
        _previousLevelAsset->Level.SetPersistentScene(false);
    }
    // The clamp comes before the cast, because a negative value would turn into a huge unsigned
    // one; 0 and -3 both become 1.
    Models::PlayerData::SetLevel(static_cast<std::uint64_t>(std::max(value, 1))); // levels count from 1
    Models::PlayerData::SaveManually();
    // Unloads the level, loads the one of the new number and opens the main menu over it.
    if (UIManager* hub = UIManager::Instance()) {
        hub->GameEndPopupClosed();
    }
}

void LevelManager::RestartLevel() {
    // The assignment drops whatever parameters were left from earlier events, and must precede the
    // send.
    AnalyticsManager::FirebaseParams() =
        AnalyticsManager::Parameters{{"level_index", std::to_string(Models::PlayerData::Level())}};
    AnalyticsManager::FireBaseSendCustom("level_restart");
    AnalyticsManager::SendAdjustCustomEvent("restart");
    // Unloads the level, loads it again and opens the main menu over it.
    if (UIManager* hub = UIManager::Instance()) {
        hub->GameEndPopupClosed();
    }
}

void LevelManager::LoadLevelManually() {
    OnGameOverPopupClosed();
}

bool LevelManager::GetPlayTutorial() const {
    return _previousLevelAsset && _previousLevelAsset->Level.GetPlayTutorial();
}

} // namespace Game::Managers
