/*
 * Checks mesh geometry by measuring it: the bounds, the enclosed volume and the direction in which
 * triangles are wound. Built-in shapes are measured first, then merged ones, then a mesh asset
 * built from JSON parts. The volume carries a sign, so a part turned inside out shows up as a loss
 * in the sum.
 */
#include "engine/render/Meshes.h"

#include "engine/assets/Resources.h"
#include "support/RuntimeTest.h"

namespace Tests {
namespace {

// Inside these tests the name Meshes means this fixture, so the engine's own functions are called
// as Engine::Meshes.
struct Meshes : RuntimeTest {
    Meshes() { Start(); }
};

// Starts inside out, with min above max, so the first position replaces both.
struct Bounds {
    Vec3 min{1e9f};
    Vec3 max{-1e9f};
};

Bounds BoundsOf(const Mesh& mesh) {
    Bounds bounds;
    for (const Vec3& position : mesh.positions) {
        bounds.min = glm::min(bounds.min, position);
        bounds.max = glm::max(bounds.max, position);
    }
    return bounds;
}

/// Six times the enclosed volume: positive when every triangle is wound clockwise as seen from outside.
float SignedVolume(const Mesh& mesh) {
    // Each triangle adds six times the signed volume of the tetrahedron it forms with the origin.
    // For a closed mesh the parts outside cancel, so it does not matter where the origin lies.
    float volume = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vec3& a = mesh.positions[mesh.indices[i]];
        volume +=
            glm::dot(a, glm::cross(mesh.positions[mesh.indices[i + 1]] - a, mesh.positions[mesh.indices[i + 2]] - a));
    }
    return volume;
}

TEST_F(Meshes, PrimitivesHaveTheirUnitSizesAndFaceOutwards) {
    struct Case {
        PrimitiveType type;
        Vec3 min;
        Vec3 max;
        float volume; ///< Zero for a flat one.
    };
    const float pi = glm::pi<float>();
    // The round shapes have radius 0.5. A capsule is a cylinder of height 1, pi * 0.25, plus a
    // ball, pi / 6; a cone is a third of its cylinder, pi * 0.25 / 3 = pi / 12.
    const Case cases[] = {
        {PrimitiveType::Cube, Vec3(-0.5f), Vec3(0.5f), 1},
        {PrimitiveType::Sphere, Vec3(-0.5f), Vec3(0.5f), pi / 6},
        {PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, pi * 0.25f + pi / 6},
        {PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, pi * 0.5f},
        {PrimitiveType::Cone, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, pi / 12},
        {PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}, 0},
        {PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(NameOf(test.type));
        const Mesh& mesh = *Engine::Meshes::Primitive(test.type);
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        const Bounds bounds = BoundsOf(mesh);
        EXPECT_NEAR(glm::length(bounds.min - test.min), 0, 1e-5f);
        EXPECT_NEAR(glm::length(bounds.max - test.max), 0, 1e-5f);
        if (test.volume > 0) {
            // Low-poly shapes hold a little less than the round ones they stand for.
            EXPECT_GT(SignedVolume(mesh) / 6, test.volume * 0.85f);
            EXPECT_LE(SignedVolume(mesh) / 6, test.volume * 1.0001f);
        }
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const Vec3& a = mesh.positions[mesh.indices[i]];
            const Vec3 wound =
                glm::cross(mesh.positions[mesh.indices[i + 1]] - a, mesh.positions[mesh.indices[i + 2]] - a);
            // Compares the winding with the stored normal, which also covers the flat shapes that
            // have no volume to test. A triangle without area gives 0 and fails.
            ASSERT_GT(glm::dot(wound, mesh.normals[mesh.indices[i]]), 0);
        }
    }
    EXPECT_EQ(Engine::Meshes::Primitive(PrimitiveType::Plane)->normals[0], Axis::Up);
    EXPECT_EQ(Engine::Meshes::Primitive(PrimitiveType::Quad)->normals[0], -Axis::Forward);
}

TEST_F(Meshes, MergingPaintsMovesAndKeepsMirroredPartsFacingOut) {
    const auto cube = Engine::Meshes::Primitive(PrimitiveType::Cube);
    const Color red{1, 0, 0, 1};
    // A scale of -1 on x reverses the winding. If Merge did not turn it back, the second cube
    // would count as -1 and the total would be 0 instead of 2.
    const auto merged = Engine::Meshes::Merge({
        {cube, Compose({0, 2, 0}, Quat(), Vec3(1)), red},
        {cube, Compose(Vec3(0), Quat(), {-1, 1, 1}), Color{0, 0, 1, 0.5f}},
    });
    ASSERT_EQ(merged->positions.size(), cube->positions.size() * 2);
    EXPECT_EQ(merged->colors.front(), red);
    EXPECT_EQ(merged->colors.back(), (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(BoundsOf(*merged).max, Vec3(0.5f, 2.5f, 0.5f));
    EXPECT_NEAR(SignedVolume(*merged) / 6, 2, 1e-5f);
}

TEST_F(Meshes, AMeshAssetMergesItsPaintedParts) {
    SetAsset("Models/Post.json", R"({"parts": [
        {"primitive": "Cylinder", "color": "#806040", "scale": [0.2, 1, 0.2]},
        {"primitive": "Sphere", "color": "#FFFFFF", "position": [0, 1.2, 0], "scale": 0.4}
    ]})");
    const auto asset = Resources::Load<MeshAsset>("Models/Post");
    ASSERT_NE(asset, nullptr);
    const Mesh& mesh = *asset->GetMesh();
    EXPECT_EQ(mesh.colors.size(), mesh.positions.size());
    const Bounds bounds = BoundsOf(mesh);
    // The ball has radius 0.5 * 0.4 = 0.2, so it reaches up to 1.2 + 0.2 = 1.4 and is wider than
    // the post, whose radius is 0.5 * 0.2 = 0.1.
    EXPECT_NEAR(bounds.max.y, 1.4f, 1e-5f);
    EXPECT_NEAR(bounds.min.y, -1, 1e-5f);
    EXPECT_NEAR(bounds.max.x, 0.2f, 1e-5f);

    SetAsset("Models/Bad.json", R"({"parts": [{"primitive": "Teapot"}]})");
    EXPECT_EQ(Resources::Load<MeshAsset>("Models/Bad"), nullptr);
    EXPECT_EQ(log->Errors().size(), 1u);
    EXPECT_NE(log->Errors()[0].find("Teapot"), std::string::npos);
}

} // namespace
} // namespace Tests
