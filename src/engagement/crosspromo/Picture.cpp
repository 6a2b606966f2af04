/*
 * Decodes the bytes of a PNG or JPEG picture into an RGBA texture, and gives null for anything
 * else. DecodePicture chooses the decoder by the leading bytes, so a file's extension plays no
 * part. Both decoders read the size from the header and check it with Fits before they allocate
 * the texture's pixels.
 */
#include "engagement/crosspromo/Picture.h"

#include <png.h>

#include <climits>
#include <new>

// JPEG only: PNG goes through libpng. No file access, no floating-point formats; the size bound is also stb's own.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 4096
#include <stb/stb_image.h>

namespace TarnwickGames::BraxilModule {
namespace {

static_assert(STBI_MAX_DIMENSIONS == MaxPictureSide);

constexpr std::string_view PngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::string_view JpegStart = "\xff\xd8\xff";

// The wide parameters hold libpng's unsigned sizes as well as stb's ints without wrapping.
bool Fits(long long width, long long height) {
    return width > 0 && height > 0 && width <= MaxPictureSide && height <= MaxPictureSide;
}

std::shared_ptr<Engine::Texture> DecodePng(std::string_view bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return nullptr;
    }
    if (!Fits(image.width, image.height)) {
        png_image_free(&image);
        return nullptr;
    }
    // Set after the header is read, since that step fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it: 100 by 50 pixels take 20000 bytes.
    image.format = PNG_FORMAT_RGBA;
    auto texture = std::make_shared<Engine::Texture>();
    texture->width = static_cast<int>(image.width);
    texture->height = static_cast<int>(image.height);
    texture->pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, texture->pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    return texture;
}

std::shared_ptr<Engine::Texture> DecodeJpeg(std::string_view bytes) {
    // stb takes the length as an int, and a larger size would not survive the cast below.
    if (bytes.size() > INT_MAX) {
        return nullptr;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels) || !Fits(width, height)) {
        return nullptr;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) {
        return nullptr;
    }
    auto texture = std::make_shared<Engine::Texture>();
    texture->width = width;
    texture->height = height;
    // Four bytes a pixel, because the load asked for four channels; the channels variable still
    // holds the file's own count.
    texture->pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return texture;
}

} // namespace

std::shared_ptr<Engine::Texture> DecodePicture(std::string_view bytes) {
    try {
        if (bytes.starts_with(PngSignature)) {
            return DecodePng(bytes);
        }
        if (bytes.starts_with(JpegStart)) {
            return DecodeJpeg(bytes);
        }
    } catch (const std::bad_alloc&) { // NOLINT(bugprone-empty-catch): a picture too large for the memory left
    }
    return nullptr;
}

} // namespace TarnwickGames::BraxilModule
