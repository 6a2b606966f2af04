#pragma once

#include "engine/animation/Curve.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Engine {

struct DrawView;
struct Mesh;
class Random;

struct ColorKey {
    float time = 0;
    Color color;

    void Describe(Fields& fields);
};

/// Colours over 0..1, straight between keys and held beyond the first and the last. White without keys.
struct Gradient {
    std::vector<ColorKey> keys;

    Color Evaluate(float time) const;
    void Describe(Fields& fields);
};

/// Particles emitted all at once when a cycle of the system reaches `time`.
struct ParticleBurst {
    float time = 0;
    int count = 30;

    void Describe(Fields& fields);
};

/// Where particles start: a cone opens along the object's forward from a disc of the radius; a sphere sends them
/// outwards from anywhere inside it.
enum class EmitterShape { Cone, Sphere };
constexpr auto NamesOf(EmitterShape) {
    return SequentialNames<EmitterShape>("Cone", "Sphere");
}

/// Local particles move with their object; world ones stay where they were emitted.
enum class SimulationSpace { Local, World };
constexpr auto NamesOf(SimulationSpace) {
    return SequentialNames<SimulationSpace>("Local", "World");
}

/// One mesh for each view that an effect joins in a frame, so that each view's quads face its own camera.
class ViewMeshes {
public:
    /// Emptied, its version raised.
    std::shared_ptr<Mesh> Next();

private:
    std::vector<std::shared_ptr<Mesh>> _meshes;
    std::int64_t _frame = -1;
    std::size_t _used = 0;
};

/// A particle as it is shown this frame, in world space.
struct ParticleSample {
    Vec3 position;
    float size = 1;
    Color color;
};

/// Emits, moves and ages particles in game time, once per frame when everything has moved. Values given as
/// (min, max) are drawn anew for each particle; one number in an asset stands for both. Enabling the object plays it
/// from the start when `playOnAwake` is set.
class ParticleSystem : public Component {
public:
    void Describe(Fields& fields) override;

    /// Starts a cycle from its beginning, keeping the particles that are alive.
    void Play();
    /// Ends the emission; the particles live on unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    /// Emits that many particles now, also when the system is stopped.
    void Emit(int count);
    /// From Play until Stop, or until a cycle that does not loop has ended and its last particle has died.
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    /// Oldest first.
    std::vector<ParticleSample> Particles() const;

    /// Advances by that much game time. The frame calls it once; a test may call it directly.
    void Simulate(float deltaTime);
    /// Adds the particles to the view as one mesh of quads that face its camera.
    void AddTo(DrawView& view);

    float duration = 5; ///< The length of one cycle, in seconds.
    bool looping = true;
    bool playOnAwake = true;
    int maxParticles = 1000;
    Vec2 startLifetime{5};
    Vec2 startSpeed{5};
    Vec2 startSize{1};
    Color startColor;
    /// Times the earth's pull, downwards in world space.
    float gravityModifier = 0;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    float rateOverTime = 10; ///< Particles per second while emitting.
    std::vector<ParticleBurst> bursts;
    EmitterShape shape = EmitterShape::Cone;
    float angle = 25; ///< Of the cone, from its axis to its side, in degrees.
    float radius = 1;
    /// Multiplies the start colour over each particle's life.
    Gradient colorOverLifetime;
    /// Multiplies the start size over each particle's life, from 0 to 1; none keeps it.
    AnimationCurve sizeOverLifetime;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Particle {
        Vec3 position; // in the simulation space
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color;
    };

    void EmitOne(Random& chance);
    void FireBursts(float from, float to);
    Vec3 ToWorld(const Vec3& position) const;

    std::vector<Particle> _particles;
    ViewMeshes _meshes;
    float _time = 0;
    double _rateRemainder = 0;
    bool _playing = false;
    bool _emitting = false;
};

/// A point of a trail as it is shown this frame.
struct TrailPoint {
    Vec3 position;
    float width = 1;
    Color color;
};

/// The points that a moving object leaves behind it, each of which lives for `time` seconds of game time. Its width
/// and colour run from the start values at the object to the end values at the oldest point. Enabling it clears it,
/// so that a reused object draws no streak from where it was.
class Trail : public Component {
public:
    void Describe(Fields& fields) override;

    void Clear() { _points.clear(); }
    /// From the object's present position back to the oldest point. Empty while nothing has been left behind.
    std::vector<TrailPoint> Points() const;

    /// Drops old points and leaves a new one behind. The frame calls it once; a test may call it directly.
    void Simulate();
    /// Adds the trail to the view as one ribbon that faces its camera.
    void AddTo(DrawView& view);

    float time = 5;
    float startWidth = 1;
    float endWidth = 0;
    Color startColor;
    Color endColor;
    /// How far the object moves before it leaves another point.
    float minVertexDistance = 0.1f;
    /// While clear, no points are added and the old ones fade away.
    bool emitting = true;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Point {
        Vec3 position;
        double born = 0;
    };

    std::deque<Point> _points; // the newest first
    ViewMeshes _meshes;
};

/// Adds every enabled particle system and trail of the run whose layer the view's culling mask holds, each as one
/// transparent unlit mesh in world space that faces the view's camera (`view` and `position`). The effects join the
/// views of the DrawList by themselves at the end of each frame; this is for a view made elsewhere.
void AddEffectsTo(DrawView& view);

} // namespace Engine
