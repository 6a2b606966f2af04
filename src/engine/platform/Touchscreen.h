#pragma once

#include "engine/base/Action.h"
#include "engine/base/Math.h"

#include <array>
#include <vector>

namespace Engine {

/// The fingers on the screen. The desktop's mouse is finger 0 while its left button is down.
/// Positions are pixels of the Screen, from the bottom left.
class Touchscreen : public Receiver {
public:
    enum class Phase { Began, Moved, Stationary, Ended, Canceled };

    struct Touch {
        int fingerId = 0;
        Vec2 position;
        Vec2 delta; ///< Since the last frame.
        Phase phase = Phase::Began;
    };

    Touchscreen();
    static Touchscreen& Instance();

    /// For the host: where a finger is now, and whether it still touches. Takes effect when the next frame begins.
    void Report(int fingerId, Vec2 position, bool down) { _reports.push_back({fingerId, position, down}); }
    /// For the host: the mouse wheel or a two-finger scroll, in lines.
    void ReportScroll(Vec2 lines) { _scrollReported += lines; }

    /// This frame's touches, those that ended in it included.
    const std::vector<Touch>& Touches() const { return _touches; }
    Vec2 Scroll() const { return _scroll; }

private:
    struct Sample {
        int fingerId;
        Vec2 position;
        bool down;
    };

    void BeginFrame();

    std::vector<Sample> _reports;
    std::vector<Touch> _touches;
    Vec2 _scrollReported{0};
    Vec2 _scroll{0};
};

/// A game controller's sticks and buttons, as the host last reported them.
class Gamepad : public Receiver {
public:
    enum class Button { South, East, West, North, LeftShoulder, RightShoulder, Start, Select };
    enum class Stick { Left, Right };

    Gamepad();
    static Gamepad& Instance();

    /// For the host. Takes effect when the next frame begins.
    void ReportConnected(bool connected) { _next.connected = connected; }
    void ReportButton(Button button, bool down) { _next.buttons[static_cast<int>(button)] = down; }
    /// Each axis from -1 to 1, up and right positive.
    void ReportStick(Stick stick, Vec2 value) { _next.sticks[static_cast<int>(stick)] = value; }
    /// From 0 to 1.
    void ReportTriggers(float left, float right) { _next.triggers = {left, right}; }

    bool IsConnected() const { return _now.connected; }
    bool IsDown(Button button) const { return _now.buttons[static_cast<int>(button)]; }
    bool WentDownThisFrame(Button button) const {
        return _now.buttons[static_cast<int>(button)] && !_before.buttons[static_cast<int>(button)];
    }
    Vec2 StickValue(Stick stick) const { return _now.sticks[static_cast<int>(stick)]; }
    Vec2 Triggers() const { return _now.triggers; }

private:
    struct State {
        bool connected = false;
        std::array<bool, 8> buttons{};
        std::array<Vec2, 2> sticks{Vec2(0), Vec2(0)};
        Vec2 triggers{0};
    };

    void BeginFrame();

    State _next;
    State _now;
    State _before;
};

} // namespace Engine
