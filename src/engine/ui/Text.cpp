/*
 * Turns a string into placed glyphs and draws them as quads. Parse splits the string into styled
 * characters, LayOut breaks them into lines and places them in pixels with y downwards, and Layout
 * caches the result for the present rectangle and settings, searching for a size when best fit is
 * on. Populate and FindLink both start from that cached layout and use LayoutOrigin to move
 * between its pixels and the element's own units, where y goes up.
 */
#include "engine/ui/Text.h"

#include "engine/assets/Fields.h"
#include "engine/base/Strings.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <fmt/format.h>

#include <cmath>

namespace Engine {
namespace {

/// One character of the text with the style that the rich-text tags give it.
struct Styled {
    char32_t code;
    bool bold;
    // Empty outside a colour tag.
    std::optional<Color> color;
    int size; ///< 0 for the text's own.
    // Index into the links that Parse collects, or -1 outside a link tag.
    int link;
};

// Bytes that do not form a character become U+FFFD one at a time, so the reading resumes at the
// very next byte: 0xC3 followed by 'A' gives U+FFFD and then 'A'.
std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> codes;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            codes.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask drops the length bits of the lead byte. For 0xC3 0xA9 the length is 2, the lead
        // leaves 3, and (3 << 6) | 0x29 is 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next >> 6) == 2;
            code = (code << 6) | (next & 0x3F);
        }
        codes.push_back(valid ? code : 0xFFFD);
        i += valid ? length : 1;
    }
    return codes;
}

std::optional<int> ParseHexByte(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // All of the text has to be read, so "1g", where the number stops after one digit, is refused.
    return error == std::errc() && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

std::optional<Color> ParseColor(std::string_view hex) {
    if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) {
        return std::nullopt;
    }
    // Alpha starts at 1, so the short form is opaque: "#FF8000" gives 1, 128 / 255, 0 and 1.
    std::array<float, 4> channels{1, 1, 1, 1};
    for (std::size_t i = 1; i < hex.size(); i += 2) {
        const auto value = ParseHexByte(hex.substr(i, 2));
        if (!value) {
            return std::nullopt;
        }
        channels[(i - 1) / 2] = static_cast<float>(*value) / 255;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

/// Reads the text into styled characters; tags that are not understood stay as text.
std::vector<Styled> Parse(std::string_view text, bool rich, std::vector<std::string>& links) {
    std::vector<Styled> styled;
    // Tags may nest: bold is counted, and the others keep a stack whose top is the style in force,
    // so a closing tag brings back the style around it.
    int bold = 0;
    std::vector<Color> colors;
    std::vector<int> sizes;
    std::vector<int> openLinks;
    const auto add = [&](std::string_view part) {
        for (const char32_t code : DecodeUtf8(part)) {
            styled.push_back({code, bold > 0, colors.empty() ? std::nullopt : std::optional(colors.back()),
                              sizes.empty() ? 0 : sizes.back(), openLinks.empty() ? -1 : openLinks.back()});
        }
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = rich ? text.find('<', at) : std::string_view::npos;
        if (open == std::string_view::npos) {
            add(text.substr(at));
            break;
        }
        add(text.substr(at, open - at));
        // The tag runs to the first '>' whatever lies between, so "<<b>" is one unknown tag and
        // stays as text.
        const std::size_t close = text.find('>', open);
        if (close == std::string_view::npos) {
            add(text.substr(open));
            break;
        }
        const std::string_view tag = text.substr(open + 1, close - open - 1);
        bool known = true;
        if (tag == "b") {
            ++bold;
        } else if (tag == "/b") {
            // A stray "</b>" is swallowed, while the other closing tags stay as text when nothing
            // is open.
            bold = std::max(bold - 1, 0);
        } else if (tag.starts_with("color=") && ParseColor(tag.substr(6))) {
            colors.push_back(*ParseColor(tag.substr(6)));
        } else if (tag == "/color" && !colors.empty()) {
            colors.pop_back();
        } else if (tag.starts_with("size=") && ParseNumber<int>(tag.substr(5)).value_or(0) > 0) {
            sizes.push_back(*ParseNumber<int>(tag.substr(5)));
        } else if (tag == "/size" && !sizes.empty()) {
            sizes.pop_back();
        } else if (tag.starts_with("link=")) {
            // The quotes around the id are optional.
            std::string_view id = tag.substr(5);
            if (id.size() >= 2 && id.front() == '"' && id.back() == '"') {
                id = id.substr(1, id.size() - 2);
            }
            // The index is taken before the id is added, so it points at the new entry. Two tags
            // with the same id get two entries.
            openLinks.push_back(static_cast<int>(links.size()));
            links.emplace_back(id);
        } else if (tag == "/link" && !openLinks.empty()) {
            openLinks.pop_back();
        } else {
            known = false;
        }
        if (!known) {
            add(text.substr(open, close - open + 1));
        }
        at = close + 1;
    }
    return styled;
}

} // namespace

void Text::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields.Add("text", _text);
    fields.Add("font", _font);
    fields.Add("fontSize", _fontSize);
    fields.Add("fontStyle", _fontStyle);
    fields.Add("alignment", _alignment);
    fields.Add("horizontalOverflow", _horizontalOverflow);
    fields.Add("verticalOverflow", _verticalOverflow);
    fields.Add("lineSpacing", _lineSpacing);
    fields.Add("richText", _richText);
    fields.Add("resizeTextForBestFit", _bestFit);
    fields.Add("resizeTextMinSize", _minSize);
    fields.Add("resizeTextMaxSize", _maxSize);
}

// The walk goes on to the top of the scene, so the outermost canvas decides the scale.
float Text::CanvasScale() const {
    const Canvas* root = nullptr;
    for (const SceneObject* at = &Owner(); at; at = at->Parent()) {
        if (const auto* canvas = at->GetComponent<Canvas>()) {
            root = canvas;
        }
    }
    return root ? root->ScaleFactor() : 1;
}

// Works in two passes. The first breaks the characters into lines with the pen in 1/64 pixels, and
// the second sets each line's height and baseline and places its glyphs in pixels. It reads the
// members but leaves the cache alone, so Layout can try several sizes with it. The items point
// into `styled`, which must not change until the end.
TextLayout Text::LayOut(int fontSize, float scale, float width, bool wrap) const {
    TextLayout layout;
    layout.fontSize = fontSize;
    const Font& font = _font ? *_font : *Font::Default();
    const std::vector<Styled> styled = Parse(_text, _richText, layout.links);
    auto& cache = GlyphCache::Instance();

    struct Item {
        const Styled* styled;
        const Glyph* glyph;
        const std::string* file;
        int pixelSize;
        int x; ///< Pen before the glyph, 1/64 pixels from the line's start.
    };
    // There is a first line even for an empty text, so its height is one line and its line count
    // 1.
    std::vector<std::vector<Item>> lines(1);
    const int limit = static_cast<int>(std::floor(width * 64));
    int pen = 0;
    for (const Styled& character : styled) {
        if (character.code == '\n') {
            lines.emplace_back();
            pen = 0;
            continue;
        }
        const std::string& file =
            character.bold || _fontStyle == FontStyle::Bold ? font.BoldFile() : font.RegularFile();
        // A size tag overrides fontSize, so best fit does not shrink the characters inside it. A
        // size of 15 at scale 1.5 is 22.5 and rounds to 23 pixels.
        const int pixelSize =
            std::max(1, static_cast<int>(std::lround((character.size ? character.size : fontSize) * scale)));
        const Glyph* glyph = cache.Find(file, pixelSize, character.code);
        // A character without a glyph takes no room, and kerning is then between its neighbours.
        if (!glyph) {
            continue;
        }
        std::vector<Item>& line = lines.back();
        // Kerning is looked up within one file at one size, so it is left out where the style
        // changes. The files are compared by address.
        if (!line.empty() && line.back().pixelSize == pixelSize && line.back().file == &file) {
            pen += cache.Kerning(file, pixelSize, line.back().styled->code, character.code);
        }
        const bool space = character.code == ' ';
        // A space never starts a new line; it hangs over the edge instead. The first glyph of a
        // line is placed even when it is too wide, so a narrow rectangle gets one glyph a line and
        // no empty lines.
        if (wrap && !space && !line.empty() && pen + glyph->advance > limit) {
            // Break after the last space of the line, or else before this character.
            auto breakAt = line.end();
            for (auto item = line.end(); item != line.begin();) {
                --item;
                if (item->styled->code == ' ') {
                    breakAt = item + 1;
                    break;
                }
            }
            std::vector<Item> carried(breakAt, line.end());
            line.erase(breakAt, line.end());
            // Moves the carried word to the line's start. If its first glyph was at 640 and the
            // pen at 900, the glyph goes to 0 and the pen to 260. With nothing carried, the pen
            // returns to 0.
            const int shift = carried.empty() ? pen : carried.front().x;
            for (Item& item : carried) {
                item.x -= shift;
            }
            pen -= shift;
            lines.push_back(std::move(carried));
        }
        // Goes through lines.back() since `line` may no longer be valid, or the right line, after
        // the push above.
        lines.back().push_back({&character, glyph, &file, pixelSize, pen});
        pen += glyph->advance;
    }

    // Gives a line without glyphs its height, and the others their least height.
    const auto defaultMetrics =
        cache.Metrics(font.RegularFile(), std::max(1, static_cast<int>(std::lround(fontSize * scale))));
    float top = 0;
    for (const std::vector<Item>& line : lines) {
        FaceMetrics metrics = defaultMetrics.value_or(FaceMetrics{});
        int end = 0;
        for (const Item& item : line) {
            if (const auto own = cache.Metrics(*item.file, item.pixelSize)) {
                metrics.ascender = std::max(metrics.ascender, own->ascender);
                metrics.lineHeight = std::max(metrics.lineHeight, own->lineHeight);
            }
            // Spaces at the end of a line do not count in its width, so they do not push centred
            // or right-aligned text aside.
            if (item.styled->code != ' ') {
                end = item.x + item.glyph->advance;
            }
        }
        const float lineWidth = static_cast<float>(end) / 64;
        // The column of the anchor: 0, 1 or 2 halves of the free width go to the left of the line.
        // A line of 50 pixels in 200 with column 1 is moved by 75.
        const int alignment = static_cast<int>(_alignment) % 3;
        const float shift = std::floor((width - lineWidth) * static_cast<float>(alignment) / 2);
        // Only the baseline is rounded, not `top`, so errors do not add up. With lines of 20.4
        // pixels and an ascender of 16, the baselines are 16, 36 and 57.
        const float baseline = std::round(top + metrics.ascender);
        const float height = metrics.lineHeight * _lineSpacing;
        for (const Item& item : line) {
            const int pixels = item.x / 64; // whole pixels of the 26.6 advance
            const Vec2 place(shift + static_cast<float>(pixels), baseline);
            layout.glyphs.push_back({item.glyph, place, item.styled->color.value_or(Color{}), item.styled->link});
            if (item.styled->link >= 0) {
                const Rect box{{place.x, top}, {static_cast<float>(item.glyph->advance) / 64, height}};
                // A further glyph of the same link on the same line widens the last box. A link
                // that wraps gets a box on each line.
                if (!layout.linkOfBox.empty() && layout.linkOfBox.back() == item.styled->link &&
                    layout.linkBoxes.back().min.y == top) {
                    Rect& last = layout.linkBoxes.back();
                    last.size.x = box.Max().x - last.min.x;
                } else {
                    layout.linkBoxes.push_back(box);
                    layout.linkOfBox.push_back(item.styled->link);
                }
            }
        }
        layout.size.x = std::max(layout.size.x, lineWidth);
        top += height;
    }
    layout.size.y = top;
    layout.lineCount = static_cast<int>(lines.size());
    return layout;
}

// Half a pixel of slack absorbs rounding. The width is not tested when wrapping, since the line
// breaks already deal with it.
bool Text::Fits(const TextLayout& layout, Vec2 room) const {
    return layout.size.y <= room.y + 0.5f &&
           (_horizontalOverflow == HorizontalWrapMode::Wrap || layout.size.x <= room.x + 0.5f);
}

// The reference points into the cache, so its contents are replaced by a later call made after one
// of the inputs changed. A new input of LayOut has to be added to the key and to this comparison,
// or old layouts will be shown.
const TextLayout& Text::Layout() const {
    const float scale = CanvasScale();
    const RectTransform* transform = GetRectTransform();
    const Vec2 room = (transform ? transform->LocalRect().size : Vec2(0)) * scale;
    const bool wrap = _horizontalOverflow == HorizontalWrapMode::Wrap;
    static const std::string none;
    const std::string& regularFile = _font ? _font->RegularFile() : none;
    const std::string& boldFile = _font ? _font->BoldFile() : none;
    const LayoutKey& known = _cache.key;
    if (_cache.valid && known.text == _text && known.fontSize == _fontSize && known.scale == scale &&
        known.room == room && known.wrap == wrap && known.bestFit == _bestFit && known.minSize == _minSize &&
        known.maxSize == _maxSize && known.alignment == _alignment && known.lineSpacing == _lineSpacing &&
        known.richText == _richText && known.fontStyle == _fontStyle && known.regularFile == regularFile &&
        known.boldFile == boldFile) {
        return _cache.layout;
    }
    LayoutKey key{_text,    _fontSize,  scale,        room,      wrap,       _bestFit,    _minSize,
                  _maxSize, _alignment, _lineSpacing, _richText, _fontStyle, regularFile, boldFile};
    TextLayout layout = LayOut(_bestFit ? _maxSize : _fontSize, scale, room.x, wrap);
    // The largest size is tried first, so a text that fits at it costs one layout. The search
    // assumes that if one size is too big, so are those above it.
    if (_bestFit && !Fits(layout, room)) {
        int low = _minSize;
        int high = _maxSize - 1;
        // Kept when no size fits, so the text is then drawn at the minimum size and may run over.
        layout = LayOut(low, scale, room.x, wrap);
        while (low < high) {
            // Rounds up so that the range shrinks each time: with low 10 and high 11 it tries 11,
            // where rounding down would try 10 for ever.
            const int middle = (low + high + 1) / 2;
            TextLayout candidate = LayOut(middle, scale, room.x, wrap);
            if (Fits(candidate, room)) {
                low = middle;
                layout = std::move(candidate);
            } else {
                high = middle - 1;
            }
        }
    }
    _cache = {true, std::move(key), std::move(layout)};
    return _cache.layout;
}

float Text::PreferredWidth() const {
    const float scale = CanvasScale();
    // The width of 0 only affects where the lines are aligned, not the measured size. The size is
    // the set one, even with best fit on.
    return LayOut(_fontSize, scale, 0, false).size.x / scale;
}

float Text::PreferredHeight() const {
    return Layout().size.y / CanvasScale();
}

std::optional<Vec2> Text::PreferredSize() const {
    const float scale = CanvasScale();
    const TextLayout layout = LayOut(_fontSize, scale, 0, false);
    return layout.size / scale;
}

// Needs a RectTransform, which both callers check first. Only the vertical anchor counts here, as
// LayOut has already aligned each line sideways.
Vec2 Text::LayoutOrigin(const TextLayout& layout, float scale) const {
    const Rect rect = GetRectTransform()->LocalRect();
    const int row = static_cast<int>(_alignment) / 3; // upper, middle, lower
    const float share = static_cast<float>(row) / 2;
    // In whole pixels. A height of 100 at scale 2 with a layout of 80 pixels and the middle row
    // gives a drop of 60 pixels, or 30 units. A layout taller than the rectangle makes it negative
    // in the lower two rows, so the text rises over the top.
    const float drop = std::floor((rect.size.y * scale - layout.size.y) * share);
    return {rect.min.x, rect.Max().y - drop / scale};
}

std::optional<std::string> Text::FindLink(Vec2 screenPoint) const {
    const RectTransform* transform = GetRectTransform();
    const auto local = transform ? transform->ScreenToLocal(screenPoint) : std::nullopt;
    if (!local) {
        return std::nullopt;
    }
    const float scale = CanvasScale();
    const TextLayout& layout = Layout();
    const Vec2 origin = LayoutOrigin(layout, scale);
    // Into the layout's pixels, with y turned to go down.
    const Vec2 point((local->x - origin.x) * scale, (origin.y - local->y) * scale);
    for (std::size_t i = 0; i < layout.linkBoxes.size(); ++i) {
        if (layout.linkBoxes[i].Contains(point)) {
            return layout.links[layout.linkOfBox[i]];
        }
    }
    return std::nullopt;
}

void Text::Populate(const QuadBuilder& builder) const {
    const RectTransform* transform = GetRectTransform();
    if (!transform || _text.empty()) {
        return;
    }
    // The layout is in pixels at CanvasScale(), and this value turns them back into units, so the
    // two have to agree.
    const float scale = builder.canvasScale;
    const TextLayout& layout = Layout();
    Vec2 origin = LayoutOrigin(layout, scale);
    // Where the element is drawn at the canvas's own scale, unturned, the glyphs land on whole pixels.
    const Affine& map = builder.toScreen;
    if (std::abs(map[0][0] - scale) < 1e-4f && std::abs(map[1][1] - scale) < 1e-4f && std::abs(map[0][1]) < 1e-6f &&
        std::abs(map[1][0]) < 1e-6f) {
        const Vec2 onScreen = Apply(map, origin);
        // Moves the origin by less than a pixel: at scale 2, 10.4 on the screen goes to 10, a step
        // of -0.2 units.
        origin += (glm::round(onScreen) - onScreen) / scale;
    }
    const float bottom = transform->LocalRect().size.y * scale;
    const Color base = DrawnColor();
    for (const PlacedGlyph& placed : layout.glyphs) {
        const Glyph& glyph = *placed.glyph;
        // Nothing to draw from, though the glyph's advance has already counted in the layout.
        if (!glyph.page) {
            continue;
        }
        const float glyphTop = placed.pen.y - glyph.bearing.y;
        // Leaves out whole lines by their baseline, counted from the layout's top, and never cuts
        // through a glyph.
        if (_verticalOverflow == VerticalWrapMode::Truncate && placed.pen.y > bottom + 1 &&
            layout.size.y > bottom + 1) {
            continue;
        }
        // The lower left corner: y goes up here, so the glyph's bottom edge in the layout is the
        // rectangle's minimum.
        const Vec2 low(origin.x + (placed.pen.x + glyph.bearing.x) / scale,
                       origin.y - (glyphTop + glyph.size.y) / scale);
        builder.AddRect({low, glyph.size / scale}, glyph.uv, base * placed.color, glyph.page);
    }
}

} // namespace Engine
