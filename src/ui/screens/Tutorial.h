#pragma once

#include "game/combat/GameState.h"
#include "ui/screens/Pages.h"

namespace Game::UI::Views {

/// The four aiming hints of a tutorial level, at most one shown at a time.
class TutorialView final : public PageView<> {
public:
    void Describe(Engine::Fields& fields) override;
    /// Hides the four hints.
    void HideHints();
    /// Shows this hint alone; none hides them all.
    void ShowHint(Engine::SceneObject* hint);

    Engine::Handle<Engine::SceneObject> pressToAim;
    Engine::Handle<Engine::SceneObject> dragToAim;
    Engine::Handle<Engine::SceneObject> releaseToShoot;
    Engine::Handle<Engine::SceneObject> dragToLook;
};

} // namespace Game::UI::Views

namespace Game::UI::Controllers {

/// The aiming hints of a tutorial level, drawn in the overlay: look around once the player arrives, press to aim a
/// little later, drag while aiming, and release once the scope rests on an enemy.
class TutorialController final : public ScreenController<Views::TutorialView> {
public:
    void Open() override;
    void AddHandlers() override;
    void RemoveHandlers() override;

    /// The scope rests on an enemy.
    void ReleaseToShoot();
    void GameStateChanged(bool init, const GameState& state);

private:
    void OnOpenEnd();
    void FollowPlayer(bool follow);
    Engine::Routine LookThenAim();

    Engine::Handle<Engine::Component> _followed; // the player whose state the hints follow
};

} // namespace Game::UI::Controllers
