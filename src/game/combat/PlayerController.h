#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "game/combat/GameInputActions.h"

#include <memory>

namespace Game::Behaviours {
class PlayerBehaviour;
}

namespace Game::Utilities {
class OnScreenCustomJoystick;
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

protected:
    /// Makes the controls and enables them for good.
    void OnCreate() override;

private:
    /// The player to turn, while a press is held in the free look or the scope.
    Behaviours::PlayerBehaviour* LookingPlayer() const;
    /// A drag of the on-screen stick sends pixels; its edge pushes and a gamepad's stick send a deflection.
    void OnMoveOrLook(const Utilities::CallbackContext& context);
    bool IsDragging();

    std::unique_ptr<Utilities::GameInputActions> _gameInputActions;
    Engine::Handle<Utilities::OnScreenCustomJoystick> _joystick;
    bool _canControlPlayer = false;
    Engine::RoutineHandle _lastRoutine;
};

} // namespace Game::Controller
