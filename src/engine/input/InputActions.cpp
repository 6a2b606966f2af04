/*
 * Turns described action maps into live objects and turns device values into started, performed
 * and canceled events. Build checks the description, then creates the maps, whose actions flatten
 * their bindings into one list. Resolve matches that list against devices to make sources;
 * Evaluate reads the sources and moves the action's phase, raising events on the way. Actions keep
 * raw pointers to their map and asset, and compare version counters to learn when sources are out
 * of date. Callbacks may disable or even destroy the action that calls them, so state is set
 * before an event is raised and lifetimes are checked after it.
 */
#include "engine/input/InputActions.h"

#include "engine/input/InputSystem.h"
#include "engine/runtime/Runtime.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace Engine {
namespace {

// The position here is the part's role number: Resolve stores it, and Source::Read indexes
// strength with it. Changing the order changes which way each part pushes.
constexpr std::array<std::string_view, 4> CompositeParts{"up", "down", "left", "right"};

// Returns views into the argument, so the string behind it must outlive the result. Empty pieces
// are dropped: "Gamepad;;Touch;" gives "Gamepad" and "Touch", and an empty string gives no parts.
std::vector<std::string_view> SplitGroups(std::string_view groups) {
    std::vector<std::string_view> parts;
    while (!groups.empty()) {
        const auto end = groups.find(';');
        if (const auto part = groups.substr(0, end); !part.empty()) {
            parts.push_back(part);
        }
        groups = end == std::string_view::npos ? std::string_view{} : groups.substr(end + 1);
    }
    return parts;
}

} // namespace

InputBinding InputBinding::MaskByGroup(std::string group) {
    InputBinding mask;
    mask.groups = std::move(group);
    return mask;
}

// One shared group is enough: groups "Gamepad;Touch" pass a mask of "Touch". A binding without
// groups passes only a mask that has none either. Names are compared whole and with case, and
// blanks around a semicolon are not trimmed.
bool InputBinding::InGroupsOf(const InputBinding& mask) const {
    const auto wanted = SplitGroups(mask.groups);
    if (wanted.empty()) {
        return true;
    }
    return std::ranges::any_of(
        SplitGroups(groups), [&](std::string_view group) { return std::ranges::find(wanted, group) != wanted.end(); });
}

void DeviceRequirement::Describe(Fields& fields) {
    fields.Add("devicePath", devicePath);
    fields.Add("isOptional", isOptional);
}

void InputControlScheme::Describe(Fields& fields) {
    fields.Add("name", name);
    fields.Add("bindingGroup", bindingGroup);
    fields.Add("devices", devices);
}

void InputBindingDescription::Describe(Fields& fields) {
    fields.Add("name", name);
    fields.Add("id", id);
    fields.Add("path", path);
    fields.Add("groups", groups);
    fields.Add("composite", composite);
    fields.Add("mode", mode);
    fields.Add("parts", parts);
}

// A plain binding must have a path that parses and no parts; a composite is judged by its kind and
// its parts' names instead, and its own path is not looked at. Several parts may share a role, and
// not all four roles have to be there.
void InputBindingDescription::Check(const JsonReader& json) const {
    if (composite.empty()) {
        if (!parts.empty()) {
            json.Member("parts").Fail("only a composite has parts");
        }
        // When the path was left out there is no member to point at, so the failure is reported on
        // the binding object itself.
        if (!ControlPath::Parse(path)) {
            (json.Find("path") ? json.Member("path") : json).Fail(fmt::format("\"{}\" names no control", path));
        }
        return;
    }
    if (composite != "2DVector") {
        json.Member("composite").Fail(fmt::format("\"{}\" is no composite; the one kind is \"2DVector\"", composite));
    }
    if (parts.empty()) {
        json.Fail("a composite needs parts");
    }
    for (const InputBindingDescription& part : parts) {
        if (std::ranges::find(CompositeParts, part.name) == CompositeParts.end()) {
            json.Member("parts").Fail(
                fmt::format("\"{}\" is no part of a 2D vector: up, down, left or right", part.name));
        }
        // Nesting stops at one level, which the InputAction constructor and Build rely on: both
        // look at a binding's parts but not at parts of parts.
        if (!part.composite.empty()) {
            json.Member("parts").Fail("a part cannot be a composite");
        }
    }
}

void InputActionDescription::Describe(Fields& fields) {
    fields.Add("name", name);
    fields.Add("id", id);
    fields.Add("type", type);
    fields.Add("expectedControlType", expectedControlType);
    fields.Add("initialStateCheck", initialStateCheck);
    fields.Add("bindings", bindings);
}

void InputActionMapDescription::Describe(Fields& fields) {
    fields.Add("name", name);
    fields.Add("id", id);
    fields.Add("actions", actions);
}

/// What one binding reached when it was resolved: a control of a device, or the parts of a composite.
struct InputAction::Source {
    struct Part {
        int role; ///< Up, down, left or right.
        const InputDevice* device;
        int control;
    };

    // A set device marks a plain source, read through device and control. A null device marks a
    // composite, which uses parts and mode instead.
    const InputDevice* device = nullptr;
    int control = -1;
    std::vector<Part> parts;
    CompositeMode mode = CompositeMode::DigitalNormalized;

    // For a composite, each role takes its strongest part, so two keys bound to "up" do not add
    // up. With up and right pressed, the digital modes give strengths 1, 0, 0, 1 and the vector
    // (1, 1); DigitalNormalized shortens that to about (0.71, 0.71). Starting from 0 also means
    // that negative part values count as unpressed.
    ControlValue Read() const {
        if (device) {
            return device->Value(control);
        }
        const float pressPoint = InputSystem::Instance().Settings().defaultButtonPressPoint;
        std::array<float, 4> strength{};
        for (const Part& part : parts) {
            const float value = part.device->Value(part.control).x;
            strength[static_cast<std::size_t>(part.role)] =
                std::max(strength[static_cast<std::size_t>(part.role)], value);
        }
        if (mode != CompositeMode::Analog) {
            for (float& part : strength) {
                part = part >= pressPoint ? 1.0f : 0.0f;
            }
        }
        // Opposite parts cancel out: left and right both at 1 give x = 0.
        Vec2 vector(strength[3] - strength[2], strength[0] - strength[1]);
        // Normalizing a zero vector would divide by zero, so a composite at rest skips it.
        if (mode == CompositeMode::DigitalNormalized && glm::length(vector) > 0) {
            vector = glm::normalize(vector);
        }
        return {vector, 0, 0};
    }

    // A composite reports the path of its most actuated part; on a tie the earlier one stays.
    // Taking the front part needs a non-empty list, which Resolve ensures by dropping composites
    // that reached nothing.
    std::string Path() const {
        if (device) {
            return device->PathOf(control);
        }
        const Part* strongest = &parts.front();
        for (const Part& part : parts) {
            if (part.device->Value(part.control).x > strongest->device->Value(strongest->control).x) {
                strongest = &part;
            }
        }
        return strongest->device->PathOf(strongest->control);
    }
};

InputAction::InputAction(InputActionMap& map, const InputActionDescription& description)
    : _map(&map),
      _name(description.name),
      _id(description.id),
      _type(description.type),
      _expectedControlType(description.expectedControlType),
      _initialStateCheck(description.initialStateCheck) {
    // Flattens the description: every composite is directly followed by its parts, and Resolve
    // depends on that run to find them. For a composite, path holds its kind rather than a control
    // path.
    const auto add = [&](const InputBindingDescription& binding, bool isPart) {
        InputBinding& added = _bindings.emplace_back();
        added.name = binding.name;
        added.id = binding.id;
        added.path = binding.composite.empty() ? binding.path : binding.composite;
        added.groups = binding.groups;
        added.action = _name;
        added.isComposite = !binding.composite.empty();
        added.isPartOfComposite = isPart;
        added.mode = binding.mode;
    };
    for (const InputBindingDescription& binding : description.bindings) {
        add(binding, false);
        for (const InputBindingDescription& part : binding.parts) {
            add(part, true);
        }
    }
}

// Defined here because Source is only declared in the header, and destroying the vector of sources
// needs the complete type.
InputAction::~InputAction() = default;

// Rebuilds the sources from the bindings. A plain binding gives one source for each control it
// reaches, so "<Gamepad>/leftStick" with two gamepads can give two competing sources. A composite
// gives a single source that gathers the matching controls of every device. Callers must refresh
// _seen afterwards, since its entries are matched to sources by index.
void InputAction::Resolve() {
    InputSystem& system = InputSystem::Instance();
    const InputActionAsset& asset = _map->Asset();
    // Remembers the versions this result belongs to; Evaluate resolves again as soon as either
    // differs.
    _resolvedFor = {system.DevicesVersion(), asset.BindingVersion()};
    // A device list set on the asset replaces the system's list, even when it is empty; then no
    // binding reaches anything.
    const auto devices = asset.Devices() ? *asset.Devices() : system.Devices();
    const auto& mask = asset.BindingMask();
    const auto reached = [&](const InputBinding& binding, const auto& visit) {
        // The mask is applied to plain bindings and to each part on its own. The groups of the
        // composite entry itself are not consulted here, so a composite can keep some parts and
        // lose others.
        if (mask && !binding.InGroupsOf(*mask)) {
            return;
        }
        const auto path = ControlPath::Parse(binding.path);
        for (const InputDevice* device : path ? devices : std::vector<const InputDevice*>{}) {
            for (const int control : path->Match(device->Layout())) {
                visit(device, control);
            }
        }
    };
    _sources.clear();
    for (std::size_t index = 0; index < _bindings.size(); ++index) {
        const InputBinding& binding = _bindings[index];
        if (binding.isPartOfComposite) {
            continue;
        }
        if (!binding.isComposite) {
            reached(binding, [&](const InputDevice* device, int control) {
                _sources.push_back({.device = device, .control = control});
            });
            continue;
        }
        Source composite{.mode = binding.mode};
        for (std::size_t part = index + 1; part < _bindings.size() && _bindings[part].isPartOfComposite; ++part) {
            const int role =
                static_cast<int>(std::ranges::find(CompositeParts, _bindings[part].name) - CompositeParts.begin());
            reached(_bindings[part], [&](const InputDevice* device, int control) {
                composite.parts.push_back({role, device, control});
            });
        }
        if (!composite.parts.empty()) {
            _sources.push_back(std::move(composite));
        }
    }
}

std::vector<ControlValue> InputAction::ReadSources() const {
    std::vector<ControlValue> values;
    values.reserve(_sources.size());
    for (const Source& source : _sources) {
        values.push_back(source.Read());
    }
    return values;
}

// Does nothing when already enabled, so a second call neither resets the phase nor resolves again.
void InputAction::Enable() {
    if (_enabled) {
        return;
    }
    InputSystem& system = InputSystem::Instance();
    _enabled = true;
    _phase = InputActionPhase::Waiting;
    _value = ControlValue(0);
    Resolve();
    const auto values = ReadSources();
    const bool checksInitialState = _initialStateCheck || _type == InputActionType::Value;
    // _seen is the baseline for pass-through actions. Starting it at rest makes an already
    // actuated control look changed in the next Evaluate; starting it at the present values keeps
    // that control silent until it moves.
    _seen = checksInitialState ? std::vector<ControlValue>(values.size(), ControlValue(0)) : values;
    _waitForRelease = false;
    // A button held down while the action is enabled must not count as a press, so it first has to
    // return to rest. Value actions need no such flag, as they always start from rest.
    if (_type == InputActionType::Button && !checksInitialState) {
        for (const ControlValue& value : values) {
            _waitForRelease = _waitForRelease || Magnitude(ControlType::Any, value) > 0;
        }
    }
    system.Track(*this);
}

// The phase and value are reset before the event, so a canceled callback sees a disabled action at
// rest and may enable it again. Nothing is touched after Raise, because the callback may have
// destroyed the action. This is also the only way a pass-through action raises canceled.
void InputAction::Disable() {
    if (!_enabled) {
        return;
    }
    _enabled = false;
    const bool inProgress = _phase == InputActionPhase::Started || _phase == InputActionPhase::Performed;
    _phase = InputActionPhase::Waiting;
    _value = ControlValue(0);
    if (inProgress) {
        Raise(_canceled, InputActionPhase::Canceled);
    }
}

// Compares the current value with the press point, without the lower release point. With a press
// point of 0.5 and a release threshold of 0.75, a button that eased back to 0.4 is still in the
// Performed phase but not pressed here.
bool InputAction::IsPressed() const {
    return _enabled &&
           Magnitude(ControlType::Any, _value) >= InputSystem::Instance().Settings().defaultButtonPressPoint;
}

// The context and the name are copied first, so all callbacks get the same value and control path
// even if one of them changes the action. Once the action is gone the remaining callbacks are
// skipped, as their context would point at a destroyed object.
bool InputAction::Raise(Notification& event, InputActionPhase phase) {
    const Lifetime alive = GetLifetime();
    const CallbackContext context(*this, phase, _value, _control);
    const std::string where = fmt::format("the input action {}", _name);
    event.ForEach([&](const Notification::Callback& callback) {
        if (!alive.expired()) {
            Guarded([&] { callback(context); }, where);
        }
    });
    return !alive.expired();
}

void InputAction::Evaluate() {
    const InputSystem& system = InputSystem::Instance();
    if (_resolvedFor != std::pair{system.DevicesVersion(), _map->Asset().BindingVersion()}) {
        Resolve();
        // The new sources' present values become the baseline, so a pass-through action does not
        // report the change of bindings itself. Phase and value are kept: a value action whose
        // control went away finds no actuation below and is canceled.
        _seen = ReadSources();
    }
    // Read into a buffer that lives with the action, so that an idle frame allocates nothing.
    _values.clear();
    for (const Source& source : _sources) {
        _values.push_back(source.Read());
    }
    if (_type == InputActionType::PassThrough) {
        EvaluatePassThrough(_values);
    } else {
        EvaluateValue(_values);
    }
}

// Raises one event per changed source, so two controls that move in one frame give two events. A
// return to rest is also raised as performed, with the phase going back to Waiting.
void InputAction::EvaluatePassThrough(const std::vector<ControlValue>& values) {
    // A callback may disable and enable the action again, which rebuilds _seen and _sources,
    // perhaps shorter than the values being walked; the second bound covers that.
    for (std::size_t index = 0; index < values.size() && index < _seen.size(); ++index) {
        if (values[index] == _seen[index]) {
            continue;
        }
        _seen[index] = values[index];
        _value = values[index];
        _control = _sources[index].Path();
        _phase = Magnitude(ControlType::Any, _value) > 0 ? InputActionPhase::Performed : InputActionPhase::Waiting;
        // Raise comes first in the test, because _enabled may be read only while the action still
        // exists.
        if (!Raise(_performed, InputActionPhase::Performed) || !_enabled) {
            return;
        }
    }
}

// Follows the most actuated source and moves the phase from there. The strict comparison lets the
// earlier source win a tie: magnitudes 0.3, 0.8 and 0.8 choose index 1. An index equal to
// values.size() means that all are at rest.
void InputAction::EvaluateValue(const std::vector<ControlValue>& values) {
    std::size_t driving = values.size();
    float magnitude = 0;
    for (std::size_t index = 0; index < values.size(); ++index) {
        if (const float actuation = Magnitude(ControlType::Any, values[index]); actuation > magnitude) {
            magnitude = actuation;
            driving = index;
        }
    }
    const ControlValue value = driving < values.size() ? values[driving] : ControlValue(0);
    // At rest the last path is kept, so the canceled event still names the control that was let
    // go.
    if (driving < values.size()) {
        _control = _sources[driving].Path();
    }
    const InputSettings& settings = InputSystem::Instance().Settings();
    const float pressPoint = settings.defaultButtonPressPoint;
    const float releasePoint = pressPoint * settings.buttonReleaseThreshold;
    // False means stop: a callback destroyed the action, in which case _enabled is not read, or
    // disabled it.
    const auto raise = [&](Notification& event, InputActionPhase phase) { return Raise(event, phase) && _enabled; };
    const auto cancel = [&] {
        _value = ControlValue(0);
        _phase = InputActionPhase::Waiting;
        Raise(_canceled, InputActionPhase::Canceled);
    };
    // Leaving rest raises started and performed in the same call with the same value. After that
    // only a different value raises performed, so a steadily held control is silent.
    if (_type == InputActionType::Value) {
        if (_phase == InputActionPhase::Waiting && magnitude > 0) {
            _value = value;
            _phase = InputActionPhase::Started;
            if (raise(_started, InputActionPhase::Started)) {
                _phase = InputActionPhase::Performed;
                raise(_performed, InputActionPhase::Performed);
            }
        } else if (_phase == InputActionPhase::Performed && magnitude <= 0) {
            cancel();
        } else if (_phase == InputActionPhase::Performed && value != _value) {
            _value = value;
            raise(_performed, InputActionPhase::Performed);
        }
        return;
    }
    // The evaluation that finds the controls at rest only clears the flag; a new press can start
    // from the next one.
    if (_waitForRelease) {
        _waitForRelease = magnitude > 0;
        return;
    }
    if (_phase == InputActionPhase::Waiting && magnitude > 0) {
        _value = value;
        _phase = InputActionPhase::Started;
        if (!raise(_started, InputActionPhase::Started)) {
            return;
        }
    }
    // Not an else of the block above, so a press from 0 straight past the press point raises
    // started and performed in one call. A press that never gets that far is canceled only at full
    // rest.
    if (_phase == InputActionPhase::Started) {
        _value = value;
        if (magnitude >= pressPoint) {
            _phase = InputActionPhase::Performed;
            raise(_performed, InputActionPhase::Performed);
        } else if (magnitude <= 0) {
            cancel();
        }
    } else if (_phase == InputActionPhase::Performed) {
        _value = value;
        // The release point lies apart from the press point so that a value hovering there does
        // not flicker. With 0.5 and a threshold of 0.75 it is 0.375: after a press, 0.4 keeps the
        // button performed, 0.3 cancels it, and going back to 0.6 does nothing until the value has
        // reached 0.
        if (magnitude < releasePoint) {
            // Must be set before cancel, whose callback may destroy the action.
            _waitForRelease = magnitude > 0; // a button let go of only part of the way starts nothing new
            cancel();
        }
    }
}

// Each action keeps a pointer to this map, and the map one to its asset, so neither may change its
// address while they live.
InputActionMap::InputActionMap(InputActionAsset& asset, const InputActionMapDescription& description)
    : _asset(&asset), _name(description.name), _id(description.id) {
    for (const InputActionDescription& action : description.actions) {
        _actions.push_back(std::make_unique<InputAction>(*this, action));
    }
}

std::vector<InputAction*> InputActionMap::Actions() const {
    std::vector<InputAction*> actions;
    actions.reserve(_actions.size());
    for (const auto& action : _actions) {
        actions.push_back(action.get());
    }
    return actions;
}

// The first match in order wins, by name or id. Empty ids are skipped, or an empty search text
// would match every action that has none.
InputAction* InputActionMap::FindAction(std::string_view nameOrId) const {
    for (const auto& action : _actions) {
        if (action->Name() == nameOrId || (!action->Id().empty() && action->Id() == nameOrId)) {
            return action.get();
        }
    }
    return nullptr;
}

std::vector<InputBinding> InputActionMap::Bindings() const {
    std::vector<InputBinding> bindings;
    for (const auto& action : _actions) {
        bindings.insert(bindings.end(), action->Bindings().begin(), action->Bindings().end());
    }
    return bindings;
}

bool InputActionMap::Enabled() const {
    return std::ranges::any_of(_actions, [](const auto& action) { return action->Enabled(); });
}

void InputActionMap::Enable() {
    for (InputAction* action : Actions()) {
        action->Enable();
    }
}

void InputActionMap::Disable() {
    // The pointers below are a snapshot and do not keep the actions alive, so the map's lifetime
    // is checked before each is used.
    const Lifetime alive = GetLifetime();
    for (InputAction* action : Actions()) {
        if (alive.expired()) {
            return; // a canceled callback destroyed the asset
        }
        action->Disable();
    }
}

// "maps" is read into the description, not into live maps; those exist only after Build.
void InputActionAsset::Describe(Fields& fields) {
    fields.Add("maps", _description);
    fields.Add("controlSchemes", _controlSchemes);
}

void InputActionAsset::OnLoaded() {
    Build();
}

std::shared_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text, std::string source) {
    auto asset = std::make_shared<InputActionAsset>();
    ReadFields(Fields::Of(*asset), JsonReader::Parse(text, source).Strict());
    try {
        asset->OnLoaded();
    } catch (const std::exception& error) {
        // What Build throws does not say where the text came from, so the source is put in front
        // and the type becomes DataError.
        throw DataError(fmt::format("{}: {}", source, error.what()));
    }
    return asset;
}

// Copies the description and the schemes, not the live state: the clone starts without a binding
// mask or device list, and its actions are disabled. Build is needed because live maps and actions
// point back to their own asset.
std::shared_ptr<InputActionAsset> InputActionAsset::Clone() const {
    auto clone = std::make_shared<InputActionAsset>();
    clone->SetAssetPath(AssetPath());
    clone->_description = _description;
    clone->_controlSchemes = _controlSchemes;
    clone->Build();
    return clone;
}

// Checks everything before replacing the maps, so a bad description throws while earlier maps are
// still in place. A rebuild destroys the old maps and actions, and pointers handed out before
// become invalid.
void InputActionAsset::Build() {
    std::set<std::string_view> groups;
    for (InputControlScheme& scheme : _controlSchemes) {
        // The default has to be filled in before the insert, because the set holds views into
        // these strings.
        if (scheme.bindingGroup.empty()) {
            scheme.bindingGroup = scheme.name;
        }
        groups.insert(scheme.bindingGroup);
        for (const DeviceRequirement& device : scheme.devices) {
            const std::string_view path = device.devicePath;
            // "<Gamepad>" is cut to "Gamepad" for the layout lookup. The minimum of three
            // characters rules out "<>".
            if (path.size() < 3 || path.front() != '<' || path.back() != '>' ||
                !FindLayout(path.substr(1, path.size() - 2))) {
                throw std::runtime_error(
                    fmt::format("the control scheme \"{}\" needs \"{}\", which is no device", scheme.name, path));
            }
        }
    }
    std::set<std::string_view> mapNames;
    for (const InputActionMapDescription& map : _description) {
        if (map.name.empty() || !mapNames.insert(map.name).second) {
            throw std::runtime_error(fmt::format("the map name \"{}\" is empty or given twice", map.name));
        }
        // Action names are unique within their map only; two maps may both have a "Move".
        std::set<std::string_view> actionNames;
        for (const InputActionDescription& action : map.actions) {
            if (action.name.empty() || !actionNames.insert(action.name).second) {
                throw std::runtime_error(
                    fmt::format("the map \"{}\" has the action name \"{}\" empty or twice", map.name, action.name));
            }
            const auto checkGroups = [&](const InputBindingDescription& binding) {
                for (const std::string_view group : SplitGroups(binding.groups)) {
                    if (!groups.contains(group)) {
                        throw std::runtime_error(fmt::format("a binding of {}/{} names \"{}\", which is no control "
                                                             "scheme",
                                                             map.name, action.name, group));
                    }
                }
            };
            for (const InputBindingDescription& binding : action.bindings) {
                checkGroups(binding);
                std::ranges::for_each(binding.parts, checkGroups);
            }
        }
    }
    _maps.clear();
    for (const InputActionMapDescription& map : _description) {
        _maps.push_back(std::make_unique<InputActionMap>(*this, map));
    }
}

std::vector<InputActionMap*> InputActionAsset::ActionMaps() const {
    std::vector<InputActionMap*> maps;
    maps.reserve(_maps.size());
    for (const auto& map : _maps) {
        maps.push_back(map.get());
    }
    return maps;
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
    for (const auto& map : _maps) {
        if (map->Name() == nameOrId || (!map->Id().empty() && map->Id() == nameOrId)) {
            return map.get();
        }
    }
    if (throwIfNotFound) {
        throw std::invalid_argument(fmt::format("No action map \"{}\" in {}", nameOrId, AssetPath()));
    }
    return nullptr;
}

// "Player/Move" is split at the first slash into the map "Player" and the action "Move"; further
// slashes stay in the action's name. Without a slash the maps are searched in order, so of two
// actions with the same name the one in the earlier map is found.
InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    InputAction* found = nullptr;
    if (const auto slash = nameOrId.find('/'); slash != std::string_view::npos) {
        // The map lookup is left to return null, so that a failure is reported below with the full
        // text asked for.
        if (const InputActionMap* map = FindActionMap(nameOrId.substr(0, slash))) {
            found = map->FindAction(nameOrId.substr(slash + 1));
        }
    } else {
        for (const auto& map : _maps) {
            found = map->FindAction(nameOrId);
            if (found) {
                break;
            }
        }
    }
    if (!found && throwIfNotFound) {
        throw std::invalid_argument(fmt::format("No action \"{}\" in {}", nameOrId, AssetPath()));
    }
    return found;
}

// Compares map addresses, so an action of a clone is not contained here even though its names are
// the same.
bool InputActionAsset::Contains(const InputAction& action) const {
    return std::ranges::any_of(_maps, [&](const auto& map) { return &action.ActionMap() == map.get(); });
}

std::vector<InputAction*> InputActionAsset::Actions() const {
    std::vector<InputAction*> actions;
    for (const auto& map : _maps) {
        const auto own = map->Actions();
        actions.insert(actions.end(), own.begin(), own.end());
    }
    return actions;
}

std::vector<InputBinding> InputActionAsset::Bindings() const {
    std::vector<InputBinding> bindings;
    for (const auto& map : _maps) {
        const auto own = map->Bindings();
        bindings.insert(bindings.end(), own.begin(), own.end());
    }
    return bindings;
}

// Empty mask fields match anything, so a wholly empty mask gives the first binding. Composites and
// parts each count: if the first action has one plain binding and a composite of four parts, the
// second action's bindings start at index 6. The mask's mode and composite flags are not compared.
int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
    int index = 0;
    for (InputAction* candidate : Actions()) {
        for (const InputBinding& binding : candidate->Bindings()) {
            const bool matches =
                (mask.path.empty() || mask.path == binding.path) && (mask.groups.empty() || binding.InGroupsOf(mask)) &&
                (mask.action.empty() || mask.action == binding.action) &&
                (mask.name.empty() || mask.name == binding.name) && (mask.id.empty() || mask.id == binding.id);
            if (matches) {
                action = candidate;
                return index;
            }
            ++index;
        }
    }
    action = nullptr;
    return -1;
}

void InputActionAsset::Enable() {
    for (InputActionMap* map : ActionMaps()) {
        map->Enable();
    }
}

void InputActionAsset::Disable() {
    // As in the maps' own Disable, a canceled callback may destroy the asset and with it the maps
    // in the snapshot.
    const Lifetime alive = GetLifetime();
    for (InputActionMap* map : ActionMaps()) {
        if (alive.expired()) {
            return;
        }
        map->Disable();
    }
}

// Nothing is resolved here. The new version makes an enabled action resolve at its next Evaluate,
// and a disabled one does so when enabled.
void InputActionAsset::SetBindingMask(std::optional<InputBinding> mask) {
    _bindingMask = std::move(mask);
    ++_bindingVersion;
}

// No value means the system's devices; an empty list means none. The pointers are not owned, so
// the devices must outlive their use here.
void InputActionAsset::SetDevices(std::optional<std::vector<const InputDevice*>> devices) {
    _devices = std::move(devices);
    ++_bindingVersion;
}

// Looks for the scheme's name, which may differ from its binding group.
int InputActionAsset::FindControlSchemeIndex(std::string_view name) const {
    const auto found = std::ranges::find(_controlSchemes, name, &InputControlScheme::name);
    return found == _controlSchemes.end() ? -1 : static_cast<int>(found - _controlSchemes.begin());
}

} // namespace Engine
