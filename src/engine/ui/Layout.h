#pragma once

#include "engine/base/Names.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

/// Where a layout group puts its children when they leave room.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
constexpr auto NamesOf(TextAnchor) {
    return SequentialNames<TextAnchor>("UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                       "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
}

/// Space left inside a rectangle, in canvas units.
struct Padding {
    void Describe(Fields& fields);

    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

/// Overrides what a layout group reads of an element. A negative size leaves the element's own.
class LayoutElement : public Component {
public:
    void Describe(Fields& fields) override;

    bool IgnoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool ignore) {
        NoteSceneChange();
        _ignoreLayout = ignore;
    }
    Vec2 PreferredSize() const { return _preferred; }
    void SetPreferredSize(Vec2 size) {
        NoteSceneChange();
        _preferred = size;
    }
    /// Shares of the room left over; 0 takes none.
    Vec2 FlexibleSize() const { return _flexible; }
    void SetFlexibleSize(Vec2 size) {
        NoteSceneChange();
        _flexible = size;
    }

private:
    bool _ignoreLayout = false;
    Vec2 _preferred{-1};
    Vec2 _flexible{-1};
};

/// Sizes its own element to what its content prefers, along the axes it is told to.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };

    void Describe(Fields& fields) override;

    FitMode HorizontalFit() const { return _horizontal; }
    void SetHorizontalFit(FitMode mode) {
        NoteSceneChange();
        _horizontal = mode;
    }
    FitMode VerticalFit() const { return _vertical; }
    void SetVerticalFit(FitMode mode) {
        NoteSceneChange();
        _vertical = mode;
    }

private:
    FitMode _horizontal = FitMode::Unconstrained;
    FitMode _vertical = FitMode::Unconstrained;
};
constexpr auto NamesOf(ContentSizeFitter::FitMode) {
    return SequentialNames<ContentSizeFitter::FitMode>("Unconstrained", "PreferredSize");
}

/// Places the active children of its element that have a RectTransform, in sibling order.
class LayoutGroup : public Component {
public:
    void Describe(Fields& fields) override;

    const Padding& GetPadding() const { return _padding; }
    void SetPadding(const Padding& padding) {
        NoteSceneChange();
        _padding = padding;
    }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment) {
        NoteSceneChange();
        _childAlignment = alignment;
    }

    /// Moves the children into place within the element's rectangle.
    virtual void Arrange(const Rect& rect, const std::vector<RectTransform*>& children) const = 0;
    /// What the children need, padding included.
    virtual Vec2 Preferred(const std::vector<RectTransform*>& children) const = 0;

protected:
    /// Where a block of that size lies in the room inside the padding.
    Vec2 AlignedOffset(Vec2 room, Vec2 block) const;

    Padding _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
};

/// A row (horizontal) or a column of children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    void Describe(Fields& fields) override;

    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) {
        NoteSceneChange();
        _spacing = spacing;
    }
    bool ChildControlWidth() const { return _childControl[0]; }
    bool ChildControlHeight() const { return _childControl[1]; }
    bool ChildForceExpandWidth() const { return _childForceExpand[0]; }
    bool ChildForceExpandHeight() const { return _childForceExpand[1]; }

    void Arrange(const Rect& rect, const std::vector<RectTransform*>& children) const override;
    Vec2 Preferred(const std::vector<RectTransform*>& children) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int axis) : _axis(axis) {}

private:
    int _axis;
    float _spacing = 0;
    std::array<bool, 2> _childControl{true, true};
    std::array<bool, 2> _childForceExpand{true, true};
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

/// Cells of one size, filled row by row from the top left.
class GridLayoutGroup : public LayoutGroup {
public:
    void Describe(Fields& fields) override;

    Vec2 CellSize() const { return _cellSize; }
    void SetCellSize(Vec2 size) {
        NoteSceneChange();
        _cellSize = size;
    }
    Vec2 Spacing() const { return _spacing; }
    void SetSpacing(Vec2 spacing) {
        NoteSceneChange();
        _spacing = spacing;
    }
    /// The number of columns; 0 fits as many as the width holds.
    int ColumnCount() const { return _columns; }
    void SetColumnCount(int columns) {
        NoteSceneChange();
        _columns = columns;
    }

    void Arrange(const Rect& rect, const std::vector<RectTransform*>& children) const override;
    Vec2 Preferred(const std::vector<RectTransform*>& children) const override;

private:
    int Columns(float width, std::size_t count) const;

    Vec2 _cellSize{100};
    Vec2 _spacing{0};
    int _columns = 0;
};

/// The size that the element's content asks for: a layout group's, a graphic's, or else its current size.
Vec2 PreferredSizeOf(const RectTransform& transform);
/// Applies a ContentSizeFitter of the element, if any.
void FitContent(RectTransform& transform);
/// Lets a layout group of the object place its children, if it has one.
void ArrangeChildren(SceneObject& object, const RectTransform& transform);
/// Lays out the element at once, as the drawing would, so that its rectangles can be read in the same frame.
void RebuildLayout(RectTransform& transform);

} // namespace Engine
