#pragma once

#include "engine/base/Math.h"
#include "engine/base/Names.h"
#include "engine/scene/Component.h"

namespace Engine {

class Rigidbody;

/// A shape that other colliders touch and casts hit. It moves with the nearest enabled Rigidbody on its object or
/// above, and otherwise stands still wherever its object is put. Sizes follow the object's scale when it is enabled.
class Collider : public Component {
public:
    /// A trigger is passed through: it reports overlaps, with OnTriggerEnter, instead of contacts.
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    /// In the object's space.
    const Vec3& Center() const { return _center; }
    void SetCenter(const Vec3& center);

    /// The rigid body that moves this collider, or null.
    Rigidbody* AttachedRigidbody() const;

    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Has the world build the shape again before its next step or cast.
    void Reshape();

private:
    bool _isTrigger = false;
    Vec3 _center{0};
};

class BoxCollider final : public Collider {
public:
    /// The lengths of the sides.
    const Vec3& Size() const { return _size; }
    void SetSize(const Vec3& size);

    void Describe(Fields& fields) override;

private:
    Vec3 _size{1};
};

class SphereCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    void Describe(Fields& fields) override;

private:
    float _radius = 0.5f;
};

/// The axis of the object along which a capsule lies.
enum class CapsuleDirection { X, Y, Z };
constexpr auto NamesOf(CapsuleDirection) {
    return SequentialNames<CapsuleDirection>("X", "Y", "Z");
}

/// A cylinder with two half spheres for ends.
class CapsuleCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// From end to end, the half spheres included. A height below twice the radius makes a sphere.
    float Height() const { return _height; }
    void SetHeight(float height);
    CapsuleDirection Direction() const { return _direction; }
    void SetDirection(CapsuleDirection direction);

    void Describe(Fields& fields) override;

private:
    float _radius = 0.5f;
    float _height = 2;
    CapsuleDirection _direction = CapsuleDirection::Y;
};

} // namespace Engine
