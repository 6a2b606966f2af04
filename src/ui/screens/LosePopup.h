#pragma once

#include "ui/framework/BaseModel.h"
#include "ui/screens/ScreenBases.h"

namespace Game::UI::Models {

class LoseModel : public TarnwickGames::PellamCore::BaseModel {};

} // namespace Game::UI::Models

namespace Game::UI::Views {

/// The lose popup: why the level was lost, its number, and the offer of extra bullets for the next try.
class LoseView final : public ScaleTweenView<Models::LoseModel> {
public:
    LoseView() {
        _timeBase = Engine::TimeBase::Real;
        _killOnReset = true;
    }
    void Describe(Engine::Fields& fields) override;
    void Initialize() override;
    /// Hides the four pictures of the reasons.
    void HideReasons();

    Engine::Handle<Engine::Button> LoseItButton;
    Engine::Handle<Engine::Button> ReplayButton;
    Engine::Handle<Engine::Text> ReasonText;
    Engine::Handle<Engine::Text> LevelText;
    Engine::Handle<Engine::Text> ExtraBulletText;
    Engine::Handle<Engine::SceneObject> ImageOutOfAmmo;
    Engine::Handle<Engine::SceneObject> ImageEliminated;
    Engine::Handle<Engine::SceneObject> ImageFriendlyFire;
    Engine::Handle<Engine::SceneObject> ImageFlagCaptured;
    Engine::Handle<Engine::SceneObject> lateAppearButton;

protected:
    void AddHandlers() override {}
    void RemoveHandlers() override {}
};

} // namespace Game::UI::Views

namespace Game::Behaviours {
enum class LevelState;
}

namespace Game::UI::Controllers {

/// After a lost level: stops the game clock, and closes back to the main menu, where the same level is offered,
/// either plainly or after a rewarded video that adds extra bullets.
class LoseController final : public ScreenController<Views::LoseView, Models::LoseModel> {
public:
    /// Always false: the popup never replays by itself.
    Engine::Event<bool> Closed;
    Engine::Event<> Opened;

    void AddHandlers() override;
    /// Names the reason of that level end.
    void ShowReason(Game::Behaviours::LevelState reason);
    void ReplayLevel();
    void CloseAction();
    /// The rewarded video paid out: the next try of the level starts with the extra bullets.
    void RewardedReplaySucceeded();

private:
    void OnOpenBegin();
    void OnOpenEnd();
    void OnClosed();
    Engine::Routine StopClockLater();
    Engine::Routine ShowLateButton();
};

} // namespace Game::UI::Controllers
