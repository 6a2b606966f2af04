#pragma once

#include "engine/base/Math.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Component.h"

#include <glm/mat3x3.hpp>

namespace Engine {

/// An axis-aligned rectangle: the bottom left corner and the size.
struct Rect {
    Vec2 min{0};
    Vec2 size{0};

    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    bool Contains(Vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
    }
    /// Empty, with a zero size, where the two do not meet.
    Rect Intersection(const Rect& other) const;
    bool operator==(const Rect&) const = default;
};

/// A 2D affine map, from an element's own units to the screen's pixels.
using Affine = glm::mat3;

inline Vec2 Apply(const Affine& map, Vec2 point) {
    const glm::vec3 mapped = map * glm::vec3(point, 1);
    return {mapped.x, mapped.y};
}

/// Places a user-interface element within its parent's rectangle. The element's scale and turn about Z come from its
/// scene object; its place comes from here, so the object's local position is not used.
///
/// An object under a canvas that has no RectTransform fills its parent.
class RectTransform : public Component {
public:
    void Describe(Fields& fields) override;

    Vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vec2 anchor) {
        NoteSceneChange();
        _anchorMin = anchor;
    }
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vec2 anchor) {
        NoteSceneChange();
        _anchorMax = anchor;
    }
    /// Shares of the element's own size, from its bottom left.
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 pivot) {
        NoteSceneChange();
        _pivot = pivot;
    }
    /// Where the pivot lies, from the point that the anchors give it.
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vec2 position) {
        NoteSceneChange();
        _anchoredPosition = position;
    }
    /// The size less that of the anchors' rectangle.
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 size) {
        NoteSceneChange();
        _sizeDelta = size;
    }
    /// The bottom left corner, from the bottom left anchor.
    Vec2 OffsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
    void SetOffsetMin(Vec2 offset);
    /// The top right corner, from the top right anchor.
    Vec2 OffsetMax() const { return _anchoredPosition + _sizeDelta * (Vec2(1) - _pivot); }
    void SetOffsetMax(Vec2 offset);
    /// Sets the size along one axis (0 is x) whatever the anchors, keeping the pivot in place.
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// The rectangle in the element's own units, the pivot at the origin, as of the last layout.
    const Rect& LocalRect() const { return _rect; }
    /// From the element's own units to screen pixels, as of the last layout.
    const Affine& ToScreen() const { return _toScreen; }
    /// The four corners on the screen: bottom left, bottom right, top right, top left.
    std::array<Vec2, 4> ScreenCorners() const;
    /// The element's own point under a screen point, if the map can be undone.
    std::optional<Vec2> ScreenToLocal(Vec2 screen) const;

    /// Places the element in its parent's rectangle. The layout does this for every element before drawing.
    void Place(const Rect& parent, const Affine& parentToScreen);
    /// For layout groups: anchors the element at its parent's top left and gives it that rectangle, in the parent's
    /// units with y downwards from the top left corner.
    void SetFromTopLeft(Vec2 position, Vec2 size);

private:
    Vec2 _anchorMin{0.5f};
    Vec2 _anchorMax{0.5f};
    Vec2 _pivot{0.5f};
    Vec2 _anchoredPosition{0};
    Vec2 _sizeDelta{100};
    Rect _rect;
    Affine _toScreen{1};
};

} // namespace Engine
