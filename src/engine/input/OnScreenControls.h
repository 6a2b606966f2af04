#pragma once

#include "engine/input/Controls.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

/// Base of the components that feed a control of a device as if the device had it, such as "<Gamepad>/leftStick".
/// The on-screen controls of one kind of device share one virtual device; the actions bound to the control see the
/// values in the next input phase, one after the other in the order sent.
class OnScreenControl : public Component {
public:
    /// The control path, as the derived class keeps it.
    virtual const std::string& ControlPath() const = 0;

protected:
    void OnEnable() override;
    /// Puts the control back to rest.
    void OnDisable() override;

    void SendValueToControl(const ControlValue& value);
    void SendValueToControl(float value) { SendValueToControl(ControlValue(value, 0, 0, 0)); }
    void SendValueToControl(Vec2 value) { SendValueToControl(ControlValue(value, 0, 0)); }
    void SentDefaultValueToControl() { SendValueToControl(ControlValue(0)); }

private:
    void Resolve();

    std::string _resolvedPath;
    InputDevice* _device = nullptr; // owned by the run's input system, which outlives every component
    int _control = -1;
};

/// A button on the screen: its control reads 1 while a finger is down on it.
class OnScreenButton : public OnScreenControl, public IPointerDownHandler, public IPointerUpHandler {
public:
    void Describe(Fields& fields) override;

    const std::string& ControlPath() const override { return _controlPath; }
    void SetControlPath(std::string path) { _controlPath = std::move(path); }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

private:
    std::string _controlPath = "<Gamepad>/buttonSouth";
};

/// A knob that a finger drags within `movementRange` canvas units of where it rests, and that goes back there when the
/// finger lifts. Its control reads the offset as a share of the range, each axis from -1 to 1.
class OnScreenStick : public OnScreenControl,
                      public IPointerDownHandler,
                      public IInitializePotentialDragHandler,
                      public IDragHandler,
                      public IPointerUpHandler {
public:
    void Describe(Fields& fields) override;

    const std::string& ControlPath() const override { return _controlPath; }
    void SetControlPath(std::string path) { _controlPath = std::move(path); }
    float MovementRange() const { return _movementRange; }
    void SetMovementRange(float range) { _movementRange = range; }

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

protected:
    void OnCreate() override;

private:
    /// The screen point in the units of the knob's parent.
    std::optional<Vec2> InParent(Vec2 screen) const;

    std::string _controlPath = "<Gamepad>/leftStick";
    float _movementRange = 50;
    Vec2 _restPosition{0};
    Vec2 _pointerStart{0};
};

} // namespace Engine
