#pragma once

#include "engine/base/Event.h"
#include "engine/cameras/VirtualCamera.h"

#include <string>

namespace Engine {

/// How a blend moves from one view to the next: at once, steadily, or slowly at both ends.
enum class BlendStyle { Cut, Linear, EaseInOut };
constexpr auto NamesOf(BlendStyle) {
    return SequentialNames<BlendStyle>("Cut", "Linear", "EaseInOut");
}

struct CameraBlend {
    BlendStyle style = BlendStyle::EaseInOut;
    float time = 2; ///< In seconds of game time.

    /// The share of the way at a share `t` of the time.
    float Evaluate(float t) const;
    void Describe(Fields& fields);
};

/// The blend between two cameras, named by their objects; an empty name stands for any camera.
struct CustomBlend {
    std::string from;
    std::string to;
    CameraBlend blend;

    void Describe(Fields& fields);
};

/// Shows the live virtual camera, the enabled one of the highest priority (of equal ones, the one enabled last): each
/// frame in the cameras phase it updates the enabled virtual cameras, puts its own object in the pose of the live
/// one and gives its lens to the Camera on its object. When another camera goes live it blends to it from the last
/// one, which goes on moving while it is enabled; a change in mid-blend blends from where the view is.
class CameraBrain : public Component {
public:
    void Describe(Fields& fields) override;

    /// Null until a virtual camera is enabled, and after the live one is gone with no other.
    VirtualCamera* ActiveVirtualCamera() const { return _active.Get(); }
    bool IsBlending() const { return _blending; }
    /// What the brain's object shows, as of the last frame.
    const CameraState& Output() const { return _output; }

    const CameraBlend& DefaultBlend() const { return _defaultBlend; }
    void SetDefaultBlend(const CameraBlend& blend) { _defaultBlend = blend; }
    const std::vector<CustomBlend>& CustomBlends() const { return _customBlends; }
    void SetCustomBlends(std::vector<CustomBlend> blends) { _customBlends = std::move(blends); }
    /// The first custom blend for both names, else for any camera to `to`, else from `from` to any, else the default.
    CameraBlend BlendBetween(const VirtualCamera& from, const VirtualCamera& to) const;

    /// A different camera went live: the new one, and the one before it, or null when there was none or it was
    /// destroyed. Raised before its blend begins.
    Event<VirtualCamera&, VirtualCamera*> CameraActivated;
    /// The blend to the live camera has ended.
    Event<VirtualCamera&> BlendFinished;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StepPhase();
    void Choose(VirtualCamera* best);
    CameraBlend BlendFor(std::string_view from, std::string_view to) const;

    CameraBlend _defaultBlend;
    std::vector<CustomBlend> _customBlends;

    Handle<VirtualCamera> _active;
    Handle<VirtualCamera> _from;
    CameraState _fromState;
    CameraBlend _blend;
    double _elapsed = 0;
    bool _blending = false;
    bool _hasShown = false;
    /// The live camera was on at the last step; one switched off and on again goes live anew.
    bool _activeWasOn = false;
    CameraState _output;
    std::vector<VirtualCamera*> _enabled; ///< The enabled virtual cameras of this frame, kept to spare an allocation.
};

} // namespace Engine
