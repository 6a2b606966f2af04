#pragma once

#include "engine/base/DateTime.h"

#include <cstdint>

namespace Engine {

/// Game time follows the time scale and real time does not. Both are in seconds and stand still within a frame.
namespace Time {

/// Game time since the run began.
double Now();
/// Game time that this frame covers; inside a fixed step, the step's length.
float DeltaTime();
double RealtimeSinceStartup();
float UnscaledDeltaTime();
std::int64_t FrameCount();

float TimeScale();
/// Takes effect with the next frame. A negative scale counts as 0.
void SetTimeScale(float scale);

/// Game time between physics steps.
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);
/// How far game time has run past the last physics step, as a share of one step.
float FixedStepFraction();

/// The device's wall clock, which the player can change.
DateTime UtcNow();
DateTime ToLocal(DateTime utc);

} // namespace Time

/// The state behind Time, advanced by the Runtime.
struct FrameClock {
    FrameClock();

    void BeginFrame();
    /// Whether another fixed step is due in this frame.
    bool BeginFixedStep();

    double origin;
    double realTime = 0;
    double gameTime = 0;
    double unsimulatedTime = 0;
    float realDelta = 0;
    float gameDelta = 0;
    float fixedDelta = 0.02f;
    float scale = 1;
    std::int64_t frame = 0;
    bool inFixedStep = false;
};

} // namespace Engine
