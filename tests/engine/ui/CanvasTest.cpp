/*
 * Menus are built from JSON templates, laid out for a given screen and then touched or drawn.
 * Touch positions and corners are in screen pixels, while templates use units of a reference
 * resolution, so most expected numbers are template values times a scale. A reported touch or a
 * changed layout is seen when the next frame runs. The last fixture counts how often a graphic is
 * populated, to tell when a frame lays out again.
 */
#include "Raster.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Touchscreen.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "support/RuntimeTest.h"

namespace Tests {
namespace {

/// A canvas with a button near the bottom, a title and a full-screen blocker that starts inactive.
constexpr auto MenuTemplate = R"({
    "name": "Menu", "Canvas": {"referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
    "children": [
        {"name": "Background", "Image": {"color": "#203040"}},
        {"name": "Title", "RectTransform": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                            "sizeDelta": [-100, 200], "anchoredPosition": [0, -100]},
         "Text": {"text": "VANTARI <color=#FFCC00>ARENA</color>", "fontSize": 96, "alignment": "MiddleCenter"}},
        {"name": "Play", "RectTransform": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                                           "anchoredPosition": [0, 300], "sizeDelta": [600, 200]},
         "Image": {"color": "#30A050"}, "Button": {},
         "children": [{"name": "Label", "Text": {"text": "PLAY", "fontSize": 80, "alignment": "MiddleCenter",
                                                 "raycastTarget": false}}]},
        {"name": "Blocker", "active": false, "Image": {"color": [0, 0, 0, 0.00390625]}}
    ]
})";

struct Canvas : RuntimeTest {
    Canvas() {
        SetAsset("Menu.json", MenuTemplate);
        Start();
    }

    // The returned object stays in the scene until it is destroyed, so a test that spawns several
    // menus has to remove each one.
    SceneObject& Spawn(std::string_view path) { return Instantiate(*Resources::LoadTemplate(path)); }

    /// Runs a frame and returns what it drew.
    std::vector<DrawQuad> Draw() {
        Frames();
        // Returns a copy, so later frames don't change what the caller holds.
        return DrawList::Current().quads;
    }

    static void Save(const std::vector<DrawQuad>& quads, const std::string& name) {
        const Vec2 size = Screen::Instance().size;
        Raster raster(static_cast<int>(size.x), static_cast<int>(size.y));
        raster.Draw(quads);
        raster.SavePng(name + ".png");
    }
};

TEST_F(Canvas, ATemplateIsLaidOutAtThePixelsOfEachScreenSize) {
    struct Case {
        Vec2 screen;
        Vec2 buttonLow;
        Vec2 buttonHigh;
    };
    // With `matchWidthOrHeight` at 0 the scale is the screen's width over 1080. The button is 600
    // by 200 units around (540, 300), so it spans (240, 200) to (840, 400). A width of 1440 gives
    // 4/3, which makes 320 to 1120 across and 266.67 to 533.33 up.
    for (const Case& test : {Case{{1080, 1920}, {240, 200}, {840, 400}}, Case{{540, 960}, {120, 100}, {420, 200}},
                             Case{{1440, 2560}, {320, 266.67f}, {1120, 533.33f}}}) {
        Screen::Instance().size = test.screen;
        SceneObject& menu = Spawn("Menu");
        Draw();
        // Corner 0 is the bottom left and corner 2 the top right.
        const auto corners = menu.FindDescendant("Play")->RequireComponent<RectTransform>().ScreenCorners();
        EXPECT_NEAR(corners[0].x, test.buttonLow.x, 0.01f);
        EXPECT_NEAR(corners[0].y, test.buttonLow.y, 0.01f);
        EXPECT_NEAR(corners[2].x, test.buttonHigh.x, 0.01f);
        EXPECT_NEAR(corners[2].y, test.buttonHigh.y, 0.01f);
        Destroy(menu);
        // The menu goes at the end of a frame, so one must run before the next case spawns its
        // own.
        Frames();
    }
}

TEST_F(Canvas, ATouchOnTheButtonClicksItUnlessSomethingCoversIt) {
    Screen::Instance().size = {540, 960};
    SceneObject& menu = Spawn("Menu");
    int clicks = 0;
    auto& button = menu.FindDescendant("Play")->RequireComponent<Button>();
    button.OnClick().Subscribe([&clicks] { ++clicks; });
    Frames();

    // At half the reference size the button spans x 120 to 420 and y 100 to 200.
    Tap({270, 150}); // on the label, which lets touches through to the button
    Tap({270, 50});  // below the button
    EXPECT_EQ(clicks, 1);

    SceneObject& blocker = *menu.FindDescendant("Blocker");
    // The blocker's alpha is 1/256, close to invisible, but it covers the screen and is drawn
    // last. Opacity plays no part in whether it stops a touch.
    blocker.SetActive(true);
    Tap({270, 150});
    EXPECT_EQ(clicks, 1);

    // The group takes the blocker out of the raycast while it stays active, so the button is
    // reachable again.
    blocker.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    Tap({270, 150});
    EXPECT_EQ(clicks, 2);

    button.SetInteractable(false);
    Tap({270, 150});
    EXPECT_EQ(clicks, 2);
}

TEST_F(Canvas, AFingerThatSlidesOffTheButtonDoesNotClickIt) {
    Screen::Instance().size = {540, 960};
    SceneObject& menu = Spawn("Menu");
    int clicks = 0;
    menu.FindDescendant("Play")->RequireComponent<Button>().OnClick().Subscribe([&clicks] { ++clicks; });
    Frames();
    // Press, slide and lift each get a frame of their own, so that the event system sees them as
    // separate steps. The lift happens at y 600, far above the button's top at 200.
    Touchscreen::Instance().Report(0, {270, 150}, true);
    Frames();
    EXPECT_TRUE(EventSystem::Instance().IsPointerOverGameObject());
    Touchscreen::Instance().Report(0, {270, 600}, true);
    Frames();
    Touchscreen::Instance().Report(0, {270, 600}, false);
    Frames();
    EXPECT_EQ(clicks, 0);
}

TEST_F(Canvas, TheDrawnMenuShowsCrispUnclippedText) {
    Screen::Instance().size = {540, 960};
    SceneObject& menu = Spawn("Menu");
    const auto quads = Draw();
    Save(quads, "menu");
    const auto& title = menu.FindDescendant("Title")->RequireComponent<Text>();
    EXPECT_EQ(title.Layout().lineCount, 1);
    // The title's rectangle is 1080 - 100 = 980 units wide, which is 490 pixels on this screen.
    EXPECT_LE(title.Layout().size.x, title.GetRectTransform()->LocalRect().size.x * 0.5f);
    // Every glyph quad starts on a whole pixel, so the atlas's pixels map one to one.
    int glyphs = 0;
    for (const DrawQuad& quad : quads) {
        // Glyphs come from a texture that holds alpha alone, which tells them from the quads of
        // plain images.
        if (quad.texture && quad.texture->format == Texture::Format::Alpha) {
            ++glyphs;
            EXPECT_FLOAT_EQ(quad.corners[0].position.x, std::round(quad.corners[0].position.x));
            EXPECT_FLOAT_EQ(quad.corners[0].position.y, std::round(quad.corners[0].position.y));
        }
    }
    // One quad for each of the 7 + 5 + 4 letters. The space and the color tags must not produce
    // any.
    EXPECT_EQ(glyphs, std::string("VANTARIARENAPLAY").size());
}

/// A graphic that counts the layouts that reach it.
struct Counted : Graphic {
    void Populate(const QuadBuilder& /*builder*/) const override { ++layouts; }
    // Mutable because `Populate` is const but has to count its calls.
    mutable int layouts = 0;
};

struct Layouts : RuntimeTest {
    Layouts() {
        AddTypes<Counted>();
        // The reference equals the screen size set below, so units are pixels at first. Pivot and
        // anchors at 0 make the box span (0, 0) to (100, 100).
        SetAsset("Panel.json", R"({"name": "Panel", "Canvas": {"referenceResolution": [540, 960]}, "children": [
            {"name": "Box", "RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                              "sizeDelta": [100, 100]}, "Counted": {}}]})");
        Start();
        Screen::Instance().size = {540, 960};
    }
};

TEST_F(Layouts, AFrameLaysOutOnceUnlessSomethingChangedSinceTheLastFrameDrew) {
    SceneObject& panel = Instantiate(*Resources::LoadTemplate("Panel"));
    auto& box = panel.FindDescendant("Box")->RequireComponent<Counted>();
    SceneObject& crate = SceneObject::Create("Crate");
    Frames();
    // The finger stays down at (300, 300) for the rest of the test, and the box is moved or
    // resized around it.
    Touchscreen::Instance().Report(0, {300, 300}, true);
    Frames();
    EXPECT_FALSE(EventSystem::Instance().IsPointerOverGameObject());

    const int before = box.layouts;
    for (int frame = 0; frame < 5; ++frame) {
        crate.SetLocalPosition({0, 0, static_cast<float>(frame)}); // a thing of the world, which no canvas places
        Frames();
    }
    // One layout per frame, the one for drawing. Moving the crate must not cause a second.
    EXPECT_EQ(box.layouts - before, 5) << "touches meet the layout that the last frame drew";

    // Moved between frames, under the finger that is already down: the touch must meet it where it is now.
    box.GetRectTransform()->SetAnchoredPosition({250, 250});
    // The box now spans 250 to 350 on both axes, which takes in the finger at 300.
    Frames();
    EXPECT_TRUE(EventSystem::Instance().IsPointerOverGameObject());
    // Twice the size gives a scale of 2, so the box moves to 500 to 700 and leaves the finger
    // behind.
    Screen::Instance().size = {1080, 1920};
    Frames();
    EXPECT_FALSE(EventSystem::Instance().IsPointerOverGameObject()) << "laid out again for the larger screen";
    box.Owner().SetLocalScale(Vec3(0.1f));
    Frames();
    EXPECT_FALSE(EventSystem::Instance().IsPointerOverGameObject()) << "shrunk away from the finger";
    // The 5 quiet frames cost one layout each. The 3 frames that followed a change cost two each,
    // one to place the touch and one to draw: 5 + 3 * 2 = 11.
    EXPECT_EQ(box.layouts - before, 11);
}

} // namespace
} // namespace Tests
