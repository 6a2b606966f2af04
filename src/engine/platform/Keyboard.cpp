/*
 * Queues key reports and applies them together in the devices phase, so that answers hold still
 * between two such phases.
 */
#include "engine/platform/Keyboard.h"

#include "engine/runtime/Runtime.h"

namespace Engine {

Keyboard::Keyboard() {
    Runtime::Current().During(FramePhase::Devices).Subscribe({this, &Keyboard::BeginFrame});
}

Keyboard& Keyboard::Instance() {
    return PerRun<Keyboard>();
}

void Keyboard::BeginFrame() {
    _wentDown.reset();
    for (const auto& [key, down] : _reports) {
        const auto index = static_cast<std::size_t>(key);
        // A press and release in one batch leave _wentDown set and _down clear.
        _wentDown[index] = _wentDown[index] || (down && !_down[index]);
        _down[index] = down;
    }
    _reports.clear();
}

} // namespace Engine
