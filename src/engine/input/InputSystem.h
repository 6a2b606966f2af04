#pragma once

#include "engine/base/Action.h"
#include "engine/input/Controls.h"

#include <memory>
#include <vector>

namespace Engine {

class InputAction;

/// The tunables of the input system.
struct InputSettings {
    /// A gamepad's stick reads 0 below this length, and the range up to the maximum is stretched to 0..1.
    float defaultDeadzoneMin = 0.125f;
    float defaultDeadzoneMax = 0.925f;
    /// How far a button must be pressed to count as pressed.
    float defaultButtonPressPoint = 0.5f;
    /// The share of the press point below which a pressed button counts as released.
    float buttonReleaseThreshold = 0.75f;
};

/// Turns the keyboard, the gamepad and the touchscreen, and the values that on-screen controls send, into the state
/// of its devices, and lets the enabled actions see it. Runs in the input phase of each frame: first the host's
/// devices, then each value that was sent since the last frame, in the order sent, so that an action sees them all.
class InputSystem : public Receiver {
public:
    InputSystem();
    static InputSystem& Instance();

    InputSettings& Settings() { return _settings; }

    /// Every device, the host's first.
    std::vector<const InputDevice*> Devices() const;
    /// The device that the host feeds, or that on-screen controls feed, of that layout; null when there is none.
    const InputDevice* FindDevice(std::string_view layout, bool isVirtual = false) const;
    /// The device of that layout that on-screen controls feed, made on first use.
    InputDevice& VirtualDevice(const DeviceLayout& layout);
    /// Changes whenever a device is added.
    std::uint32_t DevicesVersion() const { return _devicesVersion; }

    /// Queues a value for a control of a virtual device: the next input phase applies it.
    void QueueValue(InputDevice& device, int control, const ControlValue& value);

    /// For actions, as they are enabled. A disabled or destroyed action is forgotten in the next input phase.
    void Track(InputAction& action);

private:
    struct Queued {
        InputDevice* device;
        int control;
        ControlValue value;
    };

    void Process();
    void SampleHostDevices();
    void EvaluateActions();

    InputSettings _settings;
    std::unique_ptr<InputDevice> _keyboard;
    std::unique_ptr<InputDevice> _gamepad;
    std::unique_ptr<InputDevice> _touchscreen;
    std::vector<std::unique_ptr<InputDevice>> _virtualDevices;
    std::vector<Queued> _queue;
    std::vector<std::pair<InputAction*, Receiver::Lifetime>> _actions;
    std::vector<std::pair<InputAction*, Receiver::Lifetime>> _evaluating;
    std::uint32_t _devicesVersion = 0;
};

} // namespace Engine
