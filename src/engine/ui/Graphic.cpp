/*
 * Turns images into textured, coloured quads for the canvas to draw. A Populate method takes the
 * rectangle from the RectTransform and the texture area from the sprite or uvRect, then hands
 * corners to a QuadBuilder, which moves them to the screen and applies alpha and clip. Image
 * chooses between one plain quad, a grid of nine for sliced sprites, and partial shapes for fills.
 * Textures named by file come from LoadTexture, which shares them through one cache.
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/Fields.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <fmt/format.h>

#include <numbers>

namespace Engine {
namespace {

struct TextureCache {
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> byFile;
};

} // namespace

// The result is cached even when it is null, so a missing picture is looked up and logged once,
// and later calls get null quietly.
std::shared_ptr<const Texture> LoadTexture(std::string_view file) {
    auto& cache = PerRun<TextureCache>().byFile;
    if (const auto found = cache.find(file); found != cache.end()) {
        return found->second;
    }
    std::shared_ptr<const Texture> texture;
    if (const auto bytes = Resources::LoadBytes(file)) {
        texture = Texture::FromPng(file, *bytes);
    } else {
        Log::Error(fmt::format("The picture {} is missing", file));
    }
    cache.emplace(std::string(file), texture);
    return texture;
}

void Sprite::Describe(Fields& fields) {
    fields.Add("texture", _file);
    fields.Add("rect", _rect);
    fields.Add("border", _border);
    fields.Add("pixelsPerUnit", _pixelsPerUnit);
}

void Sprite::OnLoaded() {
    // A sprite that names no file is valid and simply has no texture. One that names an unreadable
    // file fails to load.
    if (!_file.empty()) {
        _texture = LoadTexture(_file);
        if (!_texture) {
            throw std::runtime_error("its texture " + _file + " cannot be read");
        }
    }
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<const Texture> texture, float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    sprite->_texture = std::move(texture);
    sprite->_pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

// The values are x, y, width and height. A rect without a positive width and height means the
// whole texture, and with no texture either the result is 1 by 1, which keeps the divisions by its
// size valid.
Vec4 Sprite::PixelRect() const {
    if (_rect.z > 0 && _rect.w > 0) {
        return _rect;
    }
    return _texture ? Vec4(0, 0, _texture->width, _texture->height) : Vec4(0, 0, 1, 1);
}

// Converts to min u, min v, max u, max v. A rect of (32, 0, 32, 64) in a 128 by 64 texture gives
// (0.25, 0, 0.5, 1).
Vec4 Sprite::Uv() const {
    const Vec4 rect = PixelRect();
    const Vec2 size = _texture ? Vec2(_texture->width, _texture->height) : Vec2(1);
    return {rect.x / size.x, rect.y / size.y, (rect.x + rect.z) / size.x, (rect.y + rect.w) / size.y};
}

void QuadBuilder::Add(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs,
                      const std::array<Color, 4>& colors, const std::shared_ptr<const Texture>& texture) const {
    // A builder without a list to fill accepts the calls and drops the quads.
    if (!quads) {
        return;
    }
    DrawQuad& quad = quads->emplace_back();
    for (int i = 0; i < 4; ++i) {
        // The builder's alpha multiplies that of the corner, so 0.5 on 0.5 draws at 0.25.
        quad.corners[i] = {Apply(toScreen, corners[i]), uvs[i], colors[i].WithAlpha(colors[i].a * alpha)};
    }
    quad.texture = texture;
    quad.clip = clip;
}

void QuadBuilder::AddRect(const Rect& rect, Vec4 uv, Color color, const std::shared_ptr<const Texture>& texture) const {
    const Vec2 low = rect.min;
    const Vec2 high = rect.Max();
    // Corners run from the bottom left to the bottom right, top right and top left. The texture
    // coordinates must keep the same order, or the picture would be twisted.
    Add({low, Vec2(high.x, low.y), high, Vec2(low.x, high.y)},
        {Vec2(uv.x, uv.y), Vec2(uv.z, uv.y), Vec2(uv.z, uv.w), Vec2(uv.x, uv.w)}, {color, color, color, color},
        texture);
}

void Graphic::Describe(Fields& fields) {
    fields.Add("color", _color);
    fields.Add("raycastTarget", _raycastTarget);
}

void Graphic::OnCreate() {
    // An existing RectTransform keeps its settings; only one added here gets the anchors from 0 to
    // 1 and no extra size.
    if (!GetRectTransform()) {
        auto& rect = Owner().AddComponent<RectTransform>();
        rect.SetAnchorMin(Vec2(0));
        rect.SetAnchorMax(Vec2(1));
        rect.SetSizeDelta(Vec2(0));
    }
}

void Image::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields.Add("sprite", _sprite);
    fields.Add("type", _type);
    fields.Add("preserveAspect", _preserveAspect);
    fields.Add("fillCenter", _fillCenter);
    fields.Add("fillMethod", _fillMethod);
    fields.Add("fillAmount", _fillAmount);
    fields.Add("fillOrigin", _fillOrigin);
    fields.Add("fillClockwise", _fillClockwise);
    fields.Add("pixelsPerUnitMultiplier", _pixelsPerUnitMultiplier);
}

std::optional<Vec2> Image::PreferredSize() const {
    if (!_sprite) {
        return std::nullopt;
    }
    const Vec4 rect = _sprite->PixelRect();
    // At 100 pixels per unit the size equals the sprite's pixels. A 64 by 32 sprite at 200 prefers
    // 32 by 16.
    return Vec2(rect.z, rect.w) * (100 / _sprite->PixelsPerUnit());
}

// Fits the sprite's proportions inside the rectangle and centres the result. A 200 by 100 sprite
// in a 300 by 100 rectangle has aspect 2 against 3, so the width becomes 200 and the left edge
// moves in by 50. Sliced images are exempt, since they are meant to stretch between their borders.
Rect Image::DrawnRect(const Rect& rect) const {
    if (!_preserveAspect || !_sprite || _type == ImageType::Sliced) {
        return rect;
    }
    const Vec4 pixels = _sprite->PixelRect();
    const float aspect = pixels.z / pixels.w;
    Vec2 size = rect.size;
    if (size.x / size.y > aspect) {
        size.x = size.y * aspect;
    } else {
        size.y = size.x / aspect;
    }
    return {rect.min + (rect.size - size) * 0.5f, size};
}

void Image::Populate(const QuadBuilder& builder) const {
    const RectTransform* transform = GetRectTransform();
    if (!transform) {
        return;
    }
    const Rect rect = DrawnRect(transform->LocalRect());
    const Vec4 uv = _sprite ? _sprite->Uv() : Vec4(0, 0, 1, 1);
    const Color color = DrawnColor();
    // Slicing needs the sprite's borders, so a sliced image without a sprite falls through to the
    // plain quad. A filled one works without a sprite.
    if (_type == ImageType::Sliced && _sprite) {
        PopulateSliced(builder, rect, uv, color);
    } else if (_type == ImageType::Filled) {
        PopulateFilled(builder, rect, uv, color);
    } else {
        builder.AddRect(rect, uv, color, _sprite ? _sprite->GetTexture() : nullptr);
    }
}

// Cuts the rectangle into three columns and three rows. The corners keep the border's size, while
// the parts between them stretch. Border holds left, bottom, right and top, in sprite pixels.
void Image::PopulateSliced(const QuadBuilder& builder, const Rect& rect, Vec4 uv, Color color) const {
    const Vec4 pixels = _sprite->PixelRect();
    const Vec4 border = _sprite->Border();
    // A sprite at 200 pixels per unit with a multiplier of 1 and 100 reference pixels gives 2, so
    // a border of 20 pixels is drawn 10 wide.
    const float pixelsPerUnit = _sprite->PixelsPerUnit() * _pixelsPerUnitMultiplier / builder.referencePixels;
    Vec4 edge = border / pixelsPerUnit;
    // Borders wider than the rectangle shrink together, so that they meet in the middle.
    for (int axis = 0; axis < 2; ++axis) {
        // The total is taken before either edge changes, so both shrink by the same factor. Edges
        // of 30 and 10 in a width of 20 become 15 and 5.
        const float total = edge[axis] + edge[axis + 2];
        if (total > rect.size[axis] && total > 0) {
            edge[axis] *= rect.size[axis] / total;
            edge[axis + 2] *= rect.size[axis] / total;
        }
    }
    const std::array<float, 4> xs{rect.min.x, rect.min.x + edge.x, rect.Max().x - edge.z, rect.Max().x};
    const std::array<float, 4> ys{rect.min.y, rect.min.y + edge.y, rect.Max().y - edge.w, rect.Max().y};
    const Vec2 uvSize(uv.z - uv.x, uv.w - uv.y);
    // The cuts in the texture use the unshrunk border as a share of the sprite's rect, so a narrow
    // image squeezes its border picture rather than cropping it.
    const std::array<float, 4> us{uv.x, uv.x + border.x / pixels.z * uvSize.x, uv.z - border.z / pixels.z * uvSize.x,
                                  uv.z};
    const std::array<float, 4> vs{uv.y, uv.y + border.y / pixels.w * uvSize.y, uv.w - border.w / pixels.w * uvSize.y,
                                  uv.w};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !_fillCenter) {
                continue;
            }
            const Rect part{{xs[column], ys[row]}, {xs[column + 1] - xs[column], ys[row + 1] - ys[row]}};
            // Missing borders, or borders that meet in the middle, leave parts with no area, which
            // need no quad.
            if (part.size.x <= 0 || part.size.y <= 0) {
                continue;
            }
            builder.AddRect(part, {us[column], vs[row], us[column + 1], vs[row + 1]}, color, _sprite->GetTexture());
        }
    }
}

namespace {

// A quarter turn with y up: (0, 1) becomes (1, 0). Counterclockwise is the inverse.
Vec2 Clockwise(Vec2 direction) {
    return {direction.y, -direction.x};
}

Vec2 Counterclockwise(Vec2 direction) {
    return {-direction.y, direction.x};
}

/// The part of a sweep of `share` of a quarter turn, in a square whose corner (0, 0) is the centre, which starts
/// along its x axis and turns towards its y axis.
std::array<Vec2, 4> QuarterSweep(float share) {
    const float angle = share * std::numbers::pi_v<float> / 2;
    // A full quarter is handled apart because the tangent has no finite value at 90 degrees, where
    // rounding could even make it negative.
    if (share >= 1) {
        return {Vec2(0), Vec2(1, 0), Vec2(1), Vec2(0, 1)};
    }
    const float rise = std::tan(angle);
    // Up to 45 degrees the sweep ends on the side x = 1 and is a triangle, so its last corner is
    // given twice to make four. A share of 0.4 is 36 degrees and ends at about (1, 0.73).
    if (rise <= 1) {
        return {Vec2(0), Vec2(1, 0), Vec2(1, rise), Vec2(1, rise)};
    }
    // Past 45 degrees the sweep takes in the far corner and ends on the side y = 1. A share of
    // 0.75 is 67.5 degrees and ends at about (0.41, 1).
    return {Vec2(0), Vec2(1, 0), Vec2(1), Vec2(1 / rise, 1)};
}

} // namespace

void Image::PopulateFilled(const QuadBuilder& builder, const Rect& rect, Vec4 uv, Color color) const {
    const auto texture = _sprite ? _sprite->GetTexture() : nullptr;
    const float amount = Clamp01(_fillAmount);
    if (amount <= 0) {
        return;
    }
    // Takes texture coordinates from a point's place in the full rectangle, so a partial fill
    // uncovers the picture instead of squeezing it.
    const auto uvAt = [&](Vec2 point) {
        const Vec2 share = (point - rect.min) / rect.size;
        return Vec2(uv.x + (uv.z - uv.x) * share.x, uv.y + (uv.w - uv.y) * share.y);
    };
    if (_fillMethod == FillMethod::Horizontal || _fillMethod == FillMethod::Vertical) {
        const int axis = _fillMethod == FillMethod::Horizontal ? 0 : 1;
        Rect part = rect;
        part.size[axis] *= amount;
        // Origin 1 fills from the right or the top, other values from the left or the bottom. A
        // width of 200 at 0.25 gives a part 50 wide, which origin 1 moves to begin 150 from the
        // left.
        if (_fillOrigin == 1) {
            part.min[axis] = rect.Max()[axis] - part.size[axis];
        }
        const Vec2 low = uvAt(part.min);
        const Vec2 high = uvAt(part.Max());
        builder.AddRect(part, {low.x, low.y, high.x, high.y}, color, texture);
        return;
    }
    // A radial fill is cut into quarter sweeps about its centre, each a quad.
    const Vec2 low = rect.min;
    const Vec2 high = rect.Max();
    const Vec2 middle = rect.Center();
    Vec2 centre;
    Vec2 start;
    int quarters = 4;
    // Keeps the index within the four entries of the tables below, whatever the stored value is.
    const int origin = _fillOrigin & 3;
    if (_fillMethod == FillMethod::Radial90) {
        // Origins go round from the bottom left to the top left, top right and bottom right. Each
        // clockwise start points along the side from which a clockwise quarter turn stays inside
        // the rectangle.
        constexpr std::array corners{Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)};
        constexpr std::array clockwiseStarts{Vec2(0, 1), Vec2(1, 0), Vec2(0, -1), Vec2(-1, 0)};
        centre = low + rect.size * corners[origin];
        // Going the other way, the sweep starts on the side where the clockwise one would end,
        // hence the extra turn.
        start = _fillClockwise ? clockwiseStarts[origin] : Clockwise(clockwiseStarts[origin]);
        quarters = 1;
    } else if (_fillMethod == FillMethod::Radial180) {
        constexpr std::array inwards{Vec2(0, 1), Vec2(1, 0), Vec2(0, -1), Vec2(-1, 0)};
        const Vec2& inward = inwards[origin];
        // Steps back from the middle by half the size, which puts the centre on the middle of the
        // side opposite to the inward direction. The sweep then starts along that side and passes
        // through inward after one quarter.
        centre = middle - inward * rect.size * 0.5f;
        start = _fillClockwise ? Counterclockwise(inward) : Clockwise(inward);
        quarters = 2;
    } else {
        constexpr std::array starts{Vec2(0, -1), Vec2(1, 0), Vec2(0, 1), Vec2(-1, 0)};
        centre = middle;
        start = starts[origin];
    }
    const auto reach = [&](Vec2 direction) {
        // How far the rectangle's edge lies from the centre in that direction.
        const float toHigh = glm::dot(high - centre, glm::abs(direction));
        const float toLow = glm::dot(centre - low, glm::abs(direction));
        return direction * (direction.x + direction.y > 0 ? toHigh : toLow);
    };
    Vec2 along = start;
    for (int quarter = 0; quarter < quarters; ++quarter) {
        const Vec2 next = _fillClockwise ? Clockwise(along) : Counterclockwise(along);
        // Spreads the amount over the quarters in turn. With 0.6 of four quarters the product is
        // 2.4, so the shares are 1, 1, 0.4 and 0.
        const float share = Clamp01(amount * static_cast<float>(quarters) - static_cast<float>(quarter));
        if (share > 0) {
            // The two axes reach to the rectangle's edges, so the unit square of QuarterSweep is
            // stretched over this quarter. In a rectangle that is not square the 45 degree line
            // still meets the corner.
            const Vec2 xAxis = reach(along);
            const Vec2 yAxis = reach(next);
            std::array<Vec2, 4> corners{};
            std::array<Vec2, 4> uvs{};
            const auto sweep = QuarterSweep(share);
            for (int i = 0; i < 4; ++i) {
                corners[i] = centre + xAxis * sweep[i].x + yAxis * sweep[i].y;
                uvs[i] = uvAt(corners[i]);
            }
            builder.Add(corners, uvs, {color, color, color, color}, texture);
        }
        // The next quarter starts where this one ends, so neighbouring quads share an edge.
        along = next;
    }
}

void RawImage::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields.Add("texture", _file);
    fields.Add("uvRect", _uvRect);
}

void RawImage::Populate(const QuadBuilder& builder) const {
    const RectTransform* transform = GetRectTransform();
    if (!transform) {
        return;
    }
    // A texture set directly wins over the file name. The file's texture is not stored in the
    // component, but fetched on each call from the cache in LoadTexture.
    auto texture = _texture;
    if (!texture && !_file.empty()) {
        texture = LoadTexture(_file);
    }
    // The uvRect holds a position and a size, while AddRect wants minimum and maximum. A rect of
    // (0.5, 0, 0.5, 1) becomes (0.5, 0, 1, 1), the right half.
    builder.AddRect(transform->LocalRect(), {_uvRect.x, _uvRect.y, _uvRect.x + _uvRect.z, _uvRect.y + _uvRect.w},
                    DrawnColor(), texture);
}

void Mask::Describe(Fields& fields) {
    fields.Add("showMaskGraphic", _showMaskGraphic);
}

} // namespace Engine
