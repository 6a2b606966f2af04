/*
 * Moves a content element within a viewport in answer to drags, scrolling and code, and keeps it
 * moving after a drag. The handlers and LateUpdate work out a wanted anchored position and pass it
 * to MoveContent, which ignores the axes that are switched off. Bounds, and through it Overshoot
 * and NormalizedPosition, reads rectangles as last placed, so MoveContent places the content again
 * where its parent has a RectTransform. LateUpdate measures _velocity during a drag and spends it
 * once the drag has ended.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/assets/Fields.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace Engine {
namespace {

/// Follows a critically damped spring towards the target, as a spring back does.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The floor keeps omega finite when the elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x), so the motion stays stable on long frames. With smoothTime 0.1 and
    // deltaTime 0.02, x is 0.4 and decay about 0.67; starting 50 from the target at rest, the
    // result is about 46.9 from it, with a velocity of about -268.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temporary = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temporary) * decay;
    return target + (change + temporary) * decay;
}

/// How far a pull of `overStretching` past the edge shows, in a view of that size.
float RubberDelta(float overStretching, float viewSize) {
    // Grows ever more slowly and stays below viewSize, with the sign of the pull. A pull of 100 in
    // a view of 200 gives (1 - 1 / 1.275) * 200, about 43.
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

} // namespace

void ScrollRect::Describe(Fields& fields) {
    fields.Add("content", _content);
    fields.Add("viewport", _viewport);
    fields.Add("horizontal", _horizontal);
    fields.Add("vertical", _vertical);
    fields.Add("movementType", _movementType);
    fields.Add("elasticity", _elasticity);
    fields.Add("inertia", _inertia);
    fields.Add("decelerationRate", _decelerationRate);
    fields.Add("scrollSensitivity", _scrollSensitivity);
}

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* viewport = _viewport.Get()) {
        return viewport;
    }
    return Owner().GetComponent<RectTransform>();
}

std::pair<Rect, Rect> ScrollRect::Bounds() const {
    const RectTransform* content = Content();
    const RectTransform* viewport = Viewport();
    if (!content || !viewport) {
        // Two zero rectangles, which make Overshoot and the normalized position come out as zero.
        return {};
    }
    // The content's corners, brought into the viewport's own units.
    Vec2 low(1e30f);
    // Starts inside out so that the first corner replaces both limits. For turned content the
    // result is the upright box around its corners.
    Vec2 high(-1e30f);
    for (const Vec2& corner : content->ScreenCorners()) {
        const Vec2 local = viewport->ScreenToLocal(corner).value_or(Vec2(0));
        low = glm::min(low, local);
        high = glm::max(high, local);
    }
    return {Rect{low, high - low}, viewport->LocalRect()};
}

// Tests a move before it is made: contentShift is added to the content's placed rectangle, and the
// result is the further correction needed. With a view from 0 to 100 and content from 10 to 210,
// the x correction is -10.
Vec2 ScrollRect::Overshoot(Vec2 contentShift) const {
    auto [content, view] = Bounds();
    content.min += contentShift;
    Vec2 offset(0);
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !_horizontal) || (axis == 1 && !_vertical)) {
            continue;
        }
        const float low = content.min[axis];
        const float high = content.Max()[axis];
        const float viewLow = view.min[axis];
        const float viewHigh = view.Max()[axis];
        if (content.size[axis] <= view.size[axis]) {
            // Content smaller than the view rests against its top or left edge.
            offset[axis] = axis == 0 ? viewLow - low : viewHigh - high;
        } else if (low > viewLow) {
            offset[axis] = viewLow - low;
        } else if (high < viewHigh) {
            offset[axis] = viewHigh - high;
        }
    }
    return offset;
}

Vec2 ScrollRect::NormalizedPosition() const {
    const auto [content, view] = Bounds();
    Vec2 position(0);
    for (int axis = 0; axis < 2; ++axis) {
        const float room = content.size[axis] - view.size[axis];
        // Content that fits has no room to scroll, so it reads 1 if it starts beyond the view's
        // low edge and 0 otherwise. With content 300 wide starting at -50 and a view 200 wide
        // starting at 0, room is 100 and the position 0.5.
        position[axis] = room <= 0 ? (content.min[axis] > view.min[axis] ? 1.0f : 0.0f)
                                   : (view.min[axis] - content.min[axis]) / room;
    }
    return position;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    const auto [content, view] = Bounds();
    RectTransform* transform = Content();
    if (!transform) {
        return;
    }
    Vec2 anchored = transform->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float room = content.size[axis] - view.size[axis];
        // The inverse of NormalizedPosition while there is room. The position is not limited to 0
        // to 1; a value outside leaves a gap at an edge, which LateUpdate then closes unless
        // movement is unrestricted.
        const float wanted = view.min[axis] - position[axis] * std::max(room, 0.0f);
        anchored[axis] += wanted - content.min[axis];
    }
    MoveContent(anchored);
    _velocity = Vec2(0);
}

void ScrollRect::SetHorizontalNormalizedPosition(float position) {
    // Goes through the setter for both axes, so velocity along y is cleared too.
    SetNormalizedPosition({position, NormalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    SetNormalizedPosition({NormalizedPosition().x, position});
}

Vec2 ScrollRect::PointerInViewport(Vec2 screen) const {
    const RectTransform* viewport = Viewport();
    return viewport ? viewport->ScreenToLocal(screen).value_or(Vec2(0)) : Vec2(0);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*data*/) {
    // Stops coasting as soon as a press might become a drag. _dragging is still false here, so an
    // elastic spring back goes on until OnBeginDrag.
    _velocity = Vec2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!Content()) {
        return;
    }
    // From where the finger went down, so that the content stays under it once the drag threshold is passed.
    _pointerStart = PointerInViewport(data.pressPosition);
    _contentStart = Content()->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* content = Content();
    if (!_dragging || !content) {
        return;
    }
    // Measured from the start of the drag and not from the last event, so the resistance at the
    // edges does not build up from one event to the next.
    const Vec2 delta = PointerInViewport(data.position) - _pointerStart;
    Vec2 position = _contentStart + delta;
    const Vec2 current = content->AnchoredPosition();
    const Vec2 offset = Overshoot(position - current);
    // Puts the content exactly at the edge; the branches below then differ by movement type, and
    // Clamped leaves it there.
    position += offset;
    if (_movementType == MovementType::Elastic) {
        const Vec2 viewSize = Bounds().second.size;
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0) {
                // The offset points back towards the edge, so subtracting lets part of the pull
                // show. In a view 200 wide, 100 too far right gives an offset of -100, and the
                // content rests about 43 past the edge.
                position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
            }
        }
    } else if (_movementType == MovementType::Unrestricted) {
        position -= offset;
    }
    MoveContent(position);
}

void ScrollRect::OnEndDrag(PointerEventData& /*data*/) {
    // _velocity is kept, so LateUpdate can carry on from the speed measured during the drag.
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    RectTransform* content = Content();
    if (!content) {
        return;
    }
    // The y axis is flipped: at sensitivity 1, a scrollDelta.y of 1 lowers the anchored position
    // by 20.
    Vec2 delta = data.scrollDelta * Vec2(1, -1) * 20.0f * _scrollSensitivity;
    if (_vertical && !_horizontal) {
        // With vertical scrolling alone, the stronger axis drives the movement, so a sideways
        // scroll works too.
        delta = Vec2(0, std::abs(delta.y) > std::abs(delta.x) ? delta.y : delta.x);
    }
    Vec2 position = content->AnchoredPosition() + delta;
    if (_movementType == MovementType::Clamped) {
        position += Overshoot(position - content->AnchoredPosition());
    }
    MoveContent(position);
}

void ScrollRect::MoveContent(Vec2 position) {
    RectTransform* content = Content();
    if (!content) {
        return;
    }
    if (!_horizontal) {
        position.x = content->AnchoredPosition().x;
    }
    if (!_vertical) {
        position.y = content->AnchoredPosition().y;
    }
    // Skips the scene change that SetAnchoredPosition would note for a move that changes nothing.
    if (position == content->AnchoredPosition()) {
        return;
    }
    // Move the placed rectangle too, so that the new bounds can be read before the next layout.
    content->SetAnchoredPosition(position);
    if (SceneObject* parent = content->Owner().Parent()) {
        if (const auto* parentRect = parent->GetComponent<RectTransform>()) {
            content->Place(parentRect->LocalRect(), parentRect->ToScreen());
        }
    }
}

void ScrollRect::LateUpdate() {
    RectTransform* content = Content();
    if (!content) {
        return;
    }
    const float delta = Time::UnscaledDeltaTime();
    // A zero step would divide by zero where the drag velocity is measured below.
    if (delta <= 0) {
        return;
    }
    const Vec2 offset = Overshoot(Vec2(0));
    if (!_dragging && (offset != Vec2(0) || _velocity != Vec2(0))) {
        Vec2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (_movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = _velocity[axis];
                const float target = position[axis] + offset[axis];
                position[axis] = SmoothDamp(position[axis], target, speed, _elasticity, delta);
                // Ends the spring once it is close enough, since it would otherwise keep
                // approaching the target in ever smaller steps.
                if (std::abs(target - position[axis]) < 0.01f) {
                    position[axis] = target;
                    speed = 0;
                }
                _velocity[axis] = speed;
            } else if (_inertia) {
                // Raising the rate to the elapsed time makes the slowdown independent of the frame
                // rate. At 0.135, half a second keeps about 0.37 of the velocity, and two such
                // halves keep 0.135.
                _velocity[axis] *= std::pow(_decelerationRate, delta);
                if (std::abs(_velocity[axis]) < 1) {
                    _velocity[axis] = 0;
                }
                position[axis] += _velocity[axis] * delta;
            } else {
                _velocity[axis] = 0;
            }
        }
        if (_movementType == MovementType::Clamped) {
            // The content has not moved yet, so the whole step is passed as the shift to be
            // tested.
            position += Overshoot(position - content->AnchoredPosition());
        }
        MoveContent(position);
    }
    if (_dragging && _inertia) {
        const Vec2 moved = (content->AnchoredPosition() - _previousPosition) / delta;
        // Blends in each frame's speed, so that one uneven frame just before release does not
        // decide the throw. At 60 frames a second the newest speed weighs about a sixth.
        _velocity = Lerp(_velocity, moved, delta * 10);
    }
    // Recorded outside drags as well, so the first frame of a drag is not measured from an old
    // position.
    _previousPosition = content->AnchoredPosition();
    const Vec2 normalized = NormalizedPosition();
    if (normalized != _lastNormalized) {
        // Stored before raising, so a listener that moves the content causes another event at the
        // next LateUpdate. A change in the size of the content or view can raise the event as
        // well.
        _lastNormalized = normalized;
        _onValueChanged.Raise(normalized);
    }
}

} // namespace Engine
