#pragma once

#include "engine/animation/Tween.h"
#include "ui/framework/View.h"

namespace TarnwickGames::PellamTween {

/// Shows and hides its content through the tweens that a subclass makes; the transition completes with its tween.
/// At most one transition tween lives: a new transition kills the one before without completing it. It touches
/// neither the blockers nor the content root's activity.
template <class TModel = void>
class TweenView : public PellamCore::BaseView<TModel> {
public:
    /// The tween of the transition under way, if any.
    const Engine::Tween& ActiveTween() const { return _activeTween; }

protected:
    /// Puts the content into its closed look at once.
    virtual void TweenReset() = 0;
    virtual Engine::Tween TweenOpen() = 0;
    virtual Engine::Tween TweenClose() = 0;

    void InitiateOpen() override {
        this->OnOpenBegin().Raise();
        _activeTween.Kill();
        _activeTween = TweenOpen();
        _activeTween.OnComplete({this, &TweenView::OpenTweenCompleted});
    }

    void InitiateClose() override {
        this->OnCloseBegin().Raise();
        _activeTween.Kill();
        _activeTween = TweenClose();
        _activeTween.OnComplete({this, &TweenView::CloseTweenCompleted});
    }

    /// The view without a model scales its content root to zero itself; the one with a model asks TweenReset.
    /// Neither kills the transition tween.
    void InitiateReset() override {
        if constexpr (std::is_void_v<TModel>) {
            if (Engine::SceneObject* root = this->ContentRoot()) {
                root->SetLocalScale(Engine::Vec3(0));
            }
        } else {
            TweenReset();
        }
    }

private:
    void OpenTweenCompleted() { this->OnOpenComplete(); }
    void CloseTweenCompleted() { this->OnCloseComplete(); }

    Engine::Tween _activeTween;
};

} // namespace TarnwickGames::PellamTween
