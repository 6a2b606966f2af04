/*
 * Builds flat-shaded meshes and merges them into models. Round shapes describe an outline of rings
 * that Lathe turns about Y; boxes, planes and quads hand their faces over directly. Both paths end
 * in Builder, which settles winding and normals from a centre point, so callers need not care
 * about corner direction. Primitive keeps one mesh per shape for the run, and MeshAsset::OnLoaded
 * poses and paints those through Merge into a mesh of its own.
 */
#include "engine/render/Meshes.h"

#include "engine/assets/Fields.h"
#include "engine/runtime/Runtime.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine::Meshes {
namespace {

/// Adds flat triangles to a convex shape, turning each so that it faces away from the shape's centre.
class Builder {
public:
    explicit Builder(Vec3 centre = Vec3(0)) : _mesh(std::make_shared<Mesh>()), _centre(centre) {}

    void SetCentre(const Vec3& centre) { _centre = centre; }

    void Triangle(Vec3 a, Vec3 b, Vec3 c) {
        // The cross product gives the facing, and its length is twice the triangle's area, so it
        // also serves to find triangles without area.
        Vec3 normal = glm::cross(b - a, c - a);
        if (glm::dot(normal, normal) < 1e-12f) {
            return; // the pole of a sphere, for one
        }
        // A normal that points towards the centre means the corners run the wrong way round.
        // Swapping two of them reverses the winding, and the normal must flip along with it.
        if (glm::dot(normal, (a + b + c) / 3.f - _centre) < 0) {
            std::swap(b, c);
            normal = -normal;
        }
        normal = glm::normalize(normal);
        // Corners are not shared between triangles: each triangle adds three vertices of its own,
        // since a shared vertex could hold just one normal and the facets would be lost.
        const auto first = static_cast<std::uint32_t>(_mesh->positions.size());
        for (const Vec3& corner : {a, b, c}) {
            _mesh->positions.push_back(corner);
            _mesh->normals.push_back(normal);
        }
        _mesh->indices.insert(_mesh->indices.end(), {first, first + 1, first + 2});
    }

    /// The corners in order round the edge.
    void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
        // At a pole two corners coincide. One of the two triangles then has no area and is
        // dropped, while the other still closes the shape.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Hands over the mesh and leaves the builder without one, so this must be the last call on it.
    std::shared_ptr<Mesh> Take() { return std::move(_mesh); }

private:
    std::shared_ptr<Mesh> _mesh;
    Vec3 _centre;
};

// One circle of an outline, level at height `y` round the Y axis. Radius 0 makes it a point on the
// axis.
struct Ring {
    float radius;
    float y;
};

Vec3 OnRing(const Ring& ring, int segment, int segments) {
    // Segment 0 lies on +X and a quarter turn on +Z: with 16 segments, segment 4 is at 90 degrees.
    // Passing `segment` equal to `segments` comes back to the start, which closes the ring.
    const float angle = glm::two_pi<float>() * static_cast<float>(segment) / static_cast<float>(segments);
    return {ring.radius * std::cos(angle), ring.y, ring.radius * std::sin(angle)};
}

/// A shape turned about Y from its outline, bottom to top. Shapes with a flat end get a cap there.
std::shared_ptr<Mesh> Lathe(const std::vector<Ring>& rings, int segments, Vec3 centre = Vec3(0)) {
    // Fewer than three sides would enclose no volume.
    segments = std::max(segments, 3);
    Builder builder(centre);
    // Each pair of neighbouring rings makes a band of quads. A sphere of 16 segments and 8 rings
    // has 8 bands; the two at the poles keep one triangle per segment, so it comes to 6 * 16 * 2 +
    // 2 * 16 = 224 triangles.
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        for (int s = 0; s < segments; ++s) {
            builder.Quad(OnRing(rings[i], s, segments), OnRing(rings[i], s + 1, segments),
                         OnRing(rings[i + 1], s + 1, segments), OnRing(rings[i + 1], s, segments));
        }
    }
    // A fan from the axis closes an end that has some width. A cylinder gets two, a cone just its
    // base, and a sphere none.
    for (const Ring* end : {&rings.front(), &rings.back()}) {
        if (end->radius > 0) {
            for (int s = 0; s < segments; ++s) {
                builder.Triangle({0, end->y, 0}, OnRing(*end, s, segments), OnRing(*end, s + 1, segments));
            }
        }
    }
    return builder.Take();
}

/// Rings of a half sphere from its equator (excluded) to its pole, above or below `y`.
void AddCap(std::vector<Ring>& rings, float radius, float y, int count, bool top) {
    // Starts at 1 because the equator is already in the outline, and ends on the pole. With a
    // count of 4 the angles are 22.5, 45, 67.5 and 90 degrees.
    for (int i = 1; i <= count; ++i) {
        const float angle = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(count);
        const Ring ring{radius * std::cos(angle), y + (top ? 1.f : -1.f) * radius * std::sin(angle)};
        if (top) {
            rings.push_back(ring);
        } else {
            // Going down, each ring belongs before the last one, which keeps the outline in order
            // from bottom to top.
            rings.insert(rings.begin(), ring);
        }
    }
}

} // namespace

std::shared_ptr<Mesh> Box(const Vec3& size) {
    const Vec3 h = size * 0.5f;
    Builder builder;
    // Each argument picks a side: for a size of 1, corner(1, 0, 1) is (0.5, -0.5, 0.5).
    const auto corner = [&](int x, int y, int z) { return Vec3(x ? h.x : -h.x, y ? h.y : -h.y, z ? h.z : -h.z); };
    builder.Quad(corner(0, 0, 0), corner(1, 0, 0), corner(1, 1, 0), corner(0, 1, 0)); // back
    builder.Quad(corner(0, 0, 1), corner(1, 0, 1), corner(1, 1, 1), corner(0, 1, 1)); // front
    builder.Quad(corner(0, 0, 0), corner(0, 1, 0), corner(0, 1, 1), corner(0, 0, 1)); // left
    builder.Quad(corner(1, 0, 0), corner(1, 1, 0), corner(1, 1, 1), corner(1, 0, 1)); // right
    builder.Quad(corner(0, 0, 0), corner(1, 0, 0), corner(1, 0, 1), corner(0, 0, 1)); // bottom
    builder.Quad(corner(0, 1, 0), corner(1, 1, 0), corner(1, 1, 1), corner(0, 1, 1)); // top
    return builder.Take();
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
    std::vector<Ring> outline{{0, -radius}};
    // Two bands are the least that work: they leave one ring, the equator, between the poles.
    rings = std::max(rings, 2);
    for (int i = 1; i < rings; ++i) {
        // Runs from -90 to 90 degrees, both excluded. With 8 rings, i = 2 is at -45 degrees and i
        // = 4 on the equator. The poles are added apart, with a radius of exactly 0.
        const float angle =
            glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rings) - glm::half_pi<float>();
        outline.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    outline.push_back({0, radius});
    return Lathe(outline, segments);
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int capRings) {
    // Half the length of the straight middle: radius 0.5 and height 2 give 0.5, and the caps reach
    // on to 1. A height below twice the radius gives 0; the middle's quads then have no area and
    // vanish, leaving a sphere.
    const float half = std::max(0.f, height * 0.5f - radius);
    std::vector<Ring> outline{{radius, -half}, {radius, half}};
    AddCap(outline, radius, half, std::max(capRings, 1), true);
    AddCap(outline, radius, -half, std::max(capRings, 1), false);
    // Each half sphere is convex about its own centre, and the middle about the axis: one centre serves all three
    // as long as faces are judged by their own position, which the origin does for a capsule.
    return Lathe(outline, segments);
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    return Lathe({{radius, -height * 0.5f}, {radius, height * 0.5f}}, segments);
}

std::shared_ptr<Mesh> Cone(float radius, float height, int segments) {
    // The origin lies in the base itself, so measured from there the base's facing would be
    // undecided. A quarter of the way up is inside the cone, clear of all its faces.
    return Lathe({{radius, 0}, {0, height}}, segments, {0, height * 0.25f, 0});
}

std::shared_ptr<Mesh> Plane(const Vec2& size, int cells) {
    cells = std::max(cells, 1);
    // A flat sheet has no inside, so a centre below it stands in and turns every triangle up.
    Builder builder({0, -1, 0});
    const Vec2 step = size / static_cast<float>(cells);
    const Vec2 start = size * -0.5f;
    for (int x = 0; x < cells; ++x) {
        for (int z = 0; z < cells; ++z) {
            const float x0 = start.x + step.x * static_cast<float>(x);
            const float z0 = start.y + step.y * static_cast<float>(z);
            builder.Quad({x0, 0, z0}, {x0 + step.x, 0, z0}, {x0 + step.x, 0, z0 + step.y}, {x0, 0, z0 + step.y});
        }
    }
    auto mesh = builder.Take();
    for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
        // Builder fills no texture coordinates, so they are derived from the finished positions.
        // On a 10 by 10 plane, x from -5 to 5 gives u from 0 to 1, and z from 5 to -5 gives v from
        // 0 to 1.
        mesh->uvs.emplace_back(mesh->positions[i].x / size.x + 0.5f, 0.5f - mesh->positions[i].z / size.y);
    }
    return mesh;
}

std::shared_ptr<Mesh> Quad(const Vec2& size) {
    const Vec2 h = size * 0.5f;
    // A centre on the +Z side turns the face towards -Z.
    Builder builder({0, 0, 1});
    builder.Quad({-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0});
    auto mesh = builder.Take();
    for (const Vec3& position : mesh->positions) {
        mesh->uvs.emplace_back(position.x / size.x + 0.5f, 0.5f - position.y / size.y);
    }
    return mesh;
}

std::shared_ptr<const Mesh> Primitive(PrimitiveType type) {
    struct Shared {
        // Sized from the names, so the enum's values must stay sequential from 0 to serve as
        // indices.
        std::array<std::shared_ptr<const Mesh>, NamesOf(PrimitiveType{}).size()> meshes;
    };
    // A reference to the slot, so that the mesh built below stays there for the next caller. A
    // value outside the enum makes at() throw.
    auto& mesh = PerRun<Shared>().meshes.at(static_cast<std::size_t>(type));
    if (!mesh) {
        switch (type) {
        case PrimitiveType::Cube:
            mesh = Box(Vec3(1));
            break;
        case PrimitiveType::Sphere:
            mesh = Sphere(0.5f);
            break;
        case PrimitiveType::Capsule:
            mesh = Capsule(0.5f, 2);
            break;
        case PrimitiveType::Cylinder:
            mesh = Cylinder(0.5f, 2);
            break;
        case PrimitiveType::Cone:
            mesh = Cone(0.5f, 1);
            break;
        case PrimitiveType::Plane:
            mesh = Plane(Vec2(10), 10);
            break;
        case PrimitiveType::Quad:
            mesh = Quad(Vec2(1));
            break;
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> Merge(const std::vector<Part>& parts) {
    auto merged = std::make_shared<Mesh>();
    // All or nothing, as coordinates must match the positions one for one. A plane merged with a
    // box, which has none, yields a mesh without them.
    const bool withUvs = std::ranges::all_of(
        parts, [](const Part& part) { return !part.mesh || part.mesh->uvs.size() == part.mesh->positions.size(); });
    // Sized once: a mesh lives as long as its asset, and grown lists would keep up to twice the room they use.
    std::size_t vertices = 0;
    std::size_t indices = 0;
    for (const Part& part : parts) {
        vertices += part.mesh ? part.mesh->positions.size() : 0;
        // Counts whole triangles, as the copying loop below does: 7 indices count as 6.
        indices += part.mesh ? part.mesh->indices.size() / 3 * 3 : 0;
    }
    merged->positions.reserve(vertices);
    merged->normals.reserve(vertices);
    merged->colors.reserve(vertices);
    merged->uvs.reserve(withUvs ? vertices : 0);
    merged->indices.reserve(indices);
    for (const Part& part : parts) {
        if (!part.mesh) {
            continue;
        }
        const Mesh& mesh = *part.mesh;
        // Taken before this part's vertices are added, as its indices count from 0. After a box of
        // 36 vertices, the next part's index 0 becomes 36.
        const auto first = static_cast<std::uint32_t>(merged->positions.size());
        // Keeps normals at right angles to their faces under uneven scale. Scaled by (2, 1, 1), a
        // normal along (1, 1, 0) turns to (0.5, 1, 0) before it is normalized.
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(part.transform));
        // A mirroring transform turns the winding inside out.
        const bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0;
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
            merged->positions.push_back(Vec3(part.transform * Vec4(mesh.positions[i], 1)));
            merged->normals.push_back(Normalized(normalMatrix * mesh.normals.at(i)));
            // A mesh without vertex colours counts as white, so the part's colour stands alone.
            merged->colors.push_back(mesh.colors.empty() ? part.color : mesh.colors[i] * part.color);
            if (withUvs) {
                merged->uvs.push_back(mesh.uvs[i]);
            }
        }
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const std::array corner{mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
            // For a mirrored part the last two corners trade places: 0, 1, 2 becomes 0, 2, 1.
            merged->indices.insert(merged->indices.end(), {first + corner[0], first + corner[mirrored ? 2 : 1],
                                                           first + corner[mirrored ? 1 : 2]});
        }
    }
    return merged;
}

} // namespace Engine::Meshes

namespace Engine {

void ModelPart::Describe(Fields& fields) {
    fields.Add("primitive", primitive);
    fields.Add("color", color);
    fields.Add("position", position);
    fields.Add("rotation", rotation);
    fields.Add("scale", scale);
}

void MeshAsset::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields.Add("parts", parts);
}

void MeshAsset::OnLoaded() {
    std::vector<Meshes::Part> pieces;
    pieces.reserve(parts.size());
    for (const ModelPart& part : parts) {
        // The primitive is shared by the whole run. Merge copies its vertices, so posing and
        // painting a part leaves it untouched.
        pieces.push_back(
            {Meshes::Primitive(part.primitive), Compose(part.position, part.rotation, part.scale), part.color});
    }
    // Without parts this is an empty mesh, not null.
    _mesh = Meshes::Merge(pieces);
}

} // namespace Engine
