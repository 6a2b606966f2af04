/*
 * Single graphics are placed on a canvas whose units are pixels, and the tests compare the quads
 * they draw, the text layouts they compute and the touches they receive. `Add` places an element
 * by its bottom left corner, and `Boxes` reduces quads to two opposite corners, so the expected
 * values can be read off the rectangles. Property changes show in the draw list after a frame,
 * while text layouts are asked for directly. The scroll test feeds a finger's path in over several
 * frames.
 */
#include "engine/platform/Screen.h"
#include "engine/platform/Touchscreen.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "support/RuntimeTest.h"

namespace Tests {
namespace {

/// One canvas at the reference size, so that canvas units are screen pixels.
struct Graphics : RuntimeTest {
    Graphics() {
        Start();
        Screen::Instance().size = {1080, 1920};
        root = &SceneObject::Create("Canvas");
        root->AddComponent<Engine::Canvas>();
    }

    /// An element of that size with its bottom left at `low`.
    template <class T>
    T& Add(Vec2 low, Vec2 size, SceneObject* parent = nullptr) {
        // Anchors and pivot at 0 make the anchored position the bottom left corner, measured from
        // the parent's bottom left.
        SceneObject& object = SceneObject::Create("Element", parent ? parent : root);
        auto& transform = object.AddComponent<RectTransform>();
        transform.SetAnchorMin(Vec2(0));
        transform.SetAnchorMax(Vec2(0));
        transform.SetPivot(Vec2(0));
        transform.SetAnchoredPosition(low);
        transform.SetSizeDelta(size);
        return object.AddComponent<T>();
    }

    static std::vector<Vec4> Boxes(const std::vector<DrawQuad>& quads) {
        std::vector<Vec4> boxes;
        boxes.reserve(quads.size());
        for (const DrawQuad& quad : quads) {
            // Corners 0 and 2 in the quad's own order, not sorted: a radial fill that runs down
            // and left gives a second corner smaller than the first.
            boxes.emplace_back(quad.corners[0].position, quad.corners[2].position);
        }
        return boxes;
    }

    std::vector<DrawQuad> Draw() {
        Frames();
        return DrawList::Current().quads;
    }

    SceneObject* root = nullptr;
};

TEST_F(Graphics, ASlicedImageKeepsItsBordersAndStretchesItsMiddle) {
    auto texture = std::make_shared<Texture>();
    texture->width = texture->height = 40;
    // Four bytes of 255 per pixel, an opaque white square.
    texture->pixels.assign(40 * 40 * 4, 255);
    auto sprite = Sprite::FromTexture(texture);
    sprite->SetBorder({10, 10, 10, 10});
    auto& image = Add<Image>({100, 100}, {200, 80});
    image.SetSprite(sprite);
    image.SetType(ImageType::Sliced);
    const auto quads = Draw();
    // Three columns by three rows, counted from the bottom left: quad 0 is a corner, 4 the middle
    // and 8 the top right.
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_EQ(Boxes(quads)[0], Vec4(100, 100, 110, 110));
    EXPECT_EQ(Boxes(quads)[4], Vec4(110, 110, 290, 170));
    EXPECT_EQ(Boxes(quads)[8], Vec4(290, 170, 300, 180));
    // A border of 10 in a texture of 40 puts the inner edges at 10 / 40 = 0.25 and 30 / 40 = 0.75.
    EXPECT_EQ(quads[4].corners[0].uv, Vec2(0.25f));
    EXPECT_EQ(quads[4].corners[2].uv, Vec2(0.75f));

    image.SetFillCenter(false);
    EXPECT_EQ(Draw().size(), 8u);
    // Borders wider than the image shrink to meet in the middle.
    image.GetRectTransform()->SetSizeDelta({10, 10});
    image.SetFillCenter(true);
    // Two borders of 10 don't fit in a width of 10, so each shrinks to 5 and the first corner ends
    // at 105.
    EXPECT_EQ(Boxes(Draw())[0], Vec4(100, 100, 105, 105));
}

TEST_F(Graphics, AFilledImageCoversItsShareOfTheRectangle) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        std::vector<Vec4> boxes; // the first and third corners of each quad: a radial one starts at its centre
    };
    // A full radial fill is cut into quarters around the centre (50, 50). An amount of 0.25 is one
    // quad towards (0, 0), and 0.5 adds the one towards (0, 100). An amount of 0 draws no quad at
    // all.
    const std::vector<Case> cases{
        {FillMethod::Horizontal, 0, true, 0.25f, {{0, 0, 25, 100}}},
        {FillMethod::Horizontal, 1, true, 0.25f, {{75, 0, 100, 100}}},
        {FillMethod::Vertical, 0, true, 0.5f, {{0, 0, 100, 50}}},
        {FillMethod::Radial360, 0, true, 0.25f, {{50, 50, 0, 0}}}, // from the bottom round to the left
        {FillMethod::Radial360, 0, true, 0.5f, {{50, 50, 0, 0}, {50, 50, 0, 100}}},
        {FillMethod::Radial90, 0, true, 1, {{0, 0, 100, 100}}},
        {FillMethod::Radial180, 0, false, 0.5f, {{50, 0, 100, 100}}}, // right half, counterclockwise
        {FillMethod::Radial360, 0, true, 0, {}},
    };
    auto& image = Add<Image>({0, 0}, {100, 100});
    image.SetType(ImageType::Filled);
    for (const Case& test : cases) {
        // One image serves all cases, so each case sets all four properties and nothing carries
        // over from the last.
        image.SetFillMethod(test.method);
        image.SetFillOrigin(test.origin);
        image.SetFillClockwise(test.clockwise);
        image.SetFillAmount(test.amount);
        EXPECT_EQ(Boxes(Draw()), test.boxes) << NameOf(test.method) << " " << test.amount;
    }
}

TEST_F(Graphics, TextWrapsAtSpacesAndMeasuresItsLines) {
    auto& text = Add<Text>({0, 0}, {300, 400});
    text.SetFontSize(40);
    text.SetText("one two three four five six");
    Frames();
    const TextLayout& wrapped = text.Layout();
    EXPECT_GT(wrapped.lineCount, 1);
    EXPECT_LE(wrapped.size.x, 300);
    // The preferred width is that of the text without wrapping, so it may exceed the rectangle's
    // 300.
    EXPECT_GT(text.PreferredWidth(), 300);
    const float twoLines = text.PreferredHeight();

    text.SetLineSpacing(2);
    // Doubling the line spacing doubles the height, within a pixel.
    EXPECT_NEAR(text.PreferredHeight(), twoLines * 2, 1);

    text.SetText("line\nbreak");
    text.SetLineSpacing(1);
    EXPECT_EQ(text.Layout().lineCount, 2);

    // A best fit shrinks the text until it fits on the rectangle.
    text.SetText("a rather long sentence that cannot fit at the largest size");
    text.SetResizeTextForBestFit(true);
    text.SetResizeTextMaxSize(200);
    EXPECT_LT(text.Layout().fontSize, 200);
    EXPECT_LE(text.Layout().size.y, 400);
}

TEST_F(Graphics, RichTextStylesItsRunsAndFindsItsLinks) {
    auto& text = Add<Text>({0, 0}, {1000, 200});
    // The last tag, <u>, is not one that the text knows, so it should stay in the text as plain
    // characters.
    text.SetText(R"(Read the <link="terms"><b>terms</b></link> <size=80>now</size> <color=#FF000080>red</color> <u>)");
    Draw();
    const TextLayout& layout = text.Layout();
    ASSERT_EQ(layout.links, (std::vector<std::string>{"terms"}));
    const Rect box = layout.linkBoxes.at(0);
    // The layout's y runs down from the top of the rectangle.
    EXPECT_EQ(text.FindLink({box.Center().x, 200 - box.Center().y}), "terms");
    // x 5 is on the first word, at the link's height but to its left.
    EXPECT_EQ(text.FindLink({5, 200 - box.Center().y}), std::nullopt);
    // The last glyph is the ">" of <u>. Finding it at size 40 also shows that the closed size tag
    // no longer applies.
    EXPECT_EQ(layout.glyphs.back().glyph, GlyphCache::Instance().Find("Play-Regular.ttf", 40, '>'));
    bool red = false;
    for (const PlacedGlyph& glyph : layout.glyphs) {
        // The tag's last two digits are the alpha: hexadecimal 80 is 128 of 255.
        red = red || glyph.color == Color{1, 0, 0, 128 / 255.0f};
    }
    EXPECT_TRUE(red);
}

TEST_F(Graphics, AMaskClipsWhatLiesBelowIt) {
    auto& viewport = Add<Image>({100, 100}, {200, 200});
    viewport.Owner().AddComponent<RectMask2D>();
    Add<Image>({0, 0}, {1000, 1000}, &viewport.Owner());
    const auto quads = Draw();
    ASSERT_EQ(quads.size(), 2u);
    // The clip holds a corner and a size, unlike `Boxes`: the mask spans (100, 100) to (300, 300).
    EXPECT_EQ(quads[1].clip, Vec4(100, 100, 200, 200));
    // A touch outside the mask does not reach what it hides.
    EXPECT_EQ(CanvasSystem::Instance().RaycastAll({50, 50}).size(), 0u);
    // Inside the mask the touch meets both the viewport's image and the one below it.
    EXPECT_EQ(CanvasSystem::Instance().RaycastAll({150, 150}).size(), 2u);
}

TEST_F(Graphics, AScrollRectFollowsTheFingerCoastsAndSpringsBack) {
    auto& viewport = Add<Image>({0, 0}, {400, 400});
    auto& scroll = viewport.Owner().AddComponent<ScrollRect>();
    scroll.SetHorizontal(false);
    // The content is 1000 high in a view of 400, so its y runs from -600, where the top edges meet
    // (-600 + 1000 = 400), to 0, where the bottom edges meet. Normalized, these are 1 and 0.
    auto& content = Add<Image>({0, -600}, {400, 1000}, &viewport.Owner());
    scroll.SetContent(content.GetRectTransform());
    Frames();
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1);

    auto& touch = Touchscreen::Instance();
    touch.Report(0, {200, 100}, true);
    Frames();
    // Ten steps of 20 move the finger up by 200, and the content follows one to one.
    for (int step = 1; step <= 10; ++step) {
        touch.Report(0, {200, 100 + step * 20.0f}, true);
        Frames();
    }
    EXPECT_FLOAT_EQ(content.GetRectTransform()->AnchoredPosition().y, -600 + 200);
    touch.Report(0, {200, 300}, false);
    // The position at release is taken after the frame that handles the lift, so any later gain is
    // the content's own motion.
    Frames();
    const float released = content.GetRectTransform()->AnchoredPosition().y;
    Frames(5);
    EXPECT_GT(content.GetRectTransform()->AnchoredPosition().y, released); // coasting on
    Run(3);
    EXPECT_FLOAT_EQ(content.GetRectTransform()->AnchoredPosition().y, 0); // back at the far edge
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0, 1e-4f);

    scroll.SetVerticalNormalizedPosition(0.5f);
    // Halfway between -600 and 0, and set at once without a frame.
    EXPECT_FLOAT_EQ(content.GetRectTransform()->AnchoredPosition().y, -300);
}

} // namespace
} // namespace Tests
