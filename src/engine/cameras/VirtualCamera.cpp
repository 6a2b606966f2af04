/*
 * Keeps the run's list of enabled virtual cameras and moves each camera's object towards its
 * targets at most once per frame. OnEnable registers the camera and arms _snaps, so the next
 * UpdateState jumps to the wanted pose; later ones close a share of the gap that depends on the
 * damping. UpdateState writes the plain pose to the object and the pose with any shake to _state,
 * so State is current only after it has run in that frame.
 */
#include "engine/cameras/VirtualCamera.h"

#include "engine/assets/Fields.h"
#include "engine/cameras/Impulse.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace Engine {
namespace {

/// The enabled virtual cameras of the run.
struct VirtualCameras {
    std::vector<Handle<VirtualCamera>> enabled;
    // Only counts up, so a camera that is enabled again ranks as the latest among equals.
    std::uint64_t activations = 0;
};

/// The share of the way to close in one step so that nearly all of it (99 %) is closed after `damping` seconds.
float DampingShare(float damping, float deltaTime) {
    if (damping <= 0) {
        return 1;
    }
    // Exponential, so the result does not depend on how time is cut into frames: with a damping of
    // 1 s, a step of 0.5 s closes 0.9 of the gap, and two such steps leave 0.1 * 0.1 = 0.01, as
    // one step of 1 s does.
    return 1 - std::exp(-std::log(100.f) * deltaTime / damping);
}

} // namespace

void Lens::Describe(Fields& fields) {
    fields.Add("fieldOfView", fieldOfView);
    fields.Add("nearClipPlane", nearClipPlane);
    fields.Add("farClipPlane", farClipPlane);
}

CameraState Lerp(const CameraState& from, const CameraState& to, float t) {
    CameraState blended;
    blended.position = Lerp(from.position, to.position, t);
    blended.rotation = Slerp(from.rotation, to.rotation, t);
    blended.lens.fieldOfView = Lerp(from.lens.fieldOfView, to.lens.fieldOfView, t);
    blended.lens.nearClipPlane = Lerp(from.lens.nearClipPlane, to.lens.nearClipPlane, t);
    blended.lens.farClipPlane = Lerp(from.lens.farClipPlane, to.lens.farClipPlane, t);
    return blended;
}

void VirtualCamera::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("priority", _priority);
    fields.Add("follow", _follow);
    fields.Add("lookAt", _lookAt);
    fields.Add("followOffset", _followOffset);
    fields.Add("lookAtOffset", _lookAtOffset);
    fields.Add("followDamping", _followDamping);
    fields.Add("lookAtDamping", _lookAtDamping);
    fields.Add("lens", _lens);
}

std::vector<VirtualCamera*> VirtualCamera::Enabled() {
    std::vector<VirtualCamera*> cameras;
    Enabled(cameras);
    return cameras;
}

void VirtualCamera::Enabled(std::vector<VirtualCamera*>& cameras) {
    cameras.clear();
    for (const Handle<VirtualCamera>& camera : PerRun<VirtualCameras>().enabled) {
        // Handles of destroyed cameras give null and are passed over.
        if (VirtualCamera* live = camera.Get()) {
            cameras.push_back(live);
        }
    }
}

void VirtualCamera::OnEnable() {
    VirtualCameras& cameras = PerRun<VirtualCameras>();
    cameras.enabled.emplace_back(this);
    _activationOrder = ++cameras.activations;
    _snaps = true;
    // Forgets the last update, so a camera switched off and on within one frame can still snap in
    // that frame.
    _updatedFrame = -1;
}

void VirtualCamera::OnDisable() {
    std::erase(PerRun<VirtualCameras>().enabled, Handle<VirtualCamera>(this));
}

void VirtualCamera::UpdateState(float deltaTime) {
    // Stores this frame's number and compares the one stored before. A second update in the same
    // frame would apply the damping twice.
    if (std::exchange(_updatedFrame, Time::FrameCount()) == Time::FrameCount()) {
        return;
    }
    SceneObject& self = Owner();
    const SceneObject* follow = _follow.Get();
    const SceneObject* lookAt = _lookAt.Get();
    Vec3 position = self.Position();
    if (follow) {
        const Vec3 wanted = follow->Position() + follow->Rotation() * _followOffset;
        // The object's own position is the memory of the damping: each step starts from where the
        // last one, or anyone else who moved the object, left it.
        position = _snaps ? wanted : Lerp(position, wanted, DampingShare(_followDamping, deltaTime));
    }
    Quat wanted = self.Rotation();
    const Vec3 point = lookAt ? lookAt->Position() + lookAt->Rotation() * _lookAtOffset : Vec3(0);
    // Measured from the new position, so the camera aims from where it will stand. At nearly no
    // distance there is no direction to look in.
    if (lookAt && glm::distance(point, position) > 1e-4f) {
        wanted = LookRotation(point - position);
    } else if (follow) {
        wanted = follow->Rotation();
    }
    // With neither target, `wanted` is still the object's own rotation, so nothing turns.
    const Quat rotation = _snaps ? wanted : Slerp(self.Rotation(), wanted, DampingShare(_lookAtDamping, deltaTime));
    self.SetPosition(position);
    self.SetRotation(rotation);
    _snaps = false;

    _state.position = position;
    _state.rotation = rotation;
    _state.lens = _lens;
    if (const auto* listener = self.GetComponent<ImpulseListener>(); listener && listener->IsActiveAndEnabled()) {
        // Added to the state and not to the object; otherwise the next damped step would start
        // from the shaken position and the shake would leak into the follow movement.
        _state.position += listener->Displacement();
    }
}

} // namespace Engine
