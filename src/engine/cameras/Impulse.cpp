/*
 * Keeps one list of decaying shakes per run: sources add entries stamped with the game time,
 * listeners sum what each entry gives at the present moment, and expired entries are dropped on
 * reading. An entry's offset depends on the time alone, so several listeners can read it in one
 * frame without advancing it.
 */
#include "engine/cameras/Impulse.h"

#include "engine/assets/Fields.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace Engine {
namespace {

struct Impulse {
    double start;
    float duration;
    Vec3 amplitude;
    float frequency;

    /// Zero at the start, zero again at the end, with a swing that narrows in between.
    Vec3 At(double now) const {
        const double elapsed = now - start;
        // Holds only within the duration: past the end `left` turns negative and its square grows
        // again, so callers prune first. With a duration of 0.2, a frequency of 12 and 0.05 s
        // elapsed, the envelope is 0.75 * 0.75 = 0.5625 and the sine, at 0.6 of a cycle, about
        // -0.59, which gives -0.33 of the amplitude.
        const float left = 1 - static_cast<float>(elapsed / duration);
        const float envelope = left * left;
        // The sine would stay 0 here, so the envelope alone moves the listener, from the full
        // amplitude down.
        if (frequency <= 0) {
            return amplitude * envelope;
        }
        const double phase = 2 * std::numbers::pi * frequency * elapsed;
        return amplitude * (envelope * static_cast<float>(std::sin(phase)));
    }
};

/// The shakes of the run that have not died away.
struct Impulses {
    std::vector<Impulse> live;

    void Prune(double now) {
        std::erase_if(live, [now](const Impulse& impulse) { return now - impulse.start >= impulse.duration; });
    }
};

} // namespace

void ImpulseSource::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("impulseDuration", _impulseDuration);
    fields.Add("defaultVelocity", _defaultVelocity);
    fields.Add("amplitudeGain", _amplitudeGain);
    fields.Add("frequency", _frequency);
}

void ImpulseSource::GenerateImpulse(const Vec3& velocity) {
    // Such an impulse would be pruned before it moved anything.
    if (_impulseDuration <= 0) {
        return;
    }
    // Gain, duration and frequency are copied in, so changing the source later leaves running
    // shakes as they are.
    PerRun<Impulses>().live.push_back({Time::Now(), _impulseDuration, velocity * _amplitudeGain, _frequency});
}

void ImpulseListener::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("gain", _gain);
}

Vec3 ImpulseListener::Displacement() const {
    Impulses& impulses = PerRun<Impulses>();
    const double now = Time::Now();
    impulses.Prune(now);
    Vec3 sum(0);
    for (const Impulse& impulse : impulses.live) {
        // Before its start an impulse would have an envelope above 1.
        if (now >= impulse.start) {
            sum += impulse.At(now);
        }
    }
    return sum * _gain;
}

int ActiveImpulseCount() {
    Impulses& impulses = PerRun<Impulses>();
    // Expired entries stay in the list until something prunes it, so the size alone could be too
    // high.
    impulses.Prune(Time::Now());
    return static_cast<int>(impulses.live.size());
}

} // namespace Engine
