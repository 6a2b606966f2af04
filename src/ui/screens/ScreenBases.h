#pragma once

#include "engine/animation/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/GameConfig.h"
#include "ui/framework/Controller.h"
#include "ui/framework/TweenView.h"

#include <memory>
#include <string_view>

// What the game's screens share: the configuration, the click sound, and the two usual shapes of a screen.
namespace Game::UI {

/// The game's configuration, loaded once a run; the defaults when the asset is missing.
const std::shared_ptr<TarnwickGames::GameUtilities::Models::GameConfig>& Config();

/// Plays the audio preset of that name once, as every button that makes a sound does first.
void PlaySound(std::string_view id);
inline void PlayClick() {
    PlaySound("Click");
}

/// Sets only the alpha of a graphic's colour. Nothing without the graphic.
void SetAlpha(Engine::Graphic* graphic, float alpha);
/// Shows or hides an object. Nothing without it.
void SetShown(Engine::SceneObject* object, bool shown);
inline void SetText(Engine::Text* text, std::string value) {
    if (text) {
        text->SetText(std::move(value));
    }
}
inline void SetInteractable(Engine::Selectable* selectable, bool interactable) {
    if (selectable) {
        selectable->SetInteractable(interactable);
    }
}

/// A controller whose Open activates its own object, raises the view's background blocker and then opens the view,
/// as almost every screen of the game does.
template <class TView, class TModel = void>
class ScreenController : public TarnwickGames::PellamCore::Controller<TView, TModel> {
public:
    using Base = TarnwickGames::PellamCore::Controller<TView, TModel>;

    void Open() override {
        ActivateOwner();
        this->View().SetBgLock(true);
        Base::Open();
    }

protected:
    void ActivateOwner() {
        if (!this->Owner().ActiveSelf()) {
            this->Owner().SetActive(true);
        }
    }
    /// A handler of the view's close that drops the background blocker.
    void DropBgLock() { this->View().SetBgLock(false); }
};

/// A popup that scales its content root in from zero and back out with tweens. The game's popups differ only in
/// the duration, the eases, the clock and whether a reset kills a running transition; their constructors set them.
template <class TModel>
class ScaleTweenView : public TarnwickGames::PellamTween::TweenView<TModel> {
protected:
    void TweenReset() override {
        Engine::SceneObject& root = *this->ContentRoot();
        if (_killOnReset) {
            Engine::Tweens::Kill(root);
        }
        root.SetLocalScale(Engine::Vec3(0));
    }
    Engine::Tween TweenOpen() override { return Make(1, _openEase); }
    Engine::Tween TweenClose() override { return Make(0, _closeEase); }

    float _duration = 0.5f;
    std::optional<Engine::Ease> _openEase;
    std::optional<Engine::Ease> _closeEase;
    Engine::TimeBase _timeBase = Engine::TimeBase::Game;
    bool _killOnReset = false;

private:
    Engine::Tween Make(float scale, std::optional<Engine::Ease> ease) const {
        Engine::Tween tween = Engine::Tweens::Scale(*this->ContentRoot(), scale, _duration);
        tween.SetTimeBase(_timeBase);
        if (ease) {
            tween.SetEase(*ease);
        }
        return tween;
    }
};

} // namespace Game::UI
