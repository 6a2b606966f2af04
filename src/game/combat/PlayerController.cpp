/*
 * Input callbacks become player actions: pushes and drags turn the view, a press opens the scope
 * from the free look, and a release in the scope fires. Turning and firing both hinge on
 * _canControlPlayer, which a press sets and a release clears; LookingPlayer also checks the
 * player's state before a turn. A release that fires starts the countdown routine back to the free
 * look, and the next press clears the player's countdown flag.
 */
#include "game/combat/PlayerController.h"

#include "engine/assets/Fields.h"
#include "engine/scene/Scenes.h"
#include "game/combat/OnScreenCustomJoystick.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDataManager.h"
#include "game/flow/ServiceManagers.h"

#include <utility>

namespace Game::Controller {

using namespace Engine;
using Behaviours::PlayerBehaviour;

void PlayerController::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("playerBehaviour", playerBehaviour);
}

void PlayerController::OnCreate() {
    _gameInputActions = std::make_unique<Utilities::GameInputActions>();
    const auto player = _gameInputActions->Player();
    player.Move().Performed().Subscribe({this, &PlayerController::OnMoveOrLook});
    player.Aim().Performed().Subscribe({this, [this](const Utilities::CallbackContext&) { OnAimPerformed(); }});
    player.Aim().Canceled().Subscribe({this, [this](const Utilities::CallbackContext&) { OnAimCanceled(); }});
    player.Shot().Performed().Subscribe({this, [this](const Utilities::CallbackContext&) { OnShotPerformed(); }});
    player.Shot().Canceled().Subscribe({this, [this](const Utilities::CallbackContext&) { OnAimCanceled(); }});
    player.Look().Performed().Subscribe({this, &PlayerController::OnMoveOrLook});
    _gameInputActions->Enable();
}

bool PlayerController::IsDragging() {
    // The stick is looked up on first use and again whenever the handle is empty. Without one in
    // the scene, values count as deflections.
    if (!_joystick) {
        _joystick = Scenes::FindComponent<Utilities::OnScreenCustomJoystick>();
    }
    return _joystick && _joystick->IsPressed();
}

// IsDragging has to come first in the test: it fills _joystick, and when it returns false
// TakeEdgePush is not called on an empty handle.
void PlayerController::OnMoveOrLook(const Utilities::CallbackContext& context) {
    const Vec2 value = context.ReadValue<Vec2>();
    // The stick's pushes at the screen's edge are deflections: they turn the view at the look speed for as long as
    // the finger rests there.
    if (IsDragging() && !_joystick->TakeEdgePush(value)) {
        OnLookDragged(value);
    } else {
        OnMovePerformed(value);
    }
}

PlayerBehaviour* PlayerController::LookingPlayer() const {
    PlayerBehaviour* player = playerBehaviour.Get();
    if (!_canControlPlayer || !player) {
        return nullptr;
    }
    // ToShooting is not accepted, so the view holds still between the free look and the scope even
    // while the press is held.
    const GameState state = player->State.Value();
    return state == GameState::FreeLook || state == GameState::Shooting ? player : nullptr;
}

void PlayerController::OnMovePerformed(Vec2 value) {
    if (PlayerBehaviour* player = LookingPlayer()) {
        player->ControlPlayer(value);
    }
}

void PlayerController::OnLookDragged(Vec2 pixels) {
    if (PlayerBehaviour* player = LookingPlayer()) {
        player->ControlPlayerByDrag(pixels);
    }
}

void PlayerController::OnAimPerformed() {
    if (PlayerBehaviour* player = playerBehaviour.Get()) {
        player->SetReleaseCountDownActive(false);
    }
    _canControlPlayer = true;
}

void PlayerController::OnShotPerformed() {
    OnAimPerformed();
    PlayerBehaviour* player = playerBehaviour.Get();
    // A press made while already in Shooting skips this block: the scope stays open, and
    // OnAimPerformed alone has given back control of the view.
    if (player && player->State.Value() == GameState::FreeLook) {
        const Behaviours::LevelBehaviour* level = Managers::LevelManager::CurrentLevel();
        Managers::AnalyticsManager::FirebaseParams() = Managers::AnalyticsManager::Parameters{
            {"level_index", std::to_string(TarnwickGames::GameUtilities::Models::PlayerData::Level())},
            {"stage_index", std::to_string(level ? level->StageIndex() : 0)}};
        Managers::AnalyticsManager::FireBaseSendCustom("scope_open");
        player->State.SetValue(GameState::ToShooting);
    }
}

void PlayerController::OnAimCanceled() {
    PlayerBehaviour* player = playerBehaviour.Get();
    if (player) {
        player->SetReleaseCountDownActive(true);
    }
    // A control bound to both Aim and Shot, such as the touch area or a joystick's trigger, cancels both on one
    // release: only the release that ends a held press fires.
    const bool pressHeld = std::exchange(_canControlPlayer, false);
    // With one control bound to both actions, the first cancel in Shooting finds true and fires,
    // and the second finds false and stops here. A release during ToShooting fires nothing, yet it
    // still uses up the press.
    if (!pressHeld || !player || player->State.Value() != GameState::Shooting) {
        return;
    }
    // Stopping the previous countdown first keeps two from running at once when shots follow each
    // other quickly.
    _lastRoutine.Stop();
    _lastRoutine = StartRoutine(player->TapReleaseCountDown());
    player->ShootTheGun();
}

} // namespace Game::Controller
