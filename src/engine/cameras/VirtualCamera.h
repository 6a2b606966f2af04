#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace Engine {

/// What a camera sees through.
struct Lens {
    float fieldOfView = 60; ///< Vertical, in degrees.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    void Describe(Fields& fields);
};

/// Where a camera is, where it looks and through what.
struct CameraState {
    Vec3 position;
    Quat rotation;
    Lens lens;
};

/// Positions and lenses blend in straight lines, rotations the short way round; `t` is clamped to 0..1.
CameraState Lerp(const CameraState& from, const CameraState& to, float t);

/// A view that a CameraBrain may show: the enabled one of the highest priority is live. It places its own object
/// at its follow target (moved by the offset, in the target's space) and turns it towards its look-at target (moved
/// likewise), or else as its follow target is turned when there is no look-at target or that stands where the camera
/// does. Damping is the time in which it closes nearly all of the way; a camera that was just enabled starts there.
class VirtualCamera : public Component {
public:
    void Describe(Fields& fields) override;

    /// The enabled virtual cameras of the run, in the order in which they were enabled.
    static std::vector<VirtualCamera*> Enabled();
    /// The same, into a list that keeps its memory.
    static void Enabled(std::vector<VirtualCamera*>& cameras);

    int Priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }
    SceneObject* Follow() const { return _follow.Get(); }
    void SetFollow(SceneObject* target) { _follow = target; }
    SceneObject* LookAt() const { return _lookAt.Get(); }
    void SetLookAt(SceneObject* target) { _lookAt = target; }
    const Vec3& FollowOffset() const { return _followOffset; }
    void SetFollowOffset(const Vec3& offset) { _followOffset = offset; }
    const Vec3& LookAtOffset() const { return _lookAtOffset; }
    void SetLookAtOffset(const Vec3& offset) { _lookAtOffset = offset; }
    /// In seconds; 0 keeps up at once.
    float FollowDamping() const { return _followDamping; }
    void SetFollowDamping(float seconds) { _followDamping = seconds; }
    float LookAtDamping() const { return _lookAtDamping; }
    void SetLookAtDamping(float seconds) { _lookAtDamping = seconds; }
    const Engine::Lens& Lens() const { return _lens; }
    void SetLens(const Engine::Lens& lens) { _lens = lens; }
    float FieldOfView() const { return _lens.fieldOfView; }
    void SetFieldOfView(float degrees) { _lens.fieldOfView = degrees; }

    /// As of the last update, with the shake of any impulse listener on its object.
    const CameraState& State() const { return _state; }
    /// Which of two cameras of equal priority was enabled later.
    std::uint64_t ActivationOrder() const { return _activationOrder; }

    /// Follows the targets once per frame; later calls in the same frame do nothing. The brain calls it.
    void UpdateState(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int _priority = 10;
    Handle<SceneObject> _follow;
    Handle<SceneObject> _lookAt;
    Vec3 _followOffset;
    Vec3 _lookAtOffset;
    float _followDamping = 0;
    float _lookAtDamping = 0;
    Engine::Lens _lens;

    CameraState _state;
    std::uint64_t _activationOrder = 0;
    std::int64_t _updatedFrame = -1;
    bool _snaps = true;
};

} // namespace Engine
