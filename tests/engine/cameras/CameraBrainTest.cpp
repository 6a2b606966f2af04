/*
 * Checks how a CameraBrain chooses among virtual cameras and moves the real camera between their
 * views. The fixture puts the brain and a Camera on one object, and the tests enable, move or
 * destroy virtual cameras, run frames and read where that object ended up. Choices and blends take
 * effect when a frame runs, so a change is followed by Frames or Run before it is checked. The
 * events of the brain are written to notes, which shows the order of the changes as well as the
 * result.
 */
#include "engine/cameras/CameraBrain.h"

#include "engine/cameras/Impulse.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "support/RuntimeTest.h"

#include <gmock/gmock.h>

namespace Tests {
namespace {

using testing::ElementsAre;

/// A brain, and two virtual cameras "Wide" (priority 10, at the origin) and "Scope" (priority 20, at x = 10, off).
struct Cameras : RuntimeTest {
    Cameras() {
        Start();
        SceneObject& main = SceneObject::Create("Main Camera");
        brain = &main.AddComponent<CameraBrain>();
        camera = &main.AddComponent<Camera>();
        brain->CameraActivated.Subscribe([this](VirtualCamera& incoming, VirtualCamera* outgoing) {
            // The outgoing camera is null when there is none to name, at the start or after it was
            // destroyed, and the note then says "none".
            notes.push_back(incoming.Owner().Name() + " after " + (outgoing ? outgoing->Owner().Name() : "none"));
        });
        brain->BlendFinished.Subscribe(
            [this](VirtualCamera& live) { notes.push_back(live.Owner().Name() + " blended"); });
        wide = &MakeCamera("Wide", 10, {0, 0, 0}, 40);
        scope = &MakeCamera("Scope", 20, {10, 0, 0}, 60);
        scope->Owner().SetActive(false);
    }

    static VirtualCamera& MakeCamera(std::string name, int priority, const Vec3& position, float fieldOfView) {
        SceneObject& object = SceneObject::Create(std::move(name));
        object.SetPosition(position);
        auto& camera = object.AddComponent<VirtualCamera>();
        camera.SetPriority(priority);
        camera.SetFieldOfView(fieldOfView);
        return camera;
    }

    // The position of the real camera, which lies between two virtual cameras during a blend.
    Vec3 Shown() const { return brain->Owner().Position(); }

    CameraBrain* brain = nullptr;
    Camera* camera = nullptr;
    VirtualCamera* wide = nullptr;
    VirtualCamera* scope = nullptr;
    Strings notes;
};

TEST_F(Cameras, TheEnabledCameraOfHighestPriorityGoesLiveAndIsReportedAtOnce) {
    Frames();
    EXPECT_EQ(brain->ActiveVirtualCamera(), wide);
    EXPECT_FALSE(brain->IsBlending()) << "nothing to blend from";
    EXPECT_EQ(Shown(), Vec3(0));
    EXPECT_EQ(camera->FieldOfView(), 40);

    scope->Owner().SetActive(true);
    Frames();
    EXPECT_EQ(brain->ActiveVirtualCamera(), scope);
    EXPECT_TRUE(brain->IsBlending()) << "reported live before its blend ends";
    scope->Owner().SetActive(false);
    Frames();
    EXPECT_EQ(brain->ActiveVirtualCamera(), wide);

    VirtualCamera& later = MakeCamera("Later", 10, {0, 0, 5}, 50);
    Frames();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &later) << "of equal priorities, the one enabled last";
    // A destroyed camera can no longer be named as the outgoing one, so the last note reads "Wide
    // after none". The blend still starts from its final view, which the brain must therefore have
    // kept.
    Destroy(later.Owner());
    Frames(2);
    EXPECT_EQ(brain->ActiveVirtualCamera(), wide);
    EXPECT_TRUE(brain->IsBlending()) << "from the last view of the destroyed camera";
    EXPECT_THAT(notes, ElementsAre("Wide after none", "Scope after Wide", "Wide after Scope", "Later after Wide",
                                   "Wide after none"));

    notes.clear();
    // For one frame no camera is enabled. That writes no note, and when Wide returns it is also
    // reported as the camera it follows.
    wide->Owner().SetActive(false);
    Frames();
    wide->Owner().SetActive(true);
    Frames();
    EXPECT_THAT(notes, ElementsAre("Wide after Wide")) << "switched off and on again, it goes live anew";
}

TEST_F(Cameras, ABlendEasesInAndOutAndReachesTheNewCameraAtItsDuration) {
    brain->SetDefaultBlend({BlendStyle::EaseInOut, 1});
    Frames();
    scope->Owner().SetActive(true);
    Frames();
    const double start = Time::Now();
    EXPECT_EQ(Shown(), Vec3(0)) << "the blend starts from the old view";
    Run(0.25);
    // The ease is 3t² - 2t³, which is 0.15625 after a quarter of the second, so x is 1.5625 of 10.
    // Half way it is 0.5, giving x = 5 and a field of view of 50 between 40 and 60.
    EXPECT_NEAR(Shown().x, 10 * 0.15625f, 1e-3f) << "slow at first";
    Run(0.25);
    EXPECT_NEAR(Shown().x, 5, 1e-3f);
    EXPECT_NEAR(camera->FieldOfView(), 50, 1e-3f);
    EXPECT_TRUE(RunUntil([&] { return !brain->IsBlending(); }));
    // The end of the blend is seen only when a frame runs, so the measured time may be off by one
    // frame.
    EXPECT_NEAR(Time::Now() - start, 1, FrameTime * 1.01);
    EXPECT_EQ(Shown(), Vec3(10, 0, 0));
    EXPECT_EQ(camera->FieldOfView(), 60);
    EXPECT_EQ(std::ranges::count(notes, "Scope blended"), 1);
}

TEST_F(Cameras, CustomBlendsChooseByTheNamesOfBothCameras) {
    brain->SetDefaultBlend({BlendStyle::EaseInOut, 2});
    brain->SetCustomBlends({{"Wide", "Scope", {BlendStyle::Linear, 0.5f}},
                            {"", "Scope", {BlendStyle::Cut, 0}},
                            {"Scope", "", {BlendStyle::Linear, 3}}});
    struct Case {
        VirtualCamera* from;
        VirtualCamera* to;
        BlendStyle style;
        float time;
    };
    VirtualCamera& other = MakeCamera("Other", 0, {}, 60);
    // Wide to Scope takes the entry that names both, although the second entry also leads to
    // Scope. Other to Scope and Scope to Wide use the entries that name Scope alone. No entry fits
    // Wide to Other, so the default blend applies.
    for (const Case& test : {Case{wide, scope, BlendStyle::Linear, 0.5f}, Case{&other, scope, BlendStyle::Cut, 0},
                             Case{scope, wide, BlendStyle::Linear, 3}, Case{wide, &other, BlendStyle::EaseInOut, 2}}) {
        const CameraBlend blend = brain->BlendBetween(*test.from, *test.to);
        EXPECT_EQ(blend.style, test.style) << test.from->Owner().Name() << " to " << test.to->Owner().Name();
        EXPECT_EQ(blend.time, test.time);
    }

    Frames();
    scope->Owner().SetActive(true);
    Frames();
    Run(0.25);
    EXPECT_NEAR(Shown().x, 5, 1e-3f) << "half way, linearly";
    // Without custom blends the way back uses the slow default. After one frame the view is still
    // at 5, where the interrupted blend had brought it, and has not jumped to Scope at 10.
    brain->SetCustomBlends({});
    scope->Owner().SetActive(false);
    Frames();
    EXPECT_NEAR(Shown().x, 5, 1e-3f) << "a change in mid-blend starts from where the view is";
}

TEST_F(Cameras, ACameraFollowsAndLooksAtItsTargetsWithDamping) {
    SceneObject& player = SceneObject::Create("Player");
    player.SetRotation(FromEuler({0, 90, 0}));
    wide->SetFollow(&player);
    wide->SetLookAt(&player);
    wide->SetFollowOffset({0, 1, -3}); // behind and above, in the player's space
    Frames();
    // The player is turned by 90 degrees and faces +x, so 3 units behind it is x = -3.
    EXPECT_LT(glm::distance(Shown(), Vec3(-3, 1, 0)), 1e-4f);
    EXPECT_LT(AngleBetween(brain->Owner().Forward(), Normalized(Vec3(3, -1, 0))), 0.01f);

    wide->SetFollowDamping(1);
    player.SetPosition({10, 0, 0});
    Run(0.1);
    EXPECT_LT(Shown().x, 5) << "damped";
    Run(0.9);
    // The follow point is now x = 10 - 3 = 7, ten units from where the camera was. After the
    // damping time of one second at most 0.15 of that distance may remain.
    EXPECT_NEAR(Shown().x, 7, 0.15f) << "nearly all of the way after the damping time";

    SceneObject& anchor = SceneObject::Create("Anchor");
    anchor.SetPosition({0, 2, 0});
    anchor.SetRotation(FromEuler({10, 20, 0}));
    scope->SetFollow(&anchor);
    scope->SetLookAt(&anchor);
    scope->SetFollowDamping(1);
    scope->Owner().SetActive(true);
    Frames();
    // Damping would leave the camera near its old place at x = 10, but there is no earlier view to
    // ease from when it was just enabled. The state is read from Scope itself because the brain is
    // still blending towards it.
    EXPECT_EQ(scope->State().position, anchor.Position()) << "a camera that was just enabled starts there";
    // With no offset the camera sits exactly on the target it should look at, which gives no
    // direction, so it takes over the target's rotation.
    EXPECT_LT(AngleBetween(scope->Owner().Forward(), anchor.Forward()), 0.01f) << "turned as the target it sits on";
}

TEST_F(Cameras, AnImpulseShakesTheListeningCameraAndDiesAwayToNothing) {
    SceneObject& gun = SceneObject::Create("Gun");
    auto& source = gun.AddComponent<ImpulseSource>();
    wide->Owner().AddComponent<ImpulseListener>();
    Frames();
    source.SetImpulseDuration(0.5f);
    source.GenerateImpulse({0, 0, 1});
    float early = 0;
    float late = 0;
    // The 30 frames span the impulse's 0.5 seconds, with the strongest shake of the first 15 kept
    // in early and that of the rest in late. The shake is the gap between the shown camera and
    // Wide's own object, and it may not exceed the impulse's length of 1.
    for (int frame = 0; frame < 30; ++frame) {
        Frames();
        const float shake = glm::length(Shown() - wide->Owner().Position());
        EXPECT_LE(shake, 1.0001f);
        (frame < 15 ? early : late) = std::max(frame < 15 ? early : late, shake);
    }
    EXPECT_GT(early, 0.2f);
    EXPECT_LT(late, early / 2) << "it decays";
    Frames();
    // The comparison is exact: once the impulse is over it is removed, and no small offset may
    // stay behind.
    EXPECT_EQ(Shown(), wide->Owner().Position());
    EXPECT_EQ(ActiveImpulseCount(), 0);
}

} // namespace
} // namespace Tests
