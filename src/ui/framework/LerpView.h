#pragma once

#include "engine/animation/Curve.h"
#include "engine/assets/Fields.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Text.h"
#include "ui/framework/View.h"

namespace TarnwickGames::PellamCore {

/// Moves an open amount between 0 (closed) and 1 (open) over `duration` seconds of real time, one step a frame, and
/// applies it through SetOpen. Both blockers are raised for the whole transition. A transition that reverses another
/// goes on from the amount reached and takes the matching part of the duration. On an inactive object a transition
/// completes at once.
template <class TModel = void>
class LerpView : public BaseView<TModel> {
public:
    void Describe(Engine::Fields& fields) override {
        BaseView<TModel>::Describe(fields);
        fields.Add("duration", _duration);
    }

    /// Of a whole transition, in seconds.
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    /// As last applied by SetOpen.
    float CurrentOpenAmount() const { return _currentOpenAmount; }

    /// Maps the open amount to the value applied.
    virtual float Evaluate(float lerp) = 0;
    /// Applies the open amount and keeps it.
    virtual void SetOpen(float lerp) = 0;
    void SetClose(float lerp) { SetOpen(1 - lerp); }

protected:
    void InitiateOpen() override {
        this->SetInputLock(true);
        this->SetBgLock(true);
        this->SetContentEnabled(true);
        this->OnOpenBegin().Raise();
        StopTransition();
        if (this->Owner().ActiveInHierarchy()) {
            _transition = this->StartRoutine(OpenRoutine());
            return;
        }
        FinishOpening();
    }

    void InitiateClose() override {
        this->SetInputLock(true);
        this->SetBgLock(true);
        this->OnCloseBegin().Raise();
        StopTransition();
        if (this->Owner().ActiveInHierarchy()) {
            _transition = this->StartRoutine(CloseRoutine());
            return;
        }
        FinishClosing();
    }

    void InitiateReset() override {
        StopTransition();
        SetOpen(0);
    }

    void StoreOpenAmount(float lerp) { _currentOpenAmount = lerp; }

private:
    // A step applies the amount of the step before, so the first frame repeats the starting amount.
    Engine::Routine OpenRoutine() {
        float lerp = _currentOpenAmount;
        double time = lerp * _duration;
        co_await Engine::NextFrame{};
        while (true) {
            SetOpen(lerp);
            time += Engine::Time::UnscaledDeltaTime();
            lerp = _duration > 0 ? static_cast<float>(time / _duration) : 1;
            if (!this->IsOpening()) {
                co_return; // the closing or reset that came switches the blockers
            }
            if (lerp >= 1) {
                FinishOpening();
                co_return;
            }
            co_await Engine::NextFrame{};
        }
    }

    Engine::Routine CloseRoutine() {
        float lerp = _currentOpenAmount;
        double time = lerp * _duration;
        co_await Engine::NextFrame{};
        while (true) {
            SetOpen(lerp);
            time -= Engine::Time::UnscaledDeltaTime();
            lerp = _duration > 0 ? static_cast<float>(time / _duration) : 0;
            if (!this->IsClosing()) {
                co_return;
            }
            if (lerp <= 0) {
                FinishClosing();
                co_return;
            }
            co_await Engine::NextFrame{};
        }
    }

    void FinishOpening() {
        this->SetInputLock(false);
        this->SetBgLock(false);
        this->SetContentEnabled(true);
        SetOpen(1);
        this->OnOpenComplete();
    }

    void FinishClosing() {
        this->SetInputLock(false);
        this->SetBgLock(false);
        this->SetContentEnabled(false);
        SetOpen(0);
        this->OnCloseComplete();
    }

    /// One transition at a time: a routine left over from an opening that a reset restarted would fight the new one.
    void StopTransition() { std::exchange(_transition, {}).Stop(); }

    float _duration = 0.5f;
    float _currentOpenAmount = 0;
    Engine::RoutineHandle _transition;
};

namespace Detail {

/// Gives every element its own colour with that alpha.
void SetAlpha(const std::vector<Engine::Handle<Engine::Image>>& images,
              const std::vector<Engine::Handle<Engine::Text>>& texts, float alpha);
/// The authoring step of the fading views: the content root, by default the view's own object, and its own images
/// and texts. Throws NotSupportedError when it has neither.
void GatherColorElements(Engine::SceneObject& view, Engine::Handle<Engine::SceneObject>& contentRoot,
                         std::vector<Engine::Handle<Engine::Image>>& images,
                         std::vector<Engine::Handle<Engine::Text>>& texts);

} // namespace Detail

/// Fades its listed images and texts: each keeps its colour and takes the evaluated amount as alpha.
template <class TModel = void>
class LerpFadeView : public LerpView<TModel> {
public:
    void Describe(Engine::Fields& fields) override {
        LerpView<TModel>::Describe(fields);
        fields.Add("images", _images);
        fields.Add("texts", _texts);
    }

    void SetOpen(float lerp) override {
        Detail::SetAlpha(_images, _texts, this->Evaluate(lerp));
        this->StoreOpenAmount(lerp);
    }

    /// Fills the element lists from the content root's own object.
    void OnValidate() override {
        Engine::Handle<Engine::SceneObject> root = this->ContentRoot();
        Detail::GatherColorElements(this->Owner(), root, _images, _texts);
        this->SetContentRoot(root.Get());
    }

    const std::vector<Engine::Handle<Engine::Image>>& Images() const { return _images; }
    const std::vector<Engine::Handle<Engine::Text>>& Texts() const { return _texts; }

private:
    std::vector<Engine::Handle<Engine::Image>> _images;
    std::vector<Engine::Handle<Engine::Text>> _texts;
};

/// Scales the content root uniformly by the evaluated amount.
template <class TModel = void>
class LerpScaleView : public LerpView<TModel> {
public:
    void SetOpen(float lerp) override {
        if (Engine::SceneObject* root = this->ContentRoot()) {
            root->SetLocalScale(Engine::Vec3(this->Evaluate(lerp)));
        }
        this->StoreOpenAmount(lerp);
    }
};

/// A linear fade.
template <class TModel = void>
class FadedView : public LerpFadeView<TModel> {
public:
    float Evaluate(float lerp) override { return lerp; }
};

/// A linear scale.
template <class TModel = void>
class ScaledView : public LerpScaleView<TModel> {
public:
    float Evaluate(float lerp) override { return lerp; }
};

/// The easing curve of the curve views: 3t² − 2t³ from (0, 0) to (1, 1) unless set.
template <class Base>
class CurveEvaluated : public Base {
public:
    void Describe(Engine::Fields& fields) override {
        Base::Describe(fields);
        fields.Add("animationCurve", _animationCurve);
    }

    float Evaluate(float lerp) override { return _animationCurve.Evaluate(lerp); }
    const Engine::AnimationCurve& Curve() const { return _animationCurve; }
    void SetCurve(Engine::AnimationCurve curve) { _animationCurve = std::move(curve); }

private:
    Engine::AnimationCurve _animationCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
};

/// A fade along a curve.
template <class TModel = void>
class CurveFadeView : public CurveEvaluated<LerpFadeView<TModel>> {};

/// A scale along a curve.
template <class TModel = void>
class CurveScaleView : public CurveEvaluated<LerpScaleView<TModel>> {};

} // namespace TarnwickGames::PellamCore
