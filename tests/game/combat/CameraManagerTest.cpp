/*
 * Runs a CameraManager on a small rig and checks what its calls do to the cameras, the zoom and
 * the hit splat. The fixture builds the rig from JSON and subscribes to two of the manager's
 * reports, noting in one shared list whether the brain was blending at that moment. A test then
 * feeds the manager states, anchors or zoom calls, lets frames run so that blends and easings
 * advance, and compares the notes, the active flags or the field of view. A check has to follow
 * the frames it depends on, since blends and easings need time to pass.
 */
#include "game/combat/CameraManager.h"

#include "core/lifecycle/ModuleConfig.h"
#include "engine/assets/Resources.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "support/RuntimeTest.h"

#include <gmock/gmock.h>

namespace Tests {
namespace {

using Game::GameState;
using Game::Managers::CameraManager;
using TarnwickGames::GameUtilities::Models::GameConfig;

/// The main camera with its brain and the manager, the hit splat in front of it, the scope camera (priority 20, off)
/// and the third-person camera (priority 10), and a stage's two anchors. Blends take half a second, linearly.
struct Cameras : RuntimeTest {
    Cameras() {
        // The config has to be in place before the rig is instantiated, because the manager takes
        // its resting zoom from it on creation.
        SetAsset("Config/GameConfig.json", R"({"scopeCameraZoomValue": 45, "zoomMultiplier": 2.5})");
        SetAsset("Test/Rig.json", R"({"name": "Rig", "children": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "Camera": {},
             "CameraBrain": {"defaultBlend": {"style": "Linear", "time": 0.5}},
             "CameraManager": {"scopeCamera": "Scope Camera", "thirdPersonCamera": "Third Person Camera",
                               "explosionParticle": "Splat"},
             "children": [{"name": "Splat", "active": false}]},
            {"name": "Scope Camera", "active": false, "VirtualCamera": {"priority": 20}},
            {"name": "Third Person Camera", "VirtualCamera": {"priority": 10}},
            {"name": "Scope Anchor", "position": [0, 1, 0]},
            {"name": "Third Person Anchor", "position": [0, 1, -3]}]})");
        Start();
        rig = &Instantiate(*Resources::LoadTemplate("Test/Rig"));
        manager = rig->FindDescendant("Main Camera")->GetComponent<CameraManager>();
        brain = rig->FindDescendant("Main Camera")->GetComponent<CameraBrain>();
        scope = rig->FindChild("Scope Camera");
        thirdPerson = rig->FindChild("Third Person Camera");
        splat = rig->FindDescendant("Splat");
        config = TarnwickGames::Orrin::TWUtility::LoadConfig<GameConfig>();
        // Whether the brain is blending is read inside the callback, so a note shows the moment of
        // the report and not the state once the frame is over.
        manager->IsScopeActive.Subscribe([this](bool active) {
            notes.push_back(fmt::format("scope {} {}", active, brain->IsBlending() ? "blending" : "still"));
        });
        manager->IsFreeLookActive.Subscribe(
            [this] { notes.push_back(fmt::format("free look {}", brain->IsBlending() ? "blending" : "still")); });
    }

    float ScopeFieldOfView() const { return manager->ScopeCamera()->FieldOfView(); }

    SceneObject* rig = nullptr;
    CameraManager* manager = nullptr;
    CameraBrain* brain = nullptr;
    SceneObject* scope = nullptr;
    SceneObject* thirdPerson = nullptr;
    SceneObject* splat = nullptr;
    std::shared_ptr<GameConfig> config;
    Strings notes;
};

TEST_F(Cameras, EachStateSwitchesTheCamerasAsTabled) {
    EXPECT_EQ(manager->mainCamera.Get(), Camera::Main());
    EXPECT_EQ(ScopeFieldOfView(), 45) << "the resting zoom is set when the manager is created";
    struct Case {
        GameState state;
        bool scopeOn;
        bool thirdPersonOn;
        bool splatOn;
    };
    // In the table true means on afterwards, whether the state switched the object on or left it
    // alone, since each round begins with all three on. Of these states, FreeLook and
    // CutSceneStart are the ones that switch something off.
    for (const Case& test :
         {Case{GameState::CutSceneStart, false, false, false}, Case{GameState::ToShooting, true, true, true},
          Case{GameState::FreeLook, false, true, true}, Case{GameState::CutSceneEnd, true, true, true},
          Case{GameState::Shooting, true, true, true}, Case{GameState::None, true, true, true},
          Case{GameState::FailShootByEnemy, true, true, true}}) {
        scope->SetActive(true);
        thirdPerson->SetActive(true);
        splat->SetActive(true);
        // CutSceneStart turns all three off when it is obeyed, so a call that was not ignored here
        // would show up at once.
        manager->GameStateChanged(true, GameState::CutSceneStart);
        EXPECT_TRUE(scope->ActiveSelf() && thirdPerson->ActiveSelf() && splat->ActiveSelf())
            << "the call made at subscription is ignored";
        manager->GameStateChanged(false, test.state);
        EXPECT_EQ(scope->ActiveSelf(), test.scopeOn) << NameOf(test.state);
        EXPECT_EQ(thirdPerson->ActiveSelf(), test.thirdPersonOn) << NameOf(test.state);
        EXPECT_EQ(splat->ActiveSelf(), test.splatOn) << NameOf(test.state);
    }
}

TEST_F(Cameras, TheScopeIsReportedAsItGoesLiveAndFreeLookOnlyOnceItsBlendHasEnded) {
    SceneObject& scopeAnchor = *rig->FindChild("Scope Anchor");
    SceneObject& thirdPersonAnchor = *rig->FindChild("Third Person Anchor");
    int pointed = 0;
    manager->FollowObjectCreated.Subscribe([&](SceneObject& first, SceneObject& second) {
        pointed += &first == &scopeAnchor && &second == &thirdPersonAnchor;
    });
    manager->SetScopeCameraLookAtFollowTransforms(scopeAnchor, thirdPersonAnchor);
    EXPECT_EQ(pointed, 1);
    EXPECT_EQ(manager->ScopeCamera()->Follow(), &scopeAnchor);
    EXPECT_EQ(manager->ScopeCamera()->LookAt(), &scopeAnchor);
    EXPECT_EQ(thirdPerson->GetComponent<VirtualCamera>()->Follow(), &thirdPersonAnchor);
    Frames();
    ASSERT_THAT(notes, testing::ElementsAre("free look still")) << "the first live camera is cut to";
    EXPECT_EQ(brain->Owner().Position(), thirdPersonAnchor.Position());

    notes.clear();
    // Both cameras are on after this, and the scope wins with priority 20 over 10. FreeLook later
    // turns the scope camera off, which hands the view back.
    manager->GameStateChanged(false, GameState::ToShooting);
    Frames();
    EXPECT_THAT(notes, testing::ElementsAre("scope true blending")) << "raised as the brain reports, before the blend";
    Run(0.25);
    // The view goes from z = -3 to z = 0 in 0.5 s, which is 6 units per second, so after 0.25 s it
    // is near -1.5. The margin of 0.11 allows about 0.018 s of frame rounding.
    EXPECT_NEAR(brain->Owner().Position().z, -1.5f, 0.11f) << "half way through the configured blend";
    Run(0.3);
    EXPECT_EQ(brain->Owner().Position(), scopeAnchor.Position());

    notes.clear();
    manager->GameStateChanged(false, GameState::FreeLook);
    Frames();
    EXPECT_EQ(brain->ActiveVirtualCamera(), thirdPerson->GetComponent<VirtualCamera>());
    Run(0.4);
    EXPECT_THAT(notes, testing::IsEmpty()) << "not during the blend";
    Run(0.2);
    EXPECT_THAT(notes, testing::ElementsAre("free look still"));

    // Pressed again while the view blends back: the scope is live, and the free look is not reported over it.
    notes.clear();
    manager->GameStateChanged(false, GameState::ToShooting);
    Run(0.2);
    // This blend back is cut off after 0.2 of its 0.5 s. A free look report still waiting for it
    // would appear as a third note in the second that follows.
    manager->GameStateChanged(false, GameState::FreeLook);
    Run(0.2);
    manager->GameStateChanged(false, GameState::ToShooting);
    Run(1);
    EXPECT_THAT(notes, testing::ElementsAre("scope true blending", "scope true blending"));

    // The stage ends while the view blends back: no free look is reported during the cut-scene.
    notes.clear();
    manager->GameStateChanged(false, GameState::FreeLook);
    Run(0.2);
    manager->GameStateChanged(false, GameState::CutSceneStart);
    Run(1);
    EXPECT_THAT(notes, testing::IsEmpty());
}

TEST_F(Cameras, AZoomInNarrowsTowardTheEnemyOnceUntilTheZoomOutHasEnded) {
    struct Case {
        float resting;
        float distance;
        float zoomed;
    };
    // The expected values fit the resting view less 2.5 degrees per unit of distance, held at 30
    // or above: 45 - 4 * 2.5 = 35, while 45 - 10 * 2.5 = 20 is raised to 30. Distance 0 changes
    // nothing, and a resting 20 ends up wider, because 20 - 10 = 10 is raised to 30 too.
    for (const Case& test : {Case{45, 4, 35}, Case{45, 10, 30}, Case{45, 0, 45}, Case{20, 4, 30}}) {
        config->scopeCameraZoomValue = test.resting;
        manager->SetScopeCameraZoomValue();
        manager->StartZoomInScope(test.distance);
        EXPECT_TRUE(manager->isScopeZoomed);
        Run(0.3);
        EXPECT_NEAR(ScopeFieldOfView(), test.zoomed, std::abs(test.resting - test.zoomed) * 0.15f + 1e-3f)
            << "most of the way after a third of the second";
        // From a resting 45, a zoom-in at distance 1 would aim for 42.5 if it were taken. The old
        // target holding shows that the call is ignored while isScopeZoomed is set.
        manager->StartZoomInScope(1);
        Run(1);
        EXPECT_FLOAT_EQ(ScopeFieldOfView(), test.zoomed) << test.resting << " at " << test.distance;

        manager->StartZoomOutScope();
        EXPECT_TRUE(manager->isScopeZoomed) << "until the zoom-out completes";
        // The round has to wait for the flag to clear, or the zoom-in of the next round would be
        // ignored.
        EXPECT_TRUE(RunUntil([&] { return !manager->isScopeZoomed; }, 1.1));
        EXPECT_FLOAT_EQ(ScopeFieldOfView(), test.resting);
    }
}

TEST_F(Cameras, WithTheZoomOnEverySwitchOfTheThirdPersonCameraEasesTheScopeBackWithinAThirdOfASecond) {
    for (const bool activate : {false, true}) {
        config->isZoomActive = true;
        // The zoomed state is set by hand, so the easing starts at 30 with 15 degrees to go to the
        // resting 45.
        manager->ScopeCamera()->SetFieldOfView(30);
        manager->isScopeZoomed = true;
        manager->ActivateThirdPersonCamera(activate);
        EXPECT_EQ(thirdPerson->ActiveSelf(), activate);
        const double start = Time::Now();
        Frames(10);
        EXPECT_TRUE(manager->isScopeZoomed);
        EXPECT_GT(ScopeFieldOfView(), 40) << "eased: each step closes a growing share of the gap";
        EXPECT_TRUE(RunUntil([&] { return !manager->isScopeZoomed; }, 1));
        EXPECT_LE(Time::Now() - start, 1.0 / 3 + 3 * FrameTime);
        EXPECT_FLOAT_EQ(ScopeFieldOfView(), 45);
    }

    config->isZoomActive = false;
    manager->ScopeCamera()->SetFieldOfView(30);
    manager->ActivateThirdPersonCamera(false);
    Run(0.5);
    EXPECT_EQ(ScopeFieldOfView(), 30) << "without the zoom the scope stays where it is";
}

TEST_F(Cameras, TheHitSplatLandsOnFivePointsInFrontOfTheView) {
    // The exact float coordinates are the key, so a point off by one rounding step would count as
    // another entry and fail the size check below.
    std::map<std::tuple<float, float, float>, int> landed;
    constexpr int Shots = 4000;
    for (int shot = 0; shot < Shots; ++shot) {
        const Vec3 world = manager->GetParticlePosition();
        EXPECT_EQ(world, splat->Position());
        const Vec3 local = splat->LocalPosition();
        ++landed[{local.x, local.y, local.z}];
    }
    EXPECT_EQ(splat->Position().z, -9) << "one unit in front of the main camera";
    // The shares add up to 1: 0.4 for the centre and four times 0.15 for the corners. Of 4000
    // shots that is about 1600 and 600, and 0.03 allows 120 either way, well beyond ordinary
    // random scatter.
    const std::map<std::tuple<float, float, float>, double> expected{{{0, 0, 1}, 0.4},
                                                                     {{0.1f, 0.1f, 1}, 0.15},
                                                                     {{0.1f, -0.1f, 1}, 0.15},
                                                                     {{-0.1f, -0.1f, 1}, 0.15},
                                                                     {{-0.1f, 0.1f, 1}, 0.15}};
    ASSERT_EQ(landed.size(), expected.size());
    for (const auto& [point, share] : expected) {
        EXPECT_NEAR(landed[point] / double(Shots), share, 0.03) << std::get<0>(point) << ", " << std::get<1>(point);
    }
    EXPECT_FALSE(splat->ActiveSelf());
    manager->ActivateParticle();
    EXPECT_TRUE(splat->ActiveSelf());
}

TEST_F(Cameras, TheBulletCameraIsShownOrDestroyedAndNothingHappensWithoutOne) {
    manager->SetStateActiveBulletCamera(true);
    manager->SetStateActiveBulletCamera(false);
    SceneObject& bulletCamera = SceneObject::Create("Bullet Camera");
    bulletCamera.SetActive(false);
    manager->AssignBulletCamera(&bulletCamera);
    manager->SetStateActiveBulletCamera(true);
    EXPECT_TRUE(bulletCamera.ActiveSelf());
    // The handle tells whether the object still exists; the plain reference must not be used once
    // the call below has destroyed it.
    const Handle<SceneObject> held(bulletCamera);
    manager->SetStateActiveBulletCamera(false);
    Frames();
    EXPECT_FALSE(held);
    manager->SetStateActiveBulletCamera(true);
    manager->SetStateActiveBulletCamera(false);
    EXPECT_THAT(log->Errors(), testing::IsEmpty());
}

} // namespace
} // namespace Tests
