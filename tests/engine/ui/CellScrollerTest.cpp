/*
 * A list of a hundred items scrolls sideways through a few cell views, which the scroller requests
 * from its delegate and reuses. `Items` is that delegate: it takes a cell from the scroller, tints
 * it for the item and records the fill. The fixture builds the canvas, the list and an inactive
 * cell template by hand, sets the delegate and then calls `ReloadData`. Tests set the scroll
 * position, drag or jump, and check which items have cells and where they stand.
 */
#include "engine/ui/CellScroller.h"

#include "Raster.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Touchscreen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "support/RuntimeTest.h"

#include <algorithm>

namespace Tests {
namespace {

struct NumberCell : CellScrollerCellView {
    void RefreshCellView() override { ++refreshes; }

    int refreshes = 0;
};

/// A hundred items of 200 units, each cell tinted by its item.
struct Items : Component, ICellScrollerDelegate {
    int GetNumberOfCells(CellScroller& /*scroller*/) override { return count; }
    float GetCellViewSize(CellScroller& /*scroller*/, int /*dataIndex*/) override { return 200; }
    CellScrollerCellView& GetCellView(CellScroller& scroller, int dataIndex, int /*cellIndex*/) override {
        // The cell may have shown another item before, so whatever depends on the item must be set
        // again on each call.
        auto& cell = scroller.GetCellView(*cellTemplate);
        const float shade = static_cast<float>(dataIndex % 10) / 10;
        cell.Owner().RequireComponent<Image>().SetColor({shade, 0.4f, 1 - shade, 1});
        // Records fills, not visible items, so an item that gets its cell twice appears twice.
        filled.push_back(dataIndex);
        return cell;
    }

    int count = 100;
    Handle<NumberCell> cellTemplate;
    std::vector<int> filled;
};

/// A list 600 by 200 units in the middle of a canvas at its reference size, so that units are pixels: it spans x from
/// 240 to 840, and shows three cells at a time.
struct Scroller : RuntimeTest {
    Scroller() {
        Start();
        Screen::Instance().size = {1080, 1920};
        SceneObject& canvas = SceneObject::Create("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        SceneObject& list = SceneObject::Create("List", &canvas);
        list.AddComponent<RectTransform>().SetSizeDelta({600, 200});
        list.AddComponent<Image>().SetColor({0.1f, 0.1f, 0.1f, 1});
        list.AddComponent<RectMask2D>();
        auto& scrollRect = list.AddComponent<ScrollRect>();
        SceneObject& content = SceneObject::Create("Content", &list);
        scrollRect.SetContent(&content.AddComponent<RectTransform>());
        scroller = &list.AddComponent<CellScroller>();
        items = &list.AddComponent<Items>();

        SceneObject& cell = SceneObject::Create("Cell");
        cell.AddComponent<RectTransform>();
        // The cells ignore touches, so a drag lands on the list's own image behind them.
        cell.AddComponent<Image>().SetRaycastTarget(false);
        items->cellTemplate = &cell.AddComponent<NumberCell>();
        // The template serves as a source for cells and must not be drawn itself.
        cell.SetActive(false);

        scroller->SetDelegate(items);
        scroller->Snapped().Subscribe([this](CellScroller&, int dataIndex, CellScrollerCellView& view) {
            EXPECT_EQ(view.DataIndex(), dataIndex);
            snapped.push_back(dataIndex);
        });
        Frames();
        scroller->ReloadData();
        Frames();
    }

    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (const CellScrollerCellView* view : scroller->ActiveCellViews()) {
            shown.push_back(view->DataIndex());
        }
        return shown;
    }

    // The item must have an active cell. With the scale at 1 the result is in list units as well
    // as pixels.
    float LeftEdge(int dataIndex) const {
        return scroller->GetCellViewAtDataIndex(dataIndex)
            ->Owner()
            .RequireComponent<RectTransform>()
            .ScreenCorners()[0]
            .x;
    }

    CellScroller* scroller = nullptr;
    Items* items = nullptr;
    std::vector<int> snapped;
};

TEST_F(Scroller, AHundredItemsShowThroughAFewReusedCells) {
    EXPECT_EQ(Shown(), (std::vector{0, 1, 2}));
    // 19,400: the far end is where the last item touches the right edge.
    EXPECT_FLOAT_EQ(scroller->ScrollSize(), 100 * 200 - 600);

    // 10100 / 200 = 50.5, so items 50 and 53 are each half in view and four cells are needed.
    scroller->SetScrollPosition(10100);
    Frames();
    EXPECT_EQ(Shown(), (std::vector{50, 51, 52, 53}));
    // Item 51 starts at 10200, 100 past the scroll position, so its left edge is at 340.
    EXPECT_FLOAT_EQ(LeftEdge(51), 240 + 10200 - 10100);
    Raster raster(1080, 1920);
    raster.Draw(DrawList::Current().quads);
    raster.SavePng("cell-scroller.png");
    EXPECT_EQ(raster.At(239, 960).r, 0) << "clipped to the list";
    // x 400 lies in item 51, which spans 340 to 540. Its red is (51 % 10) / 10 = 0.1.
    EXPECT_NEAR(raster.At(400, 960).r, 0.1f, 0.01f) << "item 51's tint";

    for (float position = 10100; position > 0; position -= 333) {
        scroller->SetScrollPosition(position);
        Frames();
    }
    EXPECT_LE(scroller->CellViewCount(), 4) << "the cells that leave are the ones that come";
    // Item 30 spans 6000 to 6200 and is in view at positions 6104, 5771 and 5438. It is filled
    // when it enters and keeps its cell over the next two steps.
    EXPECT_EQ(std::ranges::count(items->filled, 30), 1);

    items->count = 2;
    scroller->ReloadData();
    // Fewer items than fit: the view is not padded, and the reload takes effect without a frame.
    EXPECT_EQ(Shown(), (std::vector{0, 1}));
    scroller->RefreshActiveCellViews();
    for (const CellScrollerCellView* view : scroller->ActiveCellViews()) {
        // Exactly 1 also means that neither the scrolling nor the reload refreshed these cells.
        EXPECT_EQ(dynamic_cast<const NumberCell*>(view)->refreshes, 1);
    }
}

TEST_F(Scroller, AfterADragItSnapsToTheNearestItem) {
    scroller->SetSnapping(true);
    Frames();
    // The middle of the view is at 0 + 300, within item 1, which spans 200 to 400. No movement is
    // needed, yet the event is raised.
    EXPECT_EQ(snapped, (std::vector{1})) << "the item in the middle, where it already is";
    snapped.clear();

    Touchscreen& touchscreen = Touchscreen::Instance();
    // The finger moves 220 to the left in all, which alone would bring the position to 220.
    for (const float x : {700.0f, 650.0f, 600.0f, 540.0f, 480.0f}) {
        touchscreen.Report(0, {x, 960}, true);
        Frames();
    }
    touchscreen.Report(0, {480, 960}, false);
    ASSERT_TRUE(RunUntil([&] { return !snapped.empty(); }, 5));
    // Half a second more would show a second snap or a drift after the first.
    Run(0.5);
    const float position = scroller->ScrollPosition();
    EXPECT_GT(position, 220) << "it kept moving after the finger lifted";
    EXPECT_NEAR(std::fmod(position, 200.0f), 0, 0.01f) << "an item sits in the middle";
    // The item in the middle is the one under position + 300. At position 400, for example, that
    // is 700 / 200 = 3.
    EXPECT_EQ(snapped, (std::vector{static_cast<int>(position + 300) / 200}));
    EXPECT_NEAR(LeftEdge(snapped.front()), 440, 0.01f);
}

TEST_F(Scroller, AJumpTweensToTheItemAndComesToRestOnIt) {
    scroller->SetSnapping(true);
    int completed = 0;
    // The two offsets of 0.5 put the middle of the item at the middle of the view: 40 * 200 + 100
    // - 300 = 7800.
    scroller->JumpToDataIndex(40, 0.5f, 0.5f, true, Ease::OutQuad, 0.3f, [&completed] { ++completed; });
    Frames(4);
    EXPECT_GT(scroller->ScrollPosition(), 0);
    EXPECT_LT(scroller->ScrollPosition(), 7800) << "on its way";
    Run(0.5);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 40 * 200 + 100 - 300);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(snapped.back(), 40);

    scroller->JumpToDataIndex(99);
    // Item 99 starts at 19,800, beyond the largest position of 19,400, so the jump stops there.
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), scroller->ScrollSize()) << "at once, and never past the end";
}

} // namespace
} // namespace Tests
