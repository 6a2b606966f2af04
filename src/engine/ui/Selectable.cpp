/*
 * Turns pointer events into a shown state for controls, and builds buttons, toggles and exclusive
 * toggle groups on that. The pointer handlers set two flags, CurrentSelectionState combines them
 * with IsInteractable, and Show moves the tint or scale towards the result. Toggle and ToggleGroup
 * call each other: a toggle that comes on tells its group, which switches the others off through
 * the same Apply path. The group lifts its rule against switching off the last toggle while it
 * does so.
 */
#include "engine/ui/Selectable.h"

#include "engine/assets/Fields.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace Engine {

void ColorBlock::Describe(Fields& fields) {
    fields.Add("normalColor", normalColor);
    fields.Add("highlightedColor", highlightedColor);
    fields.Add("pressedColor", pressedColor);
    fields.Add("disabledColor", disabledColor);
    fields.Add("colorMultiplier", colorMultiplier);
    fields.Add("fadeDuration", fadeDuration);
}

void ScaleBlock::Describe(Fields& fields) {
    fields.Add("normalScale", normalScale);
    fields.Add("highlightedScale", highlightedScale);
    fields.Add("pressedScale", pressedScale);
    fields.Add("disabledScale", disabledScale);
}

void Selectable::Describe(Fields& fields) {
    fields.Add("interactable", _interactable);
    fields.Add("transition", _transition);
    fields.Add("targetGraphic", _targetGraphic);
    fields.Add("colors", _colors);
    fields.Add("scales", _scales);
}

void Selectable::SetInteractable(bool interactable) {
    _interactable = interactable;
    // An inactive control is left alone here, as OnEnable shows its state at once.
    if (IsActiveAndEnabled()) {
        Show(true);
    }
}

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && GroupsAllowInteraction(Owner());
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* graphic = _targetGraphic.Get()) {
        return graphic;
    }
    return Owner().GetComponent<Graphic>();
}

SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    // Both flags are needed: sliding off a held control shows Normal, and sliding back on shows
    // Pressed again, because _pointerDown lasts until the pointer is released.
    if (_pointerDown && _pointerInside) {
        return SelectionState::Pressed;
    }
    return _pointerInside ? SelectionState::Highlighted : SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData& /*data*/) {
    _pointerDown = true;
    Show(false);
}

void Selectable::OnPointerUp(PointerEventData& /*data*/) {
    _pointerDown = false;
    Show(false);
}

void Selectable::OnPointerEnter(PointerEventData& /*data*/) {
    _pointerInside = true;
    Show(false);
}

void Selectable::OnPointerExit(PointerEventData& /*data*/) {
    _pointerInside = false;
    Show(false);
}

void Selectable::OnCreate() {
    // The scales in _scales are multiples of this one, so repeated changes do not compound.
    _baseScale = Owner().LocalScale();
}

void Selectable::OnEnable() {
    // Forgets a press or hover from before, so the control does not come back looking pressed.
    _pointerDown = _pointerInside = false;
    Show(true);
}

void Selectable::OnDisable() {
    _pointerDown = _pointerInside = false;
    if (_transition == Transition::ColorTint) {
        if (Graphic* graphic = TargetGraphic()) {
            graphic->SetTint(Color{});
        }
    }
}

void Selectable::Update() {
    // Advances a running fade, and picks up changes in the canvas groups above, which do not call
    // this control.
    Show(false);
}

void Selectable::Show(bool instant) {
    const SelectionState state = CurrentSelectionState();
    if (_transition == Transition::ColorTint) {
        const std::array tints{_colors.normalColor, _colors.highlightedColor, _colors.pressedColor,
                               _colors.disabledColor};
        // The array follows the order of SelectionState; a new or moved state needs the same
        // change here and in the scales below.
        Color target = tints[static_cast<int>(state)];
        // The multiplier applies to alpha as well as to the colour.
        target = {target.r * _colors.colorMultiplier, target.g * _colors.colorMultiplier,
                  target.b * _colors.colorMultiplier, target.a * _colors.colorMultiplier};
        // A share of the distance still left, not of the whole change, so the fade slows as it
        // nears the target. A duration of zero or less jumps there without dividing by it.
        const float step = instant || _colors.fadeDuration <= 0 ? 1 : Time::UnscaledDeltaTime() / _colors.fadeDuration;
        _shownTint = Lerp(_shownTint, target, step);
        if (Graphic* graphic = TargetGraphic()) {
            graphic->SetTint(_shownTint);
        }
    } else if (_transition == Transition::Scale) {
        const std::array scales{_scales.normalScale, _scales.highlightedScale, _scales.pressedScale,
                                _scales.disabledScale};
        const float target = scales[static_cast<int>(state)];
        const float step = instant || _colors.fadeDuration <= 0 ? 1 : Time::UnscaledDeltaTime() / _colors.fadeDuration;
        // The clamp stops a frame longer than the fade from overshooting. Going from 1 to 0.9 with
        // a step of 0.2 gives 0.98, then 0.964.
        const float next = _shownScale + (target - _shownScale) * Clamp01(step);
        // Leaves the object's scale untouched once the target is reached.
        if (next != _shownScale) {
            _shownScale = next;
            Owner().SetLocalScale(_baseScale * _shownScale);
        }
    }
}

void Button::OnPointerClick(PointerEventData& /*data*/) {
    if (IsInteractable()) {
        _onClick.Raise();
    }
}

void Toggle::Describe(Fields& fields) {
    Selectable::Describe(fields);
    fields.Add("isOn", _isOn);
    fields.Add("graphic", _graphic);
    fields.Add("group", _group);
}

void Toggle::OnCreate() {
    // Needed to record the base scale that Show multiplies.
    Selectable::OnCreate();
    if (ToggleGroup* group = _group.Get()) {
        group->RegisterToggle(*this);
        if (_isOn) {
            // If several toggles of a group start on, the last one created stays on and the others
            // go off without raising events.
            group->NotifyToggleOn(*this, false);
        }
    }
    // The value does not change here, but Apply also sets the graphic to match it.
    Apply(_isOn, false);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* group = _group.Get()) {
        group->UnregisterToggle(*this);
    }
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) {
        old->UnregisterToggle(*this);
    }
    _group = group;
    if (group) {
        group->RegisterToggle(*this);
        if (_isOn) {
            // Unlike in OnCreate, the toggles that this switches off raise their events.
            group->NotifyToggleOn(*this);
        }
    }
}

void Toggle::SetIsOn(bool on) {
    Apply(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Apply(on, false);
}

void Toggle::Apply(bool on, bool notify) {
    ToggleGroup* group = _group.Get();
    // Refuses to switch off the group's last active toggle. An inactive or disabled toggle may
    // still go off, as may any toggle while the group has lifted its rule.
    if (!on && _isOn && group && !group->AllowSwitchOff() && group->ActiveToggles().size() == 1 &&
        IsActiveAndEnabled()) {
        return; // the last one on stays on
    }
    const bool changed = on != _isOn;
    _isOn = on;
    if (Graphic* graphic = _graphic.Get()) {
        graphic->SetEnabled(on);
    }
    if (on && group) {
        // Runs after _isOn is set and before this toggle's own event, so listeners find the group
        // settled. If A is on and B is clicked, A raises false first and then B raises true.
        group->NotifyToggleOn(*this, notify);
    }
    if (changed && notify) {
        _onValueChanged.Raise(on);
    }
}

void Toggle::OnPointerClick(PointerEventData& /*data*/) {
    if (IsInteractable()) {
        SetIsOn(!_isOn);
    }
}

void ToggleGroup::Describe(Fields& fields) {
    fields.Add("allowSwitchOff", _allowSwitchOff);
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    // Joining twice keeps a single entry, in its first place.
    if (std::ranges::find(_toggles, Handle<Toggle>(toggle)) == _toggles.end()) {
        _toggles.emplace_back(toggle);
    }
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase(_toggles, Handle<Toggle>(toggle));
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    // A new list each time, so listeners that make toggles join or leave do not disturb a loop
    // over it. Handles that no longer lead to a toggle are passed over.
    std::vector<Toggle*> active;
    for (const Handle<Toggle>& handle : _toggles) {
        if (Toggle* toggle = handle.Get(); toggle && toggle->IsOn()) {
            active.push_back(toggle);
        }
    }
    return active;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // Without this, Toggle::Apply would refuse to switch off the last one. The old setting is put
    // back after the loop.
    const bool allow = std::exchange(_allowSwitchOff, true);
    for (Toggle* toggle : ActiveToggles()) {
        notify ? toggle->SetIsOn(false) : toggle->SetIsOnWithoutNotify(false);
    }
    _allowSwitchOff = allow;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Lifted in case `toggle` is not itself counted as on in this group; a single other toggle
    // would then be taken for the last one and stay on.
    const bool allow = std::exchange(_allowSwitchOff, true);
    for (Toggle* other : ActiveToggles()) {
        if (other != &toggle) {
            // Switching off does not call back into NotifyToggleOn, so the exchange between toggle
            // and group ends here.
            notify ? other->SetIsOn(false) : other->SetIsOnWithoutNotify(false);
        }
    }
    _allowSwitchOff = allow;
}

} // namespace Engine
