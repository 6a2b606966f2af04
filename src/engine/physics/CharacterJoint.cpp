/*
 * Lists the joint's settings as named fields, and enters the joint into the run's physics world
 * while it is enabled. Nothing here tells the world about a field changed later, so such a change
 * does not by itself alter a joint already made.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/assets/Fields.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"

namespace Engine {

void CharacterJoint::Describe(Fields& fields) {
    fields.Add("connectedBody", connectedBody);
    fields.Add("anchor", anchor);
    fields.Add("axis", axis);
    fields.Add("swingAxis", swingAxis);
    fields.Add("lowTwistLimit", lowTwistLimit);
    fields.Add("highTwistLimit", highTwistLimit);
    fields.Add("swing1Limit", swing1Limit);
    fields.Add("swing2Limit", swing2Limit);
    fields.Add("enableCollision", enableCollision);
}

void CharacterJoint::OnEnable() {
    PerRun<PhysicsWorld>().Enlist(*this);
}

void CharacterJoint::OnDisable() {
    PerRun<PhysicsWorld>().Dismiss(*this);
}

} // namespace Engine
