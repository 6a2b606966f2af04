/*
 * Turns the frame's touches and wheel movement into pointer events on scene objects. Process runs
 * in the Input phase: it brings canvas layout up to date, raycasts each touch, and sends enter,
 * exit, press, drag and release events from the finger's entry in _pointers. That entry lives from
 * the first frame a finger is seen until its release, and carries the pressed, dragged and hovered
 * objects between frames. The wheel is handled last, with event data of its own.
 */
#include "engine/ui/EventSystem.h"

#include "engine/platform/Touchscreen.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/CanvasSystem.h"

#include <algorithm>

namespace Engine {

EventSystem::EventSystem() {
    Runtime::Current().During(FramePhase::Input).Subscribe({this, &EventSystem::Process});
}

EventSystem& EventSystem::Instance() {
    return PerRun<EventSystem>();
}

// A negative id accepts any pointer. The answer comes from the last Process, not from a new
// raycast, and a finger released there no longer counts.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const auto& [id, data] : _pointers) {
        if ((pointerId < 0 || id == pointerId) && data.pointerCurrentRaycast) {
            return true;
        }
    }
    return false;
}

SceneObject* EventSystem::RaycastAt(Vec2 screenPoint) const {
    const auto hits = CanvasSystem::Instance().RaycastAll(screenPoint);
    return hits.empty() ? nullptr : &hits.front()->Owner();
}

void EventSystem::Process() {
    // The raycasts below test laid-out rectangles, so this comes first. It runs even while events
    // are switched off.
    CanvasSystem::Instance().LayOutIfStale();
    if (!_enabled) {
        // No exit, up or end-drag events are sent here. A finger still down when events are
        // switched on again is unknown, and so starts with a new press.
        _pointers.clear();
        return;
    }
    const Touchscreen& touchscreen = Touchscreen::Instance();
    for (const Touchscreen::Touch& touch : touchscreen.Touches()) {
        if (touch.fingerId == 0) {
            _lastMousePosition = touch.position;
        }
        // Must be read before the next line, since operator[] creates the entry.
        const bool known = _pointers.contains(touch.fingerId);
        PointerEventData& data = _pointers[touch.fingerId];
        data.pointerId = touch.fingerId;
        // Uses the position of the previous frame, which the next line overwrites. A new finger
        // has none, so its delta is zero.
        data.delta = known ? touch.position - data.position : Vec2(0);
        data.position = touch.position;
        SceneObject* hit = RaycastAt(touch.position);
        data.pointerCurrentRaycast = hit;
        const bool ending = touch.phase == Touchscreen::Phase::Ended || touch.phase == Touchscreen::Phase::Canceled;
        if (!known) {
            ProcessPress(data, hit);
        } else {
            UpdateEnterExit(data, hit);
        }
        if (known && data.delta != Vec2(0)) {
            ProcessDrag(data);
        }
        // A touch first seen in its ending phase gets its press above and its release here, so a
        // tap within one frame still clicks.
        if (ending) {
            ProcessRelease(data, hit);
            _pointers.erase(touch.fingerId);
        }
    }
    // Forgets fingers that vanished from the touches, so that an id used again later begins with a
    // fresh press.
    std::erase_if(_pointers, [&](const auto& entry) {
        return std::ranges::none_of(touchscreen.Touches(),
                                    [&](const auto& touch) { return touch.fingerId == entry.first; });
    });
    // The stored position starts at -1, so x below zero means that finger 0 has not been seen yet.
    if (touchscreen.Scroll() != Vec2(0) && _lastMousePosition.x >= 0) {
        PointerEventData data;
        data.position = _lastMousePosition;
        data.scrollDelta = touchscreen.Scroll();
        SceneObject* hit = RaycastAt(_lastMousePosition);
        data.pointerCurrentRaycast = hit;
        ExecuteEvent(FindEventHandler<IScrollHandler>(hit), &IScrollHandler::OnScroll, data);
    }
}

void EventSystem::ProcessPress(PointerEventData& data, SceneObject* hit) {
    data.pressPosition = data.position;
    data.eligibleForClick = true;
    data.dragging = false;
    // Reset before OnInitializePotentialDrag is sent below, because that is where a handler can
    // clear it for this press.
    data.useDragThreshold = true;
    data.delta = Vec2(0);
    UpdateEnterExit(data, hit);
    SceneObject* press = FindEventHandler<IPointerDownHandler>(hit);
    ExecuteEvent(press, &IPointerDownHandler::OnPointerDown, data);
    // An object that handles clicks but not presses must still be remembered, or the release would
    // find nothing to click.
    if (!press) {
        press = FindEventHandler<IPointerClickHandler>(hit);
    }
    data.pointerPress = press;
    data.clickCount = 1;
    data.pointerDrag = FindEventHandler<IDragHandler>(hit);
    ExecuteEvent(data.pointerDrag.Get(), &IInitializePotentialDragHandler::OnInitializePotentialDrag, data);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    SceneObject* drag = data.pointerDrag.Get();
    if (!drag) {
        return;
    }
    // Distance is measured from the press, not from the last frame. With a threshold of 10, two
    // moves of 6 pixels in one direction give 6, then 12, and the second begins the drag.
    if (!data.dragging &&
        (!data.useDragThreshold || glm::length(data.position - data.pressPosition) >= _dragThreshold)) {
        ExecuteEvent(drag, &IBeginDragHandler::OnBeginDrag, data);
        data.dragging = true;
    }
    if (!data.dragging) {
        return;
    }
    // A drag that belongs to another object, such as a list around a pressed button, takes over:
    // the pressed object gets its up event now and no click later. When both are the same object,
    // the click stays possible.
    if (data.pointerPress && data.pointerPress.Get() != drag) {
        ExecuteEvent(data.pointerPress.Get(), &IPointerUpHandler::OnPointerUp, data);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
    }
    ExecuteEvent(drag, &IDragHandler::OnDrag, data);
}

void EventSystem::ProcessRelease(PointerEventData& data, SceneObject* hit) {
    SceneObject* press = data.pointerPress.Get();
    ExecuteEvent(press, &IPointerUpHandler::OnPointerUp, data);
    // A click needs the finger to lift over the object it pressed or a descendant whose nearest
    // click handler is that object.
    if (press && data.eligibleForClick && FindEventHandler<IPointerClickHandler>(hit) == press) {
        ExecuteEvent(press, &IPointerClickHandler::OnPointerClick, data);
    }
    if (data.dragging) {
        ExecuteEvent(data.pointerDrag.Get(), &IEndDragHandler::OnEndDrag, data);
    }
    data.dragging = false;
    data.pointerPress = nullptr;
    data.pointerDrag = nullptr;
    UpdateEnterExit(data, nullptr);
}

// Sends events only to objects whose hover state changes. Moving from one child of a panel to its
// sibling exits the first and enters the second, while the panel, as their common ancestor, hears
// nothing. A null hit exits the whole chain.
void EventSystem::UpdateEnterExit(PointerEventData& data, SceneObject* hit) {
    SceneObject* old = data.pointerEnter.Get();
    if (old == hit) {
        return;
    }
    SceneObject* common = nullptr;
    for (SceneObject* at = hit; at && old && !common; at = at->Parent()) {
        if (old->IsWithin(*at)) {
            common = at;
        }
    }
    for (SceneObject* at = old; at && at != common; at = at->Parent()) {
        ExecuteEvent(at, &IPointerExitHandler::OnPointerExit, data);
    }
    data.pointerEnter = hit;
    // The chain is collected before anyone is told, so a handler that moves objects to other
    // parents cannot change who gets the event.
    std::vector<SceneObject*> entered;
    for (SceneObject* at = hit; at && at != common; at = at->Parent()) {
        entered.push_back(at);
    }
    for (SceneObject* at : entered) {
        ExecuteEvent(at, &IPointerEnterHandler::OnPointerEnter, data);
    }
}

} // namespace Engine
