/*
 * Keeps a PNG file in its packed form and unpacks it on demand. FromPng reads just the header for
 * the size, Pixels decodes into a cache, and DropDecoded empties that cache again.
 */
#include "engine/render/Texture.h"

#include "engine/platform/Log.h"

#include <fmt/format.h>
#include <png.h>

namespace Engine {

std::shared_ptr<Texture> Texture::FromPng(std::string_view file, std::string bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        Log::Error(fmt::format("{} is not a PNG picture: {}", file, image.message));
        return nullptr;
    }
    // Ends the read that the header check began; the width and height stay in the struct.
    png_image_free(&image);
    auto texture = std::make_shared<Texture>();
    texture->width = static_cast<int>(image.width);
    texture->height = static_cast<int>(image.height);
    texture->_pngFile = file;
    texture->_pngBytes = std::move(bytes);
    return texture;
}

const std::vector<std::uint8_t>& Texture::Pixels() const {
    if (_pngBytes.empty()) {
        return pixels;
    }
    // A broken file is remembered, so later calls neither decode nor log again.
    if (!_decoded.empty() || _broken) {
        return _decoded;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, _pngBytes.data(), _pngBytes.size())) {
        image.format = PNG_FORMAT_RGBA;
        // Four bytes a pixel: 16 by 16 takes 1024.
        _decoded.resize(PNG_IMAGE_SIZE(image));
        if (png_image_finish_read(&image, nullptr, _decoded.data(), 0, nullptr)) {
            return _decoded;
        }
    }
    Log::Error(fmt::format("{} is a broken PNG picture: {}", _pngFile, image.message));
    png_image_free(&image);
    _broken = true;
    // Swapping with an empty vector gives the memory back, which clear() would not.
    std::vector<std::uint8_t>().swap(_decoded);
    return _decoded;
}

void Texture::DropDecoded() const {
    if (!_pngBytes.empty()) {
        std::vector<std::uint8_t>().swap(_decoded);
    }
}

} // namespace Engine
