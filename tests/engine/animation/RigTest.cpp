/*
 * Poses a two-bone arm and a head through rig constraints, and clothing through bone bindings,
 * then checks where the objects end up. A test moves targets or changes weights and runs a frame,
 * because the constraints are solved during the frame and not by the setters. Rigging builds the
 * arm from a JSON template and keeps pointers to its parts and constraints. AnimatedRigging adds a
 * second arm whose animator poses the shoulder before the rig corrects it.
 */
#include "engine/animation/Rig.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/scene/SceneObject.h"
#include "support/RuntimeTest.h"

#include <cmath>

namespace Tests {
namespace {

// Checked ahead of the distances, so that a division by a reach of zero shows up as such and not
// as a hand in the wrong place.
bool IsFinite(const Vec3& vector) {
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}

void ExpectNear(const Vec3& actual, const Vec3& expected, const std::string& what, float tolerance = 1e-3f) {
    EXPECT_LT(glm::distance(actual, expected), tolerance)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

/// A shoulder, elbow and hand one unit apart along X, with a hand constraint, a head with an aim constraint, and the
/// objects they reach for. Nothing animates it, so each frame constrains the authored pose.
struct Rigging : RuntimeTest {
    Rigging() {
        // The constraints name their bones and targets, which are found within the same template.
        // The head's constraint starts with weight 0, so the arm tests are not affected by it.
        SetAsset("Test/Arm.json", R"({"name": "arm", "RigBuilder": {}, "children": [
            {"name": "Shoulder", "children": [{"name": "Elbow", "position": [1, 0, 0],
                "children": [{"name": "Hand", "position": [1, 0, 0]}]}]},
            {"name": "Head", "position": [0, 5, 0]},
            {"name": "Rig", "Rig": {}, "children": [
                {"name": "HandIK", "TwoBoneIKConstraint": {"root": "Shoulder", "mid": "Elbow", "tip": "Hand",
                                                           "target": "Target", "hint": "Hint"}},
                {"name": "HeadAim", "MultiAimConstraint": {"constrainedObject": "Head", "weight": 0}}]},
            {"name": "Target", "position": [1, 1, 0]},
            {"name": "Hint", "position": [2, -1, 0]},
            {"name": "Left", "position": [-10, 5, 10]},
            {"name": "Right", "position": [10, 5, 10]},
            {"name": "Aside", "position": [10, 5, 0]}]})");
        Start();
        arm = &Instantiate(*Resources::LoadTemplate("Test/Arm"));
        for (const char* name : {"Shoulder", "Elbow", "Hand", "Target", "Hint", "Head"}) {
            parts[name] = arm->FindDescendant(name);
        }
        ik = arm->GetComponentInChildren<TwoBoneIKConstraint>();
        aim = arm->GetComponentInChildren<MultiAimConstraint>();
        rig = arm->GetComponentInChildren<Rig>();
    }

    // Knows just the six names gathered in the constructor; another name throws. The aim sources
    // are therefore looked up through the arm itself.
    SceneObject& Part(const std::string& name) { return *parts.at(name); }

    SceneObject* arm = nullptr;
    std::map<std::string, SceneObject*> parts;
    TwoBoneIKConstraint* ik = nullptr;
    MultiAimConstraint* aim = nullptr;
    Rig* rig = nullptr;
};

TEST_F(Rigging, TheHandReachesWhatItCanAndStretchesTowardsTheRest) {
    struct Case {
        std::string name;
        Vec3 target;
        Vec3 hint;
        Vec3 elbow;
        Vec3 hand;
    };
    const float across = std::sqrt(0.5f);
    // Both bones are 1 long, so the elbow lies above the middle of the line from shoulder to
    // target, on the hint's side. For a target 1.5 away that is 0.75 along and the root of 1 -
    // 0.5625, about 0.66, across. A target 5 away exceeds the reach of 2, so the arm points
    // straight at it. A target on the shoulder gives no direction, and the upper bone keeps its
    // authored one.
    const std::vector<Case> cases{
        {"bent towards the hint", {1, 1, 0}, {2, -1, 0}, {1, 0, 0}, {1, 1, 0}},
        {"bent out of its plane", {1, 1, 0}, {0, 0, 3}, {0.5f, 0.5f, across}, {1, 1, 0}},
        {"from a straight arm", {1.5f, 0, 0}, {1, 1, 0}, {0.75f, std::sqrt(1 - 0.5625f), 0}, {1.5f, 0, 0}},
        {"out of reach", {0, 0, 5}, {0, 1, 0}, {0, 0, 1}, {0, 0, 2}},
        {"on the shoulder", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}},
    };
    for (const Case& test : cases) {
        Part("Target").SetPosition(test.target);
        Part("Hint").SetPosition(test.hint);
        Frames();
        const Vec3 elbow = Part("Elbow").Position();
        const Vec3 hand = Part("Hand").Position();
        ASSERT_TRUE(IsFinite(elbow) && IsFinite(hand)) << test.name;
        ExpectNear(elbow, test.elbow, test.name + ", elbow", 2e-3f);
        ExpectNear(hand, test.hand, test.name + ", hand", 2e-3f);
        // The solver may turn the bones but not stretch them, whatever the target.
        EXPECT_NEAR(glm::distance(Part("Shoulder").Position(), elbow), 1, 1e-4f) << test.name;
        EXPECT_NEAR(glm::distance(elbow, hand), 1, 1e-4f) << test.name;
    }
}

TEST_F(Rigging, TheHandTakesTheTargetsRotationByItsWeight) {
    const auto angle = [](const Quat& a, const Quat& b) {
        // A quaternion and its negative are the same rotation, hence the absolute value. Rounding
        // can lift the dot product just above 1, where acos would give NaN, hence the cap. A dot
        // product of 0.7071 gives 2 times 45 = 90 degrees.
        return glm::degrees(2 * std::acos(std::min(1.f, std::abs(glm::dot(a, b)))));
    };
    const Quat turned = FromEuler({0, 90, 0});
    Part("Target").SetRotation(turned);
    ik->SetTargetRotationWeight(0);
    Frames();
    const Quat own = Part("Hand").Rotation();
    // The two rotations must differ clearly, or the halfway check below would pass without any
    // blending.
    ASSERT_GT(angle(own, turned), 10);
    ik->SetTargetRotationWeight(1);
    Frames();
    EXPECT_LT(angle(Part("Hand").Rotation(), turned), 0.05f);
    ik->SetTargetRotationWeight(0.5f);
    Frames();
    EXPECT_NEAR(angle(Part("Hand").Rotation(), turned), angle(own, turned) / 2, 0.05f);
    ExpectNear(Part("Hand").Position(), Part("Target").Position(), "the hand stays on the target");
}

TEST_F(Rigging, TheHeadTurnsTowardsItsWeightedSourcesWithinItsLimits) {
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, float>> sources;
        float weight;
        float maxLimit;
        float yaw; // of the head's forward, to the right of Z
    };
    // The sources sit at the head's height, so the answer is a pure yaw: Aside lies at 90 degrees,
    // Left at -45 and Right at 45. Weight missing from a total of 1 goes to the unturned head,
    // which makes 45 of 90. Left 1 and Right 3 count as 0.25 and 0.75, and the blend is of
    // quaternions, not angles: the half angle is atan(0.5 tan 22.5), about 11.7 degrees, which
    // gives 23.4 and not 22.5.
    const std::vector<Case> cases{
        {"one source", {{"Aside", 1}}, 1, 180, 90},
        {"half the source's weight", {{"Aside", 0.5f}}, 1, 180, 45},
        {"half the constraint's weight", {{"Aside", 1}}, 0.5f, 180, 45},
        {"two equal sources", {{"Left", 1}, {"Right", 1}}, 1, 180, 0},
        {"a heavier right", {{"Left", 1}, {"Right", 3}}, 1, 180, 23.4f},
        {"held by the limit", {{"Aside", 1}}, 1, 30, 30},
        {"no weight", {{"Aside", 1}}, 0, 180, 0},
    };
    for (const Case& test : cases) {
        std::vector<WeightedTransform> sources;
        sources.reserve(test.sources.size());
        for (const auto& [name, weight] : test.sources) {
            sources.push_back({arm->FindDescendant(name), weight});
        }
        // The constraint is shared by the cases, so sources, weight and limits are all set anew
        // each time.
        aim->SetSources(sources);
        aim->SetWeight(test.weight);
        aim->SetLimits(-180, test.maxLimit);
        Frames();
        const Vec3 forward = Part("Head").Forward();
        EXPECT_NEAR(forward.y, 0, 1e-4f) << test.name;
        EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), test.yaw, 0.1f) << test.name;
    }
}

TEST_F(Rigging, ALowerWeightBlendsAndNoWeightOrNoBuilderGivesThePoseBack) {
    Frames();
    ExpectNear(Part("Hand").Position(), {1, 1, 0}, "full weight");
    rig->SetWeight(0.5f);
    Frames();
    // Halfway lies somewhere between the authored (2,0,0) and the reached (1,1,0); the test asks
    // just that it is neither.
    const Vec3 half = Part("Hand").Position();
    EXPECT_GT(glm::distance(half, Vec3(1, 1, 0)), 0.1f);
    EXPECT_GT(glm::distance(half, Vec3(2, 0, 0)), 0.1f);

    rig->SetWeight(0);
    Frames();
    for (const char* bone : {"Shoulder", "Elbow", "Hand"}) {
        EXPECT_EQ(Part(bone).LocalRotation(), Quat()) << bone << " is back in its authored pose";
    }
    rig->SetWeight(1);
    Frames();
    // No frame runs before the next check, so disabling has to restore the pose itself. The weight
    // was raised to 1 first, so there is a constrained pose to undo.
    arm->GetComponent<RigBuilder>()->SetEnabled(false);
    EXPECT_EQ(Part("Shoulder").LocalRotation(), Quat()) << "a disabled builder gives the pose back at once";
    Frames();
    ExpectNear(Part("Hand").Position(), {2, 0, 0}, "stays given back");
}

/// The same arm under an animator that turns the shoulder up, made after another rig already runs.
struct AnimatedRigging : Rigging {
    // The single key turns the shoulder 90 degrees about Z, so without the rig the hand would
    // stand at (0,2,0) and not at (2,0,0). The new template extends the first one, so both arms
    // have parts of the same names; Part still means those of the first.
    AnimatedRigging() {
        SetAsset("Test/Raise.json", R"({"loop": true, "length": 1, "bones": [{"path": "Shoulder",
            "rotation": [{"time": 0, "value": [0, 0, 90]}]}]})");
        SetAsset("Test/Raising.json", R"({"parameters": [], "layers": [{"name": "Base",
            "states": [{"name": "Raise", "clip": "Test/Raise"}]}]})");
        SetAsset("Test/AnimatedArm.json", R"({"template": "Test/Arm", "Animator": {"controller": "Test/Raising"}})");
        Frames(); // the first arm's rig runs before the second animator exists
        animated = &Instantiate(*Resources::LoadTemplate("Test/AnimatedArm"));
    }

    SceneObject* animated = nullptr;
};

TEST_F(AnimatedRigging, TheRigConstrainsTheAnimatedPoseAndPausesWithItsAnimator) {
    SceneObject& target = *animated->FindDescendant("Target");
    SceneObject& hand = *animated->FindDescendant("Hand");
    // At 1.5 the target is within the reach of 2 but away from the animated hand, so a match
    // proves that the constraint ran after the animator wrote its pose.
    target.SetPosition({0, 0, 1.5f});
    Frames();
    ExpectNear(hand.Position(), target.Position(), "after the animator, in the very first frame");
    Frames(3);
    ExpectNear(hand.Position(), target.Position(), "and in every frame after");

    animated->GetComponent<Animator>()->SetEnabled(false); // as a ragdoll takes over
    target.SetPosition({0, 1.5f, 0});
    Frames();
    EXPECT_GT(glm::distance(hand.Position(), target.Position()), 0.5f) << "the rig waits for its animator";
}

TEST_F(RuntimeTest, ClothingFollowsTheBonesOfItsNamesAndItsRootBone) {
    Start();
    SceneObject& model = SceneObject::Create("Model");
    SceneObject& pelvis = SceneObject::Create("Pelvis", &model);
    SceneObject& spine = SceneObject::Create("Spine", &pelvis);
    spine.SetLocalPosition({0, 1, 0});
    SceneObject& item = SceneObject::Create("Top", &model);
    SceneObject& part = SceneObject::Create("Spine", &item);
    part.SetLocalPosition({0, 0.5f, 0});
    SceneObject& patch = SceneObject::Create("Patch", &part);
    patch.SetLocalPosition({0, 0, 0.1f});
    SceneObject& tag = SceneObject::Create("Tag", &item);
    tag.SetLocalPosition({0, 0, -1});
    auto& binding = item.AddComponent<BoneBinding>();

    // Parts are matched to bones by name. The item has a Spine of its own below the same model, so
    // the search must pass over the item's objects.
    binding.BindTo(model);
    EXPECT_EQ(binding.BoneOf(part), &spine) << "not itself, though it is below the model too";
    EXPECT_EQ(binding.BoneOf(tag), nullptr);
    binding.SetRootBone(&pelvis);

    pelvis.SetLocalPosition({3, 0, 0});
    spine.SetLocalRotation(FromEuler({0, 0, 90}));
    Frames();
    ExpectNear(item.Position(), {3, 0, 0}, "the item on its root bone");
    // The spine stands at (3,1,0) and is turned 90 degrees about Z, so the part's offset of 0.5
    // along Y becomes -0.5 along X and puts it at (2.5,1,0).
    ExpectNear(part.Position(), spine.TransformPoint({0, 0.5f, 0}), "the part where it sits on its bone");
    EXPECT_LT(AngleBetween(part.Up(), spine.Up()), 0.01f);
    ExpectNear(patch.Position(), part.TransformPoint({0, 0, 0.1f}), "a child of a part rides along");
    ExpectNear(tag.Position(), {3, 0, -1}, "a part of no bone's name stays with the item");

    binding.SetBones({});
    spine.SetLocalRotation(Quat());
    Frames();
    EXPECT_GT(glm::distance(part.Position(), spine.TransformPoint({0, 0.5f, 0})), 0.1f) << "unbound";
}

} // namespace
} // namespace Tests
