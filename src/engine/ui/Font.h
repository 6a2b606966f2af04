#pragma once

#include "engine/assets/Described.h"
#include "engine/base/Math.h"
#include "engine/render/Texture.h"

#include <memory>
#include <optional>
#include <string>

namespace Engine {

/// A type face in a regular and a bold cut, found by file name among the system's fonts when first used.
/// Nothing of the font ships with the game.
class Font : public Asset {
public:
    void Describe(Fields& fields) override;

    /// The Play family, which the game's texts use unless they name another font.
    static std::shared_ptr<Font> Default();

    const std::string& RegularFile() const { return _regular; }
    const std::string& BoldFile() const { return _bold; }

private:
    std::string _regular = "Play-Regular.ttf";
    std::string _bold = "Play-Bold.ttf";
};

/// One rasterised glyph of a face at one pixel size.
struct Glyph {
    std::shared_ptr<const Texture> page; ///< An Alpha texture; null for a glyph with no pixels, such as a space.
    Vec4 uv{0};                          ///< Min u, min v, max u, max v.
    Vec2 size{0};                        ///< In pixels.
    Vec2 bearing{0};                     ///< From the pen on the baseline to the bitmap's top left, y up.
    int advance = 0;                     ///< In 1/64 pixels.
};

/// The vertical measures of a face at one pixel size, in pixels.
struct FaceMetrics {
    float ascender = 0;
    float descender = 0; ///< Negative below the baseline.
    float lineHeight = 0;
};

/// The glyphs of every face the run has used, packed into Alpha atlas textures of 1024 by 1024 pixels.
class GlyphCache {
public:
    GlyphCache();
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    static GlyphCache& Instance();

    /// Null when the file is nowhere among the system's fonts; that is logged once.
    std::optional<FaceMetrics> Metrics(const std::string& file, int pixelSize);
    const Glyph* Find(const std::string& file, int pixelSize, char32_t codePoint);
    /// The kerning between two code points, in 1/64 pixels.
    int Kerning(const std::string& file, int pixelSize, char32_t left, char32_t right);
    /// The full path of a font file among the system's fonts, or nothing.
    static std::optional<std::string> Locate(const std::string& file);

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Engine
