#pragma once

#include "engine/base/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace Engine {

/// How a control shows its state: by tinting its target graphic, by scaling its own object, or not at all.
enum class Transition { None, ColorTint, Scale };
constexpr auto NamesOf(Transition) {
    return SequentialNames<Transition>("None", "ColorTint", "Scale");
}

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
constexpr auto NamesOf(SelectionState) {
    return SequentialNames<SelectionState>("Normal", "Highlighted", "Pressed", "Disabled");
}

/// The tints of the four states, multiplied by `colorMultiplier`, and how long a change takes in real time.
struct ColorBlock {
    void Describe(Fields& fields);

    Color normalColor;
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

/// The scales of the four states.
struct ScaleBlock {
    void Describe(Fields& fields);

    float normalScale = 1;
    float highlightedScale = 1;
    float pressedScale = 0.9f;
    float disabledScale = 1;
};

/// Base of the controls: a state from the pointer and the `interactable` flag, shown through its transition.
/// A control can be used only while it and every canvas group above it let it.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    void Describe(Fields& fields) override;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// Interactable, active and enabled, and allowed by the canvas groups.
    bool IsInteractable() const;
    Transition GetTransition() const { return _transition; }
    void SetTransition(Transition transition) { _transition = transition; }
    /// The graphic that a colour tint changes; the object's own when not set.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors) { _colors = colors; }
    SelectionState CurrentSelectionState() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    /// Moves the shown tint and scale towards the state's, at once when `instant`.
    void Show(bool instant);

    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    Handle<Graphic> _targetGraphic;
    ColorBlock _colors;
    ScaleBlock _scales;
    bool _pointerInside = false;
    bool _pointerDown = false;
    Color _shownTint;
    float _shownScale = 1;
    Vec3 _baseScale{1};
};

/// Raises `onClick` when a touch goes down and up on it while it can be used.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<>& OnClick() { return _onClick; }

    void OnPointerClick(PointerEventData& data) override;

private:
    Event<> _onClick;
};

class ToggleGroup;

/// Switches on and off with each click, showing its `graphic` only while on. In a group, switching one on switches
/// the others off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    void Describe(Fields& fields) override;

    bool IsOn() const { return _isOn; }
    /// Raises `onValueChanged` when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* Group() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);
    Event<bool>& OnValueChanged() { return _onValueChanged; }

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Apply(bool on, bool notify);

    bool _isOn = false;
    Handle<Graphic> _graphic;
    Handle<ToggleGroup> _group;
    Event<bool> _onValueChanged;
};

/// Keeps at most one of its toggles on; with `allowSwitchOff` false, also at least one once any is.
class ToggleGroup : public Component {
public:
    void Describe(Fields& fields) override;

    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { _allowSwitchOff = allow; }
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    /// The toggles of the group that are on, in the order they joined.
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
    void SetAllTogglesOff(bool notify = true);
    /// Switches the others off as `toggle` comes on.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);

private:
    bool _allowSwitchOff = false;
    std::vector<Handle<Toggle>> _toggles;
};

} // namespace Engine
