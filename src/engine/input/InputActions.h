#pragma once

#include "engine/assets/Fields.h"
#include "engine/base/Event.h"
#include "engine/input/Controls.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

/// How an action reports its controls. A value action follows the most actuated control: started when it leaves rest,
/// performed at every change, canceled when it comes back. A button is started when pressed at all, performed at the
/// press point and canceled once released. A pass-through action reports every change of every control as performed.
enum class InputActionType { Value, Button, PassThrough };
constexpr auto NamesOf(InputActionType) {
    return SequentialNames<InputActionType>("Value", "Button", "PassThrough");
}

enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };
constexpr auto NamesOf(InputActionPhase) {
    return SequentialNames<InputActionPhase>("Disabled", "Waiting", "Started", "Performed", "Canceled");
}

/// How a 2D vector composite joins its four parts: pressed or not, then made of length 1 at most; pressed or not; or
/// as the parts' own values.
enum class CompositeMode { DigitalNormalized, Digital, Analog };
constexpr auto NamesOf(CompositeMode) {
    return SequentialNames<CompositeMode>("DigitalNormalized", "Digital", "Analog");
}

/// One binding of an action, as the asset lists them: a composite is followed by its parts.
struct InputBinding {
    /// A mask that matches the bindings of one control scheme.
    static InputBinding MaskByGroup(std::string group);

    std::string name; ///< Of a composite, or a part's role: "up", "down", "left" or "right".
    std::string id;
    std::string path;   ///< A control path, or the kind of a composite, "2DVector".
    std::string groups; ///< The control schemes it belongs to, separated by semicolons.
    std::string action;
    bool isComposite = false;
    bool isPartOfComposite = false;
    CompositeMode mode = CompositeMode::DigitalNormalized;

    /// As a mask: whether this binding's groups share one with the mask's, or the mask has none.
    bool InGroupsOf(const InputBinding& mask) const;
};

/// The devices that a control scheme needs.
struct DeviceRequirement {
    void Describe(Fields& fields);

    std::string devicePath; ///< Such as "<Gamepad>".
    bool isOptional = false;
};

/// A named set of bindings, those whose groups name its binding group, and the devices that they need.
struct InputControlScheme {
    void Describe(Fields& fields);

    std::string name;
    std::string bindingGroup; ///< The name, unless given.
    std::vector<DeviceRequirement> devices;
};

/// What the asset's JSON holds, before it becomes live maps and actions.
struct InputBindingDescription {
    void Describe(Fields& fields);
    /// Fails on a path that names no control, or a composite that is not a 2D vector of up, down, left and right.
    void Check(const JsonReader& json) const;

    std::string name;
    std::string id;
    std::string path;
    std::string groups;
    std::string composite; ///< "2DVector", or empty for a plain binding.
    CompositeMode mode = CompositeMode::DigitalNormalized;
    std::vector<InputBindingDescription> parts;
};

template <>
struct Codec<InputBindingDescription> {
    static void Read(InputBindingDescription& binding, const JsonReader& json) {
        ReadFields(Fields::Of(binding), json);
        binding.Check(json);
    }
};

struct InputActionDescription {
    void Describe(Fields& fields);

    std::string name;
    std::string id;
    InputActionType type = InputActionType::Value;
    ControlType expectedControlType = ControlType::Any;
    bool initialStateCheck = false;
    std::vector<InputBindingDescription> bindings;
};

struct InputActionMapDescription {
    void Describe(Fields& fields);

    std::string name;
    std::string id;
    std::vector<InputActionDescription> actions;
};

class InputActionAsset;
class InputActionMap;

/// Something that a player does, fed by the controls its bindings name. Its events are raised in the input phase of
/// the frame, after the devices have taken what the host reported.
class InputAction : public Receiver {
public:
    /// What an action tells the callbacks of its events.
    class CallbackContext {
    public:
        CallbackContext(InputAction& action, InputActionPhase phase, ControlValue value, std::string control)
            : _action(&action), _phase(phase), _value(value), _control(std::move(control)) {}

        InputAction& Action() const { return *_action; }
        InputActionPhase Phase() const { return _phase; }
        /// The path of the control that caused the change, such as "/Gamepad/leftStick"; empty when disabled.
        const std::string& Control() const { return _control; }
        template <class T>
        T ReadValue() const {
            return ValueAs<T>(_value);
        }

    private:
        InputAction* _action;
        InputActionPhase _phase;
        ControlValue _value;
        std::string _control;
    };

    using Notification = Event<const CallbackContext&>;

    InputAction(InputActionMap& map, const InputActionDescription& description);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& Name() const { return _name; }
    const std::string& Id() const { return _id; }
    InputActionType Type() const { return _type; }
    ControlType ExpectedControlType() const { return _expectedControlType; }
    bool InitialStateCheck() const { return _initialStateCheck; }
    InputActionMap& ActionMap() const { return *_map; }
    /// Its bindings, each composite followed by its parts.
    const std::vector<InputBinding>& Bindings() const { return _bindings; }

    Notification& Started() { return _started; }
    Notification& Performed() { return _performed; }
    Notification& Canceled() { return _canceled; }

    bool Enabled() const { return _enabled; }
    /// Takes the controls' present state as the start, unless the action checks its initial state: then a control
    /// that is already actuated reports in the next input phase.
    void Enable();
    /// An action in progress is canceled.
    void Disable();
    InputActionPhase Phase() const { return _enabled ? _phase : InputActionPhase::Disabled; }

    /// The value of the last change; rest once canceled.
    template <class T>
    T ReadValue() const {
        return ValueAs<T>(_value);
    }
    /// Whether the action is actuated to its press point.
    bool IsPressed() const;

    /// For the input system: compares the bound controls with what the action last saw, and raises what follows.
    void Evaluate();

private:
    struct Source;

    template <class T>
    static T ValueAs(const ControlValue& value) {
        if constexpr (std::same_as<T, float>) {
            return value.x;
        } else if constexpr (std::same_as<T, bool>) {
            return value.x != 0;
        } else if constexpr (std::same_as<T, Vec2>) {
            return Vec2(value);
        } else if constexpr (std::same_as<T, Vec3>) {
            return Vec3(value);
        } else if constexpr (std::same_as<T, Quat>) {
            return value == ControlValue(0) ? Quat() : Quat(value.w, value.x, value.y, value.z);
        } else {
            static_assert(std::same_as<T, ControlValue>, "an action's value is a float, a bool or a vector");
            return value;
        }
    }

    void Resolve();
    std::vector<ControlValue> ReadSources() const;
    /// Raises one of the events; returns false when a callback destroyed the action.
    bool Raise(Notification& event, InputActionPhase phase);
    void EvaluatePassThrough(const std::vector<ControlValue>& values);
    void EvaluateValue(const std::vector<ControlValue>& values);

    InputActionMap* _map;
    std::string _name;
    std::string _id;
    InputActionType _type;
    ControlType _expectedControlType;
    bool _initialStateCheck;
    std::vector<InputBinding> _bindings;

    Notification _started;
    Notification _performed;
    Notification _canceled;

    std::vector<Source> _sources;
    std::vector<ControlValue> _seen;
    std::vector<ControlValue> _values;
    std::pair<std::uint32_t, std::uint32_t> _resolvedFor{~0u, ~0u}; // the devices' and the bindings' versions
    bool _enabled = false;
    bool _waitForRelease = false;
    InputActionPhase _phase = InputActionPhase::Waiting;
    ControlValue _value{0};
    std::string _control;
};

/// A named group of actions that are switched on and off together.
class InputActionMap : public Receiver {
public:
    InputActionMap(InputActionAsset& asset, const InputActionMapDescription& description);

    const std::string& Name() const { return _name; }
    const std::string& Id() const { return _id; }
    InputActionAsset& Asset() const { return *_asset; }
    std::vector<InputAction*> Actions() const;
    /// By name or id, or null.
    InputAction* FindAction(std::string_view nameOrId) const;
    /// Its actions' bindings, in order.
    std::vector<InputBinding> Bindings() const;

    /// Whether any of its actions is enabled.
    bool Enabled() const;
    void Enable();
    void Disable();

private:
    InputActionAsset* _asset;
    std::string _name;
    std::string _id;
    std::vector<std::unique_ptr<InputAction>> _actions;
};

/// Maps of actions and the control schemes that their bindings belong to, read from JSON:
///
///     {"maps": [{"name": "Player", "actions": [
///         {"name": "Move", "type": "PassThrough", "expectedControlType": "Vector2",
///          "bindings": [{"path": "<Gamepad>/leftStick", "groups": "Gamepad"},
///                       {"name": "WASD", "composite": "2DVector", "parts": [
///                           {"name": "up", "path": "<Keyboard>/w", "groups": "Keyboard&Mouse"}, ...]}]}]}],
///      "controlSchemes": [{"name": "Gamepad", "devices": [{"devicePath": "<Gamepad>"}]}]}
///
/// Each loaded or cloned asset has actions of its own, all disabled at first.
class InputActionAsset : public Asset {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    /// Reads an asset from JSON text. Throws a DataError that names `source`.
    static std::shared_ptr<InputActionAsset> FromJson(std::string_view text, std::string source);
    /// A fresh asset of the same maps and schemes, with its own actions.
    std::shared_ptr<InputActionAsset> Clone() const;

    std::vector<InputActionMap*> ActionMaps() const;
    /// Throws std::invalid_argument when there is none and `throwIfNotFound`.
    InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
    /// By name or id, also as "Map/Action".
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
    bool Contains(const InputAction& action) const;
    /// All actions of all maps, in order.
    std::vector<InputAction*> Actions() const;
    /// All bindings of all actions, in order.
    std::vector<InputBinding> Bindings() const;
    /// The index among Bindings of the first that matches every field the mask sets, with its action; -1 for none.
    int FindBinding(const InputBinding& mask, InputAction*& action) const;

    void Enable();
    void Disable();

    /// When set, only the bindings in the mask's groups are used.
    const std::optional<InputBinding>& BindingMask() const { return _bindingMask; }
    void SetBindingMask(std::optional<InputBinding> mask);
    /// When set, bindings reach only these devices.
    const std::optional<std::vector<const InputDevice*>>& Devices() const { return _devices; }
    void SetDevices(std::optional<std::vector<const InputDevice*>> devices);

    const std::vector<InputControlScheme>& ControlSchemes() const { return _controlSchemes; }
    /// The index of the scheme of that name, or -1.
    int FindControlSchemeIndex(std::string_view name) const;

    /// Changes whenever the mask or the devices do, so that actions resolve their bindings again.
    std::uint32_t BindingVersion() const { return _bindingVersion; }

private:
    void Build();

    std::vector<InputActionMapDescription> _description;
    std::vector<InputControlScheme> _controlSchemes;
    std::vector<std::unique_ptr<InputActionMap>> _maps;
    std::optional<InputBinding> _bindingMask;
    std::optional<std::vector<const InputDevice*>> _devices;
    std::uint32_t _bindingVersion = 0;
};

} // namespace Engine
