#pragma once

#include <chrono>

namespace Host {

/// Holds frames back to the game's target rate when the display does not.
class FramePacer {
public:
    /// Sleeps until a frame's share of a second has passed since the last call. A rate of 0 or less means 60.
    void Wait(int framesPerSecond);

private:
    std::chrono::steady_clock::time_point _next = std::chrono::steady_clock::now();
};

} // namespace Host
