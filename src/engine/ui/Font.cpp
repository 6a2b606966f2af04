/*
 * Finds font files in the system's folders, rasterises their glyphs with FreeType and packs them
 * into shared texture pages. Metrics, Find and Kerning each go through State::Open, which opens a
 * file on first use and sets the requested pixel size. Find then renders a glyph it has not met,
 * has Allocate reserve a place for it, copies the pixels in and remembers the result by file, size
 * and code point.
 */
#include "engine/ui/Font.h"

#include "engine/assets/Fields.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Runtime.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>

namespace Engine {
namespace {

constexpr int PageSize = 1024;

} // namespace

struct GlyphCache::State {
    FT_Library library = nullptr;
    // A file that could not be opened stays here as an empty optional, so the folders are searched
    // and the error logged just once.
    std::map<std::string, std::optional<FT_Face>> faces;
    // Find hands out pointers into this map. Map nodes do not move on insertion, so the pointers
    // survive later glyphs.
    std::map<std::tuple<std::string, int, char32_t>, Glyph> glyphs;
    std::vector<std::shared_ptr<Texture>> pages;
    // The packing cursor on the last page: how far the current shelf is filled, the row where it
    // starts, and the height its tallest bitmap needs.
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;

    FT_Face Open(const std::string& file, int pixelSize) {
        auto found = faces.find(file);
        if (found == faces.end()) {
            std::optional<FT_Face> opened;
            if (const auto path = Locate(file)) {
                FT_Face face = nullptr;
                if (FT_New_Face(library, path->c_str(), 0, &face) == 0) {
                    opened = face;
                }
            }
            if (!opened) {
                Log::Error("The font " + file + " is not among the system's fonts");
            }
            found = faces.emplace(file, opened).first;
        }
        if (!found->second) {
            return nullptr;
        }
        FT_Face face = *found->second;
        // One face serves all sizes of a file, so the size must be set on each call. It holds only
        // until the next Open of the same file. A width of 0 means the same as the height.
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
        return face;
    }

    /// Finds room for a bitmap, starting a new page when the last one is full. Returns the page and the top left.
    std::pair<std::shared_ptr<Texture>, glm::ivec2> Allocate(int width, int height) {
        // Bitmaps go side by side on a shelf. One that does not fit in the remaining width starts
        // a new shelf past the tallest bitmap of the current one.
        if (pages.empty() || shelfX + width + 1 > PageSize) {
            shelfX = 0;
            shelfY += shelfHeight + 1;
            shelfHeight = 0;
        }
        if (pages.empty() || shelfY + height + 1 > PageSize) {
            auto page = std::make_shared<Texture>();
            page->width = page->height = PageSize;
            page->format = Texture::Format::Alpha;
            page->pixels.assign(static_cast<std::size_t>(PageSize) * PageSize, 0);
            pages.push_back(page);
            shelfX = shelfY = shelfHeight = 0;
        }
        // The offset leaves an empty pixel between neighbours, so that filtered sampling does not
        // pick up the next glyph. On a fresh page a 10 by 12 bitmap lands at (1, 1) and the next
        // one on the shelf at (12, 1), with column 11 blank.
        const glm::ivec2 place(shelfX + 1, shelfY + 1);
        shelfX += width + 1;
        shelfHeight = std::max(shelfHeight, height + 1);
        return {pages.back(), place};
    }
};

void Font::Describe(Fields& fields) {
    fields.Add("regular", _regular);
    fields.Add("bold", _bold);
}

std::shared_ptr<Font> Font::Default() {
    struct DefaultFont {
        std::shared_ptr<Font> font = std::make_shared<Font>();
    };
    return PerRun<DefaultFont>().font;
}

GlyphCache::GlyphCache() : _state(std::make_unique<State>()) {
    FT_Init_FreeType(&_state->library);
}

// Faces go before the library, because FT_Done_FreeType would release them too and leave the
// stored pointers dangling.
GlyphCache::~GlyphCache() {
    for (const auto& [file, face] : _state->faces) {
        if (face) {
            FT_Done_Face(*face);
        }
    }
    FT_Done_FreeType(_state->library);
}

GlyphCache& GlyphCache::Instance() {
    return PerRun<GlyphCache>();
}

// Returns the first file whose name matches exactly, searching subfolders as well. The shared
// folders come before the one under HOME, which is left out when HOME is unset.
std::optional<std::string> GlyphCache::Locate(const std::string& file) {
    std::vector<std::filesystem::path> folders{"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME")) {
        folders.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
    }
    for (const auto& folder : folders) {
        // With an error code, a folder that does not exist or cannot be read ends its own walk
        // instead of throwing, and the search goes on with the next.
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error)) {
            if (entry->path().filename() == file) {
                return entry->path().string();
            }
        }
    }
    return std::nullopt;
}

std::optional<FaceMetrics> GlyphCache::Metrics(const std::string& file, int pixelSize) {
    FT_Face face = _state->Open(file, pixelSize);
    if (!face) {
        return std::nullopt;
    }
    // FreeType gives these in 1/64 pixels, so an ascender of 1216 becomes 19.
    const auto& metrics = face->size->metrics;
    return FaceMetrics{static_cast<float>(metrics.ascender) / 64, static_cast<float>(metrics.descender) / 64,
                       static_cast<float>(metrics.height) / 64};
}

const Glyph* GlyphCache::Find(const std::string& file, int pixelSize, char32_t codePoint) {
    const auto key = std::make_tuple(file, pixelSize, codePoint);
    if (const auto found = _state->glyphs.find(key); found != _state->glyphs.end()) {
        return &found->second;
    }
    FT_Face face = _state->Open(file, pixelSize);
    // A failure is not stored in the glyph map, so the load is tried again on the next call.
    if (!face || FT_Load_Char(face, codePoint, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        return nullptr;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    Glyph glyph;
    glyph.advance = static_cast<int>(slot->advance.x);
    glyph.size = Vec2(bitmap.width, bitmap.rows);
    glyph.bearing = Vec2(slot->bitmap_left, slot->bitmap_top);
    // A space has no bitmap and takes no room on a page, but is still cached for its advance.
    if (bitmap.width > 0 && bitmap.rows > 0) {
        const int width = static_cast<int>(bitmap.width);
        const int height = static_cast<int>(bitmap.rows);
        auto [page, place] = _state->Allocate(width, height);
        for (int row = 0; row < height; ++row) {
            // Rows in the FreeType buffer are pitch bytes apart, which can be more than the width,
            // so the source steps by pitch while only width bytes are copied.
            const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            std::copy_n(source, width,
                        page->pixels.begin() + static_cast<std::ptrdiff_t>(place.y + row) * PageSize + place.x);
        }
        // Glyphs found earlier may share this page, so the raised version marks its pixels as
        // changed.
        ++page->version;
        glyph.page = page;
        // v counts up from the bottom row of the page.
        glyph.uv = Vec4(static_cast<float>(place.x) / PageSize, 1 - static_cast<float>(place.y + height) / PageSize,
                        static_cast<float>(place.x + width) / PageSize, 1 - static_cast<float>(place.y) / PageSize);
    }
    return &_state->glyphs.emplace(key, glyph).first->second;
}

// The order of the pair matters. A face that cannot be opened or has no kerning data gives 0.
int GlyphCache::Kerning(const std::string& file, int pixelSize, char32_t left, char32_t right) {
    FT_Face face = _state->Open(file, pixelSize);
    if (!face || !FT_HAS_KERNING(face)) {
        return 0;
    }
    FT_Vector kerning{};
    FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT, &kerning);
    return static_cast<int>(kerning.x);
}

} // namespace Engine
