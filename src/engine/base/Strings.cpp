/*
 * Cuts, trims and lowers text char by char, whatever the locale; Split and Trim return views, so
 * the caller's characters must outlive the results.
 */
#include "engine/base/Strings.h"

namespace Engine {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    // The rest after the last separator, or the whole text if there was none: "a,,b" gives "a", ""
    // and "b", and "a," ends with an empty piece.
    pieces.push_back(text);
    return pieces;
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(blanks);
    // Text of blanks alone has no first character, and substr would throw on npos.
    return first == std::string_view::npos ? "" : text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string ToLower(std::string_view text) {
    std::string lower(text);
    for (char& letter : lower) {
        if (letter >= 'A' && letter <= 'Z') {
            letter = static_cast<char>(letter - 'A' + 'a');
        }
    }
    return lower;
}

} // namespace Engine
