/*
 * Shared ground for the store tests: typed records, the reference data and a small builder for raw
 * streams. The reference data is read from one JSON file, from which tests fetch stored bytes by
 * name and build the table that those bytes should load to. The stream helpers nest, with a graph
 * made by writing records into a Stream and handing it to OnePair, which wraps it in a valid root
 * map. They check nothing, so that tests can write faults on purpose; keeping object ids apart is
 * up to the caller.
 */
#pragma once

#include "core/storage/Cordel.h"
#include "core/storage/Encryptor.h"
#include "support/Folders.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace Tests {

using namespace TarnwickGames::CordelModule;

/// The inventory's stored records, under the names that other builds write.
struct InventoryEntry {
    // Part of the stored bytes: the names have to match those in the reference data and in
    // EntryClass below.
    static constexpr std::string_view StoredClass = "TarnwickGames.HollinModule.Models.InventoryEntry";
    static constexpr std::string_view StoredLibrary = "TarnwickGames.Hollin";

    // The order matters as well as the names, since tests reach the quantity as member 1.
    void Describe(StoredMembers& members) {
        members.Add("itemId", itemId);
        members.Add("quantity", quantity);
    }
    bool operator==(const InventoryEntry&) const = default;

    std::string itemId;
    int quantity = 0;
};

struct InventoryPayload {
    static constexpr std::string_view StoredClass = "TarnwickGames.HollinModule.Models.InventoryPayload";
    static constexpr std::string_view StoredLibrary = "TarnwickGames.Hollin";

    void Describe(StoredMembers& members) { members.Add("items", items); }
    bool operator==(const InventoryPayload&) const = default;

    std::vector<InventoryEntry> items;
};

/// The stores and ciphertexts that another implementation wrote, with their contents.
inline const nlohmann::json& Vectors() {
    // Parsed at the first call and shared after that. A missing or broken file makes parse()
    // throw, and the next call tries again.
    static const nlohmann::json vectors = nlohmann::json::parse(std::ifstream(SourcePath("tests/data/stores.json")));
    return vectors;
}

inline std::string PassPhrase() {
    return Vectors()["passPhrase"];
}

inline std::string StoredVector(std::string_view name) {
    // The match gives bytes that are decoded but still encrypted. An unknown name throws, so a
    // misspelt one cannot pass for an empty store.
    for (const auto& store : Vectors()["stores"]) {
        if (store["name"] == name) {
            return *CordelUtils::FromBase64(store["stored"].get<std::string>());
        }
    }
    throw std::invalid_argument("no such store");
}

/// "coin=4800,Gun3=1"
inline InventoryPayload ParseInventory(std::string_view text) {
    InventoryPayload payload;
    for (std::size_t start = 0; start < text.size();) {
        // The last entry has no comma after it, so its end is the text's. In "coin=4800,Gun3=1"
        // the entries span 0 to 9 and 10 to 16; start then becomes 17 and the loop ends. Empty
        // text gives no items.
        const std::size_t end = std::min(text.find(',', start), text.size());
        const std::string_view entry = text.substr(start, end - start);
        const std::size_t equals = entry.find('=');
        // Items keep their order and duplicates, and both count when payloads are compared.
        payload.items.push_back(
            {std::string(entry.substr(0, equals)), std::stoi(std::string(entry.substr(equals + 1)))});
        start = end + 1;
    }
    return payload;
}

/// A listed entry's value, by the type name that the list gives.
inline StoredValue ListedValue(const std::string& type, const std::string& text) {
    if (type == "String") {
        return text;
    }
    if (type == "Boolean") {
        return text == "True";
    }
    if (type == "Int32") {
        return std::int32_t{std::stoi(text)};
    }
    if (type == "Int64") {
        return std::int64_t{std::stoll(text)};
    }
    if (type == "UInt32") {
        // The width of unsigned long depends on the platform, so the result is cast to the stored
        // type.
        return static_cast<std::uint32_t>(std::stoul(text));
    }
    if (type == "UInt64") {
        return std::uint64_t{std::stoull(text)};
    }
    if (type == "Single") {
        return std::stof(text);
    }
    if (type == "Double") {
        return std::stod(text);
    }
    if (type == "DateTime") {
        // The text is a count of ticks, and listed dates are taken as UTC.
        return Engine::DateTime{std::stoll(text), Engine::DateTime::Kind::Utc};
    }
    if (type == "Inventory") {
        return StoredCodec<InventoryPayload>::To(ParseInventory(text));
    }
    // A type name not handled above also ends up here, so a new one needs its own branch or it
    // will be compared as null.
    return nullptr;
}

inline StoredTable ListedTable(const nlohmann::json& entries) {
    StoredTable table;
    for (const auto& entry : entries) {
        // An entry is a key, a type name and the value as text. A key that is listed twice keeps
        // its last value.
        table[entry[0].get<std::string>()] = ListedValue(entry[1], entry[2]);
    }
    return table;
}

// Streams built by hand, for the orders and faults that our own writer never produces.
struct Stream {
    Stream& U8(int value) {
        // Keeps the low 8 bits, so values such as 0xff can be passed as plain integers.
        bytes.push_back(static_cast<char>(value));
        return *this;
    }
    Stream& I32(std::int32_t value) {
        // Copies the host's own byte order, which has to be little-endian to match the format.
        bytes.append(reinterpret_cast<const char*>(&value), 4);
        return *this;
    }
    Stream& Text(std::string_view text) {
        // The length goes first in groups of 7 bits, lowest first, with the top bit set while more
        // follow. A length of 300 becomes 0xac 0x02, and a length of 0 still writes one byte.
        for (auto length = static_cast<std::uint32_t>(text.size());; length >>= 7) {
            U8(static_cast<int>((length & 0x7f) | (length > 0x7f ? 0x80 : 0)));
            if (length <= 0x7f) {
                break;
            }
        }
        bytes.append(text);
        return *this;
    }
    Stream& Add(const Stream& other) {
        // Bytes are joined as they are: ids are not renumbered, so the two parts must not define
        // the same object.
        bytes += other.bytes;
        return *this;
    }
    Stream& String(std::int32_t id, std::string_view text) { return U8(6).I32(id).Text(text); }
    Stream& Reference(std::int32_t id) { return U8(9).I32(id); }
    Stream& Null() { return U8(10); }
    // The root id directly follows the record byte, at bytes 1 to 4, and a test overwrites it
    // there.
    Stream& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Stream& End() { return U8(11); }

    std::string bytes;
};

inline constexpr std::string_view System =
    ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// Built from System, as later names are built from these, so the definitions must stay in this
// order to be initialized in time.
inline const std::string StringArgument = fmt::format("[System.String{}]", System);
inline const std::string ObjectArgument = fmt::format("[System.Object{}]", System);
inline const std::string DictionaryClass =
    fmt::format("System.Collections.Generic.Dictionary`2[{},{}]", StringArgument, ObjectArgument);
inline const std::string PairClass =
    fmt::format("System.Collections.Generic.KeyValuePair`2[{},{}]", StringArgument, ObjectArgument);
inline const std::string HollinLibrary = "TarnwickGames.Hollin, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline const std::string EntryClass = "TarnwickGames.HollinModule.Models.InventoryEntry";
// Two pairs of brackets: one around the argument list, one around the argument with its library.
// StringArgument and ObjectArgument bring the inner pair themselves.
inline const std::string EntryList =
    fmt::format("System.Collections.Generic.List`1[[{}, {}]]", EntryClass, HollinLibrary);
inline const std::string ObjectList = fmt::format("System.Collections.Generic.List`1[{}]", ObjectArgument);

/// A root map (id 1) of one pair "x" whose value the caller writes, with records before and after it.
inline std::string OnePair(const Stream& value, const Stream& before = {}, const Stream& after = {}) {
    Stream stream;
    stream.Header().Add(before);
    stream.U8(4).I32(1).Text(DictionaryClass).I32(4);
    stream.Text("Version").Text("Comparer").Text("HashSize").Text("KeyValuePairs");
    stream.U8(0).U8(3).U8(0).U8(3).U8(8).Text("System.Collections.Generic.GenericEqualityComparer`1[" + StringArgument +
                                              "]");
    stream.U8(8).Text(PairClass + "[]");
    // The map's pairs are a reference to array 2, which comes right after it. Objects 1, 2, 4 and
    // -3 are taken here, so callers have to use other ids.
    stream.I32(1).Null().I32(3).Reference(2);
    stream.U8(7).I32(2).U8(0).I32(1).I32(1).U8(3).Text(PairClass);
    stream.U8(4).I32(-3).Text(PairClass).I32(2).Text("key").Text("value").U8(1).U8(2);
    // The value fills the pair's second slot, so it has to begin with exactly one value; records
    // it refers to can go in before or after.
    stream.String(4, "x").Add(value);
    return stream.Add(after).End().bytes;
}

/// A list of objects (id `id`) whose items array holds the given elements.
inline Stream ObjectListRecord(std::int32_t id, std::int32_t size, const Stream& items) {
    Stream stream;
    stream.U8(4).I32(id).Text(ObjectList).I32(3).Text("_items").Text("_size").Text("_version");
    stream.U8(5).U8(0).U8(0).U8(8).U8(8);
    // The items stand for the first member, so they come before the size. The size is not checked
    // against them, which lets tests claim more elements than the array has.
    return stream.Add(items).I32(size).I32(0);
}

/// A root map whose one value is a list that refers to one string of `length` bytes from `places` places.
inline std::string SharedStringGraph(std::int32_t places, std::size_t length) {
    Stream array;
    array.U8(16).I32(6).I32(places);
    for (std::int32_t place = 0; place < places; ++place) {
        // A reference takes 5 bytes whatever the string's length, so 16,000 places cost 80,000
        // bytes but stand for 64 million when the string has 4,000.
        array.Reference(7);
    }
    array.String(7, std::string(length, 's'));
    return OnePair(Stream().Reference(5), {}, ObjectListRecord(5, places, Stream().Reference(6)).Add(array));
}

} // namespace Tests
