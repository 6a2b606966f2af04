/*
 * Turns readings of the host's monotonic clock into frame times and due physics steps. BeginFrame
 * takes one reading and derives real and game time from it; BeginFixedStep then spends the game
 * time saved up, one step per call. Most Time functions read or set the run's FrameClock.
 */
#include "engine/runtime/Time.h"

#include "engine/platform/Clock.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>

namespace Engine {
namespace {

// After a stall the game slows down for a moment rather than jumping ahead.
constexpr float LongestFrame = 0.1f;
// Keeps the division in FixedStepFraction off zero and bounds the steps of a frame: 0.1 s at scale
// 1 is about 1000 of them.
constexpr float ShortestFixedStep = 0.0001f;

IClock& DeviceClock() {
    return Runtime::Current().Require<IClock>();
}

} // namespace

FrameClock::FrameClock() : origin(DeviceClock().Monotonic()) {}

void FrameClock::BeginFrame() {
    const double now = DeviceClock().Monotonic() - origin;
    realDelta = static_cast<float>(now - realTime);
    realTime = now;
    // The cap comes before the scale: a stall of 0.5 s at scale 2 adds 0.2 s of game time, while
    // realDelta stays 0.5.
    gameDelta = std::min(realDelta, LongestFrame) * scale;
    gameTime += gameDelta;
    unsimulatedTime += gameDelta;
    ++frame;
}

bool FrameClock::BeginFixedStep() {
    inFixedStep = unsimulatedTime >= fixedDelta;
    if (inFixedStep) {
        unsimulatedTime -= fixedDelta;
    }
    return inFixedStep;
}

double Time::Now() {
    return PerRun<FrameClock>().gameTime;
}

float Time::DeltaTime() {
    const auto& clock = PerRun<FrameClock>();
    return clock.inFixedStep ? clock.fixedDelta : clock.gameDelta;
}

double Time::RealtimeSinceStartup() {
    return PerRun<FrameClock>().realTime;
}

float Time::UnscaledDeltaTime() {
    return PerRun<FrameClock>().realDelta;
}

std::int64_t Time::FrameCount() {
    return PerRun<FrameClock>().frame;
}

float Time::TimeScale() {
    return PerRun<FrameClock>().scale;
}

void Time::SetTimeScale(float scale) {
    PerRun<FrameClock>().scale = std::max(0.f, scale);
}

float Time::FixedDeltaTime() {
    return PerRun<FrameClock>().fixedDelta;
}

void Time::SetFixedDeltaTime(float seconds) {
    PerRun<FrameClock>().fixedDelta = std::max(ShortestFixedStep, seconds);
}

float Time::FixedStepFraction() {
    const auto& clock = PerRun<FrameClock>();
    // The share can pass 1 without the cap, as when 0.015 s are left over and the step is then
    // shortened to 0.01 s.
    return std::min(1.f, static_cast<float>(clock.unsimulatedTime / clock.fixedDelta));
}

DateTime Time::UtcNow() {
    return DeviceClock().UtcNow();
}

DateTime Time::ToLocal(DateTime utc) {
    return {utc.AddSeconds(DeviceClock().UtcOffset(utc)).ticks, DateTime::Kind::Local};
}

} // namespace Engine
