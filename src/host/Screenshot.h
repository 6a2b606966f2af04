#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Host {

/// Writes RGBA rows from the top down as a PNG. Returns false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels);

} // namespace Host
