/*
 * Simulates particle systems and trails and turns them into camera-facing meshes for every view.
 * Components enter their handles in the run's EffectRegistry while enabled. CatchUp steps all of
 * them at most once a frame, whether a view or the Present callback asks first. AddEffectsTo then
 * lets each effect on a layer the view shows build its own mesh for that view, taken from a
 * ViewMeshes pool that is reused from frame to frame.
 */
#include "engine/animation/Particles.h"

#include "engine/base/Random.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {
namespace {

constexpr float EarthGravity = 9.81f;

/// The run's enabled effects, simulated once per frame when everything has moved, and added to every view of the
/// frame once the cameras have filled the DrawList.
class EffectRegistry : public Receiver {
public:
    EffectRegistry() {
        Runtime& runtime = Runtime::Current();
        runtime.During(FramePhase::Cameras).Subscribe({this, &EffectRegistry::KeepLast});
        runtime.During(FramePhase::Present).Subscribe(_present);
    }

    /// The effects as they are now, in a list kept from frame to frame, so that walking them allocates nothing
    /// and an effect enabled or disabled meanwhile changes only the next walk.
    const std::vector<Handle<ParticleSystem>>& SystemsNow() {
        // The next call overwrites the returned list, so don't call this again while walking it.
        _systemsNow.assign(systems.begin(), systems.end());
        return _systemsNow;
    }
    const std::vector<Handle<Trail>>& TrailsNow() {
        _trailsNow.assign(trails.begin(), trails.end());
        return _trailsNow;
    }

    /// Simulates this frame, unless that is done.
    void CatchUp() {
        // The frame is marked as done before any effect is stepped, so a nested call returns at
        // once.
        if (std::exchange(_simulatedFrame, Time::FrameCount()) == Time::FrameCount()) {
            return;
        }
        // Covers the current frame only: a frame in which CatchUp never ran would be lost to the
        // particles.
        const float deltaTime = Time::DeltaTime();
        for (const Handle<ParticleSystem>& system : SystemsNow()) {
            // A handle is resolved just before its effect is stepped, so one whose object has gone
            // is skipped.
            if (ParticleSystem* live = system.Get()) {
                Guarded([&] { live->Simulate(deltaTime); }, "ParticleSystem");
            }
        }
        for (const Handle<Trail>& trail : TrailsNow()) {
            if (Trail* live = trail.Get()) {
                Guarded([&] { live->Simulate(); }, "Trail");
            }
        }
    }

    std::vector<Handle<ParticleSystem>> systems;
    std::vector<Handle<Trail>> trails;

private:
    /// Whatever fills the views subscribed when its first camera was enabled, perhaps after this; this moves behind
    /// it before the views are filled.
    void KeepLast() {
        Event<>& phase = Runtime::Current().During(FramePhase::Present);
        Action<> last;
        phase.ForEach([&](const Action<>& callback) {
            // Empty callbacks are passed over, or one at the end would hide which real callback
            // comes last.
            if (callback) {
                last = callback;
            }
        });
        // Subscribing again puts this behind the others. It happens only when something else has
        // come last, and in the Cameras phase, not while Present is going through its own
        // callbacks.
        if (!(last == _present)) {
            phase.Unsubscribe(_present);
            phase.Subscribe(_present);
        }
    }

    void Present() {
        for (DrawView& view : DrawList::Current().views) {
            AddEffectsTo(view);
        }
        CatchUp(); // also without a view
    }

    std::int64_t _simulatedFrame = -1;
    // Kept as one value so that KeepLast can compare it with the subscribed callbacks and
    // unsubscribe it.
    const Action<> _present{this, &EffectRegistry::Present};
    std::vector<Handle<ParticleSystem>> _systemsNow;
    std::vector<Handle<Trail>> _trailsNow;
};

// Effects are blended, unlit and cast no shadow. The mask has the one bit of the owner's layer, so
// layer 3 gives 8; `& 31` keeps the shift within 32 bits.
DrawMesh EffectMesh(std::shared_ptr<const Mesh> mesh, const SceneObject& owner) {
    DrawMesh draw;
    draw.mesh = std::move(mesh);
    draw.castsShadow = false;
    draw.unlit = true;
    draw.transparent = true;
    draw.layerMask = 1u << (owner.Layer() & 31);
    return draw;
}

/// Winds the triangle clockwise as the viewer sees it.
void AddTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& viewer) {
    const Vec3& pa = mesh.positions[a];
    // A negative product means that the normal of a, b, c points away from the viewer; swapping
    // two corners turns it round. The order given by the caller therefore doesn't matter.
    if (glm::dot(glm::cross(mesh.positions[b] - pa, mesh.positions[c] - pa), viewer - pa) < 0) {
        std::swap(b, c);
    }
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

struct Camera {
    Vec3 position;
    Vec3 right;
    Vec3 up;
};

Camera CameraOf(const DrawView& view) {
    // The inverse of the view matrix places the camera in the world, so its first two columns are
    // the camera's right and up axes.
    const Mat4 world = glm::inverse(view.view);
    return {view.position, Normalized(Vec3(world[0])), Normalized(Vec3(world[1]))};
}

} // namespace

// Hands out a separate mesh for each call within a frame, because the views filled earlier still
// refer to theirs. A new frame starts again at the first mesh: two views need two meshes, however
// many frames follow. A returned mesh therefore keeps its contents only until it is reused in a
// later frame.
std::shared_ptr<Mesh> ViewMeshes::Next() {
    if (std::exchange(_frame, Time::FrameCount()) != Time::FrameCount()) {
        _used = 0;
    }
    if (_used == _meshes.size()) {
        _meshes.push_back(std::make_shared<Mesh>());
    }
    Mesh& mesh = *_meshes[_used];
    mesh.positions.clear();
    mesh.normals.clear();
    mesh.colors.clear();
    mesh.uvs.clear();
    mesh.indices.clear();
    // The same mesh object comes back with other contents, which the version makes noticeable.
    ++mesh.version;
    return _meshes[_used++];
}

void ColorKey::Describe(Fields& fields) {
    fields.Add("time", time);
    fields.Add("color", color);
}

// Expects the keys in order of time, as nothing here sorts them. With keys at 0, 0.5 and 1, time
// 0.75 gives the middle of the last two colors. Without keys the result is a default Color.
Color Gradient::Evaluate(float time) const {
    if (keys.empty()) {
        return {};
    }
    if (time <= keys.front().time) {
        return keys.front().color;
    }
    for (std::size_t index = 1; index < keys.size(); ++index) {
        const ColorKey& next = keys[index];
        if (time < next.time) {
            const ColorKey& last = keys[index - 1];
            return Lerp(last.color, next.color, InverseLerp(last.time, next.time, time));
        }
    }
    return keys.back().color;
}

void Gradient::Describe(Fields& fields) {
    fields.Add("keys", keys);
}

void ParticleBurst::Describe(Fields& fields) {
    fields.Add("time", time);
    fields.Add("count", count);
}

void ParticleSystem::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("duration", duration);
    fields.Add("looping", looping);
    fields.Add("playOnAwake", playOnAwake);
    fields.Add("maxParticles", maxParticles);
    fields.Add("startLifetime", startLifetime);
    fields.Add("startSpeed", startSpeed);
    fields.Add("startSize", startSize);
    fields.Add("startColor", startColor);
    fields.Add("gravityModifier", gravityModifier);
    fields.Add("simulationSpace", simulationSpace);
    fields.Add("rateOverTime", rateOverTime);
    fields.Add("bursts", bursts);
    fields.Add("shape", shape);
    fields.Add("angle", angle);
    fields.Add("radius", radius);
    fields.Add("colorOverLifetime", colorOverLifetime);
    fields.Add("sizeOverLifetime", sizeOverLifetime);
}

void ParticleSystem::OnEnable() {
    PerRun<EffectRegistry>().systems.emplace_back(this);
    if (playOnAwake) {
        Clear();
        // Play does nothing while emitting, so without this reset an effect disabled in mid-run
        // would carry on from its old time.
        _emitting = false;
        Play();
    }
}

void ParticleSystem::OnDisable() {
    std::erase(PerRun<EffectRegistry>().systems, Handle<ParticleSystem>(this));
}

// Calling this while emitting doesn't restart the effect. Once emission has ended it starts over
// from time 0, and particles still alive stay.
void ParticleSystem::Play() {
    if (_emitting) {
        return;
    }
    _time = 0;
    _rateRemainder = 0;
    _playing = true;
    _emitting = true;
}

// Without `clear`, the particles already out go on moving and aging until their lifetimes end,
// since Simulate steps them regardless of these flags.
void ParticleSystem::Stop(bool clear) {
    _playing = false;
    _emitting = false;
    if (clear) {
        Clear();
    }
}

void ParticleSystem::Clear() {
    _particles.clear();
}

// Works whether or not the system is playing. A count of zero or less emits nothing.
void ParticleSystem::Emit(int count) {
    Random& chance = Runtime::Current().Chance();
    for (int index = 0; index < count; ++index) {
        EmitOne(chance);
    }
}

void ParticleSystem::EmitOne(Random& chance) {
    // Particles beyond the limit are dropped, not saved for later.
    if (static_cast<int>(_particles.size()) >= maxParticles) {
        return;
    }
    constexpr float Turn = 2 * std::numbers::pi_v<float>;
    Vec3 position;
    Vec3 direction;
    if (shape == EmitterShape::Cone) {
        // The root spreads the points evenly over the disc, whose area grows with the square of
        // the distance; without it they would crowd at the center.
        const float distance = radius * std::sqrt(chance.Value());
        const float around = Turn * chance.Value();
        position = {distance * std::cos(around), distance * std::sin(around), 0};
        // Uniform over the cap of directions within the angle.
        const float z = 1 - chance.Value() * (1 - std::cos(glm::radians(std::clamp(angle, 0.f, 180.f))));
        // The sine that goes with the cosine `z`. Rounding could push 1 - z² just below zero,
        // hence the max.
        const float spread = std::sqrt(std::max(0.f, 1 - z * z));
        const float turn = Turn * chance.Value();
        direction = {spread * std::cos(turn), spread * std::sin(turn), z};
    } else {
        position = chance.InsideUnitSphere() * radius;
        direction = Normalized(position);
        // With a radius of 0 every position is the center and has no direction, so one is drawn
        // separately; otherwise the particle would not leave its place.
        while (direction == Vec3(0)) {
            direction = Normalized(chance.InsideUnitSphere());
        }
    }
    Particle particle;
    // The age is later divided by the lifetime, so it must stay above zero.
    particle.lifetime = std::max(1e-4f, chance.Range(startLifetime.x, startLifetime.y));
    particle.size = chance.Range(startSize.x, startSize.y);
    particle.color = startColor;
    const Vec3 velocity = direction * chance.Range(startSpeed.x, startSpeed.y);
    // World particles are placed once and then ignore the owner's motion; local ones keep the
    // owner's coordinates and follow it through ToWorld. The velocity is rotated only, so the
    // owner's scale doesn't change the speed.
    if (simulationSpace == SimulationSpace::World) {
        particle.position = Owner().TransformPoint(position);
        particle.velocity = Owner().Rotation() * velocity;
    } else {
        particle.position = position;
        particle.velocity = velocity;
    }
    _particles.push_back(particle);
}

// Fires the bursts from `from` (included) to `to` (excluded), so adjoining frames never fire one
// twice. `to` may lie beyond the duration when looping: with duration 2, the stretch 1.5 to 2.5 is
// handled as 1.5 to 2 and then 0 to 0.5. A duration of zero returns early, as the loop would never
// shorten the stretch.
void ParticleSystem::FireBursts(float from, float to) {
    if (duration <= 0) {
        return;
    }
    while (to > from) {
        const float end = std::min(to, duration);
        for (const ParticleBurst& burst : bursts) {
            if (burst.time >= from && burst.time < end) {
                Emit(burst.count);
            }
        }
        if (!looping || to < duration) {
            return;
        }
        from = 0;
        to -= duration;
    }
}

// Moves the old particles first and emits afterwards, so that new ones appear at the emitter with
// age 0. Removing the expired ones in between makes room under maxParticles.
void ParticleSystem::Simulate(float deltaTime) {
    deltaTime = std::max(0.f, deltaTime);
    Vec3 gravity(0, -EarthGravity * gravityModifier, 0);
    if (simulationSpace == SimulationSpace::Local) {
        // Local particles move along the owner's axes, so world down is turned into them; a tilted
        // owner would otherwise tilt the fall.
        gravity = glm::inverse(Owner().Rotation()) * gravity;
    }
    for (Particle& particle : _particles) {
        particle.age += deltaTime;
        particle.velocity += gravity * deltaTime;
        particle.position += particle.velocity * deltaTime;
    }
    std::erase_if(_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });

    if (_emitting) {
        const float from = _time;
        float to = _time + deltaTime;
        if (!looping) {
            to = std::min(to, duration);
        }
        // Carries fractions of a particle over to the next frame. A rate of 10 with steps of 0.25
        // s gives 2.5: two are emitted now and three in the next frame.
        _rateRemainder += static_cast<double>(std::max(0.f, rateOverTime)) * (to - from);
        const int count = static_cast<int>(std::floor(_rateRemainder));
        _rateRemainder -= count;
        Emit(count);
        // Needs the end time before it is wrapped below, to see that a loop was crossed.
        FireBursts(from, to);
        if (looping) {
            // Keeps what goes past the end: with duration 2, a time of 2.5 continues at 0.5. A
            // zero duration must not reach fmod, which would give NaN.
            _time = duration > 0 ? std::fmod(to, duration) : 0;
        } else {
            _time = to;
            _emitting = _time < duration;
        }
    }
    // After emission has ended by itself, the system counts as playing until its last particle is
    // gone.
    if (!_emitting && _particles.empty()) {
        _playing = false;
    }
}

Vec3 ParticleSystem::ToWorld(const Vec3& position) const {
    return simulationSpace == SimulationSpace::World ? position : Owner().TransformPoint(position);
}

std::vector<ParticleSample> ParticleSystem::Particles() const {
    std::vector<ParticleSample> samples;
    samples.reserve(_particles.size());
    for (const Particle& particle : _particles) {
        // Expired particles are removed in Simulate, so this share of the lifetime stays below 1.
        const float life = particle.age / particle.lifetime;
        // A curve without keys evaluates to 0 and would make the particles vanish, so it counts as
        // "unchanged" here.
        const float scale = sizeOverLifetime.Empty() ? 1 : sizeOverLifetime.Evaluate(life);
        samples.push_back(
            {ToWorld(particle.position), particle.size * scale, particle.color * colorOverLifetime.Evaluate(life)});
    }
    return samples;
}

// Draws each particle as a square facing the camera, all in one mesh per view. Without particles
// no mesh is taken from the pool.
void ParticleSystem::AddTo(DrawView& view) {
    if (_particles.empty()) {
        return;
    }
    const Camera camera = CameraOf(view);
    const std::shared_ptr<Mesh> mesh = _meshes.Next();
    for (const ParticleSample& particle : Particles()) {
        const Vec3 right = camera.right * (particle.size / 2);
        const Vec3 up = camera.up * (particle.size / 2);
        const auto first = static_cast<std::uint32_t>(mesh->positions.size());
        // Corners run from lower left to upper left, upper right and lower right. The texture
        // coordinates and the two triangles below count on this order.
        mesh->positions.insert(mesh->positions.end(), {particle.position - right - up, particle.position - right + up,
                                                       particle.position + right + up, particle.position + right - up});
        mesh->uvs.insert(mesh->uvs.end(), {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)});
        const Vec3 normal = Normalized(camera.position - particle.position);
        for (int corner = 0; corner < 4; ++corner) {
            mesh->normals.push_back(normal);
            mesh->colors.push_back(particle.color);
        }
        AddTriangle(*mesh, first, first + 1, first + 2, camera.position);
        AddTriangle(*mesh, first, first + 2, first + 3, camera.position);
    }
    view.meshes.push_back(EffectMesh(mesh, Owner()));
}

void Trail::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("time", time);
    fields.Add("startWidth", startWidth);
    fields.Add("endWidth", endWidth);
    fields.Add("startColor", startColor);
    fields.Add("endColor", endColor);
    fields.Add("minVertexDistance", minVertexDistance);
    fields.Add("emitting", emitting);
}

void Trail::OnEnable() {
    PerRun<EffectRegistry>().trails.emplace_back(this);
    Clear();
}

void Trail::OnDisable() {
    std::erase(PerRun<EffectRegistry>().trails, Handle<Trail>(this));
}

// The newest point is at the front and the oldest at the back, so removal can stop at the first
// point still young enough. Points expire even when not emitting, which lets a trail run out.
void Trail::Simulate() {
    const double now = Time::Now();
    while (!_points.empty() && now - _points.back().born >= time) {
        _points.pop_back();
    }
    const Vec3 position = Owner().Position();
    // An owner at rest adds no points, so its trail shrinks until it is empty; then a single point
    // is set at its place again.
    if (emitting && (_points.empty() || glm::distance(_points.front().position, position) >= minVertexDistance)) {
        _points.push_front({position, now});
    }
}

std::vector<TrailPoint> Trail::Points() const {
    std::vector<TrailPoint> points;
    if (_points.empty()) {
        return points;
    }
    const double now = Time::Now();
    const auto add = [&](const Vec3& position, double age) {
        // With a time of 2, a point aged 0.5 is a quarter of the way from the start to the end
        // width and color. A time of zero or less goes straight to the end values.
        const float share = time > 0 ? Clamp01(static_cast<float>(age / time)) : 1;
        points.push_back({position, Lerp(startWidth, endWidth, share), Lerp(startColor, endColor, share)});
    };
    const Vec3 head = Owner().Position();
    // Stored points lag behind the owner by up to minVertexDistance, so its present place is added
    // as the newest point to keep the trail attached. It is not stored.
    if (emitting && head != _points.front().position) {
        add(head, 0);
    }
    for (const Point& point : _points) {
        add(point.position, now - point.born);
    }
    return points;
}

void Trail::AddTo(DrawView& view) {
    const std::vector<TrailPoint> points = Points();
    // One point makes no ribbon, and `last` below must not be zero because it is a divisor.
    if (points.size() < 2) {
        return;
    }
    const Camera camera = CameraOf(view);
    const std::shared_ptr<Mesh> mesh = _meshes.Next();
    const std::size_t last = points.size() - 1;
    for (std::size_t index = 0; index <= last; ++index) {
        const TrailPoint& point = points[index];
        // The direction runs from the previous point to the next; at the ends the point itself
        // stands in for the missing neighbour.
        const Vec3 along = points[std::min(index + 1, last)].position - points[index > 0 ? index - 1 : 0].position;
        const Vec3 toCamera = camera.position - point.position;
        Vec3 side = Normalized(glm::cross(along, toCamera));
        // The cross product vanishes where the trail runs straight at the camera or the neighbours
        // coincide; the camera's up axis then keeps the ribbon's width.
        side = side == Vec3(0) ? camera.up : side;
        mesh->positions.insert(mesh->positions.end(),
                               {point.position - side * (point.width / 2), point.position + side * (point.width / 2)});
        const float v = static_cast<float>(index) / static_cast<float>(last);
        mesh->uvs.insert(mesh->uvs.end(), {Vec2(0, v), Vec2(1, v)});
        const Vec3 normal = Normalized(toCamera);
        mesh->normals.insert(mesh->normals.end(), {normal, normal});
        mesh->colors.insert(mesh->colors.end(), {point.color, point.color});
        if (index > 0) {
            // Each point adds two vertices, so point 3 has 6 and 7 and is joined to 4 and 5 of the
            // point before.
            const auto left = static_cast<std::uint32_t>(2 * index);
            AddTriangle(*mesh, left - 2, left - 1, left, camera.position);
            AddTriangle(*mesh, left - 1, left + 1, left, camera.position);
        }
    }
    view.meshes.push_back(EffectMesh(mesh, Owner()));
}

void AddEffectsTo(DrawView& view) {
    EffectRegistry& registry = PerRun<EffectRegistry>();
    // Must come before the lists are fetched: it brings the effects up to this frame and refills
    // the same lists itself.
    registry.CatchUp();
    // Tests the same layer bit that EffectMesh puts in the layer mask: layer 3 is seen if the
    // culling mask contains 8.
    const auto seen = [&](const Component& effect) { return (view.cullingMask >> (effect.Owner().Layer() & 31)) & 1u; };
    for (const Handle<ParticleSystem>& system : registry.SystemsNow()) {
        if (ParticleSystem* live = system.Get(); live && seen(*live)) {
            live->AddTo(view);
        }
    }
    for (const Handle<Trail>& trail : registry.TrailsNow()) {
        if (Trail* live = trail.Get(); live && seen(*live)) {
            live->AddTo(view);
        }
    }
}

} // namespace Engine
