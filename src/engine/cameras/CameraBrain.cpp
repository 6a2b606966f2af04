/*
 * Picks the best enabled virtual camera in each cameras phase and writes its state, or a mix on
 * the way to it, to the owner's pose and Camera. StepPhase drives this: it calls Choose when
 * another camera wins or the live one comes back on, and otherwise advances the clock of a running
 * blend. Choose sets the start of the blend, either a camera in _from that may go on moving or a
 * frozen view in _fromState. _output outlasts the frame, so it can serve as start or target when a
 * camera is gone or off.
 */
#include "engine/cameras/CameraBrain.h"

#include "engine/assets/Fields.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

float CameraBlend::Evaluate(float t) const {
    t = Clamp01(t);
    switch (style) {
    case BlendStyle::Cut:
        return 1;
    case BlendStyle::Linear:
        return t;
    case BlendStyle::EaseInOut:
        // Flat at both ends: a quarter of the time gives 0.0625 * 2.5 = 0.15625 of the way, half
        // of it gives 0.5.
        return t * t * (3 - 2 * t);
    }
    return t;
}

void CameraBlend::Describe(Fields& fields) {
    fields.Add("style", style);
    fields.Add("time", time);
}

void CustomBlend::Describe(Fields& fields) {
    fields.Add("from", from);
    fields.Add("to", to);
    fields.Add("blend", blend);
}

void CameraBrain::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("defaultBlend", _defaultBlend);
    fields.Add("customBlends", _customBlends);
}

void CameraBrain::OnEnable() {
    Runtime::Current().During(FramePhase::Cameras).Subscribe({this, &CameraBrain::StepPhase});
}

void CameraBrain::OnDisable() {
    Runtime::Current().During(FramePhase::Cameras).Unsubscribe({this, &CameraBrain::StepPhase});
}

CameraBlend CameraBrain::BlendBetween(const VirtualCamera& from, const VirtualCamera& to) const {
    return BlendFor(from.Owner().Name(), to.Owner().Name());
}

CameraBlend CameraBrain::BlendFor(std::string_view from, std::string_view to) const {
    // One pass over the list for each degree of fit, so an entry that names both cameras wins even
    // when a more general one stands before it.
    for (const auto& [matchesFrom, matchesTo] : {std::pair{true, true}, {false, true}, {true, false}}) {
        for (const CustomBlend& custom : _customBlends) {
            const bool fromFits = matchesFrom ? custom.from == from : custom.from.empty();
            const bool toFits = matchesTo ? custom.to == to : custom.to.empty();
            if (fromFits && toFits) {
                return custom.blend;
            }
        }
    }
    return _defaultBlend;
}

void CameraBrain::StepPhase() {
    const float deltaTime = Time::DeltaTime();
    VirtualCamera* best = nullptr;
    VirtualCamera::Enabled(_enabled);
    for (VirtualCamera* camera : _enabled) {
        // Losers are updated too: one of them may be the moving start of a blend, and its state
        // has to be of this frame.
        camera->UpdateState(deltaTime);
        if (!best || camera->Priority() > best->Priority() ||
            (camera->Priority() == best->Priority() && camera->ActivationOrder() > best->ActivationOrder())) {
            best = camera;
        }
    }
    // The second test catches a live camera that was off at the last step and is the best again;
    // it is still in _active, so comparing pointers alone would let the view jump.
    if (best && (best != _active.Get() || !_activeWasOn)) {
        Choose(best);
    } else if (_blending) {
        // Skipped in the frame that starts a blend, so that frame still shows the old view at
        // progress 0.
        _elapsed += deltaTime;
    }
    // Read again, because Choose may have replaced it and its event runs handlers.
    VirtualCamera* active = _active.Get();
    _activeWasOn = active && active->IsActiveAndEnabled();
    if (!active) {
        return;
    }
    // A live camera that is off with no successor gives no new target; the last output takes its
    // place.
    CameraState target = active->IsActiveAndEnabled() ? active->State() : _output;
    if (_blending) {
        if (const VirtualCamera* from = _from.Get(); from && from->IsActiveAndEnabled()) {
            // Copied each frame while the old camera is on; once it is off or destroyed, the last
            // copy remains as a fixed start.
            _fromState = from->State();
        }
        const float progress = _blend.time > 0 ? static_cast<float>(_elapsed / _blend.time) : 1;
        if (progress >= 1) {
            // Cleared before the event, so a handler finds IsBlending false and Output at the
            // target.
            _blending = false;
            _output = target;
            BlendFinished.Raise(*active);
        } else {
            _output = Lerp(_fromState, target, _blend.Evaluate(progress));
        }
    } else {
        _output = target;
    }
    _hasShown = true;
    Owner().SetPosition(_output.position);
    Owner().SetRotation(_output.rotation);
    if (auto* camera = Owner().GetComponent<Camera>()) {
        camera->SetFieldOfView(_output.lens.fieldOfView);
        camera->SetNearClipPlane(_output.lens.nearClipPlane);
        camera->SetFarClipPlane(_output.lens.farClipPlane);
    }
}

void CameraBrain::Choose(VirtualCamera* best) {
    VirtualCamera* previous = _active.Get();
    // A camera that was destroyed while live is blended from as any camera, from the last view.
    const CameraBlend blend = previous    ? BlendBetween(*previous, *best)
                              : _hasShown ? BlendFor({}, best->Owner().Name())
                                          : CameraBlend{BlendStyle::Cut, 0};
    if (_hasShown && blend.style != BlendStyle::Cut && blend.time > 0) {
        // In mid-blend the view lies between two cameras, so starting from the previous camera's
        // own state would jump. A camera that comes back on cannot be both start and target, so it
        // too blends from the last output.
        if (_blending || !previous || previous == best) { // from where the view is now
            _from = nullptr;
            _fromState = _output;
        } else {
            _from = previous;
            _fromState = previous->State();
        }
        _blending = true;
        _blend = blend;
        _elapsed = 0;
    } else {
        _blending = false;
    }
    // Set before the event, so handlers that ask for ActiveVirtualCamera get the new one.
    _active = best;
    CameraActivated.Raise(*best, previous);
}

} // namespace Engine
