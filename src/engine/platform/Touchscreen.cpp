/*
 * Turns what the host reports between frames into the state of touches, scroll and gamepad for one
 * frame. Both classes subscribe to the devices phase when first used in a run, and their getters
 * change only there.
 */
#include "engine/platform/Touchscreen.h"

#include "engine/runtime/Runtime.h"

#include <algorithm>

namespace Engine {

Touchscreen::Touchscreen() {
    Runtime::Current().During(FramePhase::Devices).Subscribe({this, &Touchscreen::BeginFrame});
}

Touchscreen& Touchscreen::Instance() {
    return PerRun<Touchscreen>();
}

void Touchscreen::BeginFrame() {
    // Ended touches were listed for one frame. They go before the new reports are read, so that
    // their finger ids can begin afresh.
    std::erase_if(_touches, [](const Touch& touch) { return touch.phase == Phase::Ended; });
    for (Touch& touch : _touches) {
        touch.delta = Vec2(0);
        touch.phase = Phase::Stationary;
    }
    for (const Sample& report : _reports) {
        auto touch = std::ranges::find(_touches, report.fingerId, &Touch::fingerId);
        if (touch == _touches.end()) {
            if (!report.down) {
                continue;
            }
            _touches.push_back({report.fingerId, report.position, Vec2(0), Phase::Began});
            continue;
        }
        // Reports of one frame add up: from x 10 to 14 to 20 gives a delta of 10.
        touch->delta += report.position - touch->position;
        touch->position = report.position;
        if (!report.down) {
            touch->phase = Phase::Ended;
        } else if (touch->phase != Phase::Began && touch->delta != Vec2(0)) {
            touch->phase = Phase::Moved;
        }
    }
    _reports.clear();
    _scroll = std::exchange(_scrollReported, Vec2(0));
}

Gamepad::Gamepad() {
    Runtime::Current().During(FramePhase::Devices).Subscribe({this, &Gamepad::BeginFrame});
}

Gamepad& Gamepad::Instance() {
    return PerRun<Gamepad>();
}

void Gamepad::BeginFrame() {
    // _before must be taken first, or no button would ever count as newly down. _next is copied
    // and kept, so a held button needs no further report.
    _before = _now;
    _now = _next;
}

} // namespace Engine
