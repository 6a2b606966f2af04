/*
 * Runs the physics world in a live scene and checks what the game gets to see of it: motion,
 * collision and trigger callbacks, ray and sphere casts, and jointed bodies. Small helpers build
 * objects from a collider with or without a Rigidbody, a Listener on an object keeps the callbacks
 * it received, and running the clock lets steps happen in between. An object's position is both
 * what the tests set and what they read back, so they also cover the exchange between scene and
 * physics. One fixture serves several suites through aliases, and the ragdoll fixture builds on
 * it.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scenes.h"
#include "support/RuntimeTest.h"

#include <fmt/core.h>

namespace Tests {
namespace {

/// Keeps what the physics told its object.
struct Listener : Component {
    // Stores a copy, which outlives the callback. The handles in it become empty once their
    // objects are destroyed, as a test below relies on.
    void OnCollisionEnter(const Collision& collision) override { collisions.push_back(collision); }
    // Keeps the name and not the collider, so the list can still be compared after the other
    // object is gone.
    void OnTriggerEnter(Collider& other) override { triggers.push_back(other.Owner().Name()); }

    std::vector<Collision> collisions;
    Strings triggers;
};

template <class T>
T& Add(SceneObject& object) {
    return object.AddComponent<T>();
}

// Has no Rigidbody, so the box stands still unless the caller adds one or hangs it below an object
// that has one.
SceneObject& Box(std::string name, const Vec3& position, const Vec3& size) {
    SceneObject& object = SceneObject::Create(std::move(name));
    object.SetPosition(position);
    Add<BoxCollider>(object).SetSize(size);
    return object;
}

// One unit thick and centred at -0.5, so its upper face lies at y = 0 and resting heights can be
// read off directly.
SceneObject& Ground() {
    return Box("ground", {0, -0.5f, 0}, {100, 1, 100});
}

// Falls from the first step on unless the caller turns gravity off or makes the body kinematic.
SceneObject& Ball(std::string name, const Vec3& position, float radius = 0.5f) {
    SceneObject& object = SceneObject::Create(std::move(name));
    object.SetPosition(position);
    Add<SphereCollider>(object).SetRadius(radius);
    Add<Rigidbody>(object);
    return object;
}

Rigidbody& BodyOf(const SceneObject& object) {
    return object.RequireComponent<Rigidbody>();
}

// Counts objects in the physics world, not colliders: a body and the colliders below it are one,
// and a collider without a body is one by itself.
int ObjectCount() {
    return PerRun<PhysicsWorld>().ObjectCount();
}

} // namespace
struct Physical : RuntimeTest {
    // The layer names are put in place before the engine starts. The cast tests look layers up by
    // these names, and "IgnoreRaycast" must mean the same layer as
    // ProjectSettings::IgnoreRaycastLayer.
    Physical() {
        SetAsset("Config/ProjectSettings.json", R"({"layers": ["Default", "IgnoreRaycast", "ShotEnemy"]})");
        Start();
    }
};

namespace {
using Bodies = Physical;

TEST_F(Bodies, FallOntoTheGroundAndReportTheContactWithItsPoint) {
    Listener& ground = Add<Listener>(Ground());
    // The ball is set off from the ground's centre, so a contact point at x = 1 can't be mistaken
    // for the ground's own position.
    SceneObject& ball = Ball("ball", {1, 2, 0});
    Listener& falling = Add<Listener>(ball);
    Run(3);

    EXPECT_NEAR(ball.Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(ball.Position().x, 1, 0.01f);
    EXPECT_LT(glm::length(BodyOf(ball).Velocity()), 0.05f);
    ASSERT_EQ(ground.collisions.size(), 1u);
    ASSERT_EQ(falling.collisions.size(), 1u);

    const Collision& seenByBall = falling.collisions[0];
    EXPECT_EQ(seenByBall.object->Name(), "ground");
    EXPECT_FALSE(seenByBall.rigidbody);
    // Under earth gravity 1.5 m gives sqrt(2 * 9.81 * 1.5), about 5.4 m/s. The sign is that of the
    // listener's own motion relative to the other object.
    EXPECT_LT(seenByBall.relativeVelocity.y, -5); // it fell about 1.5 m
    ASSERT_FALSE(seenByBall.contacts.empty());
    const ContactPoint& point = seenByBall.contacts[0];
    EXPECT_NEAR(point.point.x, 1, 0.05f);
    EXPECT_NEAR(point.point.y, 0, 0.1f);
    EXPECT_GT(point.normal.y, 0.99f); // away from the ground
    EXPECT_EQ(point.thisCollider, Handle<Collider>(ball.GetComponent<Collider>()));

    // The same contact from the other side: object and rigidbody now name the ball, and the normal
    // is turned round, as it points from the other object towards the listener.
    const Collision& seenByGround = ground.collisions[0];
    EXPECT_EQ(seenByGround.object->Name(), "ball");
    EXPECT_EQ(seenByGround.rigidbody, Handle<Rigidbody>(BodyOf(ball)));
    EXPECT_LT(seenByGround.contacts[0].normal.y, -0.99f);
}

TEST_F(Bodies, TakeImpulsesAndForcesByTheirMass) {
    struct Case {
        ForceMode mode;
        float expected;
    };
    // With a mass of 2 and a push of 4, Impulse gives 4 / 2 = 2 and VelocityChange gives 4. The
    // two lasting modes give the same values times one step: 0.04 and 0.08.
    const Case cases[] = {
        {ForceMode::Impulse, 2},
        {ForceMode::VelocityChange, 4},
        {ForceMode::Force, 2 * 0.02f},        // over one step of 0.02 s
        {ForceMode::Acceleration, 4 * 0.02f}, // the same, whatever the mass
    };
    float lane = 0;
    for (const Case& test : cases) {
        // The balls of earlier cases stay in the scene, so each gets a lane 5 units further on.
        SceneObject& ball = Ball("ball", {lane += 5, 10, 0});
        Rigidbody& body = BodyOf(ball);
        body.SetMass(2);
        body.SetUseGravity(false);
        body.AddForce({4, 0, 0}, test.mode);
        // A push shows in the velocity only once a step has run, so the test waits for that
        // instead of reading at once.
        EXPECT_TRUE(RunUntil([&] { return body.Velocity().x != 0; }, 0.1)) << NameOf(test.mode);
        Run(0.1); // a force lasts one step
        EXPECT_NEAR(body.Velocity().x, test.expected, 1e-4f) << NameOf(test.mode);
    }

    // A kinematic body ignores the impulse, and nothing else moves it, so the position can be
    // compared exactly.
    SceneObject& held = Ball("held", {0, 10, 0});
    BodyOf(held).SetKinematic(true);
    BodyOf(held).AddForce({4, 0, 0}, ForceMode::Impulse);
    Run(0.5);
    EXPECT_EQ(held.Position(), Vec3(0, 10, 0));
}

TEST_F(Bodies, AnOffCentrePushAlsoTurns) {
    SceneObject& box = Box("box", {0, 10, 0}, Vec3(1));
    Add<Rigidbody>(box).SetUseGravity(false);
    // The point is in world space, half a unit to the right of the centre. The lever (0.5, 0, 0)
    // and the push (0, 0, 1) give a turning impulse of (0, -0.5, 0), so the box spins about the
    // vertical while it moves along z.
    BodyOf(box).AddForceAtPosition({0, 0, 1}, {0.5f, 10, 0}, ForceMode::Impulse);
    Run(0.5);
    EXPECT_GT(box.Position().z, 0.3f);
    EXPECT_GT(AngleBetween(box.Forward(), Axis::Forward), 5);
}

TEST_F(Bodies, CarryTheCollidersBelowThemAndTellTheirOwnObject) {
    Ground();
    // The crate has a body but no collider. The one it rests on belongs to its child, placed one
    // unit below before it is attached; attaching keeps the world position, hence heights of 0.2
    // for the foot and 1.2 for the crate.
    SceneObject& crate = SceneObject::Create("crate");
    crate.SetPosition({0, 3, 0});
    Add<Rigidbody>(crate);
    Listener& listener = Add<Listener>(crate);
    SceneObject& foot = Box("foot", {0, 2, 0}, {0.4f, 0.4f, 0.4f});
    foot.SetParent(&crate);
    Run(3);

    EXPECT_NEAR(foot.Position().y, 0.2f, 0.03f);
    EXPECT_NEAR(crate.Position().y, 1.2f, 0.03f);
    // The callback goes to the object with the Rigidbody, while thisCollider tells which collider
    // below it was touched.
    ASSERT_EQ(listener.collisions.size(), 1u);
    EXPECT_EQ(listener.collisions[0].contacts[0].thisCollider->Owner().Name(), "foot");
    EXPECT_EQ(ObjectCount(), 2);

    // The ray passes through the crate's position without a hit, as only the foot has a shape; the
    // hit still names the crate's body.
    const auto hit = Physics::Raycast({{0, 5, 0}, -Axis::Up});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Owner().Name(), "foot");
    EXPECT_EQ(hit->rigidbody, Handle<Rigidbody>(BodyOf(crate)));
}

TEST_F(Bodies, FollowTheirObjectWhenTheGameMovesIt) {
    SceneObject& ball = Ball("ball", {0, 10, 0});
    BodyOf(ball).SetUseGravity(false);
    BodyOf(ball).SetVelocity({1, 0, 0});
    Run(1);
    // Moving the object puts the body there and keeps its velocity: after another second at 1 m/s
    // it is at x = 1, not 2.
    ball.SetPosition({0, 20, 0});
    Run(1);
    EXPECT_NEAR(ball.Position().x, 1, 0.05f); // from where it was put
    EXPECT_NEAR(ball.Position().y, 20, 1e-4f);

    // A turn alone keeps the position the physics had, not the one drawn between steps.
    const float before = BodyOf(ball).Position().x;
    ball.SetRotation(AngleAxis(90, Axis::Up));
    Run(0.1);
    EXPECT_NEAR(BodyOf(ball).Position().x, before + 0.1f, 0.03f);
    EXPECT_LT(AngleBetween(ball.Forward(), Axis::Right), 0.1f);
}

TEST_F(Bodies, ADestroyedComponentTakesItsBodyOutOfTheWorld) {
    Ground();
    SceneObject& ball = Ball("ball", {0, 5, 0});
    Listener& listener = Add<Listener>(ball);
    Frames();
    EXPECT_EQ(ObjectCount(), 2);
    const Handle<Rigidbody> body = BodyOf(ball);

    // Only the body goes. The collider is then held by the world as a standing object, so the
    // count stays at 2 and the ball no longer falls.
    Destroy(*body);
    Frames();
    EXPECT_FALSE(body);
    EXPECT_EQ(ObjectCount(), 2); // the collider stays, standing still
    const Vec3 left = ball.Position();
    Run(1);
    EXPECT_EQ(ball.Position(), left);
    EXPECT_TRUE(listener.collisions.empty());

    const Handle<Collider> collider = ball.GetComponent<Collider>();
    Destroy(ball);
    Frames();
    EXPECT_FALSE(collider);
    EXPECT_EQ(ObjectCount(), 1);
    // From y = 10 the ray ends at y = 1, above the ground, so a hit could only come from the
    // destroyed ball.
    EXPECT_FALSE(Physics::Raycast({{0, 10, 0}, -Axis::Up}, 9));
}

TEST_F(Bodies, AContactKeptAcrossFramesEmptiesWithItsObject) {
    Listener& ground = Add<Listener>(Ground());
    SceneObject& ball = Ball("ball", {0, 1, 0});
    Run(1);
    ASSERT_EQ(ground.collisions.size(), 1u);
    const Collision kept = ground.collisions[0];
    Destroy(ball);
    Frames();
    EXPECT_FALSE(kept.object);
    EXPECT_FALSE(kept.collider);
    EXPECT_FALSE(kept.rigidbody);
    EXPECT_EQ(ObjectCount(), 1);
}

TEST_F(Bodies, AreDrawnBetweenStepsWhenInterpolated) {
    for (const auto interpolation : {RigidbodyInterpolation::None, RigidbodyInterpolation::Interpolate}) {
        // At this scale a step of 0.02 s takes 0.4 s of frame time, which is 24 frames, so the 48
        // frames below hold two steps.
        Time::SetTimeScale(0.05f);
        SceneObject& ball = Ball("ball", {0, 10, 0});
        BodyOf(ball).SetUseGravity(false);
        BodyOf(ball).SetInterpolation(interpolation);
        BodyOf(ball).SetVelocity({10, 0, 0});
        // More frames than one step takes, so the ball is already under way when the counting
        // begins.
        Frames(30);
        int moves = 0;
        float last = ball.Position().x;
        for (int frame = 0; frame < 48; ++frame) { // two steps at this scale
            Frames();
            const float step = ball.Position().x - last;
            EXPECT_GE(step, 0);
            // No frame may move the ball further than a whole step does, 10 * 0.02 = 0.2, nor
            // backwards.
            EXPECT_LE(step, 10 * 0.02f + 1e-4f);
            moves += step > 0 ? 1 : 0;
            last = ball.Position().x;
        }
        // Without interpolation the object jumps once per step. With it, each frame moves it by
        // about 0.2 / 24.
        EXPECT_EQ(moves, interpolation == RigidbodyInterpolation::None ? 2 : 48) << NameOf(interpolation);
        Destroy(ball);
    }
}

/// Lanes side by side, each with a bullet fired at a head-sized ball from another distance and a little off centre.
struct Lane {
    SceneObject* head;
    Listener* listener;
    Handle<SceneObject> bullet;
    // True when the bullet has no sideways offset, so that it must be stopped and not just glance
    // off.
    bool headOn;
};

// A bullet covers 71 * 0.02 = 1.42 m in a step, about six times the width of a head, so testing
// positions at the ends of steps would miss most heads. The start is moved back by index / count
// of a step: with 40 lanes the bullets are 3.55 cm apart in phase, and each part of the step gets
// its turn.
std::vector<Lane> FireAtHeads(int count) {
    std::vector<Lane> lanes;
    constexpr float StepLength = 71 * 0.02f;
    for (int index = 0; index < count; ++index) {
        const Vec3 lane(5.f * index, 1.6f, 0);
        SceneObject& head = SceneObject::Create(fmt::format("head {}", index));
        head.SetPosition(lane + Vec3(0, 0, 20));
        Add<SphereCollider>(head).SetRadius(0.12f);
        if (index % 2 == 0) {
            Add<Rigidbody>(head).SetKinematic(true); // as a bone of a ragdoll that has not fallen
        }
        // Offsets run to 0.09 sideways and 0.04 up or down, together at most 0.098. That is less
        // than the two radii, 0.12 + 0.01, so every bullet has to hit. With 40 lanes both offsets
        // are zero at 7, 22 and 37, which covers standing and kinematic heads.
        const Vec3 aside(0.045f * (index % 5 - 2), 0.04f * (index / 5 % 3 - 1), 0);
        SceneObject& bullet = Ball(fmt::format("Bullet_{}", index),
                                   lane + aside - Vec3(0, 0, StepLength * static_cast<float>(index) / count), 0.01f);
        bullet.SetTag("Bullet");
        BodyOf(bullet).SetUseGravity(false);
        // An impulse of 71 gives the 71 m/s that StepLength assumes only while the body's mass is
        // 1.
        BodyOf(bullet).AddForce(Axis::Forward * 10.f * 7.1f, ForceMode::Impulse);
        lanes.push_back({&head, &Add<Listener>(head), bullet, aside == Vec3(0)});
    }
    return lanes;
}

TEST_F(Physical, AFastBulletHitsAHeadFromEveryStartAndInSlowMotion) {
    for (const float scale : {1.f, 0.05f}) {
        Time::SetTimeScale(scale);
        Frames();
        const auto lanes = FireAtHeads(40);
        // Dividing by the scale gives half a second of game time in both rounds. The longest
        // flight, about 21.4 m, takes 0.3 s.
        Run(0.5 / scale);
        for (const Lane& lane : lanes) {
            ASSERT_EQ(lane.listener->collisions.size(), 1u) << lane.head->Name() << " at time scale " << scale;
            const Collision& hit = lane.listener->collisions[0];
            EXPECT_EQ(hit.object, lane.bullet);
            EXPECT_EQ(hit.object->Tag(), "Bullet");
            EXPECT_LT(glm::distance(hit.contacts[0].point, lane.head->Position()), 0.13f);
            if (lane.headOn) {
                EXPECT_LT(lane.bullet->Position().z, lane.head->Position().z); // stopped, not passed through
            }
            // The next round fires along the same lanes, so heads and bullets of this one have to
            // be out of the way.
            Destroy(*lane.head);
            Destroy(*lane.bullet);
        }
        Frames();
    }
}

using Triggers = Physical;

TEST_F(Triggers, ReportWhatEntersThemOnceWithoutStoppingIt) {
    SceneObject& exit = Box("exit", {0, 1, 10}, Vec3(2));
    exit.GetComponent<Collider>()->SetTrigger(true);
    Listener& zone = Add<Listener>(exit);
    Box("wall", {0, 1, 10.5f}, Vec3(0.2f)); // inside, but it has no body
    Frames();

    // An enemy walked in by its animation: a kinematic body whose object is moved.
    SceneObject& enemy = SceneObject::Create("enemy");
    Add<CapsuleCollider>(enemy);
    Add<Rigidbody>(enemy).SetKinematic(true);
    Listener& walker = Add<Listener>(enemy);
    // Moves through the zone's near face at z = 9 in steps of 0.05, with a frame each. The overlap
    // lasts many frames, yet each side may be told just once.
    for (float z = 0; z < 10; z += 0.05f) {
        enemy.SetPosition({0, 1, z});
        Frames();
    }
    EXPECT_EQ(zone.triggers, Strings{"enemy"});
    EXPECT_EQ(walker.triggers, Strings{"exit"});
    EXPECT_TRUE(zone.collisions.empty());

    // Falls through the zone, which reaches to x = 1, but to the side of the enemy still standing
    // in it. After a second it has dropped about 4.9 m from y = 3, so it is well below -1 if
    // nothing held it.
    SceneObject& ball = Ball("ball", {0.8f, 3, 10}, 0.2f);
    Run(1);
    EXPECT_EQ(zone.triggers, (Strings{"enemy", "ball"}));
    EXPECT_LT(ball.Position().y, -1); // fell through
}

TEST_F(Triggers, SeeABodyThatRestsInsideWhenTheyAreEnabled) {
    Ground();
    SceneObject& ball = Ball("ball", {0, 0.5f, 0});
    Run(1);
    SceneObject& zone = SceneObject::Create("zone");
    // The zone is put together while inactive, so the collider and the listener start together,
    // with the ball already at rest inside.
    zone.SetActive(false);
    Add<SphereCollider>(zone).SetTrigger(true);
    Listener& listener = Add<Listener>(zone);
    zone.SetActive(true);
    Run(0.1);
    // The zone overlaps the ground as well, but a collider without a body is not reported to a
    // trigger.
    EXPECT_EQ(listener.triggers, Strings{"ball"});
    EXPECT_NEAR(ball.Position().y, 0.5f, 0.02f);
}

using Casts = Physical;

TEST_F(Casts, FindTheNearestColliderOnTheLayersAsked) {
    // The near faces of the three boxes lie at 4.5, 9.5 and 14.5 along the ray; the distance
    // limits in the cases are chosen against these.
    Box("near", {0, 0, 5}, Vec3(1)).SetLayer(ProjectSettings::IgnoreRaycastLayer);
    Box("middle", {0, 0, 10}, Vec3(1)).SetLayer(LayerIndex("ShotEnemy"));
    Box("far", {0, 0, 15}, Vec3(1));
    const Ray ray{{0, 0, 0}, Axis::Forward};

    struct Case {
        int layerMask;
        float maxDistance;
        std::optional<std::string> found;
    };
    // The default mask skips the near box on the ignored layer, and AllLayers does not. A limit of
    // 14 ends just short of the far box's face at 14.5, and an empty mask finds nothing.
    const Case cases[] = {
        {Physics::DefaultRaycastLayers, Physics::Unlimited, "middle"},
        {Physics::AllLayers, Physics::Unlimited, "near"},
        {Physics::LayerMask({"Default"}), Physics::Unlimited, "far"},
        {Physics::LayerMask({"Default"}), 14, std::nullopt},
        {Physics::LayerMask({"ShotEnemy", "IgnoreRaycast"}), 9, "near"},
        {0, Physics::Unlimited, std::nullopt},
    };
    for (const Case& test : cases) {
        const auto hit = Physics::Raycast(ray, test.maxDistance, test.layerMask);
        EXPECT_EQ(hit ? std::optional(hit->collider->Owner().Name()) : std::nullopt, test.found) << test.layerMask;
    }

    // Called with the ray alone, the cast uses the default layers and reaches the middle box.
    const auto hit = Physics::Raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
    EXPECT_FALSE(hit->rigidbody);
    EXPECT_THROW(Physics::LayerMask({"Nowhere"}), std::exception);
}

TEST_F(Casts, AllFindEveryColliderNearestFirst) {
    // Created out of order, so a result in order of creation would fail. The box aside begins at x
    // = 2.5, clear of the ray.
    Box("c", {0, 0, 15}, Vec3(1));
    Box("a", {0, 0, 5}, Vec3(1));
    Box("b", {0, 0, 10}, Vec3(1));
    Box("aside", {3, 0, 10}, Vec3(1));
    Strings names;
    std::vector<float> distances;
    for (const RaycastHit& hit : Physics::RaycastAll({{0, 0, 0}, Axis::Forward})) {
        names.push_back(hit.collider->Owner().Name());
        distances.push_back(hit.distance);
    }
    EXPECT_EQ(names, (Strings{"a", "b", "c"}));
    ASSERT_EQ(distances.size(), 3u);
    EXPECT_NEAR(distances[2], 14.5f, 1e-3f);
}

TEST_F(Casts, ASphereFindsWhatTheRayPassesBy) {
    SceneObject& enemy = SceneObject::Create("enemy");
    // The capsule's surface is 0.15 - 0.1 = 0.05 from the ray, so a sphere of radius 0.027 still
    // passes and one of 0.1 touches.
    enemy.SetPosition({0.15f, 0, 10});
    Add<CapsuleCollider>(enemy).SetRadius(0.1f);
    const Ray ray{{0, 0, 0}, Axis::Forward};
    EXPECT_FALSE(Physics::Raycast(ray));
    EXPECT_FALSE(Physics::SphereCast(ray, 0.027f));

    const auto hit = Physics::SphereCast(ray, 0.1f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Owner().Name(), "enemy");
    // At first touch the centres are 0.1 + 0.1 = 0.2 apart and 0.15 of that is sideways, so the
    // sphere stops sqrt(0.04 - 0.0225) = 0.132 short of z = 10, at 9.868. The point lies halfway,
    // at x = 0.075, and the normal's x is -0.15 / 0.2 = -0.75.
    EXPECT_NEAR(hit->point.x, 0.075f, 0.005f); // where the sphere first touched it
    EXPECT_NEAR(hit->distance, 9.868f, 0.005f);
    EXPECT_LT(hit->normal.x, -0.5f);
}

// No frame runs between a change and the cast after it, so the casts themselves must see moved,
// resized and disabled colliders.
TEST_F(Casts, SeeAnObjectWhereTheGameJustPutIt) {
    SceneObject& target = Box("target", {0, 0, 10}, Vec3(1));
    const Ray ray{{0, 0, 0}, Axis::Forward};
    ASSERT_TRUE(Physics::Raycast(ray));
    target.SetPosition({5, 0, 10});
    EXPECT_FALSE(Physics::Raycast(ray));
    // Centred at x = 5 with a width of 11 the box reaches from -0.5 to 10.5 and covers the ray at
    // x = 0 again.
    target.GetComponent<BoxCollider>()->SetSize({11, 1, 1});
    EXPECT_TRUE(Physics::Raycast(ray));
    target.GetComponent<Collider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ray));
}

/// A body of eleven parts that stands still until it is released.
struct Ragdoll : Physical {
    // Position is in world space even for a child. Equal x and y make a sphere, otherwise a
    // capsule lies along the longer side; size.z is not used. The parent must already have its
    // Rigidbody, because the joint is connected to it here, so parts are built from the pelvis
    // outwards.
    SceneObject& Part(std::string name, SceneObject* parent, const Vec3& position, const Vec3& size) {
        SceneObject& part = SceneObject::Create(std::move(name), parent);
        part.SetPosition(position);
        if (size.x == size.y) {
            Add<SphereCollider>(part).SetRadius(size.x / 2);
        } else {
            auto& capsule = Add<CapsuleCollider>(part);
            capsule.SetRadius(std::min(size.x, size.y) / 2);
            capsule.SetHeight(std::max(size.x, size.y));
            capsule.SetDirection(size.x > size.y ? CapsuleDirection::X : CapsuleDirection::Y);
        }
        Add<Rigidbody>(part).SetKinematic(true);
        if (parent) {
            auto& joint = Add<CharacterJoint>(part);
            joint.connectedBody = BodyOf(*parent);
            joint.axis = Axis::Up;
            joint.swingAxis = Axis::Right;
        }
        parts.push_back(&part);
        return part;
    }

    // Three parts in the middle and four on each side make eleven, and each but the pelvis has a
    // joint, which makes ten. The tests rely on the order of creation: parts[0] is the pelvis,
    // parts[1] the spine, parts[2] the head.
    void Build() {
        SceneObject& pelvis = Part("pelvis", nullptr, {0, 1, 0}, {0.3f, 0.2f, 0});
        SceneObject& spine = Part("spine", &pelvis, {0, 1.3f, 0}, {0.2f, 0.4f, 0});
        Part("head", &spine, {0, 1.65f, 0}, {0.24f, 0.24f, 0});
        for (const float side : {-1.f, 1.f}) {
            SceneObject& thigh = Part("thigh", &pelvis, {0.1f * side, 0.7f, 0}, {0.12f, 0.4f, 0});
            Part("shin", &thigh, {0.1f * side, 0.3f, 0}, {0.1f, 0.4f, 0});
            SceneObject& arm = Part("arm", &spine, {0.3f * side, 1.45f, 0}, {0.3f, 0.1f, 0});
            Part("forearm", &arm, {0.6f * side, 1.45f, 0}, {0.3f, 0.08f, 0});
        }
    }

    std::vector<SceneObject*> parts;
};

TEST_F(Ragdoll, GoesLimpWhenReleasedAndSettlesOnTheGround) {
    Ground();
    Build();
    ASSERT_EQ(parts.size(), 11u);
    Run(1);
    EXPECT_EQ(parts[0]->Position(), Vec3(0, 1, 0));
    EXPECT_EQ(PerRun<PhysicsWorld>().JointCount(), 10);

    std::vector<float> lengths;
    lengths.reserve(parts.size());
    for (const SceneObject* part : parts) {
        // The distance to the parent is what the joints must keep up; the pelvis has no parent,
        // and its 0 is not compared later.
        lengths.push_back(part->Parent() ? glm::distance(part->Position(), part->Parent()->Position()) : 0);
    }
    // All parts are released before the push, as a kinematic head would ignore the impulse.
    for (SceneObject* part : parts) {
        BodyOf(*part).SetKinematic(false);
    }
    BodyOf(*parts[2]).AddForceAtPosition({0, 0, 30}, parts[2]->Position(), ForceMode::Impulse);
    Run(8);

    for (std::size_t index = 0; index < parts.size(); ++index) {
        const SceneObject& part = *parts[index];
        EXPECT_GT(part.Position().y, 0) << part.Name();
        EXPECT_LT(part.Position().y, 0.4f) << part.Name();
        // Exact zero is only to be expected of a body put to sleep; one that is merely slow would
        // fail here.
        EXPECT_EQ(BodyOf(part).Velocity(), Vec3(0)) << part.Name(); // asleep
        if (part.Parent()) {
            EXPECT_NEAR(glm::distance(part.Position(), part.Parent()->Position()), lengths[index], 0.05f)
                << part.Name();
        }
    }
    EXPECT_GT(parts[2]->Position().z, 0.5f); // laid down the way the head was pushed
}

TEST_F(Ragdoll, LetsGoOfItsJointsWhenItIsDestroyed) {
    Build();
    Frames();
    EXPECT_EQ(PerRun<PhysicsWorld>().JointCount(), 10);
    // Six parts go, the two forearms included, and their six joints with them, the one between
    // spine and pelvis too. What is left is the pelvis, two thighs and two shins: five bodies and
    // four joints.
    Destroy(*parts[1]); // the spine, with the head and both arms
    Frames();
    EXPECT_EQ(PerRun<PhysicsWorld>().JointCount(), 4);
    EXPECT_EQ(ObjectCount(), 5);
    // The legs hang below the pelvis, so they go with it. The list parts is not shortened by any
    // of this, and its pointers must not be followed afterwards.
    Destroy(*parts[0]);
    Frames();
    EXPECT_EQ(PerRun<PhysicsWorld>().JointCount(), 0);
    EXPECT_EQ(ObjectCount(), 0);
}

} // namespace
} // namespace Tests
