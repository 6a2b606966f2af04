/*
 * Loads the shipped characters, animations, props, environments and showcase scenes through the
 * real resource code and checks that they offer what the game asks of them by name. The first
 * tests look at the data alone: whether files load without errors, and whether controllers hold
 * the expected parameters and states. The later ones spawn objects into a running scene and test
 * their bones, colliders, motion and clip events. Spawn() gives each object a Shots component, so
 * animation events have a receiver whose counter the tests can read.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/Rig.h"
#include "engine/assets/Resources.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "support/RuntimeTest.h"
#include "support/ShippedAssets.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>

namespace Tests {
namespace {

namespace fs = std::filesystem;

/// A file of several small assets, such as the meshes of a look or a set of props, rather than one.
bool IsCollection(const nlohmann::json& json) {
    // A single disqualifying entry settles the answer, so a file counts as a collection only if
    // all its entries look like assets. For example {"Temple": {"name": "Temple"}} passes, while
    // {"name": "Crate"} fails at once because its value is a string.
    for (const auto& [key, value] : json.items()) {
        // The listed keys belong to the structure of one asset, even where their value is an
        // object. A capitalised key that holds a "primitive" is likewise read as a part of one
        // object and not as a member with a name of its own.
        if (!value.is_object() || key == "children" || key == "parts" || key == "layers" || key == "bones" ||
            (key[0] >= 'A' && key[0] <= 'Z' && value.contains("primitive"))) {
            return false;
        }
        if (!value.contains("name") && !value.contains("parts")) {
            return false;
        }
    }
    // An empty object passes the loop without a single check, so it is ruled out here and the
    // caller loads it as a template.
    return !json.empty();
}

/// Receives the clip events of the characters, as the enemies will.
struct Shots : Component, AnimationEventReceiver {
    // All three event names lead to the same counter, so count is the total of events received,
    // whichever clip sent them.
    void DescribeAnimationEvents(AnimationEvents& events) override {
        events.Add("EnemyShooting", this, &Shots::Shot);
        events.Add("EnemyAlerted", this, &Shots::Shot);
        events.Add("EnemyIdle", this, &Shots::Shot);
    }
    void Shot() { ++count; }

    int count = 0;
};

struct Content : RuntimeTest {
    Content() {
        // The type is registered before the runtime starts, and so before Spawn() adds it to an
        // object.
        AddTypes<Shots>();
        Start();
    }

    /// Every error logged since the last call.
    Strings TakeErrors() {
        // The errors are taken before the log is cleared. Calling this once per file ties each
        // error to the path that caused it.
        Strings errors = log->Errors();
        log->Clear();
        return errors;
    }

    SceneObject& Spawn(std::string_view path) {
        SceneObject* prefab = Resources::LoadTemplate(path);
        EXPECT_NE(prefab, nullptr) << path;
        SceneObject& object = Instantiate(*prefab);
        // The component goes on the spawned root, beside the Animator that the tests fetch from
        // the same object.
        object.AddComponent<Shots>();
        return object;
    }
};

TEST_F(Content, EveryFileLoadsAsWhatItIs) {
    for (const char* folder : {"Characters", "Animations", "Props", "Environments"}) {
        for (const std::string& path : ShippedJsonFiles(folder)) {
            const nlohmann::json json = ReadShipped(path);
            // The order of the branches decides the type. Controllers are known by the end of
            // their path, clips by their "bones", and only then is the content examined as a
            // collection; what remains is loaded as a single template.
            if (path.ends_with("Controller")) {
                EXPECT_NE(Resources::Load<AnimatorController>(path), nullptr) << path;
            } else if (json.contains("bones")) {
                EXPECT_NE(Resources::Load<AnimationClip>(path), nullptr) << path;
            } else if (IsCollection(json)) {
                for (const auto& [member, value] : json.items()) {
                    // A member is addressed as the file's path, a '#' and its key, so "Temple" in
                    // "Environments/Jungle" becomes "Environments/Jungle#Temple".
                    std::string full = path;
                    full.append("#").append(member);
                    // A member with "parts" is a mesh and must yield geometry too, not just an
                    // asset object. Other members are templates.
                    if (value.contains("parts")) {
                        const auto mesh = Resources::Load<MeshAsset>(full);
                        EXPECT_TRUE(mesh && mesh->GetMesh()) << full;
                    } else {
                        EXPECT_NE(Resources::LoadTemplate(full), nullptr) << full;
                    }
                }
            } else {
                EXPECT_NE(Resources::LoadTemplate(path), nullptr) << path;
            }
            EXPECT_EQ(TakeErrors(), Strings{}) << path;
        }
    }
    for (const std::string& path : ShippedJsonFiles("Scenes")) {
        if (fs::path(path).filename().string().starts_with("Showcase")) {
            // BuildScene hands over a raw pointer that the test owns, so the unique_ptr destroys
            // each scene before the next one is built.
            std::unique_ptr<SceneObject> scene(Resources::BuildScene(path));
            EXPECT_NE(scene, nullptr) << path;
            EXPECT_EQ(TakeErrors(), Strings{}) << path;
        }
    }
}

TEST_F(Content, ControllersHoldTheParametersAndStatesThatTheGameNames) {
    // One controller and the names it must offer. An empty list means that nothing of that kind is
    // checked for it, not that the controller must have none.
    struct Case {
        std::string controller;
        Strings triggers;
        Strings bools;
        Strings states;
    };
    const std::vector<Case> cases{
        {"Animations/Player/PlayerController",
         {"IsIdleCrouch", "IsRapidFire", "IsFiringRifle", "IsRifleAiming", "IsProneIdle", "IsCoverIdleLeft",
          "IsCoverIdleRight", "IsCoverLowLeft", "IsCoverLowRight"},
         {},
         {}},
        {"Animations/Enemy/EnemyController",
         {"IsIdle", "IsWalking", "IsCrouchWalking", "IsCover", "IsCrouchIdle", "IsTakingCoverIdle", "IsRifleAimingIdle",
          "IsStandFiring", "IsCrouchFiring", "IsWalkStopFire", "IsWalkCrouchFire", "IsCrouchWalkStopFire",
          "IsStandToCrouchFire", "IsStandToCrouchWalkFire", "IsAngry1", "IsAngry2", "IsAngry3", "IsAngry4", "IsAngry6"},
         {},
         {}},
        {"Animations/Runner/RunnerController",
         {"Run", "AimRight", "AimLeft", "AimDirect", "Cover", "PatrolIdle", "PatrolWalk"},
         {"Shoot"},
         {"HitFromGroin", "DeathFromBackHeadshot", "Complain1", "Complain2", "Complain3", "Complain4", "Angry"}},
        {"Animations/Teammate/TeammateController", {"IsMilitarySignaling1"}, {}, {}},
    };
    for (const Case& test : cases) {
        const auto controller = Resources::Load<AnimatorController>(test.controller);
        ASSERT_NE(controller, nullptr) << test.controller;
        std::map<std::string, ParameterType> parameters;
        for (const AnimatorParameter& parameter : controller->parameters) {
            parameters[parameter.name] = parameter.type;
        }
        // Runs the same checks over both lists, each paired with the type its names must have. The
        // pairs hold pointers, so the lists aren't copied.
        for (const auto& [names, type] :
             {std::pair{&test.triggers, ParameterType::Trigger}, std::pair{&test.bools, ParameterType::Bool}}) {
            for (const std::string& name : *names) {
                // Must come before the lookup below, because operator[] on a map would quietly add
                // a missing name with a default type.
                ASSERT_TRUE(parameters.contains(name)) << test.controller << " lacks " << name;
                EXPECT_EQ(parameters[name], type) << test.controller << " " << name;
                // a trigger must lead somewhere: some transition tests it
                const bool used = std::ranges::any_of(controller->layers, [&](const AnimatorLayer& layer) {
                    return std::ranges::any_of(layer.transitions, [&](const AnimatorTransition& transition) {
                        return std::ranges::any_of(transition.conditions, [&](const TransitionCondition& condition) {
                            return condition.parameter == name;
                        });
                    });
                });
                EXPECT_TRUE(used) << test.controller << " never tests " << name;
            }
        }
        // The names of all layers go into one set, so a state may sit in any layer of its
        // controller.
        std::set<std::string> states;
        for (const AnimatorLayer& layer : controller->layers) {
            for (const AnimatorState& state : layer.states) {
                states.insert(state.name);
            }
        }
        for (const std::string& state : test.states) {
            EXPECT_TRUE(states.contains(state)) << test.controller << " lacks the state " << state;
        }
    }
    // Layer indexes start at 0, so layer 1 exists only if there are at least two.
    const auto runner = Resources::Load<AnimatorController>("Animations/Runner/RunnerController");
    EXPECT_GE(runner->layers.size(), 2u) << "the hit turns layer 1 off";
}

TEST_F(Content, CharactersHaveTheirBonesAndElevenJoinedBodies) {
    // The last two entries are attachment points, found by name in the same way as the bones. The
    // shooting test hangs a rifle on GunSocket.
    const Strings bones{"Hips",          "Spine",        "Chest",        "Neck",          "Head",
                        "LeftUpperArm",  "LeftLowerArm", "LeftHand",     "RightUpperArm", "RightLowerArm",
                        "RightHand",     "LeftUpperLeg", "LeftLowerLeg", "LeftFoot",      "RightUpperLeg",
                        "RightLowerLeg", "RightFoot",    "GunSocket",    "LeftHandTarget"};
    for (const char* path : {"Characters/Player", "Characters/Grunt", "Characters/GruntBeanie", "Characters/Runner",
                             "Characters/RunnerHooded", "Characters/Teammate"}) {
        SceneObject& character = Spawn(path);
        for (const std::string& bone : bones) {
            EXPECT_NE(character.FindDescendant(bone), nullptr) << path << " lacks " << bone;
        }
        // Eleven bodies need ten joints to hang together as one tree, since the root body is
        // joined to no parent. The player is expected to have neither bodies nor joints.
        int bodies = 0;
        int joints = 0;
        character.Visit([&](SceneObject& part) {
            if (const auto* body = part.GetComponent<Rigidbody>()) {
                ++bodies;
                // A kinematic body isn't moved by forces, which leaves the pose to the animation.
                EXPECT_TRUE(body->IsKinematic()) << path << " " << part.Name();
            }
            if (const auto* joint = part.GetComponent<CharacterJoint>()) {
                ++joints;
                EXPECT_NE(joint->connectedBody.Get(), nullptr) << path << " " << part.Name();
            }
        });
        const bool isPlayer = std::string_view(path) == "Characters/Player";
        EXPECT_EQ(bodies, isPlayer ? 0 : 11) << path;
        EXPECT_EQ(joints, isPlayer ? 0 : 10) << path;
        if (!isPlayer) {
            // The head carries the tag of the whole character, so code that compares tags gets the
            // same answer from either object.
            EXPECT_EQ(character.FindDescendant("Head")->Tag(), character.Tag()) << path;
        }
    }
}

TEST_F(Content, AShotOverALowerStepOfTheTempleFliesOnToTheNextStep) {
    Spawn("Environments/Jungle#Temple");
    struct Shot {
        Vec3 from;
        float stopsAtZ; // the front face that it strikes
    };
    // Beside the stair, from the front: the steps are 12, 9 and 6 wide, 10, 7.5 and 5 deep, 2 high each.
    for (const Shot& shot : {Shot{{3, 1, -20}, -5}, Shot{{3, 2.5f, -20}, -3.75f}, Shot{{2.5f, 4.5f, -20}, -2.5f}}) {
        SCOPED_TRACE(shot.from.y);
        // Each ray runs along +z from z = -20. At height 2.5 it clears the first step, whose top
        // is at 2, and meets the second, which is 7.5 deep and centred on 0, at -7.5 / 2 = -3.75.
        // A collider that filled the whole bounding box would stop it at -5 instead. The third ray
        // starts at x = 2.5 to stay within the top step's half width of 3.
        const auto hit = Physics::Raycast({shot.from, {0, 0, 1}});
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.z, shot.stopsAtZ, 0.01f);
    }
    // Three steps of height 2 end at 6, so a ray at 6.5 must meet nothing.
    EXPECT_FALSE(Physics::Raycast({{5, 6.5f, -20}, {0, 0, 1}})) << "over the top";
}

TEST_F(Content, EveryStateOfEveryCharacterPlaysAndMovesTheBody) {
    for (const char* path : {"Characters/Player", "Characters/Grunt", "Characters/Runner", "Characters/Teammate"}) {
        SceneObject& character = Spawn(path);
        auto* animator = character.GetComponent<Animator>();
        ASSERT_NE(animator, nullptr) << path;
        // Samples the hips and the extremities in world space, so a movement anywhere along a limb
        // tends to show at its end. The order is fixed, which lets two samples be compared index
        // by index.
        const auto spread = [&] {
            std::vector<Vec3> points;
            for (const char* bone : {"Hips", "Head", "LeftHand", "RightHand", "LeftFoot", "RightFoot"}) {
                points.push_back(character.FindDescendant(bone)->Position());
            }
            return points;
        };
        Frames();
        for (const AnimatorLayer& layer : animator->Controller()->layers) {
            for (const AnimatorState& state : layer.states) {
                // A state without a clip has no length to play and no motion to measure.
                if (!state.clip) {
                    continue;
                }
                animator->Play(state.name);
                // Lets the new state take effect before the starting pose is read; otherwise the
                // change from the previous state's pose could count as movement.
                Frames();
                const std::vector<Vec3> start = spread();
                float moved = 0;
                // Plays 60 percent of the clip, so a 2 second clip is watched for 1.2 seconds.
                // Every frame is compared with the starting pose, not with the frame before, so
                // slow motion adds up. The largest distance is kept, because a looping clip may
                // come back to where it began.
                for (double played = 0; played < state.clip->Length() * 0.6; played += FrameTime) {
                    Frames();
                    const std::vector<Vec3> now = spread();
                    for (std::size_t index = 0; index < start.size(); ++index) {
                        moved = std::max(moved, glm::distance(start[index], now[index]));
                    }
                }
                EXPECT_GT(moved, 0.005f) << path << " " << state.name << " stands stiff";
                // The head must stay above the character's own origin, which catches poses that
                // fold the body into the ground or turn it upside down.
                EXPECT_GT(character.FindDescendant("Head")->Position().y, character.Position().y + 0.1f)
                    << path << " " << state.name;
            }
        }
        EXPECT_EQ(TakeErrors(), Strings{}) << path;
        EXPECT_EQ(log->Count("no parameter"), 0) << path;
        EXPECT_EQ(log->Count("no state"), 0) << path;
        EXPECT_EQ(log->Count("nothing receives"), 0) << path;
    }
}

TEST_F(Content, TheMovingEnemyShootsFromItsShootingLayerAndTheHandsStayOnTheGun) {
    SceneObject& runner = Spawn("Characters/Runner");
    // Parented to the socket, the rifle and its LeftHandle follow the hand that carries them
    // through the animation.
    SceneObject& gun = Instantiate(*Resources::LoadTemplate("Props/Guns/Rifle"), runner.FindDescendant("GunSocket"));
    auto* animator = runner.GetComponent<Animator>();
    animator->SetTrigger("AimDirect");
    // The trigger picks the aiming pose and the bool holds the shooting on until it is set to
    // false, so both are needed for the burst.
    animator->SetBool("Shoot", true);
    Run(2);
    EXPECT_GE(runner.GetComponent<Shots>()->count, 3);
    const Vec3 handle = gun.FindDescendant("LeftHandle")->Position();
    // Measured after two seconds of aiming and firing, while the gun is in motion, so it tests
    // that the left hand follows the handle and not just that it starts there.
    EXPECT_LT(glm::distance(runner.FindDescendant("LeftHand")->Position(), handle), 0.12f);
    animator->SetBool("Shoot", false);
    Run(0.3); // the fade out of the burst may still fire once
    // The count is taken after the fade, so a last event during those 0.3 seconds is allowed. From
    // here on it must not change for a full second.
    const int shots = runner.GetComponent<Shots>()->count;
    Run(1);
    EXPECT_EQ(runner.GetComponent<Shots>()->count, shots);
}

} // namespace
} // namespace Tests
