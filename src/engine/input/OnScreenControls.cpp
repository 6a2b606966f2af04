/*
 * Turns pointer events on screen widgets into values for a control of a virtual device. The base
 * class resolves its control path to a device and control index, and queues values through the
 * input system. The button sends 1 and 0, while the stick moves its knob with the finger and sends
 * the offset as a share of its range.
 */
#include "engine/input/OnScreenControls.h"

#include "engine/assets/Fields.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <fmt/format.h>

namespace Engine {

void OnScreenControl::OnEnable() {
    Resolve();
}

void OnScreenControl::Resolve() {
    _device = nullptr;
    _control = -1;
    // Remembered even when resolving fails, so a bad path is logged once and not again with each
    // value sent.
    _resolvedPath = ControlPath();
    const auto path = Engine::ControlPath::Parse(ControlPath());
    const DeviceLayout* layout = path ? FindLayout(path->device) : nullptr;
    const auto controls = layout && !path->isUsage ? path->Match(*layout) : std::vector<int>{};
    // The path must match exactly one control, and that control must have no parent. An empty
    // match list, which also covers an unknown layout, ends the test before the layout is used.
    if (controls.size() != 1 || layout->controls[static_cast<std::size_t>(controls.front())].parent >= 0) {
        Log::Error(fmt::format("{} of {}: \"{}\" names no single control of one device that can be fed", Type().name,
                               Owner().Path(), ControlPath()));
        return;
    }
    _device = &InputSystem::Instance().VirtualDevice(*layout);
    _control = controls.front();
}

void OnScreenControl::OnDisable() {
    SentDefaultValueToControl();
}

void OnScreenControl::SendValueToControl(const ControlValue& value) {
    // The path can change while the component is enabled, so it is compared before each send.
    if (_resolvedPath != ControlPath()) {
        Resolve();
    }
    if (_device) {
        InputSystem::Instance().QueueValue(*_device, _control, value);
    }
}

void OnScreenButton::Describe(Fields& fields) {
    fields.Add("controlPath", _controlPath);
}

void OnScreenButton::OnPointerDown(PointerEventData& /*data*/) {
    SendValueToControl(1.0f);
}

void OnScreenButton::OnPointerUp(PointerEventData& /*data*/) {
    SendValueToControl(0.0f);
}

void OnScreenStick::Describe(Fields& fields) {
    fields.Add("controlPath", _controlPath);
    fields.Add("movementRange", _movementRange);
}

void OnScreenStick::OnCreate() {
    if (const auto* transform = Owner().GetComponent<RectTransform>()) {
        _restPosition = transform->AnchoredPosition();
    }
}

std::optional<Vec2> OnScreenStick::InParent(Vec2 screen) const {
    const SceneObject* parent = Owner().Parent();
    if (const auto* transform = parent ? parent->GetComponent<RectTransform>() : nullptr) {
        return transform->ScreenToLocal(screen);
    }
    // The canvas's own object: its units are screen pixels over its scale.
    const auto* canvas = parent ? parent->GetComponentInParent<Canvas>() : nullptr;
    // A pointer at 300 pixels on a canvas scaled by 2 is at 150 units.
    return canvas ? std::optional(screen / canvas->ScaleFactor()) : std::nullopt;
}

void OnScreenStick::OnPointerDown(PointerEventData& data) {
    // The knob moves by the finger's travel from here, so touching it off centre does not make it
    // jump.
    _pointerStart = InParent(data.position).value_or(Vec2(0));
}

void OnScreenStick::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void OnScreenStick::OnDrag(PointerEventData& data) {
    auto* transform = Owner().GetComponent<RectTransform>();
    const auto pointer = InParent(data.position);
    // A range of 0 or less would spoil the division at the end.
    if (!transform || !pointer || _movementRange <= 0) {
        return;
    }
    Vec2 offset = *pointer - _pointerStart;
    // With a range of 50, a travel of (60, 80) has length 100 and is cut to (30, 40), which sends
    // (0.6, 0.8).
    if (const float length = glm::length(offset); length > _movementRange) {
        offset *= _movementRange / length;
    }
    transform->SetAnchoredPosition(_restPosition + offset);
    SendValueToControl(offset / _movementRange);
}

void OnScreenStick::OnPointerUp(PointerEventData& /*data*/) {
    if (auto* transform = Owner().GetComponent<RectTransform>()) {
        transform->SetAnchoredPosition(_restPosition);
    }
    SentDefaultValueToControl();
}

} // namespace Engine
