#pragma once

#include "engine/base/Math.h"
#include "engine/base/Names.h"
#include "engine/scene/Component.h"

namespace Engine {

/// How AddForce reads its vector.
enum class ForceMode {
    Force,          ///< Newtons, spread over the next physics step.
    Acceleration,   ///< Like Force, whatever the mass.
    Impulse,        ///< A change of momentum, at once.
    VelocityChange, ///< Like Impulse, whatever the mass.
};
constexpr auto NamesOf(ForceMode) {
    return SequentialNames<ForceMode>("Force", "Acceleration", "Impulse", "VelocityChange");
}

/// Whether the object is drawn between physics steps, which keeps slow motion smooth.
enum class RigidbodyInterpolation { None, Interpolate };
constexpr auto NamesOf(RigidbodyInterpolation) {
    return SequentialNames<RigidbodyInterpolation>("None", "Interpolate");
}

/// Lets the physics move its object, with the colliders on the object and below it that have no rigid body of their
/// own. A kinematic body is moved by whoever moves its object instead, and only pushes others.
/// Fast bodies are swept, so that they do not pass through thin ones between two steps.
class Rigidbody final : public Component {
public:
    /// In kilograms.
    float Mass() const { return _mass; }
    void SetMass(float mass);
    /// How quickly the body slows down in the air, from 0 for not at all.
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return _isKinematic; }
    /// A body that stops being kinematic starts at rest.
    void SetKinematic(bool kinematic);
    RigidbodyInterpolation Interpolation() const { return _interpolation; }
    void SetInterpolation(RigidbodyInterpolation interpolation) { _interpolation = interpolation; }

    /// Units per second.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    /// Where the last physics step left the body, which its drawn object may lag behind.
    Vec3 Position() const;

    /// Ignored by a kinematic body or one whose object is inactive.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Also turns the body, unless the position is its centre.
    void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);

    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    void Reconfigure();

    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyInterpolation _interpolation = RigidbodyInterpolation::Interpolate;
    Vec3 _velocity{0}; // while the body is out of the world
};

} // namespace Engine
