#pragma once

#include "engine/base/Math.h"
#include "engine/base/Names.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// What a control gives, and what an action expects of its controls.
enum class ControlType { Any, Button, Axis, Vector2, Vector3, Quaternion };
constexpr auto NamesOf(ControlType) {
    return SequentialNames<ControlType>("Any", "Button", "Axis", "Vector2", "Vector3", "Quaternion");
}

/// The value of any control: a button's press or an axis in x, a vector in x, y and z, a rotation as x, y, z, w.
using ControlValue = Vec4;

/// How far a value is from rest: the press of a button, the length of a vector.
float Magnitude(ControlType type, const ControlValue& value);

/// A control whose value follows from its parent's vector: one of its axes, or one direction of it from 0 to 1.
enum class DerivedFrom { None, X, Y, Up, Down, Left, Right };

struct ControlLayout {
    std::string name; ///< Its path within the device, such as "leftStick/up".
    ControlType type = ControlType::Button;
    DerivedFrom derived = DerivedFrom::None;
    int parent = -1;
    std::string_view usage; ///< What it is for on any device, such as "Submit", or empty.
};

/// The controls of one kind of device.
struct DeviceLayout {
    std::string_view name;
    std::vector<ControlLayout> controls;

    /// The index of the control of that path, or -1.
    int Find(std::string_view control) const;
};

/// Every kind of device that a binding may name: Keyboard, Mouse, Pen, Gamepad, Joystick, Touchscreen and
/// XRController.
const std::vector<DeviceLayout>& DeviceLayouts();
const DeviceLayout* FindLayout(std::string_view name);

/// A binding's path taken apart. "<Gamepad>/leftStick" names one control of one kind of device,
/// "<Touchscreen>/touch*/position" a control of every touch, and "*/{Submit}" the controls of any device that are
/// for submitting. A star matches any text within one part of the path.
struct ControlPath {
    std::string device; ///< A layout's name, or "*".
    std::string control;
    bool isUsage = false;

    /// Empty for a path that is malformed or names nothing that exists.
    static std::optional<ControlPath> Parse(std::string_view path);

    bool MatchesDevice(std::string_view layout) const { return device == "*" || device == layout; }
    /// The indices of the layout's controls that the path names, in the layout's order.
    std::vector<int> Match(const DeviceLayout& layout) const;
};

/// One device and the present value of each of its controls.
class InputDevice {
public:
    InputDevice(const DeviceLayout& layout, bool isVirtual) : _layout(&layout), _isVirtual(isVirtual) {
        _values.resize(layout.controls.size(), ControlValue(0));
    }

    const DeviceLayout& Layout() const { return *_layout; }
    /// Fed by on-screen controls rather than by the host.
    bool IsVirtual() const { return _isVirtual; }
    const ControlValue& Value(int control) const { return _values[static_cast<std::size_t>(control)]; }
    /// Sets a control that derives from no other, and the controls derived from it. Returns whether anything changed.
    bool Set(int control, const ControlValue& value);
    /// Such as "/Gamepad/leftStick".
    std::string PathOf(int control) const;

private:
    const DeviceLayout* _layout;
    bool _isVirtual;
    std::vector<ControlValue> _values;
};

} // namespace Engine
