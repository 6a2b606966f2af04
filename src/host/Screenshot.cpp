/*
 * Hands tightly packed four-byte pixels, `width * 4` bytes a row, to stb's PNG encoder.
 */
#include "host/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace Host {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels) {
    return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

} // namespace Host
