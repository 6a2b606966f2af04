/*
 * Works out how large UI elements want to be and where layout groups put their children. Sizes
 * come from below: PreferredSizeOf asks an element's group, whose Preferred asks PreferredSizeOf
 * of its children in turn. Positions go the other way: ArrangeChildren hands the element's current
 * rectangle to its group, and Arrange writes each child's place through SetFromTopLeft. The
 * rectangles read here are those that RectTransform::Place last computed, so an element must be
 * placed before its children are arranged, and the children placed after that.
 */
#include "engine/ui/Layout.h"

#include "engine/assets/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Graphic.h"

namespace Engine {
namespace {

// Keeps sibling order, which decides the order of places in a row, column or grid. A disabled
// LayoutElement cannot take its child out of the layout.
std::vector<RectTransform*> LaidOutChildren(const SceneObject& object) {
    std::vector<RectTransform*> children;
    for (SceneObject* child : object.Children()) {
        auto* transform = child->GetComponent<RectTransform>();
        const auto* element = child->GetComponent<LayoutElement>();
        if (child->ActiveSelf() && transform && !(element && element->Enabled() && element->IgnoreLayout())) {
            children.push_back(transform);
        }
    }
    return children;
}

const LayoutGroup* GroupOf(const SceneObject& object) {
    const auto* group = object.GetComponent<LayoutGroup>();
    return group && group->Enabled() ? group : nullptr;
}

// A missing or disabled LayoutElement and a negative value, the default, count as 0, so the shares
// summed in Arrange cannot cancel each other out.
float Flexible(const RectTransform& transform, int axis) {
    const auto* element = transform.Owner().GetComponent<LayoutElement>();
    return element && element->Enabled() && element->FlexibleSize()[axis] >= 0 ? element->FlexibleSize()[axis] : 0;
}

} // namespace

void Padding::Describe(Fields& fields) {
    fields.Add("left", left);
    fields.Add("right", right);
    fields.Add("top", top);
    fields.Add("bottom", bottom);
}

void LayoutElement::Describe(Fields& fields) {
    fields.Add("ignoreLayout", _ignoreLayout);
    fields.Add("preferredSize", _preferred);
    fields.Add("flexibleSize", _flexible);
}

void ContentSizeFitter::Describe(Fields& fields) {
    fields.Add("horizontalFit", _horizontal);
    fields.Add("verticalFit", _vertical);
}

void LayoutGroup::Describe(Fields& fields) {
    fields.Add("padding", _padding);
    fields.Add("childAlignment", _childAlignment);
}

// Relies on the order of TextAnchor: three columns to a row, rows from the top down. MiddleRight
// is 5, so column 2, row 1 and shares (1, 0.5); with 40 by 20 units to spare the offset is (40,
// 10). A block larger than the room gives a negative offset, so a centred one sticks out on both
// sides.
Vec2 LayoutGroup::AlignedOffset(Vec2 room, Vec2 block) const {
    const int index = static_cast<int>(_childAlignment);
    const int column = index % 3; // left, centre, right
    const int row = index / 3;    // upper, middle, lower
    const Vec2 share(static_cast<float>(column) / 2, static_cast<float>(row) / 2);
    return (room - block) * share;
}

void HorizontalOrVerticalLayoutGroup::Describe(Fields& fields) {
    LayoutGroup::Describe(fields);
    fields.Add("spacing", _spacing);
    fields.Add("childControlWidth", _childControl[0]);
    fields.Add("childControlHeight", _childControl[1]);
    fields.Add("childForceExpandWidth", _childForceExpand[0]);
    fields.Add("childForceExpandHeight", _childForceExpand[1]);
}

// Adds the children up along the axis and takes the largest across it. In a row, widths 30 and 50
// with spacing 10 and padding 5 on both sides give 100.
Vec2 HorizontalOrVerticalLayoutGroup::Preferred(const std::vector<RectTransform*>& children) const {
    const int across = 1 - _axis;
    Vec2 size(0);
    for (const RectTransform* child : children) {
        const Vec2 preferred =
            _childControl[_axis] || _childControl[across] ? PreferredSizeOf(*child) : child->LocalRect().size;
        size[_axis] += preferred[_axis];
        size[across] = std::max(size[across], preferred[across]);
    }
    // The count is unsigned, so without this check an empty group would wrap around to a huge
    // spacing.
    if (!children.empty()) {
        size[_axis] += _spacing * static_cast<float>(children.size() - 1);
    }
    return size + Vec2(_padding.left + _padding.right, _padding.top + _padding.bottom);
}

// Takes two passes, because a child's part of the spare room is known only when the sizes and
// shares of all are summed.
void HorizontalOrVerticalLayoutGroup::Arrange(const Rect& rect, const std::vector<RectTransform*>& children) const {
    if (children.empty()) {
        return;
    }
    const int across = 1 - _axis;
    const Vec2 room = rect.size - Vec2(_padding.left + _padding.right, _padding.top + _padding.bottom);
    std::vector<Vec2> sizes;
    float used = _spacing * static_cast<float>(children.size() - 1);
    float flexible = 0;
    for (const RectTransform* child : children) {
        Vec2 size = child->LocalRect().size;
        const Vec2 preferred = PreferredSizeOf(*child);
        for (int axis = 0; axis < 2; ++axis) {
            if (_childControl[axis]) {
                size[axis] = preferred[axis];
            }
        }
        // Stretching across the axis needs control of that size too; otherwise the child keeps its
        // own and is only aligned.
        if (_childControl[across] && _childForceExpand[across]) {
            size[across] = room[across];
        }
        used += size[_axis];
        // Forced expansion gives each child one equal share and disregards the flexible sizes of
        // their LayoutElements.
        flexible += _childForceExpand[_axis] ? 1 : Flexible(*child, _axis);
        sizes.push_back(size);
    }
    // Children are never shrunk: when they need more than the room, the spare is 0 and they run
    // over the edge.
    const float spare = std::max(room[_axis] - used, 0.0f);
    float along = 0;
    Vec2 block(0);
    block[_axis] = used;
    // Children that grow into the spare room leave nothing to align, so the block fills the room
    // and its offset becomes 0.
    if (flexible > 0 && _childControl[_axis]) {
        block[_axis] = std::max(used, room[_axis]);
    }
    // Makes the offset across the axis 0, since each child is aligned there by its own size below.
    block[across] = room[across];
    const Vec2 offset = AlignedOffset(room, block);
    for (std::size_t i = 0; i < children.size(); ++i) {
        Vec2 size = sizes[i];
        const float share = _childForceExpand[_axis] ? 1 : Flexible(*children[i], _axis);
        float slot = size[_axis];
        if (flexible > 0) {
            // With room 300, widths 50 and 100, spacing 10 and forced expansion, 140 is spare and
            // each child gets 70: slots of 120 and 170, the second starting at 130.
            const float extra = spare * share / flexible;
            slot += extra;
            if (_childControl[_axis]) {
                size[_axis] += extra;
            }
        }
        Vec2 position(_padding.left, _padding.top);
        // A child whose size is not controlled sits in the middle of its widened slot; for a
        // controlled one the slot equals the size and the last term is 0.
        position[_axis] += offset[_axis] + along + (slot - size[_axis]) * 0.5f;
        position[across] += AlignedOffset(room, size)[across];
        children[i]->SetFromTopLeft(position, size);
        along += slot + _spacing;
    }
}

void GridLayoutGroup::Describe(Fields& fields) {
    LayoutGroup::Describe(fields);
    fields.Add("cellSize", _cellSize);
    fields.Add("spacing", _spacing);
    fields.Add("columnCount", _columns);
}

int GridLayoutGroup::Columns(float width, std::size_t count) const {
    if (_columns > 0) {
        return _columns;
    }
    // One spacing is added because n columns have only n - 1 gaps. Cells of 100 with spacing 10 in
    // a width of 320 give 330 / 110 = 3 columns; without the addition only 2 would fit.
    const float room = width - _padding.left - _padding.right + _spacing.x;
    const int fit = std::max(1, static_cast<int>(room / (_cellSize.x + _spacing.x)));
    // Never more columns than children, and at least 1, as the callers divide by the result.
    return std::min(fit, std::max(1, static_cast<int>(count)));
}

Vec2 GridLayoutGroup::Preferred(const std::vector<RectTransform*>& children) const {
    // No width is known here, so without a fixed column count the grid asks for all its children
    // in a single row.
    const int columns = _columns > 0 ? _columns : std::max(1, static_cast<int>(children.size()));
    // Rounds up, so that a partly filled last row counts: 7 children in 3 columns make 3 rows.
    const int rows = (static_cast<int>(children.size()) + columns - 1) / columns;
    const auto span = [](int count, float cell, float gap) { return count > 0 ? count * cell + (count - 1) * gap : 0; };
    return Vec2(span(columns, _cellSize.x, _spacing.x) + _padding.left + _padding.right,
                span(rows, _cellSize.y, _spacing.y) + _padding.top + _padding.bottom);
}

void GridLayoutGroup::Arrange(const Rect& rect, const std::vector<RectTransform*>& children) const {
    const int columns = Columns(rect.size.x, children.size());
    const int rows = (static_cast<int>(children.size()) + columns - 1) / columns;
    // Aligns by the columns really occupied: 2 children in a grid fixed at 5 columns are centred
    // as a block 2 cells wide.
    const int used = std::min(columns, static_cast<int>(children.size()));
    const Vec2 block(used * _cellSize.x + (used - 1) * _spacing.x, rows * _cellSize.y + (rows - 1) * _spacing.y);
    const Vec2 room = rect.size - Vec2(_padding.left + _padding.right, _padding.top + _padding.bottom);
    const Vec2 offset = AlignedOffset(room, block) + Vec2(_padding.left, _padding.top);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const Vec2 cell(static_cast<float>(column), static_cast<float>(row));
        // Rows go downwards, as SetFromTopLeft measures y from the top. With 3 columns, cells of
        // 100 and spacing 10, child 4 is in column 1, row 1, at (110, 110) from the offset.
        children[i]->SetFromTopLeft(offset + cell * (_cellSize + _spacing), _cellSize);
    }
}

// Starts from the current size, lets an enabled group replace it, or without one the first enabled
// graphic that has a preferred size, and finally applies the LayoutElement.
Vec2 PreferredSizeOf(const RectTransform& transform) {
    const SceneObject& object = transform.Owner();
    Vec2 size = transform.LocalRect().size;
    if (const LayoutGroup* group = GroupOf(object)) {
        size = group->Preferred(LaidOutChildren(object));
    } else {
        for (const auto& component : object.Components()) {
            const auto* graphic = dynamic_cast<const Graphic*>(component.get());
            if (graphic && graphic->Enabled()) {
                if (const auto preferred = graphic->PreferredSize()) {
                    size = *preferred;
                    break;
                }
            }
        }
    }
    // Overrides each axis on its own: a preferred size of (-1, 40) sets the height and leaves the
    // width.
    if (const auto* element = object.GetComponent<LayoutElement>(); element && element->Enabled()) {
        for (int axis = 0; axis < 2; ++axis) {
            if (element->PreferredSize()[axis] >= 0) {
                size[axis] = element->PreferredSize()[axis];
            }
        }
    }
    return size;
}

void FitContent(RectTransform& transform) {
    const auto* fitter = transform.Owner().GetComponent<ContentSizeFitter>();
    if (!fitter || !fitter->Enabled()) {
        return;
    }
    const Vec2 preferred = PreferredSizeOf(transform);
    const std::array modes{fitter->HorizontalFit(), fitter->VerticalFit()};
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] == ContentSizeFitter::FitMode::PreferredSize) {
            Vec2 size = transform.SizeDelta();
            // The rectangle's size less the size delta is the span between the anchors, which the
            // fitter cannot change. At width 300 with a delta of -20 the span is 320, so a
            // preferred width of 200 needs a delta of -120. The rectangle must still match the
            // current delta for this to hold.
            size[axis] = preferred[axis] - (transform.LocalRect().size[axis] - transform.SizeDelta()[axis]);
            transform.SetSizeDelta(size);
        }
    }
}

void ArrangeChildren(SceneObject& object, const RectTransform& transform) {
    if (const LayoutGroup* group = GroupOf(object)) {
        group->Arrange(transform.LocalRect(), LaidOutChildren(object));
    }
}

// The element does not narrow the work: the request goes to the CanvasSystem as a whole.
void RebuildLayout(RectTransform& /*transform*/) {
    CanvasSystem::Instance().Layout();
}

} // namespace Engine
