/*
 * Switches the four aiming hints as the player goes through a tutorial level. Once the view has
 * finished opening, the controller finds the current level's active player and listens to its
 * state: a change to CutSceneEnd or ToShooting picks a hint, and the first also starts a delayed
 * one. The guns' aim event brings up the release hint without passing through that state, and the
 * view's close event hides them all.
 */
#include "ui/screens/Tutorial.h"

#include "game/combat/GunBehaviour.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"

namespace Game::UI {

namespace Views {

void TutorialView::Describe(Engine::Fields& fields) {
    PageView::Describe(fields);
    fields.Add("pressToAim", pressToAim);
    fields.Add("dragToAim", dragToAim);
    fields.Add("releaseToShoot", releaseToShoot);
    fields.Add("dragToLook", dragToLook);
}

void TutorialView::HideHints() {
    ShowHint(nullptr);
}

void TutorialView::ShowHint(Engine::SceneObject* shown) {
    for (const auto& hint : {pressToAim, dragToAim, releaseToShoot, dragToLook}) {
        // The second test matters when nothing is to be shown: an unassigned hint is null too and
        // would otherwise match.
        SetShown(hint.Get(), hint.Get() == shown && shown);
    }
}

} // namespace Views

namespace Controllers {

using Behaviours::PlayerBehaviour;

void TutorialController::Open() {
    ActivateOwner();
    Base::Open(); // NOLINT(bugprone-parent-virtual-call): the tutorial's hand lies over the level, with no blocker
}

void TutorialController::AddHandlers() {
    Behaviours::GunBehaviour::AimToEnemy().Subscribe({this, &TutorialController::ReleaseToShoot});
    View().OnOpenEnd().Subscribe({this, &TutorialController::OnOpenEnd});
    View().OnCloseEnd().Subscribe({&View(), &Views::TutorialView::HideHints});
}

void TutorialController::RemoveHandlers() {
    Behaviours::GunBehaviour::AimToEnemy().Unsubscribe({this, &TutorialController::ReleaseToShoot});
    FollowPlayer(false);
}

void TutorialController::OnOpenEnd() {
    FollowPlayer(true);
}

// Drops the earlier subscription first, so a second call or a new player does not leave two in
// place. Without a level or a player nothing is followed.
void TutorialController::FollowPlayer(bool follow) {
    if (auto* previous = static_cast<PlayerBehaviour*>(_followed.Get())) {
        previous->State.Unsubscribe({this, &TutorialController::GameStateChanged});
    }
    _followed = nullptr;
    if (!follow) {
        return;
    }
    Behaviours::LevelBehaviour* level = Managers::LevelManager::CurrentLevel();
    if (PlayerBehaviour* player = level ? level->ActivePlayerBehaviour() : nullptr) {
        _followed = Engine::Handle<Engine::Component>(player);
        player->State.Subscribe({this, &TutorialController::GameStateChanged});
    }
}

void TutorialController::ReleaseToShoot() {
    View().ShowHint(View().releaseToShoot.Get());
}

void TutorialController::GameStateChanged(bool init, const GameState& state) {
    if (init) {
        return;
    }
    if (state == GameState::CutSceneEnd) {
        View().ShowHint(View().dragToLook.Get());
        StopAllRoutines();
        StartRoutine(LookThenAim());
    } else if (state == GameState::ToShooting) {
        // A LookThenAim still waiting would later replace this hint with pressToAim, so it is
        // stopped first.
        StopAllRoutines();
        View().ShowHint(View().dragToAim.Get());
    }
}

Engine::Routine TutorialController::LookThenAim() {
    co_await Engine::WaitForSeconds{Config()->tutorialLookPartWaitingSeconds};
    View().ShowHint(View().pressToAim.Get());
}

} // namespace Controllers
} // namespace Game::UI
