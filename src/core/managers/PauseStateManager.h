#pragma once

#include "core/events/Subject.h"
#include "core/lifecycle/Singletons.h"

namespace TarnwickGames::Orrin::Managers {

/// Whether the application is paused, as a reactive value. A lost focus counts as a pause when the getter says so.
class PauseStateManager final : public SingletonBehaviour<PauseStateManager> {
public:
    static TarnwickGames::Utilities::Subject<bool>& Paused();

    /// Throws std::invalid_argument for an empty getter and keeps the previous one.
    void SetExternalPauseStateGetter(std::function<bool()> externalPauseStateGetter);

    /// The load hook, after the first scene: makes the manager with a getter that always says paused.
    static void Inject();

protected:
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    std::function<bool()> _externalPauseStateGetter = [] { return true; };
};

} // namespace TarnwickGames::Orrin::Managers
