/*
 * Lays a moving band of light over what a graphic has drawn. Update moves the clock, Location
 * turns it into a share of the sweep, and DrawOver places the band in the graphic's local space,
 * lets the graphic populate a private list of quads and cuts each of them to the band. The new
 * quads keep the uv and clip of the old ones but take their colour from the effect, so an RGBA
 * texture is replaced by an Alpha copy from a cache kept for the run.
 */
#include "engine/ui/ShineEffect.h"

#include "engine/assets/Fields.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"

#include <glm/mat3x3.hpp>

#include <map>

namespace Engine {
namespace {

/// The coverage of each RGBA texture that a shine has drawn over, as an Alpha texture, made once a run.
struct ShineMasks {
    struct Mask {
        // Weak, so that the cache does not keep a texture alive, and so that a new texture at a
        // reused address is told from the old one.
        std::weak_ptr<const Texture> source;
        std::uint32_t version = 0;
        std::shared_ptr<const Texture> coverage;
    };

    // Null and Alpha textures come back as they are, since they hold no colour to strip.
    std::shared_ptr<const Texture> For(const std::shared_ptr<const Texture>& texture) {
        if (!texture || texture->format == Texture::Format::Alpha) {
            return texture;
        }
        std::erase_if(masks, [](const auto& entry) { return entry.second.source.expired(); });
        Mask& mask = masks[texture.get()];
        // A raised version means that the pixels changed in place, as VideoPlayer::Present does,
        // so the copy is made anew.
        if (!mask.coverage || mask.source.lock() != texture || mask.version != texture->version) {
            auto coverage = std::make_shared<Texture>();
            coverage->width = texture->width;
            coverage->height = texture->height;
            coverage->format = Texture::Format::Alpha;
            const std::vector<std::uint8_t>& pixels = texture->Pixels();
            coverage->pixels.reserve(pixels.size() / 4);
            // Alpha is the fourth byte of each pixel: eight bytes, or two pixels, give the bytes
            // at 3 and 7.
            for (std::size_t pixel = 3; pixel < pixels.size(); pixel += 4) {
                coverage->pixels.push_back(pixels[pixel]);
            }
            mask = {texture, texture->version, std::move(coverage)};
        }
        return mask.coverage;
    }

    std::map<const Texture*, Mask> masks;
};

struct Vertex {
    Vec2 local;
    Vec2 uv;
    float alpha;
};

/// The part of a convex polygon on the side of the line where dot(local, normal) >= limit (or <=, when `below`).
std::vector<Vertex> Clip(const std::vector<Vertex>& polygon, Vec2 normal, float limit, bool below) {
    std::vector<Vertex> kept;
    const auto inside = [&](const Vertex& vertex) {
        const float distance = glm::dot(vertex.local, normal) - limit;
        return below ? distance <= 0 : distance >= 0;
    };
    for (std::size_t index = 0; index < polygon.size(); ++index) {
        const Vertex& from = polygon[index];
        const Vertex& to = polygon[(index + 1) % polygon.size()];
        if (inside(from)) {
            kept.push_back(from);
        }
        // The edge crosses the line, so the crossing point joins the polygon. With distances a =
        // -2 and b = 6, t is -2 / -8 = 0.25. The two ends lie on different sides, so a - b is not
        // zero. An end exactly on the line may come out twice, which adds no area.
        if (inside(from) != inside(to)) {
            const float a = glm::dot(from.local, normal) - limit;
            const float b = glm::dot(to.local, normal) - limit;
            const float t = a / (a - b);
            kept.push_back({from.local + (to.local - from.local) * t, from.uv + (to.uv - from.uv) * t,
                            from.alpha + (to.alpha - from.alpha) * t});
        }
    }
    return kept;
}

} // namespace

void ShineEffect::Describe(Fields& fields) {
    fields.Add("color", _color);
    fields.Add("width", _width);
    fields.Add("rotation", _rotation);
    fields.Add("duration", _duration);
    fields.Add("interval", _interval);
    fields.Add("loop", _loop);
    fields.Add("playOnEnable", _playOnEnable);
}

void ShineEffect::Play() {
    _playing = true;
    _elapsed = 0;
}

void ShineEffect::OnEnable() {
    if (_playOnEnable) {
        Play();
    }
}

void ShineEffect::Update() {
    if (!_playing) {
        return;
    }
    _elapsed += Time::UnscaledDeltaTime();
    // The lower bound keeps the divisor of fmod above zero.
    const float cycle = std::max(_duration, 1e-3f) + std::max(_interval, 0.0f);
    if (_elapsed >= _duration && !_loop) {
        _playing = false;
    } else if (_elapsed >= cycle) {
        // The overrun is kept: with a cycle of 2.8 seconds, 2.85 becomes 0.05 and loops do not
        // drift.
        _elapsed = std::fmod(_elapsed, cycle);
    }
}

// Also empty in the pause between two sweeps, while IsPlaying() still says true.
std::optional<float> ShineEffect::Location() const {
    if (!_playing || _duration <= 0 || _elapsed >= _duration) {
        return std::nullopt;
    }
    return _elapsed / _duration;
}

void ShineEffect::DrawOver(const Graphic& graphic, const QuadBuilder& builder) const {
    const auto location = Location();
    const RectTransform* transform = graphic.GetRectTransform();
    if (!location || !builder.quads || !transform || glm::determinant(builder.toScreen) == 0) {
        return;
    }
    // What the graphic drew, each quad cut to the band's rising and falling halves.
    std::vector<DrawQuad> drawn;
    // The copy differs only in its list, so the graphic's own quads are not added to the real one
    // a second time.
    QuadBuilder own = builder;
    own.quads = &drawn;
    graphic.Populate(own);
    const Affine toLocal = glm::inverse(builder.toScreen);

    const Rect rect = transform->LocalRect();
    const float angle = glm::radians(_rotation);
    // Points across the band. At 20 degrees it is about (0.94, -0.34), right and slightly down,
    // which leans the band's top to the right.
    const Vec2 normal(std::cos(angle), -std::sin(angle));
    float low = 1e30f;
    float high = -1e30f;
    for (const Vec2& corner : {rect.min, rect.Max(), Vec2(rect.min.x, rect.Max().y), Vec2(rect.Max().x, rect.min.y)}) {
        low = std::min(low, glm::dot(corner, normal));
        high = std::max(high, glm::dot(corner, normal));
    }
    const float half = std::max(_width * rect.size.x * 0.5f, 1e-3f);
    // The band starts and ends just outside the rectangle. With low 0, high 200 and half 25, the
    // middle runs from -25 to 225 and is at 100 halfway.
    const float middle = low - half + (high - low + 2 * half) * *location;

    auto& masks = PerRun<ShineMasks>();
    for (const DrawQuad& quad : drawn) {
        std::vector<Vertex> polygon;
        polygon.reserve(quad.corners.size());
        for (const UiVertex& corner : quad.corners) {
            polygon.push_back({Apply(toLocal, corner.position), corner.uv, corner.color.a});
        }
        const auto texture = masks.For(quad.texture);
        // Strength climbs to the middle and falls after it. Corner colours blend evenly over a
        // quad, so one quad across both halves would miss the peak.
        for (const bool rising : {true, false}) {
            auto part = Clip(polygon, normal, rising ? middle - half : middle, false);
            part = Clip(part, normal, rising ? middle : middle + half, true);
            if (part.size() < 3) {
                continue;
            }
            const auto corner = [&](const Vertex& vertex) {
                const float distance = glm::dot(vertex.local, normal);
                // With the middle at 100 and half 25, a corner at 90 gets (90 - 75) / 25 = 0.6,
                // and so does one at 110.
                const float strength =
                    Clamp01(rising ? (distance - (middle - half)) / half : (middle + half - distance) / half);
                return UiVertex{Apply(builder.toScreen, vertex.local), vertex.uv,
                                _color.WithAlpha(_color.a * strength * vertex.alpha)};
            };
            // A fan of quads, the last one a triangle when the count is odd.
            for (std::size_t next = 1; next + 1 < part.size(); next += 2) {
                // Five corners give the quads 0, 1, 2, 3 and 0, 3, 4, 4.
                const std::size_t last = std::min(next + 2, part.size() - 1);
                DrawQuad& shine = builder.quads->emplace_back();
                shine.corners = {corner(part[0]), corner(part[next]), corner(part[next + 1]), corner(part[last])};
                shine.texture = texture;
                shine.clip = quad.clip;
            }
        }
    }
}

} // namespace Engine
