/*
 * Builds the fixed table of controls for each kind of device, resolves binding paths against these
 * tables and holds the present values of a device. A control is known by its index in its layout:
 * Find and Match return such indices, parents are stored as such, and the values of an InputDevice
 * lie in the same order. Parse consults the tables too, so it accepts only paths that name
 * something in them. Setting a stick through InputDevice::Set also rewrites its axes and
 * directions, so these can be read like any other control.
 */
#include "engine/input/Controls.h"

#include <fmt/format.h>

#include <algorithm>

namespace Engine {
namespace {

// Appends controls to one layout, each call returning the builder so that calls can be chained.
// The order of the calls fixes the indices of the controls.
struct LayoutBuilder {
    DeviceLayout layout;

    LayoutBuilder& Button(std::string name, std::string_view usage = {}) {
        // The usage is kept as a view, so its characters must outlive the layout; the string
        // literals passed below do.
        layout.controls.push_back({std::move(name), ControlType::Button, DerivedFrom::None, -1, usage});
        return *this;
    }

    LayoutBuilder& Axis(std::string name) {
        layout.controls.push_back({std::move(name), ControlType::Axis});
        return *this;
    }

    LayoutBuilder& Value(std::string name, ControlType type) {
        layout.controls.push_back({std::move(name), type});
        return *this;
    }

    /// A vector with its axes and its four directions below it.
    LayoutBuilder& Stick(const std::string& name) {
        // The index that the vector is about to get, taken before it is added, since its parts
        // refer back to it. The gamepad's leftStick takes 0 to 6, so rightStick is 7 and its parts
        // are 8 to 13.
        const int parent = static_cast<int>(layout.controls.size());
        layout.controls.push_back({name, ControlType::Vector2});
        const auto add = [&](std::string_view part, ControlType type, DerivedFrom derived) {
            layout.controls.push_back({fmt::format("{}/{}", name, part), type, derived, parent});
        };
        add("x", ControlType::Axis, DerivedFrom::X);
        add("y", ControlType::Axis, DerivedFrom::Y);
        add("up", ControlType::Button, DerivedFrom::Up);
        add("down", ControlType::Button, DerivedFrom::Down);
        add("left", ControlType::Button, DerivedFrom::Left);
        add("right", ControlType::Button, DerivedFrom::Right);
        return *this;
    }
};

std::vector<DeviceLayout> BuildLayouts() {
    std::vector<DeviceLayout> layouts;
    LayoutBuilder keyboard{{"Keyboard", {}}};
    keyboard.Button("escape", "Cancel").Button("enter", "Submit").Button("space").Button("w").Button("a");
    keyboard.Button("s").Button("d").Button("upArrow").Button("leftArrow").Button("downArrow").Button("rightArrow");
    layouts.push_back(std::move(keyboard.layout));

    LayoutBuilder mouse{{"Mouse", {}}};
    mouse.Value("position", ControlType::Vector2).Value("delta", ControlType::Vector2);
    mouse.Value("scroll", ControlType::Vector2).Button("leftButton").Button("rightButton").Button("middleButton");
    layouts.push_back(std::move(mouse.layout));

    LayoutBuilder pen{{"Pen", {}}};
    pen.Value("position", ControlType::Vector2).Button("tip");
    layouts.push_back(std::move(pen.layout));

    LayoutBuilder gamepad{{"Gamepad", {}}};
    // The dpad is built as a stick, so its four directions derive from its vector and are not set
    // one by one.
    gamepad.Stick("leftStick").Stick("rightStick").Stick("dpad");
    gamepad.Button("buttonSouth", "Submit").Button("buttonEast", "Cancel").Button("buttonWest").Button("buttonNorth");
    gamepad.Button("leftShoulder").Button("rightShoulder").Axis("leftTrigger").Axis("rightTrigger");
    gamepad.Button("start").Button("select");
    layouts.push_back(std::move(gamepad.layout));

    LayoutBuilder joystick{{"Joystick", {}}};
    joystick.Stick("stick").Button("trigger");
    layouts.push_back(std::move(joystick.layout));

    LayoutBuilder touchscreen{{"Touchscreen", {}}};
    touchscreen.Value("position", ControlType::Vector2).Value("delta", ControlType::Vector2).Button("press");
    // Each touch adds three controls after the screen's own three, so touch2/position has the
    // index 3 + 2 * 3 = 9. They have no parent: setting touch0/position leaves the screen's own
    // position as it is.
    for (int touch = 0; touch < 10; ++touch) {
        touchscreen.Value(fmt::format("touch{}/position", touch), ControlType::Vector2);
        touchscreen.Value(fmt::format("touch{}/delta", touch), ControlType::Vector2);
        touchscreen.Button(fmt::format("touch{}/press", touch));
    }
    layouts.push_back(std::move(touchscreen.layout));

    LayoutBuilder xr{{"XRController", {}}};
    xr.Value("devicePosition", ControlType::Vector3).Value("deviceRotation", ControlType::Quaternion);
    xr.Axis("trigger");
    layouts.push_back(std::move(xr.layout));
    return layouts;
}

/// Whether `text` matches `pattern`, in which a star stands for any text without a slash.
bool GlobMatch(std::string_view pattern, std::string_view text) {
    if (pattern.empty()) {
        return text.empty();
    }
    if (pattern.front() == '*') {
        for (std::size_t skip = 0; skip <= text.size(); ++skip) {
            if (GlobMatch(pattern.substr(1), text.substr(skip))) {
                return true;
            }
            // Checked after the attempt at this place, because the rest of the pattern may itself
            // begin with the slash; the star just may not run past it. So "*" does not match
            // "leftStick/up".
            if (skip < text.size() && text[skip] == '/') {
                break;
            }
        }
        return false;
    }
    return !text.empty() && pattern.front() == text.front() && GlobMatch(pattern.substr(1), text.substr(1));
}

} // namespace

float Magnitude(ControlType type, const ControlValue& value) {
    switch (type) {
    case ControlType::Button:
    case ControlType::Axis:
        // An axis can be negative; -0.7 is as far from rest as 0.7.
        return std::abs(value.x);
    case ControlType::Vector2:
        return glm::length(Vec2(value));
    case ControlType::Vector3:
        return glm::length(Vec3(value));
    case ControlType::Quaternion:
    case ControlType::Any:
        return glm::length(value);
    }
    return 0;
}

int DeviceLayout::Find(std::string_view control) const {
    // Compares whole names; stars and usages are handled by ControlPath::Match.
    const auto found = std::ranges::find(controls, control, &ControlLayout::name);
    return found == controls.end() ? -1 : static_cast<int>(found - controls.begin());
}

const std::vector<DeviceLayout>& DeviceLayouts() {
    // Lives until the program ends and is const, so the pointers that FindLayout returns and
    // devices keep stay valid.
    static const std::vector<DeviceLayout> layouts = BuildLayouts(); // constant tables, built once
    return layouts;
}

const DeviceLayout* FindLayout(std::string_view name) {
    for (const DeviceLayout& layout : DeviceLayouts()) {
        if (layout.name == name) {
            return &layout;
        }
    }
    return nullptr;
}

std::optional<ControlPath> ControlPath::Parse(std::string_view path) {
    ControlPath parsed;
    const auto slash = path.find('/');
    // Only the first slash divides device from control, so "<Gamepad>/leftStick/up" keeps
    // "leftStick/up" whole. Refusing an empty control here is what lets front() and back() be
    // called below.
    if (slash == std::string_view::npos || slash + 1 == path.size()) {
        return std::nullopt;
    }
    const std::string_view device = path.substr(0, slash);
    std::string_view control = path.substr(slash + 1);
    if (device == "*") {
        parsed.device = "*";
    } else if (device.size() > 2 && device.front() == '<' && device.back() == '>') {
        parsed.device = device.substr(1, device.size() - 2);
    } else {
        return std::nullopt;
    }
    if (control.front() == '{') {
        // Refuses a missing brace and also "{}": an empty usage would equal that of every control
        // that has none.
        if (control.back() != '}' || control.size() < 3) {
            return std::nullopt;
        }
        parsed.isUsage = true;
        control = control.substr(1, control.size() - 2);
    }
    parsed.control = control;
    bool namesSomething = false;
    for (const DeviceLayout& layout : DeviceLayouts()) {
        if (parsed.MatchesDevice(layout.name)) {
            namesSomething = namesSomething || !parsed.Match(layout).empty();
        }
    }
    if (!namesSomething) {
        return std::nullopt;
    }
    return parsed;
}

std::vector<int> ControlPath::Match(const DeviceLayout& layout) const {
    std::vector<int> found;
    if (!MatchesDevice(layout.name)) {
        return found;
    }
    for (std::size_t index = 0; index < layout.controls.size(); ++index) {
        const ControlLayout& candidate = layout.controls[index];
        // A usage is compared whole, so a star inside braces has no special meaning.
        if (isUsage ? candidate.usage == control : GlobMatch(control, candidate.name)) {
            found.push_back(static_cast<int>(index));
        }
    }
    return found;
}

bool InputDevice::Set(int control, const ControlValue& value) {
    // The index is not checked; a caller that got -1 from Find must not pass it on.
    ControlValue& present = _values[static_cast<std::size_t>(control)];
    // The derived controls were written along with the present value, or are all zero from the
    // start, so an equal value leaves nothing to do.
    if (present == value) {
        return false;
    }
    present = value;
    for (std::size_t index = 0; index < _layout->controls.size(); ++index) {
        const ControlLayout& child = _layout->controls[index];
        // Looks one level down only, which is enough because the parts of a stick have no parts of
        // their own.
        if (child.parent != control) {
            continue;
        }
        float part = 0;
        switch (child.derived) {
        case DerivedFrom::X:
            part = value.x;
            break;
        case DerivedFrom::Y:
            part = value.y;
            break;
        case DerivedFrom::Up:
            // Opposite directions share an axis, and the clamp leaves at most one of them above 0.
            // A stick at (-0.6, 0.8) gives up 0.8 and left 0.6, with down and right at 0, while x
            // and y keep their signs.
            part = std::clamp(value.y, 0.0f, 1.0f);
            break;
        case DerivedFrom::Down:
            part = std::clamp(-value.y, 0.0f, 1.0f);
            break;
        case DerivedFrom::Left:
            part = std::clamp(-value.x, 0.0f, 1.0f);
            break;
        case DerivedFrom::Right:
            part = std::clamp(value.x, 0.0f, 1.0f);
            break;
        case DerivedFrom::None:
            break;
        }
        _values[index] = ControlValue(part, 0, 0, 0);
    }
    return true;
}

std::string InputDevice::PathOf(int control) const {
    // The leading slash marks one concrete control and is not binding syntax: ControlPath::Parse
    // would find an empty device before it and return nothing.
    return fmt::format("/{}/{}", _layout->name, _layout->controls[static_cast<std::size_t>(control)].name);
}

} // namespace Engine
