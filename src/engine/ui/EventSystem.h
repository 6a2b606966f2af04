#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

#include <map>

namespace Engine {

/// What a pointer event tells its handlers. Positions are screen pixels from the bottom left.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0};
    Vec2 delta{0};
    Vec2 pressPosition{0};
    Vec2 scrollDelta{0};
    /// What the pointer is over now, what it went down on, and what it drags.
    Handle<SceneObject> pointerEnter;
    Handle<SceneObject> pointerPress;
    Handle<SceneObject> pointerDrag;
    /// The graphic under the pointer, topmost.
    Handle<SceneObject> pointerCurrentRaycast;
    bool dragging = false;
    bool eligibleForClick = false;
    /// Whether a drag begins only once the pointer has moved the threshold; a handler may clear it.
    bool useDragThreshold = true;
    int clickCount = 0;
    /// Set by a handler that took the event.
    bool used = false;
};

// The components that want pointer events implement these. An event goes to the first object, from the one under the
// pointer up through its parents, that has an active and enabled handler of its kind, and to every such handler there.
class IPointerEnterHandler {
public:
    virtual void OnPointerEnter(PointerEventData& data) = 0;

protected:
    ~IPointerEnterHandler() = default;
};
class IPointerExitHandler {
public:
    virtual void OnPointerExit(PointerEventData& data) = 0;

protected:
    ~IPointerExitHandler() = default;
};
class IPointerDownHandler {
public:
    virtual void OnPointerDown(PointerEventData& data) = 0;

protected:
    ~IPointerDownHandler() = default;
};
class IPointerUpHandler {
public:
    virtual void OnPointerUp(PointerEventData& data) = 0;

protected:
    ~IPointerUpHandler() = default;
};
class IPointerClickHandler {
public:
    virtual void OnPointerClick(PointerEventData& data) = 0;

protected:
    ~IPointerClickHandler() = default;
};
class IInitializePotentialDragHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;

protected:
    ~IInitializePotentialDragHandler() = default;
};
class IBeginDragHandler {
public:
    virtual void OnBeginDrag(PointerEventData& data) = 0;

protected:
    ~IBeginDragHandler() = default;
};
class IDragHandler {
public:
    virtual void OnDrag(PointerEventData& data) = 0;

protected:
    ~IDragHandler() = default;
};
class IEndDragHandler {
public:
    virtual void OnEndDrag(PointerEventData& data) = 0;

protected:
    ~IEndDragHandler() = default;
};
class IScrollHandler {
public:
    virtual void OnScroll(PointerEventData& data) = 0;

protected:
    ~IScrollHandler() = default;
};

/// The object, from `start` up, that has an active and enabled handler of that kind, or null.
template <class Handler>
SceneObject* FindEventHandler(SceneObject* start) {
    for (SceneObject* at = start; at; at = at->Parent()) {
        for (const auto& component : at->Components()) {
            if (dynamic_cast<Handler*>(component.get()) && component->IsActiveAndEnabled()) {
                return at;
            }
        }
    }
    return nullptr;
}

/// Calls every active and enabled handler of that kind on the object. Returns whether there was one.
template <class Handler>
bool ExecuteEvent(SceneObject* object, void (Handler::*method)(PointerEventData&), PointerEventData& data) {
    if (!object) {
        return false;
    }
    bool handled = false;
    std::vector<Handle<Component>> handlers;
    for (const auto& component : object->Components()) {
        if (dynamic_cast<Handler*>(component.get()) && component->IsActiveAndEnabled()) {
            handlers.emplace_back(*component);
        }
    }
    for (const Handle<Component>& handle : handlers) {
        if (Component* component = handle.Get(); component && component->IsActiveAndEnabled()) {
            (dynamic_cast<Handler*>(component)->*method)(data);
            handled = true;
        }
    }
    return handled;
}

/// Turns the touches of each frame into pointer events on the canvases' topmost raycast targets. The mouse is
/// finger 0; the wheel scrolls what lies under where it last was.
class EventSystem : public Receiver {
public:
    EventSystem();
    static EventSystem& Instance();

    /// While false, no pointer events are sent.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    /// Pixels that a finger must move before a drag begins.
    float PixelDragThreshold() const { return _dragThreshold; }
    void SetPixelDragThreshold(float pixels) { _dragThreshold = pixels; }

    /// Whether the finger, or any finger for -1, is over a raycast target of a canvas.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    /// The topmost raycast target's object under a screen point, laid out as drawn.
    SceneObject* RaycastAt(Vec2 screenPoint) const;

private:
    void Process();
    void ProcessPress(PointerEventData& data, SceneObject* hit);
    void ProcessMove(PointerEventData& data);
    void ProcessRelease(PointerEventData& data, SceneObject* hit);
    void ProcessDrag(PointerEventData& data);
    static void UpdateEnterExit(PointerEventData& data, SceneObject* hit);

    std::map<int, PointerEventData> _pointers;
    Vec2 _lastMousePosition{-1};
    float _dragThreshold = 10;
    bool _enabled = true;
};

} // namespace Engine
