#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Engine {

/// The name of a type without its namespaces and template arguments.
template <class T>
constexpr std::string_view TypeName() {
    std::string_view name = __PRETTY_FUNCTION__;
    name.remove_prefix(name.find("T = ") + 4);
    name = name.substr(0, name.find_first_of("<;]"));
    return name.substr(name.rfind(':') + 1);
}

template <class Enum>
struct EnumName {
    Enum value;
    std::string_view name;
};

/// The name table of an enumeration that counts up from 0. Each enumeration offers its table beside it:
///
///     enum class Side { Left, Right };
///     constexpr auto NamesOf(Side) { return SequentialNames<Side>("Left", "Right"); }
///
/// One with other values returns `std::to_array<EnumName<Side>>({{Side::Left, "Left"}, ...})`.
template <class Enum, class... Names>
constexpr auto SequentialNames(Names... names) {
    int next = 0;
    return std::array{EnumName<Enum>{static_cast<Enum>(next++), names}...};
}

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T value) { NamesOf(value); };

/// Empty for a value that is no member.
template <NamedEnum Enum>
constexpr std::string_view NameOf(Enum value) {
    for (const auto& entry : NamesOf(value)) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    return {};
}

template <NamedEnum Enum>
constexpr std::optional<Enum> ParseEnum(std::string_view name) {
    for (const auto& entry : NamesOf(Enum{})) {
        if (entry.name == name) {
            return entry.value;
        }
    }
    return std::nullopt;
}

} // namespace Engine
