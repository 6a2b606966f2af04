#pragma once

#include "engine/animation/Tween.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"

namespace Engine {

class CellScroller;

enum class ScrollDirection { Vertical, Horizontal };
constexpr auto NamesOf(ScrollDirection) {
    return SequentialNames<ScrollDirection>("Vertical", "Horizontal");
}

/// Base of the views that a CellScroller shows, one item each, and reuses for other items once scrolled away.
class CellScrollerCellView : public Component {
public:
    void Describe(Fields& fields) override;

    /// Views are reused only for templates of the same identifier; the template object's name when empty.
    const std::string& CellIdentifier() const { return _cellIdentifier; }
    void SetCellIdentifier(std::string identifier) { _cellIdentifier = std::move(identifier); }
    /// The item shown, or -1 while recycled.
    int DataIndex() const { return _dataIndex; }
    /// The view's place among the scroller's cells.
    int CellIndex() const { return _cellIndex; }
    /// Shows the item's present state again; the scroller calls it for every active view on request.
    virtual void RefreshCellView() {}

private:
    friend class CellScroller;

    std::string _cellIdentifier;
    int _dataIndex = -1;
    int _cellIndex = -1;
};

/// What a CellScroller asks of whoever owns its items. The delegate is a component.
class ICellScrollerDelegate {
public:
    virtual int GetNumberOfCells(CellScroller& scroller) = 0;
    /// Along the scroll direction, in canvas units.
    virtual float GetCellViewSize(CellScroller& scroller, int dataIndex) = 0;
    /// A view, from `scroller.GetCellView(template)`, filled with the item at `dataIndex`.
    virtual CellScrollerCellView& GetCellView(CellScroller& scroller, int dataIndex, int cellIndex) = 0;

protected:
    ~ICellScrollerDelegate() = default;
};

/// A list of many items on the ScrollRect of its object that keeps views only for the items in sight, reusing those
/// that scroll out of it. With snapping on, once the list has slowed below the threshold it tweens so that the item
/// under the watch point of the viewport comes to the jump point, and raises Snapped.
///
/// The offsets are shares: `snapWatchOffset` and `snapJumpToOffset` of the viewport from its start (left or top),
/// `snapCellCenterOffset` of the cell from its own start.
class CellScroller : public Component, public IBeginDragHandler {
public:
    void Describe(Fields& fields) override;

    /// The delegate must be a component; it is asked again at every reload.
    void SetDelegate(ICellScrollerDelegate* delegate);
    ICellScrollerDelegate* Delegate() const;
    ScrollRect& GetScrollRect() const { return Owner().RequireComponent<ScrollRect>(); }
    ScrollDirection GetScrollDirection() const { return _scrollDirection; }
    float Spacing() const { return _spacing; }

    bool Snapping() const { return _snapping; }
    void SetSnapping(bool snapping) { _snapping = snapping; }
    float SnapWatchOffset() const { return _snapWatchOffset; }
    float SnapJumpToOffset() const { return _snapJumpToOffset; }
    float SnapCellCenterOffset() const { return _snapCellCenterOffset; }
    bool SnapUseCellSpacing() const { return _snapUseCellSpacing; }
    Ease SnapTweenType() const { return _snapTweenType; }
    float SnapTweenTime() const { return _snapTweenTime; }
    /// Raised once the list comes to rest on an item: with the item's index and its view.
    Event<CellScroller&, int, CellScrollerCellView&>& Snapped() { return _snapped; }

    /// Asks the delegate for the items again, recycles every view and goes to that share of the scroll size.
    void ReloadData(float scrollPositionFactor = 0);
    /// Calls RefreshCellView on every active view.
    void RefreshActiveCellViews();
    /// For the delegate: a recycled view of the template's identifier, or else a new copy, active under the content.
    CellScrollerCellView& GetCellView(const CellScrollerCellView& cellTemplate);

    /// Scrolls so that the point `cellOffset` of the item comes to the point `scrollerOffset` of the viewport, at once
    /// or with a tween in real time. With `useSpacing`, the item's extent includes half the spacing on each side.
    void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0, bool useSpacing = true,
                         Ease tweenType = Ease::Linear, float tweenTime = 0, Action<> jumpComplete = {});
    /// Tweens to the item under the watch point, or raises Snapped at once when it is there already.
    void Snap();

    int NumberOfCells() const { return static_cast<int>(_sizes.size()); }
    /// How far the list is scrolled from its start, in canvas units.
    float ScrollPosition() const;
    /// Clamped to 0..ScrollSize.
    void SetScrollPosition(float position);
    /// How far the list can scroll.
    float ScrollSize() const;
    /// Where an item starts along the list, from the content's start.
    float GetScrollPositionForDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0,
                                        bool useSpacing = true) const;
    /// The views that show items now, in the items' order.
    std::vector<CellScrollerCellView*> ActiveCellViews() const;
    /// The view that shows the item, if it is in sight.
    CellScrollerCellView* GetCellViewAtDataIndex(int dataIndex) const;
    /// Every view made so far, active or recycled.
    int CellViewCount() const { return static_cast<int>(_active.size() + _recycled.size()); }

    void OnBeginDrag(PointerEventData& data) override;

protected:
    void OnCreate() override;
    void LateUpdate() override;

private:
    int Axis() const { return _scrollDirection == ScrollDirection::Horizontal ? 0 : 1; }
    float ViewportSize() const;
    float ContentSize() const;
    /// Shows the items in sight and recycles the views of the others.
    void RefreshVisibleCells();
    void Recycle(CellScrollerCellView& view);
    void Place(CellScrollerCellView& view) const;
    void PlaceContent() const;
    /// The item whose extent holds the point, or the nearest end.
    int DataIndexAt(float position, bool useSpacing) const;
    void FinishSnap(int dataIndex);

    ScrollDirection _scrollDirection = ScrollDirection::Horizontal;
    float _spacing = 0;
    Padding _padding;
    bool _snapping = false;
    float _snapVelocityThreshold = 100;
    float _snapWatchOffset = 0.5f;
    float _snapJumpToOffset = 0.5f;
    float _snapCellCenterOffset = 0.5f;
    bool _snapUseCellSpacing = true;
    Ease _snapTweenType = Ease::OutQuad;
    float _snapTweenTime = 0.25f;

    Handle<Component> _delegate;
    std::vector<float> _sizes;
    std::vector<float> _offsets;
    std::vector<Handle<CellScrollerCellView>> _active;
    std::vector<Handle<CellScrollerCellView>> _recycled;
    Event<CellScroller&, int, CellScrollerCellView&> _snapped;
    Tween _tween;
    bool _atRest = false; // snapped, and not moved since
};

} // namespace Engine
