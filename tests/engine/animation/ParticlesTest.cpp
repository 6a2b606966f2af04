/*
 * Runs particle systems and trails through whole engine frames, then compares what they report,
 * and the meshes they add to a view, with figures worked out by hand. The fixture starts the
 * runtime in its constructor, so a test can create scene objects at once. A test sets public
 * fields, advances time with Run or Frames, and then reads counts, samples or points. AddEffectsTo
 * turns the same state into geometry for one given view.
 */
#include "engine/animation/Particles.h"

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/scene/SceneObject.h"
#include "support/RuntimeTest.h"

#include <algorithm>

namespace Tests {
namespace {

struct Effects : RuntimeTest {
    Effects() { Start(); }

    // The lifetime is a range; one value for both ends makes each particle live exactly one
    // second, so expected counts need no allowance for chance.
    ParticleSystem& MakeSystem() {
        SceneObject& object = SceneObject::Create("Sparks");
        auto& system = object.AddComponent<ParticleSystem>();
        system.startLifetime = Vec2(1);
        return system;
    }

    /// A camera at (0, 0, -10) that looks along Z.
    static DrawView View() {
        DrawView view;
        view.position = {0, 0, -10};
        view.view = glm::inverse(Compose(view.position, Quat(), Vec3(1)));
        return view;
    }

    /// Whether every triangle is wound clockwise as the viewer sees it.
    static bool FacesViewer(const Mesh& mesh, const Vec3& viewer) {
        for (std::size_t index = 0; index + 2 < mesh.indices.size(); index += 3) {
            const Vec3& a = mesh.positions[mesh.indices[index]];
            const Vec3& b = mesh.positions[mesh.indices[index + 1]];
            const Vec3& c = mesh.positions[mesh.indices[index + 2]];
            // For a = (0,0,0), b = (0,1,0), c = (1,0,0) the cross product is (0,0,-1); its dot
            // product with the way to a viewer at (0,0,-10) is 10, so the triangle passes. One
            // seen edge-on or without area gives 0 and fails.
            if (glm::dot(glm::cross(b - a, c - a), viewer - a) <= 0) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(Effects, RatesAndBurstsEmitTheirCountsAndParticlesDie) {
    struct Step {
        double seconds; // to run before looking
        int count;
    };
    struct Case {
        std::string name;
        float rate;
        std::vector<ParticleBurst> bursts;
        float lifetime;
        std::vector<Step> steps;
    };
    // Cycles last 2 s and repeat. At 10 a second with a life of 1 s the count settles at 10, as
    // births and deaths balance. The second case looks at 0.01, 0.61, 1.11 and 2.11 s: the first
    // burst is alive, then dead, then the burst of 5 is alive, then the next cycle has fired its
    // 30.
    const std::vector<Case> cases{
        {"a rate", 10, {}, 1, {{0.5, 5}, {2.5, 10}, {1, 10}}},
        {"bursts on each cycle", 0, {{0, 30}, {1, 5}}, 0.5f, {{0.01, 30}, {0.6, 0}, {0.5, 5}, {1, 30}}},
    };
    for (const Case& test : cases) {
        ParticleSystem& system = MakeSystem();
        system.duration = 2;
        system.rateOverTime = test.rate;
        system.bursts = test.bursts;
        system.startLifetime = Vec2(test.lifetime);
        double elapsed = 0;
        for (const Step& step : test.steps) {
            Run(step.seconds);
            elapsed += step.seconds;
            EXPECT_NEAR(system.ParticleCount(), step.count, 1) << test.name << " after " << elapsed << " s";
        }
        Destroy(system.Owner());
    }
}

TEST_F(Effects, ACycleThatDoesNotLoopEmitsOnceAndStopsPlayingWhenItsParticlesDie) {
    ParticleSystem& system = MakeSystem();
    system.looping = false;
    system.duration = 1;
    system.rateOverTime = 30;
    // At most 30 particles are born in the one-second cycle, and the last dies no later than 1 +
    // 1.5 = 2.5 s, between the looks at 1.2 and 2.7 s.
    system.startLifetime = Vec2(0.5f, 1.5f);
    Run(1.2);
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_LE(system.ParticleCount(), 30);
    Run(1.5);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());

    system.Play();
    Run(0.5);
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_NEAR(system.ParticleCount(), 15, 2) << "played again from the start";
    // Unlike the natural end of a cycle, an explicit stop ends playing while particles are still
    // alive; passing true removes those too, without waiting for a frame.
    system.Stop();
    const int left = system.ParticleCount();
    Run(0.2);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_LE(system.ParticleCount(), left) << "no more after a stop";
    EXPECT_GT(system.ParticleCount(), 0) << "those alive live on";
    system.Stop(true);
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(Effects, ParticlesFlyFallAndFadeInTheSpaceTheyAreSimulatedIn) {
    for (const SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        ParticleSystem& system = MakeSystem();
        system.playOnAwake = false;
        system.Stop();
        system.simulationSpace = space;
        system.startSpeed = Vec2(2);
        system.startLifetime = Vec2(2);
        system.startSize = Vec2(0.4f);
        system.startColor = Color{1, 0.5f, 0, 1};
        system.gravityModifier = 1;
        system.radius = 0;
        system.angle = 0;
        // Both curves scale the starting values. After 1 of 2 seconds alpha is 1 times 0.5 and
        // size 0.4 times 0.5 = 0.2, while green keeps its 0.5.
        system.colorOverLifetime.keys = {{0, Color{}}, {1, Color{1, 1, 1, 0}}};
        system.sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
        system.Owner().SetRotation(FromEuler({0, 90, 0})); // forward is +X
        system.Emit(1);
        Run(1);
        // The owner moves after the flight with no frame in between: a world particle stays where
        // it flew, a local one is carried 5 along Z, and both are reported in world space.
        system.Owner().SetPosition({0, 0, 5});

        ASSERT_EQ(system.ParticleCount(), 1);
        const ParticleSample particle = system.Particles()[0];
        const Vec3 flown(2, -9.81f / 2, 0); // after one second
        const Vec3 expected = space == SimulationSpace::World ? flown : flown + Vec3(0, 0, 5);
        EXPECT_LT(glm::distance(particle.position, expected), 0.15f) << NameOf(space);
        EXPECT_NEAR(particle.size, 0.2f, 0.01f) << "half of its life is gone";
        EXPECT_NEAR(particle.color.a, 0.5f, 0.01f);
        EXPECT_FLOAT_EQ(particle.color.g, 0.5f);
        Destroy(system.Owner());
        Frames();
    }
}

TEST_F(Effects, ATrailLeavesPointsThatNarrowWithAgeAndDieAfterItsTime) {
    SceneObject& bullet = SceneObject::Create("Bullet");
    auto& trail = bullet.AddComponent<Trail>();
    trail.time = 1;
    trail.startWidth = 0.2f;
    trail.endWidth = 0;
    trail.minVertexDistance = 0.1f;
    for (int frame = 0; frame < 120; ++frame) {
        bullet.SetPosition({static_cast<float>(frame) / 60, 0, 0}); // one unit a second
        Frames();
    }
    std::vector<TrailPoint> points = trail.Points();
    ASSERT_GT(points.size(), 2u);
    // Points about 0.1 apart, laid at one unit a second and living one second, leave about ten.
    // The newest comes first.
    EXPECT_NEAR(static_cast<double>(points.size()), 10, 2);
    EXPECT_EQ(points.front().position, bullet.Position());
    EXPECT_FLOAT_EQ(points.front().width, 0.2f);
    EXPECT_GT(points.back().position.x, bullet.Position().x - 1.05f) << "nothing older than its time";
    EXPECT_LT(points.back().width, 0.03f);
    for (std::size_t index = 1; index < points.size(); ++index) {
        EXPECT_LE(points[index].width, points[index - 1].width);
    }

    trail.emitting = false;
    Run(1.1);
    EXPECT_TRUE(trail.Points().empty());
    trail.emitting = true;
    Frames();
    bullet.SetActive(false);
    bullet.SetActive(true);
    EXPECT_TRUE(trail.Points().empty()) << "enabling clears it";
}

TEST_F(Effects, TheyJoinAViewAsMeshesThatFaceItsCamera) {
    ParticleSystem& system = MakeSystem();
    system.rateOverTime = 0;
    system.Emit(3);
    SceneObject& bullet = SceneObject::Create("Bullet");
    auto& trail = bullet.AddComponent<Trail>();
    for (int frame = 0; frame < 10; ++frame) {
        bullet.SetPosition({static_cast<float>(frame), static_cast<float>(frame % 2), 0});
        Frames();
    }
    const std::size_t trailPoints = trail.Points().size();
    ASSERT_GE(trailPoints, 2u);

    DrawView view = View();
    AddEffectsTo(view);
    ASSERT_EQ(view.meshes.size(), 2u);
    // Three quads of 4 corners and 6 indices make 12 and 18. The ribbon has two vertices for each
    // point and six indices for each gap, so 10 points would give 20 and 54.
    const Mesh& quads = *view.meshes[0].mesh;
    EXPECT_EQ(quads.positions.size(), 12u);
    EXPECT_EQ(quads.indices.size(), 18u);
    EXPECT_EQ(quads.colors.size(), quads.positions.size());
    const Mesh& ribbon = *view.meshes[1].mesh;
    EXPECT_EQ(ribbon.positions.size(), 2 * trailPoints);
    EXPECT_EQ(ribbon.indices.size(), 6 * (trailPoints - 1));
    for (const DrawMesh& mesh : view.meshes) {
        EXPECT_TRUE(FacesViewer(*mesh.mesh, view.position));
        EXPECT_TRUE(mesh.transparent && mesh.unlit && !mesh.castsShadow);
    }

    DrawView second = View();
    // Seen from the opposite side, the first view's quads would show their backs, so this view
    // needs a mesh of its own.
    second.position = {0, 0, 10};
    second.view = glm::inverse(Compose(second.position, FromEuler({0, 180, 0}), Vec3(1)));
    AddEffectsTo(second);
    EXPECT_NE(second.meshes[0].mesh, view.meshes[0].mesh) << "each view has its own quads";
    EXPECT_TRUE(FacesViewer(*second.meshes[0].mesh, second.position));

    SceneObject& eye = SceneObject::Create("Eye"); // made after the effects
    eye.SetPosition({0, 0, -10});
    eye.AddComponent<Camera>();
    Frames();
    ASSERT_EQ(DrawList::Current().views.size(), 1u);
    const auto& drawn = DrawList::Current().views[0].meshes;
    EXPECT_EQ(std::ranges::count_if(drawn, [](const DrawMesh& mesh) { return mesh.transparent; }), 2)
        << "the camera's view holds both effects";

    bullet.SetLayer(5);
    system.Owner().SetLayer(5);
    DrawView culled = View();
    culled.cullingMask = ~(1u << 5);
    AddEffectsTo(culled);
    EXPECT_TRUE(culled.meshes.empty());
}

} // namespace
} // namespace Tests
