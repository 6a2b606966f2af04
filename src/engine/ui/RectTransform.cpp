/*
 * Turns anchors, pivot, position and size delta into a rectangle and a transform to the screen.
 * The setters change only the stored values; Place derives `_rect` and `_toScreen` from them and
 * from the parent's, so parents are placed first. Screen queries answer as of the last Place.
 */
#include "engine/ui/RectTransform.h"

#include "engine/assets/Fields.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

// Rectangles that do not meet give a zero size, not a negative one: 0 to 10 and 20 to 30 give size
// 0 at 20.
Rect Rect::Intersection(const Rect& other) const {
    const Vec2 low = glm::max(min, other.min);
    const Vec2 high = glm::min(Max(), other.Max());
    return {low, glm::max(high - low, Vec2(0))};
}

void RectTransform::Describe(Fields& fields) {
    fields.Add("anchorMin", _anchorMin);
    fields.Add("anchorMax", _anchorMax);
    fields.Add("pivot", _pivot);
    fields.Add("anchoredPosition", _anchoredPosition);
    fields.Add("sizeDelta", _sizeDelta);
}

// Keeps the upper right corner still. With pivot 0.5 and a change of 10, the size loses 10 and the
// pivot moves by 5.
void RectTransform::SetOffsetMin(Vec2 offset) {
    NoteSceneChange();
    const Vec2 change = offset - OffsetMin();
    _sizeDelta -= change;
    _anchoredPosition += change * (Vec2(1) - _pivot);
}

void RectTransform::SetOffsetMax(Vec2 offset) {
    NoteSceneChange();
    const Vec2 change = offset - OffsetMax();
    _sizeDelta += change;
    _anchoredPosition += change * _pivot;
}

// Needs a `_rect` placed with the present size delta, as their difference serves as the span
// between the anchors.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    NoteSceneChange();
    _sizeDelta[axis] = size - _rect.size[axis] + _sizeDelta[axis];
}

std::array<Vec2, 4> RectTransform::ScreenCorners() const {
    const Vec2 low = _rect.min;
    const Vec2 high = _rect.Max();
    return {Apply(_toScreen, low), Apply(_toScreen, {high.x, low.y}), Apply(_toScreen, high),
            Apply(_toScreen, {low.x, high.y})};
}

std::optional<Vec2> RectTransform::ScreenToLocal(Vec2 screen) const {
    // A scale of 0 on an axis flattens the element, and its transform has no inverse.
    if (std::abs(glm::determinant(_toScreen)) < 1e-12f) {
        return std::nullopt;
    }
    return Apply(glm::inverse(_toScreen), screen);
}

void RectTransform::Place(const Rect& parent, const Affine& parentToScreen) {
    Owner().SetPlacedByCanvas();
    const Vec2 anchorLow = parent.min + parent.size * _anchorMin;
    const Vec2 anchorHigh = parent.min + parent.size * _anchorMax;
    const Vec2 size = anchorHigh - anchorLow + _sizeDelta;
    const Vec2 pivotPosition = anchorLow + (anchorHigh - anchorLow) * _pivot + _anchoredPosition;
    // The pivot is the origin, so scale and rotation act around it. A parent 400 wide, anchors 0
    // and 1, delta -20 and pivot 0.5 give 380, starting at -190.
    _rect = {-size * _pivot, size};
    const SceneObject& owner = Owner();
    const Vec3 scale = owner.LocalScale();
    const float turn = glm::radians(owner.LocalEulerAngles().z);
    const float cosine = std::cos(turn);
    const float sine = std::sin(turn);
    // Columns: the element's x axis, its y axis, its pivot.
    const Affine local(glm::vec3(cosine * scale.x, sine * scale.x, 0), glm::vec3(-sine * scale.y, cosine * scale.y, 0),
                       glm::vec3(pivotPosition, 1));
    _toScreen = parentToScreen * local;
}

void RectTransform::SetFromTopLeft(Vec2 position, Vec2 size) {
    NoteSceneChange();
    _anchorMin = _anchorMax = Vec2(0, 1);
    _sizeDelta = size;
    // The position counts down from the parent's top, while anchored positions count up. Position
    // (10, 20), size (100, 40) and pivot 0.5 give (60, -40).
    _anchoredPosition = Vec2(position.x + size.x * _pivot.x, -position.y - size.y * (1 - _pivot.y));
}

} // namespace Engine
