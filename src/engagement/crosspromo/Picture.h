#pragma once

#include "engine/render/Texture.h"

#include <memory>
#include <string_view>

namespace TarnwickGames::BraxilModule {

/// The widest and tallest downloaded picture that is decoded; a header that declares more is refused before any
/// pixel is allocated.
inline constexpr int MaxPictureSide = 4096;

/// A PNG or JPEG picture from memory, as RGBA rows from the top down. Null for bytes that are neither, for a broken
/// picture and for one larger than MaxPictureSide on a side.
std::shared_ptr<Engine::Texture> DecodePicture(std::string_view bytes);

} // namespace TarnwickGames::BraxilModule
