#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace TarnwickGames::MarloModule {

/// A string literal as a template argument.
template <std::size_t Size>
struct Literal {
    constexpr Literal(const char (&text)[Size]) { std::copy_n(text, Size, chars.begin()); }
    std::array<char, Size> chars{};
};

/// The parts joined into one name that lives for the program, as field names must: the settings that repeat for each
/// format or platform are described once, under the names the assets hold.
template <Literal... Parts>
struct Joined {
    static constexpr auto chars = [] {
        std::array<char, ((Parts.chars.size() - 1) + ...) + 1> joined{};
        auto out = joined.begin();
        ((out = std::copy_n(Parts.chars.begin(), Parts.chars.size() - 1, out)), ...);
        return joined;
    }();
    static constexpr std::string_view name{chars.data(), chars.size() - 1};
};

} // namespace TarnwickGames::MarloModule
