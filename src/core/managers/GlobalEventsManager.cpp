/*
 * Turns pause changes, quitting and the Escape key into shared events. Inject makes the persistent
 * object, whose component subscribes to PauseStateManager in OnCreate and reads the keyboard in
 * Update. The events are held per run and not by the component, so listeners can subscribe without
 * an instance, while the active screen's name lives in the instance.
 */
#include "core/managers/GlobalEventsManager.h"

#include "core/logging/Extensions.h"
#include "core/managers/PauseStateManager.h"
#include "engine/platform/Keyboard.h"

namespace TarnwickGames::Orrin::Managers {
namespace {

using TarnwickGames::Utilities::LogLevel;
using TarnwickGames::Utilities::Extensions::LogAs;

struct Shared {
    GameEvent<> save;
    GameEvent<std::string> backButton;
};

Shared& TheShared() {
    return Engine::PerRun<Shared>();
}

} // namespace

GameEvent<>& GlobalEventsManager::Save() {
    return TheShared().save;
}

GameEvent<std::string>& GlobalEventsManager::OnSystemBackButtonClickedOnAndroid() {
    return TheShared().backButton;
}

std::optional<std::string> GlobalEventsManager::ActiveUI() {
    const auto* manager = Instance();
    return manager ? manager->_activeUi : std::nullopt;
}

void GlobalEventsManager::SetActiveUI(std::optional<std::string> name) {
    auto* manager = Instance();
    // Without a manager there is nowhere to keep the name, so it is dropped and ActiveUI reports
    // none.
    if (!manager) {
        return;
    }
    manager->_activeUi = std::move(name);
    LogAs(LogLevel::Debug, &manager->Owner(),
          manager->_activeUi ? "Active UI is " + *manager->_activeUi : "There is no active UI.");
}

void GlobalEventsManager::Inject() {
    auto& object = Engine::SceneObject::Create("Global Events Manager");
    object.AddComponent<GlobalEventsManager>();
    Engine::DontDestroyOnLoad(object);
}

void GlobalEventsManager::OnCreate() {
    PauseStateManager::Paused().Subscribe({this, &GlobalEventsManager::OnPausedChanged});
}

// A call flagged as init raises nothing. The value itself is ignored, so pausing and resuming both
// save.
void GlobalEventsManager::OnPausedChanged(bool init, const bool&) {
    if (!init) {
        Save().Raise();
    }
}

void GlobalEventsManager::Update() {
    _isBackButtonPressed = Engine::Keyboard::Instance().WentDownThisFrame(Engine::Key::Escape);
    if (_isBackButtonPressed) {
        LogAs(LogLevel::Debug, &Owner(), "Sending closing signal for " + _activeUi.value_or(""));
        OnSystemBackButtonClickedOnAndroid().Raise(_activeUi.value_or(""));
    }
}

void GlobalEventsManager::OnApplicationQuit() {
    // Listeners save before the base class handles the quit.
    Save().Raise();
    SingletonBehaviour::OnApplicationQuit();
}

void GlobalEventsManager::OnDestroy() {
    // Names the same object and method as the subscription in OnCreate, so the subject does not go
    // on calling a destroyed component.
    PauseStateManager::Paused().Unsubscribe({this, &GlobalEventsManager::OnPausedChanged});
    SingletonBehaviour::OnDestroy();
}

} // namespace TarnwickGames::Orrin::Managers
