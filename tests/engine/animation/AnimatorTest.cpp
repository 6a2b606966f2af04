/*
 * Tests animation clips on their own and then an Animator that plays them through a controller
 * with two layers. The fixture builds a man with one animated bone from JSON assets; the tests
 * drive him with parameters, Play and frames, and read the bone's position and the current state.
 * Shooter and Witness write clip events and state changes into one shared list of notes, so their
 * order can be compared as well. Each clip moves the bone along a different axis, which tells from
 * the position alone what is playing.
 */
#include "engine/animation/Animator.h"

#include "engine/assets/Resources.h"
#include "engine/scene/SceneObject.h"
#include "support/RuntimeTest.h"

#include <gmock/gmock.h>

namespace Tests {
namespace {

using testing::ElementsAre;

Strings& Notes() {
    return PerRun<Strings>();
}

/// Notes the clip events that reach it.
struct Shooter : Component, AnimationEventReceiver {
    // Ties the function names in the clips to methods; a method may take the event to read its
    // parameters, as Say does. "Nobody" is left out here, so the clip that names it causes a
    // warning.
    void DescribeAnimationEvents(AnimationEvents& events) override {
        events.Add("EnemyShooting", this, &Shooter::EnemyShooting);
        events.Add("Say", this, &Shooter::Say);
    }
    void EnemyShooting() { Notes().push_back("shot"); }
    void Say(const ClipEvent& event) { Notes().push_back(event.stringParameter); }
};

/// Notes the states it is told about.
struct Witness : StateMachineBehaviour {
    // The label comes from the behaviour's entry in the controller, which lets one type tell
    // "idle" from "walk" in the notes.
    void Describe(Fields& fields) override { fields.Add("label", label); }
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int layer) override {
        Notes().push_back(label + " enter " + std::to_string(layer));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int layer) override {
        Notes().push_back(label + " exit " + std::to_string(layer));
    }

    std::string label;
};

TEST(Clip, SamplesKeysAndFindsEventsAcrossLoops) {
    AnimationClip clip;
    clip.loop = true;
    clip.bones = {{.path = "Arm",
                   .position = {{0, Vec3(0)}, {1, Vec3(2, 0, 0)}},
                   .rotation = {{0, FromEuler({0, 0, 0})}, {1, FromEuler({0, 90, 0})}}}};
    // The events are listed out of order on purpose: the checks below expect "start" at 0 before
    // "a" at 0.25.
    clip.events = {{.time = 0.25f, .function = "a"}, {.time = 0, .function = "start"}};
    clip.OnLoaded();
    // No length was given, so the time of the last key, 1, becomes the length.
    EXPECT_FLOAT_EQ(clip.Length(), 1);

    const BonePose half = AnimationClip::Sample(clip.bones[0], 0.5f);
    EXPECT_EQ(*half.position, Vec3(1, 0, 0));
    EXPECT_NEAR(ToEuler(*half.rotation).y, 45, 1e-3f);
    // The bone has no scale keys, so the sample leaves the scale empty instead of giving a
    // default.
    EXPECT_FALSE(half.scale);
    EXPECT_FLOAT_EQ(clip.LocalTime(2.25), 0.25f);
    EXPECT_FLOAT_EQ(clip.LocalTime(2), 1) << "the end of a loop shows the last key";

    struct Case {
        double from;
        double to;
        Strings fired;
    };
    // The range leaves out its start and includes its end, so frames that follow each other fire
    // an event once. From 0 to 0.25 only "a" fires, and the next range from 0.25 does not repeat
    // it. From 0.9 to 2.3 the loop passes 1, 1.25, 2 and 2.25, which gives both events twice.
    for (const Case& test : {Case{-1e-6, 0.1, {"start"}}, Case{0, 0.25, {"a"}}, Case{0.25, 0.9, {}},
                             Case{0.9, 2.3, {"start", "a", "start", "a"}}}) {
        Strings fired;
        clip.ForEventsBetween(test.from, test.to, [&](const ClipEvent& event) { fired.push_back(event.function); });
        EXPECT_EQ(fired, test.fired) << test.from << " to " << test.to;
    }
}

struct Animating : RuntimeTest {
    // The types are registered first, because the assets name them: "Witness" in the controller,
    // "Animator" and "Shooter" in the man's template.
    Animating() {
        AddTypes<Animator, Shooter, Witness>();
        // Walk moves the arm along x at 4 units per second and loops, with one event in the middle
        // of each round.
        SetAsset("Test/Walk.json", R"({"loop": true, "bones": [
            {"path": "Hips/Arm", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [4, 0, 0]}]}],
            "events": [{"time": 0.5, "function": "EnemyShooting"}]})");
        SetAsset("Test/Idle.json", R"({"length": 1, "bones": [
            {"path": "Hips/Arm", "position": [{"time": 0, "value": [0, 2, 0]}]}]})");
        SetAsset("Test/Wave.json", R"({"length": 1, "bones": [
            {"path": "Hips/Arm", "position": [{"time": 0, "value": [0, 0, 8]}]}],
            "events": [{"time": 0.1, "function": "Say", "stringParameter": "hello"}, {"time": 0.2, "function": "Nobody"}]})");
        // Stop shares Idle's clip but has no Witness, so entering it leaves no note. The last
        // transition of the first layer has no "from" and applies in any state. The upper layer
        // starts in Wave with weight 0, so it plays from the beginning without moving the arm.
        SetAsset("Test/Soldier.json", R"({
            "parameters": [{"name": "Run", "type": "Trigger"}, {"name": "Shoot", "type": "Bool"},
                           {"name": "Speed", "type": "Float", "default": 1}],
            "layers": [
                {"name": "Base", "defaultState": "Idle", "states": [
                    {"name": "Idle", "clip": "Test/Idle", "behaviours": [{"type": "Witness", "label": "idle"}]},
                    {"name": "Walk", "clip": "Test/Walk", "behaviours": [{"type": "Witness", "label": "walk"}]},
                    {"name": "Stop", "clip": "Test/Idle"}],
                 "transitions": [
                    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Run"}], "duration": 0},
                    {"from": "Walk", "to": "Stop", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.5}],
                     "duration": 1},
                    {"to": "Idle", "conditions": [{"parameter": "Shoot"}], "duration": 0}]},
                {"name": "Upper", "weight": 0, "states": [{"name": "Wave", "clip": "Test/Wave"}]}]})");
        SetAsset("Test/Man.json", R"({"name": "man", "Animator": {"controller": "Test/Soldier"}, "Shooter": {},
            "children": [{"name": "Hips", "children": [{"name": "Arm"}]}]})");
        Start();
        man = &Instantiate(*Resources::LoadTemplate("Test/Man"));
        animator = man->GetComponent<Animator>();
        arm = man->FindDescendant("Hips/Arm");
    }

    SceneObject* man = nullptr;
    Animator* animator = nullptr;
    SceneObject* arm = nullptr;
};

TEST_F(Animating, ATriggerMovesToItsStateOnceAndTheClipPosesTheBone) {
    Frames();
    EXPECT_THAT(Notes(), ElementsAre("idle enter 0"));
    EXPECT_EQ(arm->LocalPosition(), Vec3(0, 2, 0));
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Idle"));

    animator->SetTrigger("Run");
    Frames();
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Walk"));
    EXPECT_FALSE(animator->GetBool("Run")) << "the transition used the trigger up";
    EXPECT_THAT(Notes(), ElementsAre("idle enter 0", "idle exit 0", "walk enter 0"));
    Run(0.25);
    // The frame that took the transition already played one frame of Walk, so the clip stands at
    // 0.25 s plus one frame, times 4 units per second.
    EXPECT_NEAR(arm->LocalPosition().x, 1 + 4 * FrameTime, 0.01f);
    EXPECT_EQ(arm->LocalPosition().y, 0);
}

TEST_F(Animating, ClipEventsCallNamedMethodsOnTheObjectsComponents) {
    animator->Play("Walk");
    // Walk's event comes at 0.5 and 1.5 s, and the next would be at 2.5 s, so two shots are noted.
    Run(2.05);
    EXPECT_EQ(std::ranges::count(Notes(), "shot"), 2);
    animator->Play("Wave", 1);
    // Starting Wave again passes its events at 0.1 and 0.2 s a second time. Events fire whatever
    // the layer's weight, which is still 0 here.
    Run(0.5);
    EXPECT_EQ(std::ranges::count(Notes(), "hello"), 2) << "once from the layer's first state, once more from Play";
    EXPECT_EQ(log->Count("nothing receives the clip event \"Nobody\""), 2);
}

TEST_F(Animating, ACrossFadeBlendsBothStatesAndEndsInTheNewOne) {
    animator->Play("Walk");
    Frames();
    // "Speed" is only a parameter of the controller: below 0.5 it starts the fade from Walk to
    // Stop. SetSpeed, further down, changes how fast the animator itself runs.
    animator->SetFloat("Speed", 0);
    Frames();
    EXPECT_TRUE(animator->IsInTransition(0));
    // At speed 0 the fade stands still as well, so the next frame does not add to the one already
    // blended: Stop's height of 2 counts for one frame's share of a second.
    animator->SetSpeed(0);
    Frames();
    const float walkX = 0;
    EXPECT_NEAR(arm->LocalPosition().y, 2 * FrameTime, 0.01f) << "one frame into a fade of 1 s";
    animator->SetSpeed(1);
    Run(0.5);
    EXPECT_NEAR(arm->LocalPosition().y, 2 * (0.5f + 2 * FrameTime), 0.05f);
    EXPECT_GT(arm->LocalPosition().x, walkX);
    // With the 0.5 s before, this takes the fade past its full second, so only Stop's pose is
    // left.
    Run(0.6);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Stop"));
    EXPECT_EQ(arm->LocalPosition(), Vec3(0, 2, 0));
}

TEST_F(Animating, AnyStateTransitionsAndLayerWeights) {
    animator->Play("Walk");
    Frames(3);
    // Unlike a trigger, a Bool stays set after the transition, so its condition still holds in the
    // frames that follow.
    animator->SetBool("Shoot", true);
    Frames();
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Idle"));
    Frames(3);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Idle")) << "no move from Idle into itself";

    animator->SetLayerWeight(1, 0.5f);
    Frames();
    // Half of Idle's (0, 2, 0) and half of Wave's (0, 0, 8) make (0, 1, 4).
    EXPECT_NEAR(glm::distance(arm->LocalPosition(), Vec3(0, 1, 4)), 0, 1e-4f) << "the upper layer counts by half";
    animator->SetLayerWeight(0, 0); // the first layer always counts fully
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1);
}

TEST_F(Animating, ADisabledAnimatorHoldsItsPoseAndStateAndUnknownNamesWarn) {
    animator->Play("Walk");
    Run(0.25);
    animator->SetEnabled(false);
    const Vec3 held = arm->LocalPosition();
    Run(0.5);
    EXPECT_EQ(arm->LocalPosition(), held);
    animator->SetEnabled(true);
    // One frame after enabling, the arm is further along x, so Walk goes on and does not start
    // over from 0.
    Frames();
    EXPECT_GT(arm->LocalPosition().x, held.x);

    animator->SetBool("Missing", true);
    // An unknown state or parameter name is logged and the call returns, so a misspelled name does
    // not stop the game.
    animator->Play("Nowhere");
    EXPECT_EQ(log->Count("no parameter"), 1);
    EXPECT_EQ(log->Count("no state"), 1);
}

// The check happens while loading: a transition to a state the layer does not have makes Load
// return null, with one error that names both the state and the asset.
TEST_F(Animating, AControllerThatNamesAMissingStateFailsToLoad) {
    SetAsset("Test/Broken.json", R"({"parameters": [], "layers": [{"name": "Base", "states": [{"name": "A"}],
        "transitions": [{"from": "A", "to": "B"}]}]})");
    EXPECT_EQ(Resources::Load<AnimatorController>("Test/Broken"), nullptr);
    ASSERT_EQ(log->Errors().size(), 1u);
    EXPECT_THAT(log->Errors()[0], testing::HasSubstr("no state \"B\""));
    EXPECT_THAT(log->Errors()[0], testing::HasSubstr("Broken"));
}

} // namespace
} // namespace Tests
