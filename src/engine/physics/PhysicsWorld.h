#pragma once

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <memory>
#include <optional>

namespace Engine {

class CharacterJoint;
class Collider;

/// The physics of one run, in a slot of the Runtime: the bodies, colliders and joints of the enabled components,
/// the fixed steps with the contacts they raise, and the poses drawn between steps. Internal to the engine: game code
/// uses the components and Physics.
///
/// Changes to components take effect at the next step or cast, so that a frame's changes cost one rebuild each.
/// A moved object is picked up by comparing its pose version, before every step and every cast.
class PhysicsWorld final : public Receiver {
public:
    /// Two contact points nearer than this count as touching.
    static constexpr float ContactOffset = 0.01f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Enlist(Collider& collider);
    void Dismiss(Collider& collider);
    void Reshape(Collider& collider);
    void Enlist(Rigidbody& body);
    void Dismiss(Rigidbody& body);
    void Reconfigure(Rigidbody& body);
    void Enlist(CharacterJoint& joint);
    void Dismiss(CharacterJoint& joint);

    /// Nothing for a body that is not in the world.
    std::optional<Vec3> Velocity(const Rigidbody& body);
    bool SetVelocity(const Rigidbody& body, const Vec3& velocity);
    std::optional<Vec3> Position(const Rigidbody& body);
    /// `position` is in the world; without one the force acts on the centre.
    void AddForce(const Rigidbody& body, const Vec3& force, const std::optional<Vec3>& position, ForceMode mode);

    /// Every hit, nearest first, or only the nearest. A radius of 0 casts a ray.
    std::vector<RaycastHit> Cast(const Ray& ray, float radius, float maxDistance, int layerMask, bool all);
    /// Only the nearest hit, as Cast finds it, without allocating.
    std::optional<RaycastHit> CastNearest(const Ray& ray, float radius, float maxDistance, int layerMask);

    /// The objects in the simulation: one for each rigid body, and one for each collider that is on none or is a
    /// trigger.
    int ObjectCount();
    /// The joints that hold two bodies together now.
    int JointCount() const;

    /// One fixed step: picks up changes, moves the bodies and raises the contacts that began.
    void Step();
    /// Draws the bodies between the last two steps, as far as game time has run past the last.
    void Interpolate();

private:
    struct Entry;
    struct State;
    struct Touch;
    struct Sweep;

    std::vector<Sweep> SweepAhead(float step);
    void SyncStructure();
    void SyncPoses();
    void Place(Collider& collider);
    void Unplace(const Collider& collider);
    void ReplaceBelow(const SceneObject& object);
    void Rebuild(Entry& entry);
    void Join();
    void Unjoin(const Entry& body);
    void RemoveEntry(Entry& entry);
    Entry* BuiltBody(const Rigidbody& body);
    void WritePoses(bool interpolated);
    void Report(const Touch& touch);

    /// Leaves in `_castHits` the nearest hit of each collider that the cast meets, in no order.
    void CastHits(const Ray& ray, float radius, float maxDistance, int layerMask);

    std::unique_ptr<State> _state;
    std::vector<std::pair<ObjectId, RaycastHit>>
        _castHits; ///< Kept from cast to cast, so that a cast allocates nothing.
};

} // namespace Engine
