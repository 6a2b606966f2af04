#pragma once

#include "engine/assets/Described.h"
#include "engine/base/Names.h"
#include "engine/render/DrawList.h"

#include <memory>
#include <vector>

namespace Engine {

/// The shapes that renderers and models name. Each is centred on its object, with the sizes of a unit primitive:
/// a cube of side 1, a sphere of diameter 1, a capsule and a cylinder 2 high and 1 across, a cone 1 high and 1 across
/// at its base, a plane of 10 by 10 facing up, and a quad of 1 by 1 facing back (towards -Z).
enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Cone, Plane, Quad };
constexpr auto NamesOf(PrimitiveType) {
    return SequentialNames<PrimitiveType>("Cube", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Quad");
}

/// Low-poly shapes with a flat normal on each face, so that lighting shows their facets. None has vertex colours.
namespace Meshes {

std::shared_ptr<Mesh> Box(const Vec3& size);
/// `segments` around, `rings` from pole to pole.
std::shared_ptr<Mesh> Sphere(float radius, int segments = 16, int rings = 8);
/// Stands on Y: `height` includes the two half spheres.
std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 16, int capRings = 4);
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 16);
/// Its base at the bottom, its tip `height` above.
std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 16);
/// Lies in XZ facing up, in `cells` squares along each side.
std::shared_ptr<Mesh> Plane(const Vec2& size, int cells = 1);
/// Lies in XY facing -Z.
std::shared_ptr<Mesh> Quad(const Vec2& size);

/// This run's one mesh of the primitive, shared by everything that draws it.
std::shared_ptr<const Mesh> Primitive(PrimitiveType type);

/// A piece of a merged mesh: a mesh in a pose, painted.
struct Part {
    std::shared_ptr<const Mesh> mesh;
    Mat4 transform{1};
    Color color; ///< Multiplies the part's vertex colours.
};

/// One mesh of all parts, with a colour on every vertex.
std::shared_ptr<Mesh> Merge(const std::vector<Part>& parts);

} // namespace Meshes

/// A painted primitive in a pose, as a model lists it.
struct ModelPart {
    PrimitiveType primitive = PrimitiveType::Cube;
    Color color;
    Vec3 position{0};
    Quat rotation;
    Vec3 scale{1};

    void Describe(Fields& fields);
};

/// A mesh made in data from coloured primitives, such as a crate or a low-poly character.
class MeshAsset final : public Asset {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    /// Null until it is loaded.
    const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh; }

    std::vector<ModelPart> parts;

private:
    std::shared_ptr<const Mesh> _mesh;
};

} // namespace Engine
