#pragma once

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace Engine {

enum class FontStyle { Normal, Bold };
constexpr auto NamesOf(FontStyle) {
    return SequentialNames<FontStyle>("Normal", "Bold");
}

enum class HorizontalWrapMode { Wrap, Overflow };
constexpr auto NamesOf(HorizontalWrapMode) {
    return SequentialNames<HorizontalWrapMode>("Wrap", "Overflow");
}

enum class VerticalWrapMode { Truncate, Overflow };
constexpr auto NamesOf(VerticalWrapMode) {
    return SequentialNames<VerticalWrapMode>("Truncate", "Overflow");
}

/// A glyph placed by a text's layout, in pixels from the top left of its rectangle, y downwards.
struct PlacedGlyph {
    const Glyph* glyph;
    Vec2 pen; ///< On the baseline.
    Color color;
    int link; ///< Index into the layout's links, or -1.
};

/// A text laid out at one size.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<std::string> links;
    std::vector<Rect> linkBoxes; ///< One for each link's glyphs on each line, in pixels as the glyphs; see linkOfBox.
    std::vector<int> linkOfBox;
    Vec2 size{0}; ///< Of all the lines, in pixels.
    int lineCount = 0;
    int fontSize = 0; ///< The size used, in canvas units, after a best fit.
};

/// UTF-8 text in the Play font, or another, rasterised at the screen's own pixel size.
///
/// Rich text understands <b>, <color=#RRGGBB> or #RRGGBBAA, <size=N> and <link="id">, each closed by its </...>.
class Text : public Graphic {
public:
    void Describe(Fields& fields) override;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) {
        NoteSceneChange();
        _text = std::move(text);
    }
    const std::shared_ptr<Font>& GetFont() const { return _font; }
    void SetFont(std::shared_ptr<Font> font) {
        NoteSceneChange();
        _font = std::move(font);
    }
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) {
        NoteSceneChange();
        _fontSize = size;
    }
    FontStyle GetFontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle style) {
        NoteSceneChange();
        _fontStyle = style;
    }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) {
        NoteSceneChange();
        _alignment = alignment;
    }
    HorizontalWrapMode HorizontalOverflow() const { return _horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode) {
        NoteSceneChange();
        _horizontalOverflow = mode;
    }
    VerticalWrapMode VerticalOverflow() const { return _verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode) {
        NoteSceneChange();
        _verticalOverflow = mode;
    }
    /// Multiplies the font's own line height.
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing) {
        NoteSceneChange();
        _lineSpacing = spacing;
    }
    bool SupportRichText() const { return _richText; }
    void SetSupportRichText(bool rich) {
        NoteSceneChange();
        _richText = rich;
    }
    /// Takes the largest size from the minimum to the maximum at which the text fits its rectangle.
    bool ResizeTextForBestFit() const { return _bestFit; }
    void SetResizeTextForBestFit(bool fit) {
        NoteSceneChange();
        _bestFit = fit;
    }
    int ResizeTextMinSize() const { return _minSize; }
    void SetResizeTextMinSize(int size) {
        NoteSceneChange();
        _minSize = size;
    }
    int ResizeTextMaxSize() const { return _maxSize; }
    void SetResizeTextMaxSize(int size) {
        NoteSceneChange();
        _maxSize = size;
    }

    /// Without wrapping, in canvas units.
    float PreferredWidth() const;
    /// Wrapped to the present width, in canvas units.
    float PreferredHeight() const;
    std::optional<Vec2> PreferredSize() const override;
    /// The layout for the present rectangle, in pixels of the screen.
    const TextLayout& Layout() const;
    /// The id of the link under a screen point, if any.
    std::optional<std::string> FindLink(Vec2 screenPoint) const;

    void Populate(const QuadBuilder& builder) const override;

private:
    TextLayout LayOut(int fontSize, float scale, float width, bool wrap) const;
    bool Fits(const TextLayout& layout, Vec2 room) const;
    float CanvasScale() const;
    /// Where the layout's top left lies in the element's own units.
    Vec2 LayoutOrigin(const TextLayout& layout, float scale) const;

    std::string _text;
    std::shared_ptr<Font> _font;
    int _fontSize = 40;
    FontStyle _fontStyle = FontStyle::Normal;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode _verticalOverflow = VerticalWrapMode::Truncate;
    float _lineSpacing = 1;
    bool _richText = true;
    bool _bestFit = false;
    int _minSize = 10;
    int _maxSize = 40;

    /// What the layout depends on, compared in place so that an unchanged text costs no allocation.
    struct LayoutKey {
        std::string text;
        int fontSize = 0;
        float scale = 0;
        Vec2 room{0};
        bool wrap = false;
        bool bestFit = false;
        int minSize = 0;
        int maxSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        float lineSpacing = 0;
        bool richText = false;
        FontStyle fontStyle = FontStyle::Normal;
        std::string regularFile;
        std::string boldFile;
    };
    struct Cache {
        bool valid = false;
        LayoutKey key;
        TextLayout layout;
    };
    mutable Cache _cache;
};

} // namespace Engine
