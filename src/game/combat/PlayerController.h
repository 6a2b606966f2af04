#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace Game::Behaviours {
class PlayerBehaviour;
}

namespace Game::Controller {

/// Turns the player's controls into looks, the press that opens the scope and the release that fires.
class PlayerController final : public Engine::Component {
public:
    void Describe(Engine::Fields& fields) override;

    /// A stick's deflection of the Move or Look control.
    void OnMovePerformed(Engine::Vec2 value);
    /// A pointer's drag on the Move or Look control, in screen pixels since the last value.
    void OnLookDragged(Engine::Vec2 pixels);
    void OnAimPerformed();
    void OnShotPerformed();
    /// The release of the aim or the shot control.
    void OnAimCanceled();

    bool CanControlPlayer() const { return _canControlPlayer; }

    Engine::Handle<Behaviours::PlayerBehaviour> playerBehaviour;

private:
    /// The player to turn, while a press is held in the free look or the scope.
    Behaviours::PlayerBehaviour* LookingPlayer() const;

    bool _canControlPlayer = false;
    Engine::RoutineHandle _lastRoutine;
};

} // namespace Game::Controller
