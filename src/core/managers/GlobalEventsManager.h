#pragma once

#include "core/events/GameEvent.h"
#include "core/lifecycle/Singletons.h"

#include <optional>

namespace TarnwickGames::Orrin::Managers {

/// Raises the save event at every change of the paused state and at quit, and turns the back key into an event.
class GlobalEventsManager final : public SingletonBehaviour<GlobalEventsManager> {
public:
    static GameEvent<>& Save();
    /// Raised with the active screen's name, empty when none is set, when the back key goes down.
    static GameEvent<std::string>& OnSystemBackButtonClickedOnAndroid();

    /// The name of the active screen.
    static std::optional<std::string> ActiveUI();
    static void SetActiveUI(std::optional<std::string> name);

    /// The load hook: makes the persistent object "Global Events Manager".
    static void Inject();

protected:
    void OnCreate() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void OnPausedChanged(bool init, const bool& paused);

    bool _isBackButtonPressed = false;
    std::optional<std::string> _activeUi;
};

} // namespace TarnwickGames::Orrin::Managers
