/*
 * Provides a small insertion-ordered map and the codec that reads, writes and copies it as a JSON
 * object. Reading turns each member's name into a key, refuses repeats and fills the value in
 * place; writing turns keys back into text in the same order. The entries are public, so
 * uniqueness holds only for what the codec reads.
 */
#pragma once

#include "engine/assets/Fields.h"

#include <fmt/format.h>

#include <charconv>
#include <utility>
#include <vector>

namespace Game::Shop {

/// A map that keeps its entries in the order they were written, keyed by an enumeration's names or by whole
/// numbers written as text. Lookups walk it: these tables are short.
template <class Key, class Value>
struct OrderedMap {
    std::vector<std::pair<Key, Value>> entries;

    // Returns the first match. The pointer goes into the vector, so adding or clearing entries can
    // leave it dangling.
    const Value* Find(const Key& key) const {
        for (const auto& [entryKey, value] : entries) {
            if (entryKey == key) {
                return &value;
            }
        }
        return nullptr;
    }
    bool Contains(const Key& key) const { return Find(key) != nullptr; }
    bool Empty() const { return entries.empty(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
};

} // namespace Game::Shop

namespace Engine {

template <class Key, class Value>
struct Codec<Game::Shop::OrderedMap<Key, Value>> {
    using Map = Game::Shop::OrderedMap<Key, Value>;

    static void Read(Map& map, const JsonReader& json) {
        map.entries.clear();
        for (const JsonReader& member : json.Members()) {
            Key key = ReadKey(member);
            if (map.Contains(key)) {
                member.Expected("a key that is not there already");
            }
            // The entry is added first and its value read in place, so nested tables need no extra
            // copy.
            ReadValue(map.entries.emplace_back(std::move(key), Value{}).second, member);
        }
    }
    static void Write(const Map& map, const JsonWriter& json) {
        json.SetEmptyObject();
        for (const auto& [key, value] : map.entries) {
            WriteValue(value, json.AddMember(KeyText(key)));
        }
    }
    static void Copy(Map& to, const Map& from, const CopyMap& copies) {
        to.entries.clear();
        for (const auto& [key, value] : from.entries) {
            CopyValue(to.entries.emplace_back(key, Value{}).second, value, copies);
        }
    }

private:
    static Key ReadKey(const JsonReader& member) {
        const std::string_view text = member.Key();
        if constexpr (NamedEnum<Key>) {
            if (const auto value = ParseEnum<Key>(text)) {
                return *value;
            }
            // No return follows, so this branch relies on Expected not coming back.
            member.Expected(fmt::format("a key that names a {}", TypeName<Key>()));
        } else if constexpr (std::integral<Key>) {
            Key value{};
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // The whole text must be consumed: "12" gives 12, while "12a", an empty key and a
            // number too large for the type are refused. "007" gives 7, so it clashes with "7" and
            // is written back as "7".
            if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
                member.Expected("a key that is a whole number");
            }
            return value;
        } else {
            return Key(text);
        }
    }
    static std::string KeyText(const Key& key) {
        if constexpr (NamedEnum<Key>) {
            return std::string(NameOf(key));
        } else if constexpr (std::integral<Key>) {
            return std::to_string(key);
        } else {
            return std::string(key);
        }
    }
};

} // namespace Engine
