/*
 * Runs rigid bodies, colliders, triggers and character joints on a Bullet world and carries poses
 * between it and the scene objects. Components enlist, and the work they cause waits in State
 * until SyncStructure places colliders, rebuilds dirty bodies and makes joints, in that order.
 * SyncPoses then takes over what the game moved. Step does both, sweeps ahead of fast bodies, lets
 * Bullet step, writes the poses back and reports new touches last. Between steps, Interpolate
 * shows blended poses. Casts sync first too, so they see changes made since the step.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace Engine {
namespace {

const btVector3 Gravity(0, -9.81f, 0);
constexpr float Friction = 0.6f;
/// Bullet's usual margin, kept by shapes that are large enough for it.
constexpr float LargestMargin = 0.04f;
/// Stands in for the shape of a body without colliders, which then touches nothing.
constexpr float PlaceholderRadius = 0.01f;

btVector3 ToBullet(const Vec3& vector) {
    return {vector.x, vector.y, vector.z};
}

Vec3 FromBullet(const btVector3& vector) {
    return {vector.x(), vector.y(), vector.z()};
}

btTransform ToBullet(const Pose& pose) {
    const Quat& rotation = pose.rotation;
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBullet(pose.position));
}

// The quaternion constructor on our side takes w first, while Bullet's takes it last, so the order
// differs between the two directions of conversion.
Pose FromBullet(const btTransform& transform) {
    const btQuaternion rotation = transform.getRotation();
    return {FromBullet(transform.getOrigin()), Quat(rotation.w(), rotation.x(), rotation.y(), rotation.z())};
}

Pose PoseOf(const SceneObject& object) {
    return {object.Position(), object.Rotation()};
}

// Counts the ancestors, 0 for an object without a parent. WritePoses sorts by it.
int Depth(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* parent = object.Parent(); parent; parent = parent->Parent()) {
        ++depth;
    }
    return depth;
}

// The shift binds tighter than the `&`, so this tests bit number Layer() of the mask: a mask of 5
// accepts layers 0 and 2. The cast to unsigned keeps the sign bit from being smeared when the mask
// is negative.
bool OnLayer(int layerMask, const SceneObject& object) {
    return (static_cast<unsigned>(layerMask) >> object.Layer() & 1) != 0;
}

/// A frame whose X is the axis and whose Y is as near the other as can be.
btMatrix3x3 Frame(const Vec3& axis, const Vec3& other) {
    // An axis without a direction falls back to the right axis, so the frame is a valid rotation
    // even then.
    const Vec3 x = Normalized(axis) == Vec3(0) ? Axis::Right : Normalized(axis);
    // What is left of the other vector once its part along X is taken away. It is zero when the
    // two are parallel or the other is zero, and then a perpendicular is made from the up axis, or
    // from the right axis when X itself lies within about 26 degrees of up.
    Vec3 y = Normalized(other - x * glm::dot(other, x));
    if (y == Vec3(0)) {
        y = Normalized(glm::cross(std::abs(x.y) < 0.9f ? Axis::Up : Axis::Right, x));
    }
    const Vec3 z = glm::cross(x, y);
    // The matrix is given row by row, so that x, y and z end up as its columns.
    return {x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z};
}

// Builds one collider's shape with the scale already in its size, as the compound's child
// transforms carry only rotation and position. Expects a scale without negative parts, which
// BuildShapes ensures. `innerRadius` receives the radius of a sphere that fits within the shape,
// for the sweeps.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, const Vec3& scale, float& innerRadius) {
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const Vec3 half = glm::abs(box->Size() * scale) * 0.5f;
        const float smallest = std::min({half.x, half.y, half.z});
        auto shape = std::make_unique<btBoxShape>(ToBullet(half));
        // The margin shrinks with thin boxes: a smallest half extent of 0.1 gives 0.02, and from
        // 0.2 upwards the usual 0.04 holds. Bullet takes a box's margin from the inside, so its
        // outer size stays.
        shape->setMargin(std::min(LargestMargin, smallest * 0.2f));
        innerRadius = smallest;
        return shape;
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        // A Bullet sphere stays round, so an uneven scale counts by its largest part: radius 0.5
        // at scale (1, 2, 1) becomes 1.
        innerRadius = std::abs(sphere->Radius()) * std::max({scale.x, scale.y, scale.z});
        return std::make_unique<btSphereShape>(innerRadius);
    }
    // The reference cast throws std::bad_cast for a collider of another kind, so a new kind needs
    // its own branch above.
    const auto& capsule = dynamic_cast<const CapsuleCollider&>(collider);
    // The direction's value doubles as the index of an axis, so the enum must keep X, Y and Z at
    // 0, 1 and 2. The other two axes follow by wrapping round: for Y these are 2 and 0.
    const int along = static_cast<int>(capsule.Direction());
    const float across = std::max(scale[(along + 1) % 3], scale[(along + 2) % 3]);
    const float radius = std::abs(capsule.Radius()) * across;
    // Bullet measures a capsule between the centres of its caps, so both radii come off the full
    // height: height 2 with radius 0.5 leaves 1. A capsule shorter than its caps gets 0 and is a
    // sphere.
    const float height = std::max(0.f, std::abs(capsule.Height()) * scale[along] - 2 * radius);
    innerRadius = radius;
    switch (capsule.Direction()) {
    case CapsuleDirection::X:
        return std::make_unique<btCapsuleShapeX>(radius, height);
    case CapsuleDirection::Y:
        return std::make_unique<btCapsuleShape>(radius, height);
    case CapsuleDirection::Z:
        break;
    }
    return std::make_unique<btCapsuleShapeZ>(radius, height);
}

/// Takes each hit of a cast: the object, the index of the shape within it, how far along, the normal and the point.
using Accept = std::function<void(const btCollisionObject*, int, float, const btVector3&, const btVector3&)>;

// For a child of a compound, Bullet puts the child's index into the triangle index. Without such
// information the result is -1, which ColliderAt can still resolve when the entry has a single
// collider.
int ShapeIndex(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

// Hands each hit of a ray to `accept`, with the normal turned into world space and the point found
// from the fraction along the ray.
struct RayHits final : btCollisionWorld::RayResultCallback {
    RayHits(Accept accept, const btVector3& from, const btVector3& to)
        : accept(std::move(accept)), from(from), to(to) {}

    // Leaves Bullet's groups and masks out of it; the layer test happens later, in the `accept`
    // that CastHits makes.
    bool needsCollision(btBroadphaseProxy*) const override { return true; }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        accept(result.m_collisionObject, ShapeIndex(result.m_localShapeInfo), result.m_hitFraction, normal.normalized(),
               from.lerp(to, result.m_hitFraction));
        // The value returned is where Bullet may cut the ray off. Nothing here lowers it from its
        // initial 1, so hits behind the first are still found.
        return m_closestHitFraction; // every hit is wanted
    }

    Accept accept;
    btVector3 from;
    btVector3 to;
};

// The same for a swept sphere. It too returns the unchanged fraction, so the sweep is not cut
// short at the first hit.
struct SweepHits final : btCollisionWorld::ConvexResultCallback {
    explicit SweepHits(Accept accept) : accept(std::move(accept)) {}

    bool needsCollision(btBroadphaseProxy*) const override { return true; }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Despite its name, the point is in the world.
        accept(result.m_hitCollisionObject, ShapeIndex(result.m_localShapeInfo), result.m_hitFraction,
               normal.normalized(), result.m_hitPointLocal);
        return m_closestHitFraction;
    }

    Accept accept;
};

using PairKey = std::pair<ObjectId, ObjectId>;

} // namespace

/// Two colliders that touch, or overlap when one is a trigger.
struct PhysicsWorld::Touch {
    Handle<Collider> a; ///< The one with the lower id.
    Handle<Collider> b;
    bool trigger = false;
    /// Seen from `a`.
    std::vector<ContactPoint> points;
};

/// One object of Bullet's world: a rigid body with its colliders, or a lone collider that is on no body or is a
/// trigger. Bullet's objects point back to it.
struct PhysicsWorld::Entry {
    // Needs the user pointer to be set before the object joins the world, as the pair filter
    // already calls this while the object is being added. Entries are held by unique_ptr, so the
    // address stays good when the maps change.
    static Entry& Of(const btCollisionObject* object) { return *static_cast<Entry*>(object->getUserPointer()); }

    /// Whether Bullet should look for contacts between the two. Only bodies that the physics moves make contacts;
    /// a trigger needs a rigid body on one side or the other.
    static bool Meet(const Entry& a, const Entry& b) {
        // A body and the triggers that move with it share a rigidbody and never meet. The check
        // that `a` has one at all keeps two colliders without a body from counting as the same.
        if (&a == &b || (a.rigidbody && a.rigidbody == b.rigidbody)) {
            return false;
        }
        if (a.Dynamic() || b.Dynamic()) {
            return true;
        }
        // Neither side is moved by the physics here. A kinematic body and a lone trigger meet,
        // while a trigger and a wall that are both on no body do not, nor do two kinematic bodies.
        return (a.trigger || b.trigger) && (a.onBody || b.onBody);
    }

    /// Makes the compound anew from the colliders, placed as they are now relative to the owner.
    void BuildShapes();

    // Null for a lone collider, and also for a body that Rebuild has not built yet, as `object` is
    // still empty then.
    btRigidBody* Rigid() const { return isBody ? static_cast<btRigidBody*>(object.get()) : nullptr; }
    bool Dynamic() const { return isBody && !kinematic; }
    /// The collider of a shape of the compound, or null for the stand-in of a body without any.
    Collider* ColliderAt(int index) const {
        if (index >= 0 && index < static_cast<int>(colliders.size())) {
            return colliders[index].Get();
        }
        // An index that names no child, such as -1, is clear only when there is one collider to
        // choose from.
        return colliders.size() == 1 ? colliders.front().Get() : nullptr;
    }

    /// Whose pose Bullet's object has.
    Handle<SceneObject> owner;
    /// The body that this is, or that a trigger moves with.
    Handle<Rigidbody> rigidbody;
    /// By shape of `compound`.
    std::vector<Handle<Collider>> colliders;
    // The compound does not own its children; these do. As members are destroyed from the last to
    // the first, the object goes before the compound, and the compound before these shapes.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionObject> object;
    bool isBody = false;
    bool kinematic = false;
    bool trigger = false;
    // True for a body itself and for a trigger attached to an enlisted body. Meet uses it to
    // decide between objects that the physics does not move.
    bool onBody = false;
    /// The shapes or the mass wait to be rebuilt.
    bool dirty = true;
    /// The radius of the sphere swept ahead of a fast body: the smallest of its shapes.
    float sweepRadius = PlaceholderRadius;
    /// Before the last step.
    Vec3 velocity{0};
    // The owner's pose version at the last synchronisation. While the two are equal, SyncPoses
    // leaves the entry alone.
    std::uint32_t poseVersion = 0;
    /// What the owner showed after it was last synchronised.
    Pose written;
    /// A moving body's poses after the last two steps.
    Pose previous;
    Pose current;
};

void PhysicsWorld::Entry::BuildShapes() {
    // Dead handles go first, so that a collider's index here equals the index of its child in the
    // compound. ColliderAt depends on that match.
    std::erase_if(colliders, [](const Handle<Collider>& collider) { return !collider; });
    auto built = std::make_unique<btCompoundShape>(true, static_cast<int>(colliders.size()));
    std::vector<std::unique_ptr<btCollisionShape>> made;
    const Pose frame = PoseOf(*owner);
    const Quat inverse = glm::conjugate(frame.rotation);
    sweepRadius = std::numeric_limits<float>::max();
    for (const Handle<Collider>& handle : colliders) {
        const Collider& collider = *handle;
        const SceneObject& place = collider.Owner();
        const Vec3 scale = glm::abs(place.WorldScale());
        float innerRadius = 0;
        made.push_back(MakeShape(collider, scale, innerRadius));
        // Never below 0.01, so that a flat or tiny shape still leaves a sphere to sweep.
        sweepRadius = std::min(sweepRadius, std::max(innerRadius, PlaceholderRadius));
        const Pose at = PoseOf(place);
        // The collider's centre goes into the world and from there into the owner's frame. With
        // the owner at (1, 0, 0), the collider's object at (1, 2, 0), centre (0, 1, 0), scale 2
        // and no rotation, the world centre is (1, 4, 0) and the local one (0, 4, 0).
        const Pose local{inverse * (at.position + at.rotation * (collider.Center() * scale) - frame.position),
                         inverse * at.rotation};
        built->addChildShape(ToBullet(local), made.back().get());
    }
    if (colliders.empty()) {
        made.push_back(std::make_unique<btSphereShape>(PlaceholderRadius));
        built->addChildShape(btTransform::getIdentity(), made.back().get());
        sweepRadius = PlaceholderRadius;
    }
    if (object) {
        object->setCollisionShape(built.get());
    }
    compound = std::move(built); // the old shapes go only after the object has let go of them
    shapes = std::move(made);
}

/// What a body's sweep ahead of its step found.
struct PhysicsWorld::Sweep {
    // A plain pointer will do, as Step uses up the sweeps before it runs any hook that could
    // dismiss the body.
    Entry* body;
    Handle<Collider> self;
    Handle<Collider> other;
    Vec3 point;
    Vec3 normal;
    /// Where the body stops if it went through.
    btVector3 stop;
};

// Bullet's world and the records that mirror it. The world keeps pointers to the filter,
// dispatcher, broadphase, solver and configuration, so it is declared after them and destroyed
// before them.
struct PhysicsWorld::State {
    // Takes the place of Bullet's test of groups and masks. It is asked when a pair of bounding
    // boxes comes to overlap, so an entry whose kind changes has to leave the world and join
    // again, as Rebuild sees to.
    struct Filter final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            return Entry::Meet(Entry::Of(static_cast<const btCollisionObject*>(a->m_clientObject)),
                               Entry::Of(static_cast<const btCollisionObject*>(b->m_clientObject)));
        }
    };

    // `constraint` is null while the joint waits for its bodies. `a` and `b` are the bodies it was
    // made with, by which Unjoin finds it; `b` is the empty id for a joint to the world.
    struct Joint {
        Handle<CharacterJoint> joint;
        std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
        ObjectId a;
        ObjectId b;
    };

    Entry* BodyOf(ObjectId id) const {
        const auto found = bodies.find(id);
        return found == bodies.end() ? nullptr : found->second.get();
    }

    /// Bullet fills pools of 4096 contact manifolds and pair algorithms up front, 4.4 MB, where a level of ours keeps
    /// a few hundred pairs at most; past its pool Bullet takes memory from the heap.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }

    // Visits bodies, then lone colliders. The visitor must not add to or erase from either map.
    template <class Visit>
    void ForEachEntry(Visit visit) const {
        for (const auto& [id, entry] : bodies) {
            visit(*entry);
        }
        for (const auto& [id, entry] : lone) {
            visit(*entry);
        }
    }

    Filter filter;
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::map<ObjectId, std::unique_ptr<Entry>> bodies; // by Rigidbody
    std::map<ObjectId, std::unique_ptr<Entry>> lone;   // by Collider
    std::map<ObjectId, Handle<Collider>> colliders;    // every enlisted one
    // Points into `bodies` or `lone`, so an entry may only be erased once the colliders on it are
    // unplaced.
    std::map<ObjectId, Entry*> placed;                 // by Collider: where it is
    // Enlisted colliders that are on no entry yet; SyncStructure places them.
    std::set<ObjectId> unplaced;
    std::map<ObjectId, Joint> joints;
    std::map<PairKey, Touch> touching; // after the last step
    // SyncStructure does nothing while this is false, so whatever leaves work for it must set
    // this.
    bool changed = false;
};

PhysicsWorld::PhysicsWorld() : _state(std::make_unique<State>()) {
    _state->world.setGravity(Gravity);
    _state->world.getPairCache()->setOverlapFilterCallback(&_state->filter);
    // Pairs in the order of their objects rather than of their addresses, so that runs repeat.
    _state->world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    Runtime& runtime = Runtime::Current();
    runtime.During(FramePhase::Physics).Subscribe({this, &PhysicsWorld::Step});
    runtime.During(FramePhase::AfterPhysics).Subscribe({this, &PhysicsWorld::Interpolate});
}

// Bullet's world holds plain pointers to constraints and objects, and the maps that own these are
// destroyed before it. All must therefore be taken out first, constraints ahead of the bodies they
// refer to.
PhysicsWorld::~PhysicsWorld() {
    for (auto& [id, joint] : _state->joints) {
        if (joint.constraint) {
            _state->world.removeConstraint(joint.constraint.get());
        }
    }
    _state->ForEachEntry([this](Entry& entry) { RemoveEntry(entry); });
}

// Only notes the collider. Placing waits for SyncStructure, so it does not matter whether a
// collider or its body is enlisted first, and several colliders of one body cost a single rebuild.
void PhysicsWorld::Enlist(Collider& collider) {
    _state->colliders[collider.Id()] = collider;
    _state->unplaced.insert(collider.Id());
    _state->changed = true;
}

void PhysicsWorld::Dismiss(Collider& collider) {
    Unplace(collider);
    _state->colliders.erase(collider.Id());
    _state->unplaced.erase(collider.Id());
}

// Treats the collider as new, so that its size, its trigger setting and its body are all read
// again.
void PhysicsWorld::Reshape(Collider& collider) {
    Unplace(collider);
    _state->unplaced.insert(collider.Id());
    _state->changed = true;
}

// The entry has no Bullet object until Rebuild makes it. Colliders at or below the owner are
// placed again, as they may now belong to this body rather than to none or to one further up.
void PhysicsWorld::Enlist(Rigidbody& body) {
    auto entry = std::make_unique<Entry>();
    entry->owner = body.Owner();
    entry->rigidbody = body;
    entry->isBody = true;
    entry->onBody = true;
    _state->bodies[body.Id()] = std::move(entry);
    ReplaceBelow(body.Owner());
}

void PhysicsWorld::Dismiss(Rigidbody& body) {
    Entry* entry = _state->BodyOf(body.Id());
    if (!entry) {
        return;
    }
    // Kept on the component, since the Bullet body is about to go. Rebuild starts from this
    // velocity if the body is enlisted again.
    if (btRigidBody* rigid = entry->Rigid(); rigid && entry->Dynamic()) {
        body._velocity = FromBullet(rigid->getLinearVelocity());
    }
    // Constraints refer to the Bullet body, and `placed` holds pointers to the entry. Both have to
    // be cleared before the entry is removed and erased.
    Unjoin(*entry);
    ReplaceBelow(body.Owner());
    RemoveEntry(*entry);
    _state->bodies.erase(body.Id());
}

// Only marks the body. Rebuild reads mass, drag, gravity and the kinematic setting anew, so
// several changes in a row cost one rebuild.
void PhysicsWorld::Reconfigure(Rigidbody& body) {
    if (Entry* entry = _state->BodyOf(body.Id())) {
        entry->dirty = true;
        _state->changed = true;
    }
}

// The constraint is made by Join, once the bodies at both ends are built.
void PhysicsWorld::Enlist(CharacterJoint& joint) {
    _state->joints[joint.Id()].joint = joint;
    _state->changed = true;
}

void PhysicsWorld::Dismiss(CharacterJoint& joint) {
    const auto found = _state->joints.find(joint.Id());
    if (found != _state->joints.end()) {
        if (found->second.constraint) {
            _state->world.removeConstraint(found->second.constraint.get());
        }
        _state->joints.erase(found);
    }
}

// Empty when the body is not enlisted, so that the caller can tell this from standing still.
std::optional<Vec3> PhysicsWorld::Velocity(const Rigidbody& body) {
    const Entry* entry = BuiltBody(body);
    return entry ? std::optional(FromBullet(entry->Rigid()->getLinearVelocity())) : std::nullopt;
}

// Returns false, changing nothing, for a body that is not enlisted or is kinematic.
bool PhysicsWorld::SetVelocity(const Rigidbody& body, const Vec3& velocity) {
    const Entry* entry = BuiltBody(body);
    if (!entry || !entry->Dynamic()) {
        return false;
    }
    entry->Rigid()->setLinearVelocity(ToBullet(velocity));
    // Bullet does not move a sleeping body, whatever its velocity.
    entry->Rigid()->activate(true);
    return true;
}

// Bullet's own pose, which can differ from the one its object shows between steps. Only the
// structure is synchronised here, so a move made through the object counts after the next
// SyncPoses.
std::optional<Vec3> PhysicsWorld::Position(const Rigidbody& body) {
    const Entry* entry = BuiltBody(body);
    return entry ? std::optional(FromBullet(entry->object->getWorldTransform().getOrigin())) : std::nullopt;
}

void PhysicsWorld::AddForce(const Rigidbody& body, const Vec3& force, const std::optional<Vec3>& position,
                            ForceMode mode) {
    const Entry* entry = BuiltBody(body);
    if (!entry || !entry->Dynamic()) {
        return;
    }
    btRigidBody& rigid = *entry->Rigid();
    const btScalar mass = rigid.getInvMass() > 0 ? 1 / rigid.getInvMass() : 0;
    const bool massless = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    // Bullet divides by the mass, so the modes that ignore mass multiply by it beforehand: a
    // VelocityChange of 3 on a mass of 2 becomes an impulse of 6, which adds a velocity of 3.
    const btVector3 amount = ToBullet(force) * (massless ? mass : 1);
    // Measured from the centre of mass. Without a position it is zero, and the push causes no
    // spin.
    const btVector3 offset = position ? ToBullet(*position) - rigid.getCenterOfMassPosition() : btVector3(0, 0, 0);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        // A force adds up until the next step applies it; an impulse changes the velocity at once.
        rigid.applyForce(amount, offset);
    } else {
        rigid.applyImpulse(amount, offset);
    }
    rigid.activate(true);
}

// Fills `_castHits` with at most one hit per collider, its nearest, in the order of ids. The list
// is reused by every cast, so the callers take their results out of it straight away.
void PhysicsWorld::CastHits(const Ray& ray, float radius, float maxDistance, int layerMask) {
    _castHits.clear();
    // Room for every collider that a level's ray crosses, taken once, so that a longer ray later allocates nothing.
    _castHits.reserve(64);
    // In this order, as SyncPoses works on the Bullet objects that SyncStructure makes.
    SyncStructure();
    SyncPoses();
    const float length = std::min(maxDistance, Physics::CastReach);
    // Written as a negation so that a length that is not a number is turned away too, along with
    // zero and negative ones.
    if (!(length > 0) || Normalized(ray.direction) == Vec3(0)) {
        return;
    }
    const btVector3 from = ToBullet(ray.origin);
    const btVector3 to = ToBullet(ray.origin + Normalized(ray.direction) * length);
    // Small enough for the function to hold it in place.
    const Accept accept = [this, length, layerMask](const btCollisionObject* object, int index, float fraction,
                                                    const btVector3& normal, const btVector3& point) {
        const Entry& entry = Entry::Of(object);
        Collider* collider = entry.ColliderAt(index);
        if (!collider || !OnLayer(layerMask, collider->Owner())) {
            return;
        }
        // The order in which Bullet reports hits is not by distance, so a collider that is already
        // listed keeps whichever hit is nearer.
        const auto place = std::ranges::find(_castHits, collider->Id(), &std::pair<ObjectId, RaycastHit>::first);
        if (place == _castHits.end()) {
            _castHits.emplace_back(collider->Id(), RaycastHit{FromBullet(point), FromBullet(normal), fraction * length,
                                                              *collider, entry.rigidbody});
        } else if (fraction * length < place->second.distance) {
            place->second = {FromBullet(point), FromBullet(normal), fraction * length, *collider, entry.rigidbody};
        }
    };
    // A radius of zero or less means a plain ray. For a sphere, the distance is how far its centre
    // travels before it touches.
    if (radius > 0) {
        const btSphereShape sphere(radius);
        SweepHits hits(accept);
        _state->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                      btTransform(btQuaternion::getIdentity(), to), hits);
    } else {
        RayHits hits(accept, from, to);
        _state->world.rayTest(from, to, hits);
    }
    // Colliders in the order of their ids, so that equal distances come out the same way every time.
    std::ranges::sort(_castHits, {}, &std::pair<ObjectId, RaycastHit>::first);
}

std::vector<RaycastHit> PhysicsWorld::Cast(const Ray& ray, float radius, float maxDistance, int layerMask, bool all) {
    if (!all) {
        std::optional<RaycastHit> nearest = CastNearest(ray, radius, maxDistance, layerMask);
        return nearest ? std::vector<RaycastHit>{std::move(*nearest)} : std::vector<RaycastHit>{};
    }
    CastHits(ray, radius, maxDistance, layerMask);
    std::vector<RaycastHit> found;
    found.reserve(_castHits.size());
    for (auto& [id, hit] : _castHits) {
        found.push_back(std::move(hit));
    }
    // Stable, so that hits at equal distances keep the order of ids that CastHits gave them.
    std::ranges::stable_sort(found, {}, &RaycastHit::distance);
    return found;
}

std::optional<RaycastHit> PhysicsWorld::CastNearest(const Ray& ray, float radius, float maxDistance, int layerMask) {
    CastHits(ray, radius, maxDistance, layerMask);
    // Of several equally near hits this gives the first, the one with the lowest id. It is also
    // the one that Cast puts first when asked for all.
    const auto nearest = std::ranges::min_element(
        _castHits, {}, [](const std::pair<ObjectId, RaycastHit>& hit) { return hit.second.distance; });
    return nearest == _castHits.end() ? std::nullopt : std::optional(std::move(nearest->second));
}

// Synchronises first, so that colliders and bodies still waiting are counted.
int PhysicsWorld::ObjectCount() {
    SyncStructure();
    return _state->world.getNumCollisionObjects();
}

// Does not synchronise, so a joint counts only once its constraint has been made.
int PhysicsWorld::JointCount() const {
    return _state->world.getNumConstraints();
}

void PhysicsWorld::Step() {
    SyncStructure();
    SyncPoses();
    State& state = *_state;
    const float step = Time::FixedDeltaTime();
    for (const auto& [id, entry] : state.bodies) {
        if (const btRigidBody* rigid = entry->Rigid()) {
            // The step's collisions change the velocity, while Report needs the one with which the
            // bodies met.
            entry->velocity = FromBullet(rigid->getLinearVelocity());
        }
        entry->previous = entry->current;
    }
    // Has to come before the step, as it needs the poses and velocities from which the bodies set
    // out.
    const std::vector<Sweep> sweeps = SweepAhead(step);
    // With 0 substeps, Bullet takes a single step of exactly this length and does no interpolation
    // of its own, which Interpolate does instead.
    state.world.stepSimulation(step, 0);

    // Contacts: those Bullet found, then those of the sweeps, which also stop a body that went through.
    std::map<PairKey, Touch> now;
    // Files a contact under its pair, lower id first, and turns normal and colliders round to
    // match: ids 9 and 4 go under (4, 9) with the normal negated. A contact that is not close
    // still records the pair, but without a point.
    const auto note = [&](Collider& a, Collider& b, bool trigger, ContactPoint point, bool close) {
        const bool swapped = b.Id() < a.Id();
        // Finds the same touch again for further contacts of the pair, so all their points gather
        // in one report.
        Touch& touch = now[swapped ? PairKey{b.Id(), a.Id()} : PairKey{a.Id(), b.Id()}];
        touch.a = swapped ? b : a;
        touch.b = swapped ? a : b;
        touch.trigger = trigger;
        if (close) {
            if (swapped) {
                point.normal = -point.normal;
                std::swap(point.thisCollider, point.otherCollider);
            }
            touch.points.push_back(point);
        }
    };
    for (int index = 0; index < state.dispatcher.getNumManifolds(); ++index) {
        const btPersistentManifold& manifold = *state.dispatcher.getManifoldByIndexInternal(index);
        const Entry& first = Entry::Of(manifold.getBody0());
        const Entry& second = Entry::Of(manifold.getBody1());
        const bool trigger = first.trigger || second.trigger;
        for (int point = 0; point < manifold.getNumContacts(); ++point) {
            const btManifoldPoint& contact = manifold.getContactPoint(point);
            Collider* a = first.ColliderAt(contact.m_index0);
            Collider* b = second.ColliderAt(contact.m_index1);
            if (a && b) {
                const float distance = contact.getDistance();
                // The point lies midway between the two surfaces. Bullet also keeps contacts that
                // are slightly apart: a trigger counts only from a distance of 0, a real overlap,
                // and solid colliders from ContactOffset.
                note(*a, *b, trigger,
                     {FromBullet((contact.m_positionWorldOnA + contact.m_positionWorldOnB) * 0.5f),
                      FromBullet(contact.m_normalWorldOnB), distance, *a, *b},
                     distance <= (trigger ? 0 : ContactOffset));
            }
        }
    }
    for (const Sweep& sweep : sweeps) {
        Collider* self = sweep.self.Get();
        Collider* other = sweep.other.Get();
        if (!self || !other) {
            continue;
        }
        // std::minmax returns a pair of references. Naming the type copies the ids before any
        // temporaries are gone.
        const PairKey key = std::minmax(self->Id(), other->Id());
        if (const auto found = now.find(key); found != now.end() && !found->second.points.empty()) {
            continue; // Bullet saw it
        }
        note(*self, *other, false, {sweep.point, sweep.normal, 0, *self, *other}, true);
        // Stopped where the sweep met the other, keeping only the motion along its surface.
        btRigidBody& rigid = *sweep.body->Rigid();
        btTransform pose = rigid.getWorldTransform();
        pose.setOrigin(sweep.stop);
        // Both transforms are set, so that Bullet does not go on from the place beyond the
        // obstacle.
        rigid.setWorldTransform(pose);
        rigid.setInterpolationWorldTransform(pose);
        const btVector3 normal = ToBullet(sweep.normal);
        const btVector3 velocity = rigid.getLinearVelocity();
        // Takes away only the part that points into the surface. With normal (0, 1, 0), a velocity
        // of (3, -4, 0) becomes (3, 0, 0), while one of (3, 2, 0) already leads away and stays as
        // it is.
        rigid.setLinearVelocity(velocity - normal * std::min<btScalar>(0, velocity.dot(normal)));
        state.world.updateSingleAabb(&rigid);
    }
    // Read only now, so that bodies stopped by their sweep give their corrected poses. These are
    // written out before any report, and hooks find the objects where the step left them.
    for (const auto& [id, entry] : state.bodies) {
        if (entry->Dynamic() && entry->object) {
            entry->current = FromBullet(entry->object->getWorldTransform());
        }
    }
    WritePoses(false);

    // A pair that was touching stays so while Bullet keeps its contacts; a new one needs a close point.
    std::erase_if(now,
                  [&](const auto& pair) { return pair.second.points.empty() && !state.touching.contains(pair.first); });
    // Copied out before the map is moved. The reports come last because hooks can change the
    // world; a touch holds its colliders by handle, so Report notices when one is gone.
    std::vector<Touch> began;
    for (const auto& [key, touch] : now) {
        if (!state.touching.contains(key)) {
            began.push_back(touch);
        }
    }
    // Pairs that are no longer found drop out here, so they are reported again if they touch
    // later.
    state.touching = std::move(now);
    for (const Touch& touch : began) {
        Report(touch);
    }
}

// Sweeps a sphere along the path of each body that moves further in this step than its sweep
// radius, and returns the first solid collider in its way. Nothing is moved here; Step applies the
// result only where Bullet itself found no close contact.
std::vector<PhysicsWorld::Sweep> PhysicsWorld::SweepAhead(float step) {
    struct Closest final : btCollisionWorld::ClosestConvexResultCallback {
        Closest(const Entry& self, const btVector3& from, const btVector3& to)
            : ClosestConvexResultCallback(from, to), self(self) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            // Leaves out triggers, which stop nothing, and whatever Meet rules out, including the
            // body itself.
            return object->hasContactResponse() && Entry::Meet(self, Entry::Of(object));
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
            // Compared before the base class lowers the closest fraction, so that the index
            // belongs to the same hit as the base's point and normal.
            if (result.m_hitFraction < m_closestHitFraction) {
                index = ShapeIndex(result.m_localShapeInfo);
            }
            return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
        }
        const Entry& self;
        int index = -1;
    };

    std::vector<Sweep> sweeps;
    for (const auto& [id, entry] : _state->bodies) {
        btRigidBody* rigid = entry->Rigid();
        // Passes over bodies that are not built, kinematic, asleep or without a first collider, as
        // the hit is reported in that collider's name.
        if (!rigid || !entry->Dynamic() || !rigid->isActive() || entry->colliders.empty() ||
            !entry->colliders.front()) {
            continue;
        }
        const btVector3 motion = rigid->getLinearVelocity() * step;
        // A sweep radius of 0.25 and a step of 0.02 seconds call for a sweep above 12.5 units per
        // second. A slower body cannot move past its own sphere in one step.
        if (motion.length() <= entry->sweepRadius) {
            continue;
        }
        const btTransform& pose = rigid->getWorldTransform();
        // The sphere starts at the first collider's shape, which may lie away from the body's
        // origin.
        const btVector3 start = pose * entry->compound->getChildTransform(0).getOrigin();
        Closest closest(*entry, start, start + motion);
        const btSphereShape sphere(entry->sweepRadius);
        _state->world.convexSweepTest(&sphere, btTransform(pose.getBasis(), start),
                                      btTransform(pose.getBasis(), start + motion), closest);
        Collider* other =
            closest.hasHit() ? Entry::Of(closest.m_hitCollisionObject).ColliderAt(closest.index) : nullptr;
        if (other) {
            // The sweep does not turn the body, so its origin travels as far as the sphere: a
            // motion of 4 units hit at 0.25 stops after 1.
            const btVector3 stop = pose.getOrigin() + motion * closest.m_closestHitFraction;
            sweeps.push_back({entry.get(), entry->colliders.front(), *other, FromBullet(closest.m_hitPointWorld),
                              FromBullet(closest.m_hitNormalWorld), stop});
        }
    }
    return sweeps;
}

void PhysicsWorld::Interpolate() {
    SyncStructure();
    SyncPoses(); // what the game moved since the last step wins
    WritePoses(true);
}

// Brings Bullet's world up to date with what was enlisted, dismissed or changed. It costs next to
// nothing when nothing was, so queries can call it freely.
void PhysicsWorld::SyncStructure() {
    State& state = *_state;
    if (!std::exchange(state.changed, false)) {
        return;
    }
    // Colliders first, as they make their bodies dirty.
    for (const ObjectId id : std::exchange(state.unplaced, {})) {
        // Null if the collider was destroyed while it waited.
        if (Collider* collider = state.colliders[id].Get()) {
            Place(*collider);
        }
    }
    for (const auto& [id, entry] : state.bodies) {
        if (entry->dirty) {
            Rebuild(*entry);
        }
    }
    // Last, as a joint needs both of its bodies built.
    Join();
}

void PhysicsWorld::SyncPoses() {
    _state->ForEachEntry([this](Entry& entry) {
        const SceneObject* owner = entry.owner.Get();
        if (!owner || owner->PoseVersion() == entry.poseVersion) {
            return;
        }
        const Pose now = PoseOf(*owner);
        btCollisionObject& object = *entry.object;
        if (entry.Dynamic()) {
            // Only what was changed since the physics last wrote the pose: the object may show a pose between steps.
            const Pose moved{now.position != entry.written.position ? now.position : entry.current.position,
                             now.rotation != entry.written.rotation ? now.rotation : entry.current.rotation};
            // Both ends of the interpolation are set, so that the object jumps to its new place
            // rather than gliding there from the old one.
            entry.previous = entry.current = moved;
            object.setWorldTransform(ToBullet(moved));
            object.setInterpolationWorldTransform(object.getWorldTransform());
            object.activate(true);
        } else {
            // A kinematic body keeps its transform of the last step, from which Bullet finds its velocity.
            object.setWorldTransform(ToBullet(now));
            if (!entry.kinematic) {
                object.setInterpolationWorldTransform(object.getWorldTransform());
            }
        }
        _state->world.updateSingleAabb(&object); // casts before the next step see it where it is
        entry.written = now;
        entry.poseVersion = owner->PoseVersion();
    });
}

// Puts a solid collider into the compound of its body, where Rebuild will shape it. A trigger, or
// a collider without an enlisted body, gets a static object of its own here.
void PhysicsWorld::Place(Collider& collider) {
    State& state = *_state;
    Rigidbody* body = collider.AttachedRigidbody();
    // A body that is attached but not enlisted counts as none. Its Enlist places the collider
    // again through ReplaceBelow.
    Entry* bodyEntry = body ? state.BodyOf(body->Id()) : nullptr;
    if (bodyEntry && !collider.IsTrigger()) {
        bodyEntry->colliders.emplace_back(collider);
        bodyEntry->dirty = true;
        state.placed[collider.Id()] = bodyEntry;
        return;
    }
    auto entry = std::make_unique<Entry>();
    entry->owner = collider.Owner();
    entry->rigidbody = bodyEntry ? body : nullptr;
    entry->trigger = collider.IsTrigger();
    entry->onBody = bodyEntry != nullptr;
    entry->colliders.emplace_back(collider);
    entry->object = std::make_unique<btCollisionObject>();
    // After `object` has been made, as BuildShapes is also what gives the object its shape.
    entry->BuildShapes();
    btCollisionObject& object = *entry->object;
    object.setUserPointer(entry.get());
    object.setWorldTransform(ToBullet(PoseOf(collider.Owner())));
    object.setInterpolationWorldTransform(object.getWorldTransform());
    object.setFriction(Friction);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (entry->trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // Bullet skips a pair when both of its objects sleep. A trigger that stays awake goes on
        // noticing bodies that came to rest in it.
        object.setActivationState(DISABLE_DEACTIVATION);
    }
    object.setCollisionFlags(flags);
    entry->written = PoseOf(collider.Owner());
    // Marks the pose as taken over, so that SyncPoses acts only on later moves.
    entry->poseVersion = collider.Owner().PoseVersion();
    // The groups given here decide nothing: State::Filter chooses the pairs, and the cast
    // callbacks override the group test.
    state.world.addCollisionObject(&object, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
    state.placed[collider.Id()] = entry.get();
    state.lone[collider.Id()] = std::move(entry);
}

// Takes a collider off its entry, if it is on one. A lone entry goes at once, while a body only
// loses the handle and waits for Rebuild.
void PhysicsWorld::Unplace(const Collider& collider) {
    State& state = *_state;
    const auto found = state.placed.find(collider.Id());
    if (found == state.placed.end()) {
        return;
    }
    Entry& entry = *found->second;
    state.placed.erase(found);
    if (entry.isBody) {
        std::erase_if(entry.colliders, [&](const Handle<Collider>& held) { return held.Id() == collider.Id(); });
        // Until then the compound still has the old child. Casts and steps synchronise first, so
        // they do not meet indices that no longer match.
        entry.dirty = true;
        state.changed = true;
    } else {
        RemoveEntry(entry);
        state.lone.erase(collider.Id());
    }
}

// Sends every collider at or below the object back to waiting, so that Place works out its body
// afresh. Unplace leaves `colliders` as it is, which is why it can be called within this loop.
void PhysicsWorld::ReplaceBelow(const SceneObject& object) {
    State& state = *_state;
    for (const auto& [id, handle] : state.colliders) {
        if (const Collider* collider = handle.Get(); collider && collider->Owner().IsWithin(object)) {
            Unplace(*collider);
            state.unplaced.insert(id);
        }
    }
    state.changed = true;
}

// Builds the body on first use, or brings its shapes, mass and settings up to date. Motion carries
// over when the body was dynamic; otherwise it starts from the velocity stored on the component.
void PhysicsWorld::Rebuild(Entry& entry) {
    State& state = *_state;
    const Rigidbody* body = entry.rigidbody.Get();
    if (!body) {
        return;
    }
    btRigidBody* rigid = entry.Rigid();
    // Must be read before `kinematic` is updated below, as it asks what the body was until now.
    const bool wasDynamic = rigid && entry.Dynamic();
    btVector3 velocity = wasDynamic ? rigid->getLinearVelocity() : ToBullet(body->_velocity);
    btVector3 spin = wasDynamic ? rigid->getAngularVelocity() : btVector3(0, 0, 0);
    if (rigid) {
        // Out of the world while shape, mass and flags change. Adding it again at the end makes
        // Bullet ask the pair filter anew.
        state.world.removeRigidBody(rigid);
    }
    entry.BuildShapes();
    // Only the first time. Later rebuilds keep the same Bullet body, so constraints that refer to
    // it stay valid.
    if (!rigid) {
        entry.object =
            std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, entry.compound.get()));
        rigid = entry.Rigid();
        rigid->setUserPointer(&entry);
    }
    entry.kinematic = body->IsKinematic();
    // A body that stays dynamic keeps Bullet's pose, since its object may be showing one between
    // two steps.
    if (!wasDynamic || entry.kinematic) {
        // The object leads until the physics takes over.
        const Pose pose = PoseOf(*entry.owner);
        rigid->setWorldTransform(ToBullet(pose));
        rigid->setInterpolationWorldTransform(rigid->getWorldTransform());
        entry.previous = entry.current = entry.written = pose;
        entry.poseVersion = entry.owner->PoseVersion();
    }
    // Read before setMassProps, which marks a body without mass as static. Writing these flags
    // back afterwards undoes that for a kinematic body.
    int flags =
        rigid->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                                       btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (entry.kinematic) {
        rigid->setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rigid->forceActivationState(DISABLE_DEACTIVATION);
        rigid->setCcdMotionThreshold(0);
        velocity = spin = btVector3(0, 0, 0);
    } else {
        // Bullet takes a mass of 0 to mean immovable, so a dynamic body gets at least a tiny one.
        const float mass = std::max(body->Mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        entry.compound->calculateLocalInertia(mass, inertia);
        rigid->setMassProps(mass, inertia);
        // Forced, as the ordinary setter does not lead out of DISABLE_DEACTIVATION, the state of a
        // body that was kinematic.
        rigid->forceActivationState(ACTIVE_TAG);
        rigid->setDeactivationTime(0);
        // Bullet's own check for fast motion starts at the same distance as SweepAhead.
        rigid->setCcdMotionThreshold(entry.sweepRadius);
        rigid->setCcdSweptSphereRadius(entry.sweepRadius * 0.9f);
    }
    if (entry.colliders.empty()) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    rigid->setCollisionFlags(flags);
    rigid->updateInertiaTensor();
    // Without this flag, adding the body to the world would replace its gravity with the world's,
    // even for a body that uses none.
    rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // After setMassProps, because Bullet stores gravity as a force worked out from the mass.
    rigid->setGravity(body->UseGravity() && !entry.kinematic ? Gravity : btVector3(0, 0, 0));
    rigid->setDamping(std::clamp(body->Drag(), 0.f, 1.f), std::clamp(body->AngularDrag(), 0.f, 1.f));
    rigid->setFriction(Friction);
    rigid->setLinearVelocity(velocity);
    rigid->setAngularVelocity(spin);
    // Last, as Bullet sorts a body by its flags when it is added.
    state.world.addRigidBody(rigid);
    entry.dirty = false;
}

// Makes the constraints of joints that still lack one. A joint whose bodies are not ready is left
// as it is and tried again at a later SyncStructure that finds changes.
void PhysicsWorld::Join() {
    State& state = *_state;
    for (auto& [id, joint] : state.joints) {
        const CharacterJoint* component = joint.joint.Get();
        if (joint.constraint || !component) {
            continue;
        }
        const Rigidbody* own = component->Owner().GetComponent<Rigidbody>();
        const Entry* a = own ? state.BodyOf(own->Id()) : nullptr;
        // An empty id means a joint to the world. An id whose body is not enlisted is a different
        // matter: such a joint waits and is not tied to the world in the meantime.
        const bool toWorld = component->connectedBody.Id() == ObjectId{};
        const Entry* b = toWorld ? nullptr : state.BodyOf(component->connectedBody.Id());
        if (!a || a->dirty || (!toWorld && (!b || b->dirty))) {
            continue; // waits for its bodies
        }
        const SceneObject& object = component->Owner();
        const btTransform frameA(Frame(component->axis, component->swingAxis),
                                 ToBullet(component->anchor * glm::abs(object.WorldScale())));
        btRigidBody& rigidA = *a->Rigid();
        // Bullet's world body stands in for the world, at the joint's pose when it is made.
        btRigidBody& rigidB = b ? *b->Rigid() : btTypedConstraint::getFixedBody();
        // Chosen so that both frames coincide in the world right now. The pose at this moment is
        // therefore the joint's rest pose, from which its angles are measured.
        const btTransform frameB = rigidB.getWorldTransform().inverse() * rigidA.getWorldTransform() * frameA;
        joint.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(rigidA, rigidB, frameA, frameB);
        // Equal lower and upper limits lock the anchor, so only rotation is left free.
        joint.constraint->setLinearLowerLimit(btVector3(0, 0, 0));
        joint.constraint->setLinearUpperLimit(btVector3(0, 0, 0));
        // Swing is the same to both sides and the sign of the limit does not matter: 30 and -30
        // both allow about 0.52 radians each way. Twist has its own low and high limit about X,
        // the joint's axis.
        const auto swing = [](float limit) { return glm::radians(std::abs(limit)); };
        joint.constraint->setAngularLowerLimit(btVector3(
            glm::radians(component->lowTwistLimit), -swing(component->swing1Limit), -swing(component->swing2Limit)));
        joint.constraint->setAngularUpperLimit(btVector3(glm::radians(component->highTwistLimit),
                                                         swing(component->swing1Limit), swing(component->swing2Limit)));
        joint.a = own->Id();
        joint.b = component->connectedBody.Id();
        // The second argument turns off collisions between the joined bodies, hence the negation.
        state.world.addConstraint(joint.constraint.get(), !component->enableCollision);
    }
}

// Takes apart the constraints that use this body, but keeps the joints enlisted. Join makes them
// again if the body comes back.
void PhysicsWorld::Unjoin(const Entry& body) {
    const ObjectId id = body.rigidbody.Id();
    for (auto& [jointId, joint] : _state->joints) {
        if (joint.constraint && (joint.a == id || joint.b == id)) {
            _state->world.removeConstraint(joint.constraint.get());
            joint.constraint.reset();
            _state->changed = true;
        }
    }
}

// Takes the entry's object out of Bullet's world only; erasing the entry is left to the caller. A
// body that was never built has nothing to take out.
void PhysicsWorld::RemoveEntry(Entry& entry) {
    if (btRigidBody* rigid = entry.Rigid()) {
        _state->world.removeRigidBody(rigid);
    } else if (entry.object) {
        _state->world.removeCollisionObject(entry.object.get());
    }
}

// The entry of an enlisted body with its Bullet object, or null. As it synchronises first, a body
// can be used right after it was enlisted.
PhysicsWorld::Entry* PhysicsWorld::BuiltBody(const Rigidbody& body) {
    SyncStructure();
    Entry* entry = _state->BodyOf(body.Id());
    return entry && entry->Rigid() ? entry : nullptr;
}

// Gives the dynamic bodies' poses to their objects. After a step every one of them gets its final
// pose; between steps only those set to interpolate get a blend of their last two.
void PhysicsWorld::WritePoses(bool interpolated) {
    const float fraction = Time::FixedStepFraction();
    std::vector<std::pair<int, Entry*>> moving;
    for (const auto& [id, entry] : _state->bodies) {
        const Rigidbody* body = entry->rigidbody.Get();
        if (!entry->Dynamic() || !entry->object || !entry->owner || !body ||
            (interpolated && body->Interpolation() != RigidbodyInterpolation::Interpolate)) {
            continue;
        }
        moving.emplace_back(Depth(*entry->owner), entry.get());
    }
    // Parents first, as moving one moves its children.
    std::ranges::stable_sort(moving, {}, &std::pair<int, Entry*>::first);
    for (const auto& [depth, entry] : moving) {
        SceneObject& owner = *entry->owner;
        if (interpolated) {
            // With x at 1 and then 2, a fraction of 0.25 shows 1.25. What is shown thus trails the
            // physics by up to one step.
            owner.SetPosition(Lerp(entry->previous.position, entry->current.position, fraction));
            owner.SetRotation(Slerp(entry->previous.rotation, entry->current.rotation, fraction));
        } else {
            owner.SetPosition(entry->current.position);
            owner.SetRotation(entry->current.rotation);
        }
    }
    // Read back from the object after all have been moved, rather than copied from what was set:
    // SyncPoses compares exactly, and a pose can come back slightly rounded.
    for (const auto& [depth, entry] : moving) {
        entry->written = PoseOf(*entry->owner);
        entry->poseVersion = entry->owner->PoseVersion();
    }
}

// Tells both sides of a new touch, `a` first, each with the collision as seen from itself.
void PhysicsWorld::Report(const Touch& touch) {
    State& state = *_state;
    // Null when the collider is on no entry, which can happen once a hook has dismissed it.
    const auto bodyOf = [&](const Collider& collider) {
        const auto found = state.placed.find(collider.Id());
        return found == state.placed.end() ? Handle<Rigidbody>() : found->second->rigidbody;
    };
    const auto velocityOf = [&](const Collider& collider) {
        const Rigidbody* body = bodyOf(collider).Get();
        const Entry* entry = body ? state.BodyOf(body->Id()) : nullptr;
        // The velocity before the step; zero for a collider on no body.
        return entry ? entry->velocity : Vec3(0);
    };
    // The components of the collider's object, and of its body's if that is another.
    const auto tell = [&](const Collider& collider, const auto& hook) {
        // Collected as handles before any hook runs, because a hook may add or destroy components.
        // Each one is checked again just before its turn.
        std::vector<Handle<Component>> listeners;
        const auto listen = [&](const SceneObject& object) {
            for (const auto& component : object.Components()) {
                listeners.emplace_back(component.get());
            }
        };
        listen(collider.Owner());
        // A collider on a child object also reports to the object that holds the body. When they
        // are the same object, its components are told once.
        if (const Rigidbody* body = bodyOf(collider).Get(); body && &body->Owner() != &collider.Owner()) {
            listen(body->Owner());
        }
        for (const Handle<Component>& listener : listeners) {
            if (Component* component = listener.Get(); component && component->IsActiveAndEnabled()) {
                World::RunHook(*component, [&] { hook(*component); });
            }
        }
    };
    // The points were stored as seen from `a`, so for `b` the normals and the colliders of each
    // are turned round.
    const auto seenFrom = [&](const Collider& self, Collider& other, bool flipped) {
        Collision collision;
        collision.collider = other;
        collision.rigidbody = bodyOf(other);
        collision.object = collision.rigidbody ? collision.rigidbody->Owner() : other.Owner();
        collision.relativeVelocity = velocityOf(self) - velocityOf(other);
        for (ContactPoint point : touch.points) {
            if (flipped) {
                point.normal = -point.normal;
                std::swap(point.thisCollider, point.otherCollider);
            }
            collision.contacts.push_back(point);
        }
        return collision;
    };
    for (const bool flipped : {false, true}) {
        Collider* self = (flipped ? touch.b : touch.a).Get();
        Collider* other = (flipped ? touch.a : touch.b).Get();
        // Checked again for the second side, as the first side's hooks may have destroyed either
        // collider.
        if (!self || !other) {
            return;
        }
        if (touch.trigger) {
            tell(*self, [&](Component& component) { component.OnTriggerEnter(*other); });
        } else {
            const Collision collision = seenFrom(*self, *other, flipped);
            tell(*self, [&](Component& component) { component.OnCollisionEnter(collision); });
        }
    }
}

} // namespace Engine
