/*
 * Turns integers into grouped text and moves a shown number towards a target a step per tick.
 * UpdateValue records the two ends and restarts progress, Tick writes the interpolated number
 * through the setter, and a last tick writes the exact target and stops.
 */
#include "core/utilities/NumberAnimator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace TarnwickGames::Utilities {

std::string NumberAnimator::DefaultFormatter(int value) {
    // Widened first, because the absolute value of the lowest int does not fit an int.
    const std::string digits = std::to_string(std::abs(static_cast<long long>(value)));
    std::string grouped;
    for (std::size_t index = 0; index < digits.size(); ++index) {
        // With "1234567" the remaining length is a multiple of three at indexes 1 and 4, giving
        // "1,234,567".
        if (index > 0 && (digits.size() - index) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[index];
    }
    return value < 0 ? '-' + grouped : grouped;
}

NumberAnimator::NumberAnimator(std::function<std::string()> getText, std::function<void(const std::string&)> setText,
                               float updateDuration, Formatter formatter)
    : _duration(updateDuration),
      _getText(std::move(getText)),
      _setText(std::move(setText)),
      _textFormatter(formatter ? std::move(formatter) : Formatter(&DefaultFormatter)) {}

// Leaves the ends and progress alone, so during a count the next Tick overwrites this value.
void NumberAnimator::InitializeValue(int value) {
    _value = value;
    _setText(_textFormatter(value));
}

void NumberAnimator::UpdateValue(int value) {
    _from = _value;
    _to = value;
    _t = 0;
    _animate = true;
}

void NumberAnimator::Tick(float deltaTime) {
    if (!_animate) {
        return;
    }
    if (_t < 1) {
        const float progress = std::clamp(_t, 0.0f, 1.0f);
        // The span of two far-apart ints does not fit an int, and a float near the ends of the range rounds past them.
        const float span = static_cast<float>(static_cast<std::int64_t>(_to) - _from);
        const float shown = static_cast<float>(_from) + span * progress;
        const auto rounded = static_cast<std::int64_t>(std::nearbyint(shown)); // halves go to the even neighbour
        _value = static_cast<int>(
            std::clamp<std::int64_t>(rounded, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        _setText(_textFormatter(_value));
        // Progress grows after the write: 100 to 200 over 2 seconds, ticked every 0.5, shows 100,
        // 125, 150, 175, then 200.
        _t += deltaTime / _duration;
    } else {
        _t = 1;
        _value = _to;
        _setText(_textFormatter(_to));
        _animate = false;
    }
}

} // namespace TarnwickGames::Utilities
