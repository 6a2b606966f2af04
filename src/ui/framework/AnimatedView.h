#pragma once

#include "engine/animation/Animator.h"
#include "engine/assets/Fields.h"
#include "ui/framework/View.h"

namespace TarnwickGames::PellamCore {

/// What the animator's state callbacks report to a view.
class IAnimatedView {
public:
    virtual void OnOpenAnimationStart() = 0;
    virtual void OnOpenAnimationEnd() = 0;
    virtual void OnCloseAnimationStart() = 0;
    virtual void OnCloseAnimationEnd() = 0;

protected:
    ~IAnimatedView() = default;
};

namespace Detail {

/// Sets one trigger and clears the other; nothing without an animator.
void SwapTriggers(Engine::Animator* animator, std::string_view set, std::string_view reset);
/// Clears both triggers and plays the idle state from its start, in the first layer that has it.
void ResetToIdle(Engine::Animator* animator, std::string_view open, std::string_view close, std::string_view idle);
/// The animator that the view keeps: the one on the content root, made (with the sample controller) when missing.
void ValidateAnimator(Engine::SceneObject& contentRoot, Engine::Handle<Engine::Animator>& animator);

} // namespace Detail

/// Opens and closes through an animator's triggers. The transitions begin and end when the animator's states report
/// through OpenBehaviour and CloseBehaviour; without an animator they never complete.
template <class TModel = void>
class AnimatedView : public BaseView<TModel>, public IAnimatedView {
public:
    void Describe(Engine::Fields& fields) override {
        BaseView<TModel>::Describe(fields);
        fields.Add("openTrigger", _openTrigger);
        fields.Add("closeTrigger", _closeTrigger);
        fields.Add("idleStateName", _idleStateName);
        fields.Add("animatorComp", _animatorComp);
    }

    using BaseView<TModel>::Open;
    /// With `forceOpen`, resets first.
    void Open(bool forceOpen) {
        if (forceOpen) {
            this->ResetView();
        }
        this->Open();
    }

    /// The stored animator, or else the one on the view's own object, kept once found.
    Engine::Animator* CachedAnimator() {
        if (!_animatorComp) {
            _animatorComp = this->Owner().template GetComponent<Engine::Animator>();
        }
        return _animatorComp.Get();
    }

    void OnOpenAnimationStart() override { this->OnOpenBegin().Raise(); }
    void OnOpenAnimationEnd() override { this->OnOpenComplete(); }
    void OnCloseAnimationStart() override { this->OnCloseBegin().Raise(); }
    void OnCloseAnimationEnd() override { this->OnCloseComplete(); }

    void OnValidate() override {
        this->ValidateContentRoot();
        Detail::ValidateAnimator(*this->ContentRoot(), _animatorComp);
    }

protected:
    void InitiateOpen() override {
        this->SetContentEnabled(true);
        Detail::SwapTriggers(CachedAnimator(), _openTrigger, _closeTrigger);
    }
    /// The close animation hides the content.
    void InitiateClose() override { Detail::SwapTriggers(CachedAnimator(), _closeTrigger, _openTrigger); }
    void InitiateReset() override {
        Detail::ResetToIdle(CachedAnimator(), _openTrigger, _closeTrigger, _idleStateName);
    }

private:
    std::string _openTrigger = "Open";
    std::string _closeTrigger = "Close";
    std::string _idleStateName = "Idle";
    Engine::Handle<Engine::Animator> _animatorComp;
};

/// Reports a state of an animator to the first IAnimatedView from the animator's object up: its start, and once per
/// entry its end (the end of its first play-through, or leaving it earlier). Each animator has its own copy.
class AnimationStateReporter : public Engine::StateMachineBehaviour {
public:
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& info, int layer) override;
    void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& info, int layer) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& info, int layer) override;

protected:
    virtual void Started(IAnimatedView& view) = 0;
    virtual void Ended(IAnimatedView& view) = 0;

private:
    IAnimatedView* AttachedView() const;
    void Complete();

    Engine::Handle<Engine::Component> _attachedView;
    bool _isComplete = false;
};

/// Placed on the opening state.
class OpenBehaviour final : public AnimationStateReporter {
protected:
    void Started(IAnimatedView& view) override { view.OnOpenAnimationStart(); }
    void Ended(IAnimatedView& view) override { view.OnOpenAnimationEnd(); }
};

/// Placed on the closing state.
class CloseBehaviour final : public AnimationStateReporter {
protected:
    void Started(IAnimatedView& view) override { view.OnCloseAnimationStart(); }
    void Ended(IAnimatedView& view) override { view.OnCloseAnimationEnd(); }
};

} // namespace TarnwickGames::PellamCore
