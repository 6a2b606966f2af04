/*
 * Plays a fixed number of frames of random touches, one action after another. Run picks each
 * action by a weighted roll, and the actions spend their frames through Frames, which cuts them to
 * what is left before _end. A drag cut short leaves the finger down, so Run lifts it itself before
 * the last frame.
 */
#include "tools/playtest/driver/Monkey.h"

#include <algorithm>

namespace Playtest {

using Engine::Vec2;

void Monkey::Run(int frames) {
    _end = _session.FrameCount() + frames - 1;
    while (_session.FrameCount() < _end) {
        const float roll = _session.Chance().Value();
        // The bounds add up: 0.455 to 0.458 is a band of 0.003, and in an offline session it falls
        // through to waiting.
        if (roll < 0.30f) {
            Tap();
        } else if (roll < 0.45f) {
            Drag();
        } else if (roll < 0.455f) {
            Pause();
        } else if (roll < 0.458f && !_session.Options().offline) {
            ToggleConnection();
        } else {
            Frames(_session.Chance().Range(1, 30));
        }
    }
    if (!_session.Options().offline && !_session.Online()) {
        _session.SetOnline(true);
    }
    _session.Release();
    _session.Frame();
}

bool Monkey::Frames(int count) {
    // With _end at 149 and the session at frame 140, a count of 30 becomes 9.
    _session.Frames(std::min(count, _end - _session.FrameCount()));
    return _session.FrameCount() < _end;
}

Vec2 Monkey::AnyPoint() {
    const Vec2 size = _session.Options().screen;
    // Braces evaluate left to right, so x takes its draw before y and a seed repeats its points.
    return {_session.Chance().Range(0.0f, size.x), _session.Chance().Range(0.0f, size.y)};
}

void Monkey::Tap() {
    _session.Press(AnyPoint());
    Frames(_session.Chance().Range(1, 4));
    _session.Release();
    Frames(1);
}

void Monkey::Drag() {
    const Vec2 size = _session.Options().screen;
    _session.Press(AnyPoint());
    const Vec2 to = AnyPoint();
    const int frames = _session.Chance().Range(3, 90);
    const Vec2 from = _session.Finger();
    for (int frame = 1; frame <= frames; ++frame) {
        const float share = static_cast<float>(frame) / static_cast<float>(frames);
        _session.MoveTo(glm::clamp(from + (to - from) * share, Vec2(0), size));
        if (!Frames(1)) {
            return;
        }
    }
    // Held for a while at the end now and then, as a player aiming does.
    Frames(_session.Chance().Value() < 0.3f ? _session.Chance().Range(10, 120) : 1);
    _session.Release();
    Frames(1);
}

void Monkey::Pause() {
    _session.Release();
    _session.SetPaused(true);
    Frames(_session.Chance().Range(1, 120));
    _session.SetPaused(false);
    Frames(1);
}

void Monkey::ToggleConnection() {
    _session.SetOnline(!_session.Online());
    Frames(1);
}

} // namespace Playtest
