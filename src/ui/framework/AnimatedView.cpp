/*
 * Does the animator work behind AnimatedView and turns the animator's state callbacks into reports
 * to a view. A reporter looks the view up on entry and keeps it; the entry then calls Started, and
 * Ended follows once, either from an update at the end of the play-through or from the exit,
 * whichever comes first.
 */
#include "ui/framework/AnimatedView.h"

#include "engine/assets/Resources.h"

namespace TarnwickGames::PellamCore {

void Detail::SwapTriggers(Engine::Animator* animator, std::string_view set, std::string_view reset) {
    if (animator) {
        // Clearing the opposite trigger keeps one that is still pending from undoing this change
        // later.
        animator->SetTrigger(set);
        animator->ResetTrigger(reset);
    }
}

void Detail::ResetToIdle(Engine::Animator* animator, std::string_view open, std::string_view close,
                         std::string_view idle) {
    if (animator) {
        animator->ResetTrigger(open);
        animator->ResetTrigger(close);
        animator->Play(idle, -1, 0);
    }
}

void Detail::ValidateAnimator(Engine::SceneObject& contentRoot, Engine::Handle<Engine::Animator>& animator) {
    if (animator) {
        return;
    }
    auto* found = contentRoot.GetComponent<Engine::Animator>();
    animator = found ? found : &contentRoot.AddComponent<Engine::Animator>();
    const Engine::Fields fields = Engine::Fields::Of(*animator);
    if (const Engine::Field* field = fields.Find("controller")) {
        if (auto* controller = field->As<std::shared_ptr<Engine::AnimatorController>>(); controller && !*controller) {
            *controller = Engine::Resources::Load<Engine::AnimatorController>("SampleAnimController");
        }
    }
}

void AnimationStateReporter::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    if (!AttachedView()) {
        // The inner break leaves only one object's components; the outer loop then stops because
        // the handle is set.
        for (Engine::SceneObject* at = &animator.Owner(); at && !_attachedView; at = at->Parent()) {
            for (const auto& component : at->Components()) {
                if (dynamic_cast<IAnimatedView*>(component.get())) {
                    _attachedView = component.get();
                    break;
                }
            }
        }
    }
    IAnimatedView* view = AttachedView();
    // With no view the entry counts as complete already, so updates and the exit report nothing.
    _isComplete = view == nullptr;
    if (view) {
        Started(*view);
    }
}

void AnimationStateReporter::OnStateUpdate(Engine::Animator&, const Engine::AnimatorStateInfo& info, int) {
    if (!_isComplete && info.normalizedTime >= 1) {
        Complete();
    }
}

void AnimationStateReporter::OnStateExit(Engine::Animator&, const Engine::AnimatorStateInfo&, int) {
    Complete();
}

IAnimatedView* AnimationStateReporter::AttachedView() const {
    return dynamic_cast<IAnimatedView*>(_attachedView.Get());
}

void AnimationStateReporter::Complete() {
    if (_isComplete) {
        return;
    }
    // Set before Ended, so that a state exit caused by the view's reaction reports no second end.
    _isComplete = true;
    if (IAnimatedView* view = AttachedView()) {
        Ended(*view);
    }
}

} // namespace TarnwickGames::PellamCore
