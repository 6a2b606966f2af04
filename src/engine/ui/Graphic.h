#pragma once

#include "engine/assets/Described.h"
#include "engine/render/DrawList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

/// A picture in the assets folder, or a part of one, with the borders that a sliced image keeps unstretched.
class Sprite : public Asset {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    /// A sprite over the whole of a texture that is already in memory.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<const Texture> texture, float pixelsPerUnit = 100);

    const std::shared_ptr<const Texture>& GetTexture() const { return _texture; }
    /// In texture pixels from the bottom left: x, y, width, height. A zero size means the whole texture.
    Vec4 PixelRect() const;
    /// Left, bottom, right, top, in texture pixels.
    Vec4 Border() const { return _border; }
    void SetBorder(Vec4 border) { _border = border; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    /// The texture coordinates of the corners of the rectangle: u and v of the bottom left, then of the top right.
    Vec4 Uv() const;

private:
    std::string _file;
    Vec4 _rect{0};
    Vec4 _border{0};
    float _pixelsPerUnit = 100;
    std::shared_ptr<const Texture> _texture;
};

/// Reads a PNG file of the assets folder, such as "UI/Button.png", once a run; its pixels are decoded when first asked
/// for. Null, with an error in the log, for one that is missing or no PNG picture.
std::shared_ptr<const Texture> LoadTexture(std::string_view file);

/// Collects the quads of one element: corners in the element's own units become screen pixels.
struct QuadBuilder {
    std::vector<DrawQuad>* quads = nullptr;
    Affine toScreen{1};
    Vec4 clip{-1e9f, -1e9f, 2e9f, 2e9f};
    float alpha = 1;             ///< Of the canvas groups above.
    float canvasScale = 1;       ///< Screen pixels for a canvas unit.
    float referencePixels = 100; ///< The canvas's reference pixels per unit.

    /// Corners bottom left, bottom right, top right, top left.
    void Add(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs, const std::array<Color, 4>& colors,
             const std::shared_ptr<const Texture>& texture) const;
    /// An axis-aligned rectangle of one colour, its uvs spread over `uv` (min u, min v, max u, max v).
    void AddRect(const Rect& rect, Vec4 uv, Color color, const std::shared_ptr<const Texture>& texture) const;
};

/// Base of what a canvas draws. Enabled graphics on active objects are drawn; those that are raycast targets also
/// catch touches, whatever their alpha.
class Graphic : public Component {
public:
    void Describe(Fields& fields) override;

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    /// Multiplies the colour when drawn: the controls show their state through it.
    Color Tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }

    /// Null only before the object first became active.
    RectTransform* GetRectTransform() const { return Owner().GetComponent<RectTransform>(); }
    /// The size the element would like to have in a layout, in canvas units, where it has one.
    virtual std::optional<Vec2> PreferredSize() const { return std::nullopt; }

    /// Adds the element's quads.
    virtual void Populate(const QuadBuilder& builder) const = 0;

protected:
    void OnCreate() override;
    Color DrawnColor() const { return _color * _tint; }

private:
    Color _color;
    Color _tint;
    bool _raycastTarget = true;
};

enum class ImageType { Simple, Sliced, Filled };
constexpr auto NamesOf(ImageType) {
    return SequentialNames<ImageType>("Simple", "Sliced", "Filled");
}

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
constexpr auto NamesOf(FillMethod) {
    return SequentialNames<FillMethod>("Horizontal", "Vertical", "Radial90", "Radial180", "Radial360");
}

/// A sprite, or a plain colour without one.
///
/// The fill origin counts from 0: for horizontal fills Left and Right; vertical, Bottom and Top; a quarter circle,
/// its centre at BottomLeft, TopLeft, TopRight or BottomRight; a half circle, its centre on the Bottom, Left, Top or
/// Right edge; a whole circle, starting Bottom, Right, Top or Left.
class Image : public Graphic {
public:
    void Describe(Fields& fields) override;

    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }
    /// Whether a sliced image draws its middle.
    bool FillCenter() const { return _fillCenter; }
    void SetFillCenter(bool fill) { _fillCenter = fill; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    /// From 0 to 1.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { _fillAmount = Clamp01(amount); }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    /// Makes a sliced image's borders thinner when greater than 1.
    float PixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float multiplier) { _pixelsPerUnitMultiplier = multiplier; }

    std::optional<Vec2> PreferredSize() const override;
    void Populate(const QuadBuilder& builder) const override;

private:
    Rect DrawnRect(const Rect& rect) const;
    void PopulateSliced(const QuadBuilder& builder, const Rect& rect, Vec4 uv, Color color) const;
    void PopulateFilled(const QuadBuilder& builder, const Rect& rect, Vec4 uv, Color color) const;

    std::shared_ptr<Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    bool _preserveAspect = false;
    bool _fillCenter = true;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _pixelsPerUnitMultiplier = 1;
};

/// Any texture, such as a video's frames or what a camera draws, over a part of its coordinates.
class RawImage : public Graphic {
public:
    void Describe(Fields& fields) override;

    const std::shared_ptr<const Texture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<const Texture> texture) { _texture = std::move(texture); }
    /// x, y, width, height, in texture coordinates from the bottom left.
    Vec4 UvRect() const { return _uvRect; }
    void SetUvRect(Vec4 rect) { _uvRect = rect; }

    void Populate(const QuadBuilder& builder) const override;

private:
    std::string _file;
    std::shared_ptr<const Texture> _texture;
    Vec4 _uvRect{0, 0, 1, 1};
};

/// Clips what lies below its object to its rectangle. A Mask also draws its object's graphic unless told not to.
class RectMask2D : public Component {};

class Mask : public Component {
public:
    void Describe(Fields& fields) override;

    bool ShowMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool show) { _showMaskGraphic = show; }

private:
    bool _showMaskGraphic = true;
};

/// A component that draws over the graphic of its own object, after it.
class IDrawsOverGraphic {
public:
    virtual void DrawOver(const Graphic& graphic, const QuadBuilder& builder) const = 0;

protected:
    ~IDrawsOverGraphic() = default;
};

} // namespace Engine
