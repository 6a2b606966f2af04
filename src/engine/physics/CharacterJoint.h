#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

class Rigidbody;

/// Joins the Rigidbody of its object to another at a shared point, as a shoulder or a hip: the body may twist about
/// the axis and swing away from it only so far. The pose in which the joint is made is its rest pose.
/// The fields are read when the joint is made, as its object becomes active.
class CharacterJoint final : public Component {
public:
    void Describe(Fields& fields) override;

    /// The other body, or none for a joint to a fixed point of the world.
    Handle<Rigidbody> connectedBody;
    /// The shared point, in the object's space.
    Vec3 anchor{0};
    /// The twist axis, in the object's space.
    Vec3 axis{1, 0, 0};
    /// The axis of the first swing; it is made square to `axis`.
    Vec3 swingAxis{0, 1, 0};
    /// Degrees about `axis`.
    float lowTwistLimit = -20;
    float highTwistLimit = 70;
    /// Degrees about `swingAxis`.
    float swing1Limit = 40;
    /// Degrees about the axis square to both.
    float swing2Limit = 40;
    /// Whether the two bodies still collide with each other.
    bool enableCollision = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
