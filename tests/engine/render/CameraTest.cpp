/*
 * Loads a small scene, runs frames and compares the draw list and the camera's coordinate
 * conversions with values worked out by hand. Changes to cameras, renderers or objects are read
 * from DrawList::Current() after another Frames(), so the tests change things first, run a frame
 * and then look at the views. The conversions and Camera::Main() are asked directly, without a
 * frame in between. The numbers rest on the eye at (0, 1, -5) and a screen of 540 by 960.
 */
#include "engine/render/Camera.h"

#include "engine/platform/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scenes.h"
#include "support/RuntimeTest.h"

namespace Tests {
namespace {

/// A camera five units behind a box, a sun, and a hidden and a disabled renderer beside the box.
struct Cameras : RuntimeTest {
    // A layer's number is its place in the list, so "Hidden" is layer 2 and its mask is 1 << 2 =
    // 4. The name alone hides nothing: Ghost is drawn until a culling mask leaves it out.
    Cameras() {
        SetAsset("Config/ProjectSettings.json",
                 R"({"scenes": ["Look"], "layers": ["Default", "IgnoreRaycast", "Hidden"]})");
        SetAsset("Look.json", R"({"children": [
            {"name": "Eye", "tag": "MainCamera", "position": [0, 1, -5], "Camera": {"fieldOfView": 60}},
            {"name": "Sun", "rotation": [50, 30, 0], "Light": {"intensity": 1.5}},
            {"name": "Box", "position": [0, 1, 0], "MeshRenderer": {"color": "#FF8000"}},
            {"name": "Ghost", "layer": "Hidden", "position": [3, 0, 0], "MeshRenderer": {"primitive": "Sphere"}},
            {"name": "Off", "MeshRenderer": {"enabled": false}}
        ]})");
        program.loadsFirstScene = true;
        Start();
        // The size is set before the frame runs, so that the draw list is built for it; the middle
        // of this screen is (270, 480).
        Screen::Instance().size = {540, 960};
        Frames();
    }

    // Searches the root objects only, and throws on a wrong name so that a test fails there
    // instead of using a null object.
    static SceneObject& Find(std::string_view name) {
        for (SceneObject* root : Scenes::Roots()) {
            if (root->Name() == name) {
                return *root;
            }
        }
        throw std::logic_error("no such object");
    }

    // Dividing by w turns clip coordinates into the range -1 to 1 for what is in the picture, with
    // 0, 0 in its middle.
    static Vec3 Projected(const DrawView& view, const Vec3& point) {
        const Vec4 clip = view.projection * view.view * Vec4(point, 1);
        return Vec3(clip) / clip.w;
    }
};

TEST_F(Cameras, TheViewHoldsEveryEnabledRendererOnAVisibleLayerWhereItStands) {
    const auto& views = DrawList::Current().views;
    ASSERT_EQ(views.size(), 1u);
    const DrawView& view = views[0];
    ASSERT_EQ(view.meshes.size(), 2u);
    const DrawMesh& box = view.meshes[0];
    EXPECT_EQ(Vec3(box.world[3]), Vec3(0, 1, 0));
    EXPECT_EQ(box.tint, (Color{1, 128 / 255.f, 0, 1}));
    EXPECT_EQ(box.mesh, Meshes::Primitive(PrimitiveType::Cube));
    EXPECT_EQ(view.meshes[1].layerMask, 4u);
    EXPECT_NEAR(view.light.intensity, 1.5f, 1e-6f);
    EXPECT_NEAR(glm::length(view.light.direction - Find("Sun").Forward()), 0, 1e-6f);

    // The box's centre lies in the middle of the picture, in front of the near plane.
    const Vec3 centre = Projected(view, {0, 1, 0});
    EXPECT_NEAR(centre.x, 0, 1e-5f);
    EXPECT_NEAR(centre.y, 0, 1e-5f);
    EXPECT_GT(centre.z, -1);
    EXPECT_LT(centre.z, 1);
    EXPECT_TRUE(view.sky);
    EXPECT_EQ(view.target, nullptr);
}

TEST_F(Cameras, TheCullingMaskLeavesOutLayersAndARendererComesBackWhenEnabled) {
    // This mask keeps layer 0 alone, which drops Ghost. Box is made inactive, so the one mesh left
    // is Off, now enabled and standing at the origin.
    Camera::Main()->SetCullingMask(1u << 0);
    Find("Off").RequireComponent<MeshRenderer>().SetEnabled(true);
    Find("Box").SetActive(false);
    Frames();
    const auto& meshes = DrawList::Current().views.at(0).meshes;
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(Vec3(meshes[0].world[3]), Vec3(0));
}

TEST_F(Cameras, ScreenPointsAndRaysAgree) {
    Camera& camera = *Camera::Main();
    const Ray centre = camera.ScreenPointToRay({270, 480});
    EXPECT_NEAR(glm::length(centre.direction - Axis::Forward), 0, 1e-5f);
    EXPECT_NEAR(centre.origin.z, -5 + camera.NearClipPlane(), 1e-5f);

    // The top edge of the screen is half the field of view above the centre.
    const Ray top = camera.ViewportPointToRay({0.5f, 1});
    EXPECT_NEAR(AngleBetween(top.direction, Axis::Forward), 30, 1e-3f);
    EXPECT_GT(top.direction.y, 0);

    for (const Vec3& point : {Vec3(0, 1, 0), Vec3(1, 2, 3), Vec3(-2, 0.5f, 10)}) {
        const Vec3 screen = camera.WorldToScreenPoint(point);
        EXPECT_NEAR(glm::length(camera.ScreenToWorldPoint(screen) - point), 0, 1e-4f);
        const Ray ray = camera.ScreenPointToRay(Vec2(screen));
        // The cross product of two parallel directions is zero, so this shows that the ray's line
        // passes through the point without knowing how far along it lies.
        EXPECT_NEAR(glm::length(glm::cross(ray.direction, Normalized(point - ray.origin))), 0, 1e-4f);
    }
    // The third number is the distance in front of the camera: 0 - (-5) = 5.
    EXPECT_EQ(camera.WorldToScreenPoint({0, 1, 0}), Vec3(270, 480, 5));
    // Right of the camera is right on the screen, and up is up.
    EXPECT_GT(camera.WorldToScreenPoint({1, 2, 0}).x, 270);
    EXPECT_GT(camera.WorldToScreenPoint({1, 2, 0}).y, 480);
}

TEST_F(Cameras, ViewsComeInOrderOfDepthAndTheTaggedCameraIsMain) {
    SceneObject& second = SceneObject::Create("Overlay");
    Camera& overlay = second.AddComponent<Camera>();
    overlay.SetDepth(-1);
    overlay.SetClearFlags(CameraClearFlags::Depth);
    overlay.SetRect({0.5f, 0, 0.5f, 0.5f});
    EXPECT_EQ(Camera::Main(), &Find("Eye").RequireComponent<Camera>());
    // The rectangle covers x from 270 to 540 and y from 0 to 480, so its middle is (405, 240), and
    // a ray through it goes straight ahead.
    EXPECT_EQ(overlay.PixelRect(), Vec4(270, 0, 270, 480));
    EXPECT_EQ(overlay.ScreenPointToRay({405, 240}).direction, Axis::Forward);
    Frames();
    const auto& views = DrawList::Current().views;
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].depth, -1);
    EXPECT_FALSE(views[0].clear.has_value());
    EXPECT_FALSE(views[0].sky);
    EXPECT_TRUE(views[0].clearDepth);

    // Without the tagged camera Main falls back to the other enabled one, and to null when none is
    // left.
    Find("Eye").SetActive(false);
    EXPECT_EQ(Camera::Main(), &overlay);
    overlay.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    Frames();
    EXPECT_TRUE(DrawList::Current().views.empty());
}

TEST_F(Cameras, ACameraWithATargetTakesItsSize) {
    auto target = std::make_shared<Texture>();
    target->width = 200;
    target->height = 100;
    Camera& camera = *Camera::Main();
    camera.SetTargetTexture(target);
    // The target's 200 / 100 replaces the screen's shape, and the middle moves to (100, 50) while
    // the distance stays 5.
    EXPECT_EQ(camera.Aspect(), 2);
    EXPECT_EQ(camera.WorldToScreenPoint({0, 1, 0}), Vec3(100, 50, 5));
    Frames();
    EXPECT_EQ(DrawList::Current().views.at(0).target, target);
}

} // namespace
} // namespace Tests
