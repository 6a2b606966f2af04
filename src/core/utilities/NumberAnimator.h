#pragma once

#include <functional>
#include <string>

namespace TarnwickGames::Utilities {

/// Makes a number in a text count from its old value to a new one over a fixed time, linearly.
/// The owner ticks it once a frame, after the frame's other updates, with the frame's game time.
class NumberAnimator {
public:
    using Formatter = std::function<std::string(int)>;

    /// Digits in groups of three, as in "1,234,567".
    static std::string DefaultFormatter(int value);

    /// Writes nothing yet. Without a formatter, DefaultFormatter is used.
    NumberAnimator(std::function<std::string()> getText, std::function<void(const std::string&)> setText,
                   float updateDuration, Formatter formatter = {});

    /// Shows the value at once; a count under way goes on from where it is.
    void InitializeValue(int value);
    /// Counts from the value shown now to `value`.
    void UpdateValue(int value);
    void Tick(float deltaTime);

    /// The value shown.
    int Value() const { return _value; }

private:
    float _duration;
    std::function<std::string()> _getText;
    std::function<void(const std::string&)> _setText;
    Formatter _textFormatter;
    bool _animate = false;
    int _from = 0;
    int _to = 0;
    float _t = 0;
    int _value = 0;
};

} // namespace TarnwickGames::Utilities
