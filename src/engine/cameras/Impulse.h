#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Sends shakes to the impulse listeners of the run. A shake moves them along its velocity times the gain, back and
/// forth at the frequency, and dies away to nothing over its duration of game time.
class ImpulseSource : public Component {
public:
    void Describe(Fields& fields) override;

    /// In seconds.
    float ImpulseDuration() const { return _impulseDuration; }
    void SetImpulseDuration(float seconds) { _impulseDuration = seconds; }
    const Vec3& DefaultVelocity() const { return _defaultVelocity; }
    void SetDefaultVelocity(const Vec3& velocity) { _defaultVelocity = velocity; }

    void GenerateImpulse() { GenerateImpulse(_defaultVelocity); }
    void GenerateImpulse(const Vec3& velocity);

private:
    float _impulseDuration = 0.2f;
    Vec3 _defaultVelocity{0, -1, 0};
    float _amplitudeGain = 1;
    float _frequency = 12; ///< In hertz; 0 gives one kick that eases back.
};

/// Shakes the virtual camera on its object by the impulses of the run.
class ImpulseListener : public Component {
public:
    void Describe(Fields& fields) override;

    float Gain() const { return _gain; }
    void SetGain(float gain) { _gain = gain; }
    /// The sum of the shakes at this moment of game time, times the gain. Zero once they have died away.
    Vec3 Displacement() const;

private:
    float _gain = 1;
};

/// How many shakes have not died away yet.
int ActiveImpulseCount();

} // namespace Engine
