/*
 * Software rendering lets tests look at pixels without a graphics device. Quads become triangles,
 * each covered pixel gets an interpolated colour, an optional texture tint and a blend over what
 * is already there, so the order of the draw list decides the picture. Rows are kept bottom up
 * like screen coordinates and are turned over only when a PNG is written. A test can read single
 * pixels, or save the current draw list as an image.
 */
#include "Raster.h"

#include "engine/platform/Screen.h"

#include <fmt/format.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Tests {
namespace {

using namespace Engine;

// Nearest-pixel lookup. With a width of 4, uv.x 0.6 gives floor(2.4) = 2, while 1.0 gives 4 and is
// clamped to 3, the last column.
Color Sample(const Texture& texture, Vec2 uv) {
    const int x =
        std::clamp(static_cast<int>(std::floor(uv.x * static_cast<float>(texture.width))), 0, texture.width - 1);
    // Texture rows are stored from the top while v grows upward, hence 1 - uv.y: v = 1 reads row
    // 0.
    const int row = std::clamp(static_cast<int>(std::floor((1 - uv.y) * static_cast<float>(texture.height))), 0,
                               texture.height - 1);
    const std::size_t index = static_cast<std::size_t>(row) * texture.width + x;
    const std::vector<std::uint8_t>& pixels = texture.Pixels();
    if (texture.format == Texture::Format::Alpha) {
        // An Alpha texture holds one byte per pixel, so the index is not multiplied by 4. White
        // keeps the vertex colour, and the byte scales only its alpha.
        return {1, 1, 1, static_cast<float>(pixels.at(index)) / 255};
    }
    const std::uint8_t* pixel = &pixels.at(index * 4);
    return {pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f};
}

// Twice the signed area of triangle abc, positive when the corners run counterclockwise with y
// upward.
float Cross(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

} // namespace

Raster::Raster(int w, int h, Color background)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, background) {}

void Raster::Draw(const std::vector<DrawQuad>& quads) {
    for (const DrawQuad& quad : quads) {
        // The two triangles share the diagonal from corner 0 to corner 2, so the corners must go
        // round the quad in order.
        for (const auto& triangle : {std::array{0, 1, 2}, std::array{0, 2, 3}}) {
            const UiVertex& a = quad.corners[triangle[0]];
            const UiVertex& b = quad.corners[triangle[1]];
            const UiVertex& c = quad.corners[triangle[2]];
            const float area = Cross(a.position, b.position, c.position);
            // A triangle without area covers nothing, and the weights below divide by the area.
            if (std::abs(area) < 1e-6f) {
                continue;
            }
            // The triangle's bounding box cut to the clip rectangle, given as x, y, width and
            // height. Where they don't overlap, high falls below low and the loops have nothing to
            // visit.
            const Vec2 low =
                glm::max(glm::min(glm::min(a.position, b.position), c.position), Vec2(quad.clip.x, quad.clip.y));
            const Vec2 high = glm::min(glm::max(glm::max(a.position, b.position), c.position),
                                       Vec2(quad.clip.x + quad.clip.z, quad.clip.y + quad.clip.w));
            for (int y = std::max(0, static_cast<int>(std::floor(low.y)));
                 y < std::min(height, static_cast<int>(std::ceil(high.y))); ++y) {
                for (int x = std::max(0, static_cast<int>(std::floor(low.x)));
                     x < std::min(width, static_cast<int>(std::ceil(high.x))); ++x) {
                    const Vec2 point(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                    // Barycentric weights: each corner's share is the area of the triangle
                    // opposite it over the whole. Dividing by the signed area cancels the winding,
                    // so clockwise and counterclockwise triangles both pass the sign test.
                    const float wa = Cross(b.position, c.position, point) / area;
                    const float wb = Cross(c.position, a.position, point) / area;
                    const float wc = 1 - wa - wb;
                    if (wa < 0 || wb < 0 || wc < 0) {
                        continue;
                    }
                    Color color{a.color.r * wa + b.color.r * wb + c.color.r * wc,
                                a.color.g * wa + b.color.g * wb + c.color.g * wc,
                                a.color.b * wa + b.color.b * wb + c.color.b * wc,
                                a.color.a * wa + b.color.a * wb + c.color.a * wc};
                    if (quad.texture) {
                        color = color * Sample(*quad.texture, a.uv * wa + b.uv * wb + c.uv * wc);
                    }
                    Color& target = pixels[static_cast<std::size_t>(y) * width + x];
                    // Blends with straight alpha: white at alpha 0.25 over 0.2 gives 0.25 + 0.15 =
                    // 0.4. The result is opaque, as the background is taken to be.
                    target = {color.r * color.a + target.r * (1 - color.a),
                              color.g * color.a + target.g * (1 - color.a),
                              color.b * color.a + target.b * (1 - color.a), 1};
                }
            }
        }
    }
}

// The point must lie inside the raster, since x = width would index the next row.
Color Raster::At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * width + x];
}

void Raster::SavePng(const std::string& path) const {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // PNG rows run from the top, so at a height of 1920 the first one written is row 1919.
            const Color& color = At(x, height - 1 - y);
            std::uint8_t* out = &bytes[(static_cast<std::size_t>(y) * width + x) * 4];
            // Clamped before the cast, because a value above 1 would not fit a byte. 0.2 becomes
            // 51.
            out[0] = static_cast<std::uint8_t>(std::lround(Clamp01(color.r) * 255));
            out[1] = static_cast<std::uint8_t>(std::lround(Clamp01(color.g) * 255));
            out[2] = static_cast<std::uint8_t>(std::lround(Clamp01(color.b) * 255));
            out[3] = 255;
        }
    }
    png_image image{};
    // libpng's simplified API wants a zeroed struct with its version set. In the write call, the
    // first 0 says the data is already 8-bit and the second that rows are tightly packed.
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr);
}

void Shoot(const std::string& name, Color background) {
    const char* folder = std::getenv("VANTARI_SCREENSHOTS");
    // Returns before a raster is allocated, so ordinary runs pay nothing for the calls left in
    // tests.
    if (!folder) {
        return;
    }
    const Vec2 size = Engine::Screen::Instance().size;
    Raster raster(static_cast<int>(size.x), static_cast<int>(size.y), background);
    raster.Draw(Engine::DrawList::Current().quads);
    raster.SavePng(fmt::format("{}/{}.png", folder, name));
}

} // namespace Tests
