/*
 * Samples the host's keyboard, gamepad and touchscreen into device objects once per input phase,
 * then lets the tracked actions evaluate against them. Values queued for virtual devices are
 * applied afterwards one at a time, with an evaluation after each one that Set accepts. Actions
 * enter the list through Track and drop out at the start of an evaluation once they are disabled
 * or destroyed. Callbacks run in the middle of this, so both the queue and the action list are
 * worked on as copies.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/InputActions.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Touchscreen.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>

namespace Engine {
namespace {

/// The stick's value with its dead zone taken out: its length stretched from min..max to 0..1.
Vec2 WithoutDeadzone(Vec2 stick, const InputSettings& settings) {
    // With limits 0.125 and 0.925, a stick at (0.525, 0) gives (0.525 - 0.125) / 0.8 = 0.5, so
    // (0.5, 0). A length of 0.925 or more gives 1, and the direction is kept.
    const float length = glm::length(stick);
    // The second test matters when the minimum is 0: a centred stick would otherwise be divided by
    // its own zero length below.
    if (length < settings.defaultDeadzoneMin || length <= 0) {
        return Vec2(0);
    }
    // The floor keeps the divisor above zero when the two limits are equal.
    const float range = std::max(settings.defaultDeadzoneMax - settings.defaultDeadzoneMin, 1e-6f);
    const float stretched =
        std::min((std::min(length, settings.defaultDeadzoneMax) - settings.defaultDeadzoneMin) / range, 1.0f);
    return stick / length * stretched;
}

// Looks the control up by name on each call. What Set returns is dropped, because Process
// evaluates the actions after the whole sample anyway.
void SetControl(InputDevice& device, std::string_view control, const ControlValue& value) {
    device.Set(device.Layout().Find(control), value);
}

ControlValue Pressed(bool down) {
    return {down ? 1.0f : 0.0f, 0, 0, 0};
}

} // namespace

// The layouts are dereferenced unchecked, so FindLayout must know all three names.
InputSystem::InputSystem()
    : _keyboard(std::make_unique<InputDevice>(*FindLayout("Keyboard"), false)),
      _gamepad(std::make_unique<InputDevice>(*FindLayout("Gamepad"), false)),
      _touchscreen(std::make_unique<InputDevice>(*FindLayout("Touchscreen"), false)) {
    // The host's devices take what was reported before any action looks at them.
    Keyboard::Instance();
    Gamepad::Instance();
    Touchscreen::Instance();
    // Gives the devices their current values at once, without waiting for the first input phase.
    SampleHostDevices();
    Runtime::Current().During(FramePhase::Input).Subscribe({this, &InputSystem::Process});
}

InputSystem& InputSystem::Instance() {
    return PerRun<InputSystem>();
}

std::vector<const InputDevice*> InputSystem::Devices() const {
    std::vector<const InputDevice*> devices{_keyboard.get(), _gamepad.get(), _touchscreen.get()};
    for (const auto& device : _virtualDevices) {
        devices.push_back(device.get());
    }
    return devices;
}

// A host device and a virtual one can share a layout name, so the flag decides between them.
const InputDevice* InputSystem::FindDevice(std::string_view layout, bool isVirtual) const {
    for (const InputDevice* device : Devices()) {
        if (device->Layout().name == layout && device->IsVirtual() == isVirtual) {
            return device;
        }
    }
    return nullptr;
}

// Layouts are compared by address, so callers must pass the shared layout object: an equal copy
// would get a device of its own. The returned reference stays valid as the list grows, since the
// list holds pointers.
InputDevice& InputSystem::VirtualDevice(const DeviceLayout& layout) {
    for (const auto& device : _virtualDevices) {
        if (&device->Layout() == &layout) {
            return *device;
        }
    }
    ++_devicesVersion;
    return *_virtualDevices.emplace_back(std::make_unique<InputDevice>(layout, true));
}

// Only the device's address is kept, so the device must still exist when the next input phase
// empties the queue.
void InputSystem::QueueValue(InputDevice& device, int control, const ControlValue& value) {
    _queue.push_back({&device, control, value});
}

void InputSystem::Track(InputAction& action) {
    // An expired entry with the same address belongs to a destroyed action whose memory was
    // reused, so it does not count as known. Enabling a live action twice adds no second entry,
    // which would evaluate it twice in a pass.
    const bool known = std::ranges::any_of(
        _actions, [&](const auto& entry) { return entry.first == &action && !entry.second.expired(); });
    if (!known) {
        _actions.emplace_back(&action, action.GetLifetime());
    }
}

// A press of 1 and a release of 0 queued in the same frame get an evaluation each, so the actions
// can see the press before it is undone.
void InputSystem::Process() {
    SampleHostDevices();
    EvaluateActions();
    // Values sent during the evaluation wait for the next frame, like those sent in the frame's updates.
    const std::vector<Queued> queue = std::exchange(_queue, {});
    for (const Queued& queued : queue) {
        if (queued.device->Set(queued.control, queued.value)) {
            EvaluateActions();
        }
    }
}

void InputSystem::SampleHostDevices() {
    const Keyboard& keyboard = Keyboard::Instance();
    // The controls' names, made once: a frame allocates nothing.
    static const std::vector<std::pair<Key, std::string>> keys = [] {
        std::vector<std::pair<Key, std::string>> named;
        for (const auto& [key, name] : NamesOf(Key{})) {
            std::string control(name);
            // Control names start in lower case, so "Space" would become "space". The cast is
            // needed because tolower is undefined for negative char values.
            control.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(control.front())));
            named.emplace_back(key, std::move(control));
        }
        return named;
    }();
    for (const auto& [key, control] : keys) {
        SetControl(*_keyboard, control, Pressed(keyboard.IsDown(key)));
    }

    const Gamepad& gamepad = Gamepad::Instance();
    SetControl(*_gamepad, "leftStick",
               ControlValue(WithoutDeadzone(gamepad.StickValue(Gamepad::Stick::Left), _settings), 0, 0));
    SetControl(*_gamepad, "rightStick",
               ControlValue(WithoutDeadzone(gamepad.StickValue(Gamepad::Stick::Right), _settings), 0, 0));
    using Button = Gamepad::Button;
    constexpr std::array<std::pair<Button, std::string_view>, 8> buttons{{{Button::South, "buttonSouth"},
                                                                          {Button::East, "buttonEast"},
                                                                          {Button::West, "buttonWest"},
                                                                          {Button::North, "buttonNorth"},
                                                                          {Button::LeftShoulder, "leftShoulder"},
                                                                          {Button::RightShoulder, "rightShoulder"},
                                                                          {Button::Start, "start"},
                                                                          {Button::Select, "select"}}};
    for (const auto& [button, control] : buttons) {
        SetControl(*_gamepad, control, Pressed(gamepad.IsDown(button)));
    }
    SetControl(*_gamepad, "leftTrigger", ControlValue(gamepad.Triggers().x, 0, 0, 0));
    SetControl(*_gamepad, "rightTrigger", ControlValue(gamepad.Triggers().y, 0, 0, 0));

    const auto& touches = Touchscreen::Instance().Touches();
    // Slots follow finger ids, not list order: fingers 0 and 3 fill touch0 and touch3 and leave
    // the slots between at rest. Ids outside 0 to 9 get no slot, and the first touch with an id
    // wins.
    std::array<const Touchscreen::Touch*, 10> bySlot{};
    for (const Touchscreen::Touch& touch : touches) {
        if (touch.fingerId >= 0 && touch.fingerId < static_cast<int>(bySlot.size()) && !bySlot[touch.fingerId]) {
            bySlot[touch.fingerId] = &touch;
        }
    }
    // A touch that has ended or was canceled may still be listed, but it already reads as
    // released.
    const auto pressed = [](const Touchscreen::Touch* touch) {
        return touch && touch->phase != Touchscreen::Phase::Ended && touch->phase != Touchscreen::Phase::Canceled;
    };
    for (std::size_t slot = 0; slot < bySlot.size(); ++slot) {
        const Touchscreen::Touch* touch = bySlot[slot];
        const std::string prefix = "touch" + std::to_string(slot) + "/";
        // Without a touch the position is left alone, so it keeps the last place touched, while
        // delta and press go back to 0.
        if (touch) {
            SetControl(*_touchscreen, prefix + "position", ControlValue(touch->position, 0, 0));
        }
        SetControl(*_touchscreen, prefix + "delta", ControlValue(touch ? touch->delta : Vec2(0), 0, 0));
        SetControl(*_touchscreen, prefix + "press", Pressed(pressed(touch)));
    }
    // The first touch in the list drives the controls without a slot prefix, whatever its finger
    // id.
    const Touchscreen::Touch* primary = touches.empty() ? nullptr : &touches.front();
    if (primary) {
        SetControl(*_touchscreen, "position", ControlValue(primary->position, 0, 0));
    }
    SetControl(*_touchscreen, "delta", ControlValue(primary ? primary->delta : Vec2(0), 0, 0));
    SetControl(*_touchscreen, "press", Pressed(pressed(primary)));
}

void InputSystem::EvaluateActions() {
    // The lifetime is tested first, because the pointer of a destroyed action must not be
    // followed.
    std::erase_if(_actions, [](const auto& entry) { return entry.second.expired() || !entry.first->Enabled(); });
    // A copy, since a callback may enable, disable or destroy any action, this one included. It is kept on a stack
    // that keeps its memory, so that a frame allocates nothing.
    const std::size_t first = _evaluating.size();
    _evaluating.insert(_evaluating.end(), _actions.begin(), _actions.end());
    const std::size_t last = _evaluating.size();
    for (std::size_t index = first; index < last; ++index) {
        const auto [action, lifetime] = _evaluating[index]; // a copy: a nested evaluation may grow the stack
        // Checked again for each entry, since the callback of an earlier action may have disabled
        // or destroyed this one.
        if (!lifetime.expired() && action->Enabled()) {
            action->Evaluate();
        }
    }
    _evaluating.resize(first);
}

} // namespace Engine
