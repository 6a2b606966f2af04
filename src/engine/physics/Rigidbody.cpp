/*
 * Keeps a body's settings and passes changes to the run's PhysicsWorld while the component is
 * active and enabled. Setters store the value first and then go through Reconfigure, so a change
 * made while disabled stays in the fields. Velocity and position are asked of the world, with the
 * stored velocity and the owner's position as fallbacks. Forces have no such store and are dropped
 * while the component is inactive.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/assets/Fields.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

void Rigidbody::SetMass(float mass) {
    _mass = mass;
    Reconfigure();
}

void Rigidbody::SetDrag(float drag) {
    _drag = drag;
    Reconfigure();
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = drag;
    Reconfigure();
}

void Rigidbody::SetUseGravity(bool use) {
    _useGravity = use;
    Reconfigure();
}

// The exchange stores the new flag and yields the old one, so setting the same value again leaves
// the velocity alone.
void Rigidbody::SetKinematic(bool kinematic) {
    if (std::exchange(_isKinematic, kinematic) != kinematic) {
        _velocity = Vec3(0);
        Reconfigure();
    }
}

Vec3 Rigidbody::Velocity() const {
    return IsActiveAndEnabled() ? PerRun<PhysicsWorld>().Velocity(*this).value_or(_velocity) : _velocity;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    // Stored even when the world takes it too, because Velocity falls back to this field.
    _velocity = velocity;
    if (IsActiveAndEnabled()) {
        PerRun<PhysicsWorld>().SetVelocity(*this, velocity);
    }
}

Vec3 Rigidbody::Position() const {
    const auto position = IsActiveAndEnabled() ? PerRun<PhysicsWorld>().Position(*this) : std::nullopt;
    return position.value_or(Owner().Position());
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (IsActiveAndEnabled()) {
        PerRun<PhysicsWorld>().AddForce(*this, force, std::nullopt, mode);
    }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    if (IsActiveAndEnabled()) {
        PerRun<PhysicsWorld>().AddForce(*this, force, position, mode);
    }
}

void Rigidbody::Describe(Fields& fields) {
    fields.Add("mass", _mass);
    fields.Add("drag", _drag);
    fields.Add("angularDrag", _angularDrag);
    fields.Add("useGravity", _useGravity);
    fields.Add("isKinematic", _isKinematic);
    fields.Add("interpolation", _interpolation);
}

void Rigidbody::OnEnable() {
    PerRun<PhysicsWorld>().Enlist(*this);
}

void Rigidbody::OnDisable() {
    PerRun<PhysicsWorld>().Dismiss(*this);
}

void Rigidbody::Reconfigure() {
    if (IsActiveAndEnabled()) {
        PerRun<PhysicsWorld>().Reconfigure(*this);
    }
}

} // namespace Engine
