#pragma once

#include "tools/playtest/driver/Session.h"

namespace Playtest {

/// Touches the game at random: taps, drags and long presses anywhere, with pauses, resumes and, unless the session
/// is offline, losses and returns of the connection. Chance comes from the session's seed.
class Monkey {
public:
    explicit Monkey(Session& session) : _session(session) {}

    /// Runs exactly that many frames.
    void Run(int frames);

private:
    /// Runs up to that many frames, as the budget allows. Returns whether any is left.
    bool Frames(int count);

    void Tap();
    void Drag();
    void Pause();
    void ToggleConnection();
    Engine::Vec2 AnyPoint();

    Session& _session;
    int _end = 0; ///< The frame count at which the run stops, one frame kept for the last release.
};

} // namespace Playtest
