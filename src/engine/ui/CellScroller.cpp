/*
 * Shows a long list through a small set of views, created or reused as items come into sight.
 * ReloadData asks the delegate for the count and sizes and builds the parallel arrays of sizes and
 * offsets, on which placing, jumping and snapping all rely; until it has run, the list is empty.
 * Every move made here goes through SetScrollPosition, which places the content and refreshes the
 * cells, while LateUpdate picks up movement from elsewhere and starts a snap once the list is slow
 * enough. The at-rest flag keeps a finished snap from starting again each frame.
 */
#include "engine/ui/CellScroller.h"

#include "engine/assets/Fields.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

void CellScrollerCellView::Describe(Fields& fields) {
    fields.Add("cellIdentifier", _cellIdentifier);
}

void CellScroller::Describe(Fields& fields) {
    fields.Add("scrollDirection", _scrollDirection);
    fields.Add("spacing", _spacing);
    fields.Add("padding", _padding);
    fields.Add("snapping", _snapping);
    fields.Add("snapVelocityThreshold", _snapVelocityThreshold);
    fields.Add("snapWatchOffset", _snapWatchOffset);
    fields.Add("snapJumpToOffset", _snapJumpToOffset);
    fields.Add("snapCellCenterOffset", _snapCellCenterOffset);
    fields.Add("snapUseCellSpacing", _snapUseCellSpacing);
    fields.Add("snapTweenType", _snapTweenType);
    fields.Add("snapTweenTime", _snapTweenTime);
}

void CellScroller::OnCreate() {
    // The scroll direction decides alone which axis can move, overriding what the ScrollRect had
    // set.
    if (ScrollRect* scrollRect = Owner().GetComponent<ScrollRect>()) {
        scrollRect->SetHorizontal(_scrollDirection == ScrollDirection::Horizontal);
        scrollRect->SetVertical(_scrollDirection == ScrollDirection::Vertical);
    }
}

void CellScroller::SetDelegate(ICellScrollerDelegate* delegate) {
    // A null delegate passes the check and clears the handle. Otherwise the object must also be a
    // component, since the scroller keeps it as a component handle and casts back in Delegate.
    auto* component = dynamic_cast<Component*>(delegate);
    if (delegate && !component) {
        throw std::invalid_argument("A cell scroller's delegate must be a component");
    }
    _delegate = component;
}

ICellScrollerDelegate* CellScroller::Delegate() const {
    return dynamic_cast<ICellScrollerDelegate*>(_delegate.Get());
}

float CellScroller::ViewportSize() const {
    const RectTransform* viewport = GetScrollRect().Viewport();
    return viewport ? viewport->LocalRect().size[Axis()] : 0;
}

float CellScroller::ContentSize() const {
    const bool horizontal = _scrollDirection == ScrollDirection::Horizontal;
    float size = horizontal ? _padding.left + _padding.right : _padding.top + _padding.bottom;
    for (const float cell : _sizes) {
        size += cell;
    }
    // Gaps lie only between cells, and the max keeps an empty list from wrapping below zero. Three
    // cells of 100 with spacing 10 and padding 5 at both ends give 300 + 20 + 10 = 330.
    return size + _spacing * static_cast<float>(std::max<std::size_t>(_sizes.size(), 1) - 1);
}

float CellScroller::ScrollSize() const {
    // Content shorter than the viewport gives 0, which pins the scroll position to the start.
    return std::max(ContentSize() - ViewportSize(), 0.0f);
}

float CellScroller::ScrollPosition() const {
    const RectTransform* content = GetScrollRect().Content();
    if (!content) {
        return 0;
    }
    // Scrolling on moves horizontal content left, towards negative x, and vertical content up,
    // towards positive y. The sign is turned so that both directions count up from 0.
    return _scrollDirection == ScrollDirection::Horizontal ? -content->AnchoredPosition().x
                                                           : content->AnchoredPosition().y;
}

void CellScroller::SetScrollPosition(float position) {
    RectTransform* content = GetScrollRect().Content();
    if (!content) {
        return;
    }
    // With a ScrollSize of 400, a request for 450 ends at 400 and one for -20 at 0.
    position = std::clamp(position, 0.0f, ScrollSize());
    Vec2 anchored = content->AnchoredPosition();
    anchored[Axis()] = _scrollDirection == ScrollDirection::Horizontal ? -position : position;
    content->SetAnchoredPosition(anchored);
    // Places the content at once instead of waiting for the next layout, so its matrix already
    // matches the new position when the cells are refreshed.
    PlaceContent();
    RefreshVisibleCells();
}

void CellScroller::PlaceContent() const {
    RectTransform* content = GetScrollRect().Content();
    const SceneObject* parent = content ? content->Owner().Parent() : nullptr;
    if (const auto* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr) {
        content->Place(parentRect->LocalRect(), parentRect->ToScreen());
    }
}

void CellScroller::ReloadData(float scrollPositionFactor) {
    // A tween still running would go on towards a target worked out from the old sizes.
    _tween.Kill();
    for (const Handle<CellScrollerCellView>& view : std::vector(_active)) {
        if (view) {
            Recycle(*view);
        }
    }
    _active.clear();
    _sizes.clear();
    _offsets.clear();
    ICellScrollerDelegate* delegate = Delegate();
    // Without a delegate, or with a negative count, the list becomes empty instead of failing.
    const int count = delegate ? std::max(delegate->GetNumberOfCells(*this), 0) : 0;
    float offset = _scrollDirection == ScrollDirection::Horizontal ? _padding.left : _padding.top;
    for (int index = 0; index < count; ++index) {
        // Each offset is where the cell begins, padding included. With padding 5, spacing 10 and
        // sizes 100 and 50, the offsets are 5 and 115. Negative sizes count as 0.
        _offsets.push_back(offset);
        _sizes.push_back(std::max(delegate->GetCellViewSize(*this, index), 0.0f));
        offset += _sizes.back() + _spacing;
    }
    if (RectTransform* content = GetScrollRect().Content()) {
        const bool horizontal = _scrollDirection == ScrollDirection::Horizontal;
        // Pins the content to the left or top edge and stretches it across the other axis.
        // ScrollPosition depends on this: an anchored position of 0 then means the start of the
        // list.
        content->SetAnchorMin(horizontal ? Vec2(0, 0) : Vec2(0, 1));
        content->SetAnchorMax(horizontal ? Vec2(0, 1) : Vec2(1, 1));
        content->SetPivot(horizontal ? Vec2(0, 0.5f) : Vec2(0.5f, 1));
        content->SetSizeDelta(horizontal ? Vec2(ContentSize(), 0) : Vec2(0, ContentSize()));
    }
    GetScrollRect().StopMovement();
    _atRest = false;
    // Comes last because ScrollSize needs the new sizes and the refresh inside needs the new
    // offsets. A factor of 0.5 on a scroll size of 400 goes to 200.
    SetScrollPosition(Clamp01(scrollPositionFactor) * ScrollSize());
}

CellScrollerCellView& CellScroller::GetCellView(const CellScrollerCellView& cellTemplate) {
    const std::string& identifier =
        cellTemplate.CellIdentifier().empty() ? cellTemplate.Owner().Name() : cellTemplate.CellIdentifier();
    RectTransform* content = GetScrollRect().Content();
    SceneObject* parent = content ? &content->Owner() : &Owner();
    for (auto view = _recycled.begin(); view != _recycled.end(); ++view) {
        CellScrollerCellView* recycled = view->Get();
        if (recycled && recycled->CellIdentifier() == identifier) {
            // Taken off the recycled list before it is handed out, so two items cannot get the
            // same view.
            _recycled.erase(view);
            recycled->Owner().SetActive(true);
            return *recycled;
        }
    }
    auto& made = Instantiate(cellTemplate, parent);
    // Stores the identifier actually used. When the template has none, this is its object's name;
    // a copy left with an empty identifier would not match that name on its next use.
    made.SetCellIdentifier(identifier);
    made.Owner().SetActive(true);
    return made;
}

// Hides the view and makes it available to GetCellView. The caller must take it out of the active
// list, or it would be listed in both.
void CellScroller::Recycle(CellScrollerCellView& view) {
    view._dataIndex = -1;
    view._cellIndex = -1;
    view.Owner().SetActive(false);
    _recycled.emplace_back(view);
}

// Sets the view's rect from the arrays, so its data index must already be set and lie within them.
// Only the size along the list is fixed; the anchors stretch the view across it. Vertical offsets
// are negated because y grows upwards.
void CellScroller::Place(CellScrollerCellView& view) const {
    auto* transform = view.Owner().GetComponent<RectTransform>();
    if (!transform) {
        transform = &view.Owner().AddComponent<RectTransform>();
    }
    const auto index = static_cast<std::size_t>(view._dataIndex);
    if (_scrollDirection == ScrollDirection::Horizontal) {
        transform->SetAnchorMin(Vec2(0, 0));
        transform->SetAnchorMax(Vec2(0, 1));
        transform->SetPivot(Vec2(0, 0.5f));
        transform->SetAnchoredPosition(Vec2(_offsets[index], 0));
        transform->SetSizeDelta(Vec2(_sizes[index], 0));
    } else {
        transform->SetAnchorMin(Vec2(0, 1));
        transform->SetAnchorMax(Vec2(1, 1));
        transform->SetPivot(Vec2(0.5f, 1));
        transform->SetAnchoredPosition(Vec2(0, -_offsets[index]));
        transform->SetSizeDelta(Vec2(0, _sizes[index]));
    }
}

void CellScroller::RefreshVisibleCells() {
    ICellScrollerDelegate* delegate = Delegate();
    const float viewport = ViewportSize();
    const float start = ScrollPosition();
    const float end = start + viewport;
    const auto inSight = [&](int index) {
        const auto at = static_cast<std::size_t>(index);
        // Both comparisons are strict, so a cell that merely touches an edge is out of sight: with
        // the viewport at 100 to 400, a cell from 0 to 100 is recycled. An empty viewport shows
        // nothing.
        return viewport > 0 && _offsets[at] + _sizes[at] > start && _offsets[at] < end;
    };
    std::erase_if(_active, [](const Handle<CellScrollerCellView>& view) { return !view; });
    // Walks a copy, because the loop erases from the active list.
    for (const Handle<CellScrollerCellView>& view : std::vector(_active)) {
        // The count is tested first, since inSight would otherwise read past the arrays for an
        // index that no longer exists.
        if (view->_dataIndex >= NumberOfCells() || !inSight(view->_dataIndex)) {
            std::erase(_active, view);
            Recycle(*view);
        }
    }
    if (!delegate || viewport <= 0) {
        return;
    }
    // The first item in sight, found by halving: the offsets grow with the index.
    const auto first = std::ranges::upper_bound(_offsets, start) - _offsets.begin();
    // The search finds the first offset beyond the start, so the cell before it may still reach
    // into view. With offsets 0, 110, 220 and a start of 150 it finds 2, and the loop begins at 1.
    // The max covers a start ahead of every offset.
    for (int index = std::max(static_cast<int>(first) - 1, 0); index < NumberOfCells() && _offsets[index] < end;
         ++index) {
        // The first candidate may end before the viewport begins, when the start falls in the gap
        // behind it. Items that already have a view keep it and are not filled again.
        if (!inSight(index) || GetCellViewAtDataIndex(index)) {
            continue;
        }
        CellScrollerCellView& view = delegate->GetCellView(*this, index, index);
        // The indices are set after the delegate has returned the view, so code filling it should
        // use the index passed in and not DataIndex. Place needs them set.
        view._dataIndex = index;
        view._cellIndex = index;
        Place(view);
        _active.emplace_back(view);
    }
    // New views are appended, so scrolling back would leave an earlier item behind later ones: 3,
    // 4, 2 becomes 2, 3, 4.
    std::ranges::sort(_active, {}, [](const Handle<CellScrollerCellView>& view) { return view->_dataIndex; });
}

void CellScroller::RefreshActiveCellViews() {
    // Goes through a separate list of pointers, so the active list may change while the views
    // refresh.
    for (CellScrollerCellView* view : ActiveCellViews()) {
        view->RefreshCellView();
    }
}

std::vector<CellScrollerCellView*> CellScroller::ActiveCellViews() const {
    std::vector<CellScrollerCellView*> views;
    for (const Handle<CellScrollerCellView>& view : _active) {
        if (CellScrollerCellView* shown = view.Get()) {
            views.push_back(shown);
        }
    }
    return views;
}

CellScrollerCellView* CellScroller::GetCellViewAtDataIndex(int dataIndex) const {
    for (CellScrollerCellView* view : ActiveCellViews()) {
        if (view->_dataIndex == dataIndex) {
            return view;
        }
    }
    return nullptr;
}

float CellScroller::GetScrollPositionForDataIndex(int dataIndex, float scrollerOffset, float cellOffset,
                                                  bool useSpacing) const {
    if (_sizes.empty()) {
        return 0;
    }
    // An index out of range means the nearest end of the list.
    const auto index = static_cast<std::size_t>(std::clamp(dataIndex, 0, NumberOfCells() - 1));
    const float extra = useSpacing ? _spacing : 0;
    const float cellStart = _offsets[index] - extra * 0.5f;
    const float cellSize = _sizes[index] + extra;
    // With offset 110, size 100, spacing 10, both shares 0.5 and a viewport of 300, the extent
    // starts at 105 and is 110 long, so its centre is 160 and the result 160 - 150 = 10. The
    // result may lie outside the scroll range; JumpToDataIndex and Snap clamp it.
    return cellStart + cellOffset * cellSize - scrollerOffset * ViewportSize();
}

void CellScroller::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing,
                                   Ease tweenType, float tweenTime, Action<> jumpComplete) {
    // Ends an earlier jump or snap and any remaining momentum, which would otherwise pull against
    // the new movement. Clearing the at-rest flag lets the list snap again after the jump.
    _tween.Kill();
    _atRest = false;
    GetScrollRect().StopMovement();
    const float target = std::clamp(GetScrollPositionForDataIndex(dataIndex, scrollerOffset, cellOffset, useSpacing),
                                    0.0f, ScrollSize());
    // Without a tween time, the position is set and the callback runs before this method returns.
    if (tweenTime <= 0) {
        SetScrollPosition(target);
        jumpComplete();
        return;
    }
    // The target is fixed when the tween starts. Each step goes through SetScrollPosition, so
    // cells passed on the way are shown and recycled as in ordinary scrolling.
    _tween = Tweens::To<float>(
                 *this, [this] { return ScrollPosition(); }, [this](const float& at) { SetScrollPosition(at); }, target,
                 tweenTime)
                 .SetEase(tweenType)
                 .SetTimeBase(TimeBase::Real)
                 .OnComplete(std::move(jumpComplete));
}

int CellScroller::DataIndexAt(float position, bool useSpacing) const {
    const float extra = useSpacing ? _spacing * 0.5f : 0;
    int nearest = 0;
    float nearestDistance = 1e30f;
    for (int index = 0; index < NumberOfCells(); ++index) {
        const float low = _offsets[index] - extra;
        const float high = _offsets[index] + _sizes[index] + extra;
        // Zero inside the extent, otherwise the distance to its closer edge. For cells at 0 to 100
        // and 110 to 210 without spacing, position 107 is 7 from the first and 3 from the second,
        // so the second wins. On a tie the lower index stays, as the comparison is strict.
        const float distance = position < low ? low - position : (position > high ? position - high : 0);
        if (distance < nearestDistance) {
            nearest = index;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void CellScroller::Snap() {
    if (NumberOfCells() == 0) {
        return;
    }
    // With a position of 200, a viewport of 300 and a watch offset of 0.5, the item at 350 is
    // chosen.
    const int dataIndex = DataIndexAt(ScrollPosition() + _snapWatchOffset * ViewportSize(), _snapUseCellSpacing);
    const float target = std::clamp(
        GetScrollPositionForDataIndex(dataIndex, _snapJumpToOffset, _snapCellCenterOffset, _snapUseCellSpacing), 0.0f,
        ScrollSize());
    // Closer than half a unit, the list is set exactly on target and the snap ends without a
    // tween.
    if (std::abs(target - ScrollPosition()) < 0.5f) {
        SetScrollPosition(target);
        FinishSnap(dataIndex);
        return;
    }
    JumpToDataIndex(dataIndex, _snapJumpToOffset, _snapCellCenterOffset, _snapUseCellSpacing, _snapTweenType,
                    _snapTweenTime, {this, [this, dataIndex] { FinishSnap(dataIndex); }});
    // Must follow the jump, which clears the flag. While it is set, LateUpdate starts no second
    // snap.
    _atRest = true; // unless a drag interrupts the tween
}

void CellScroller::FinishSnap(int dataIndex) {
    _atRest = true;
    // Makes sure that an item in sight has its view before the lookup. If the item has none even
    // then, no event is raised.
    RefreshVisibleCells();
    if (CellScrollerCellView* view = GetCellViewAtDataIndex(dataIndex)) {
        _snapped.Raise(*this, dataIndex, *view);
    }
}

// Taking hold of the list stops a snap or jump, whose completion then must not count as rest; once
// released and slow again, the list can snap anew.
void CellScroller::OnBeginDrag(PointerEventData& /*data*/) {
    _tween.Kill();
    _atRest = false;
}

void CellScroller::LateUpdate() {
    // Runs every frame because the ScrollRect can move the content without passing through
    // SetScrollPosition.
    RefreshVisibleCells();
    const ScrollRect& scrollRect = GetScrollRect();
    const float position = ScrollPosition();
    // Beyond either end no snap starts, so the list can first return into range. The half unit of
    // slack absorbs rounding: with a ScrollSize of 400, a position of 400.3 still counts as
    // inside.
    const bool inBounds = position >= -0.5f && position <= ScrollSize() + 0.5f;
    if (_snapping && !_atRest && !_tween.IsActive() && !scrollRect.Dragging() && inBounds && ViewportSize() > 0 &&
        std::abs(scrollRect.Velocity()[Axis()]) < _snapVelocityThreshold) {
        Snap();
    }
}

} // namespace Engine
