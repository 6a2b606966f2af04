#pragma once

#include "engine/base/Action.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// A picture in memory. The host keeps a copy for drawing for as long as the texture lives.
struct Texture : Receiver {
    enum class Format {
        Rgba,  ///< Four bytes a pixel: sRGB with straight alpha.
        Alpha, ///< One byte a pixel: the coverage of white.
    };

    int width = 0;
    int height = 0;
    Format format = Format::Rgba;
    /// Rows from the top down. Empty for a texture that a camera draws into, and for one read from a PNG file, which
    /// keeps the file instead: read such pixels through Pixels().
    std::vector<std::uint8_t> pixels;
    /// Raise it after changing anything above, so that the host renews its copy.
    std::uint32_t version = 0;

    /// A texture that keeps the PNG file `bytes` and decodes its pixels only when they are first asked for. Null, with
    /// an error in the log naming `file`, for bytes that are no PNG picture.
    static std::shared_ptr<Texture> FromPng(std::string_view file, std::string bytes);

    /// The pixels: those above, or those of the PNG file, decoded now if they are not at hand. Empty for a texture
    /// that a camera draws into, and for a PNG file whose body is broken (logged once).
    const std::vector<std::uint8_t>& Pixels() const;
    /// Frees the pixels decoded from a PNG file, which Pixels() decodes again when asked. The host calls it once it
    /// holds its own copy; a texture without a file keeps its pixels.
    void DropDecoded() const;
    /// Whether this texture is drawn into by a camera rather than holding a picture.
    bool IsTarget() const { return pixels.empty() && _pngBytes.empty(); }

private:
    std::string _pngFile;
    std::string _pngBytes; ///< Empty for a texture not read from a PNG file.
    mutable std::vector<std::uint8_t> _decoded;
    mutable bool _broken = false;
};

} // namespace Engine
