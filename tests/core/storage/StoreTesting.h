#pragma once

#include "core/storage/Cordel.h"
#include "core/storage/Encryptor.h"
#include "support/Folders.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace Tests {

using namespace TarnwickGames::CordelModule;

/// The inventory's stored records, under the names that other builds write.
struct InventoryEntry {
    static constexpr std::string_view StoredClass = "TarnwickGames.HollinModule.Models.InventoryEntry";
    static constexpr std::string_view StoredLibrary = "TarnwickGames.Hollin";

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
    static const nlohmann::json vectors = nlohmann::json::parse(std::ifstream(SourcePath("tests/data/stores.json")));
    return vectors;
}

inline std::string PassPhrase() {
    return Vectors()["passPhrase"];
}

inline std::string StoredVector(std::string_view name) {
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
        const std::size_t end = std::min(text.find(',', start), text.size());
        const std::string_view entry = text.substr(start, end - start);
        const std::size_t equals = entry.find('=');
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
        return Engine::DateTime{std::stoll(text), Engine::DateTime::Kind::Utc};
    }
    if (type == "Inventory") {
        return StoredCodec<InventoryPayload>::To(ParseInventory(text));
    }
    return nullptr;
}

inline StoredTable ListedTable(const nlohmann::json& entries) {
    StoredTable table;
    for (const auto& entry : entries) {
        table[entry[0].get<std::string>()] = ListedValue(entry[1], entry[2]);
    }
    return table;
}

} // namespace Tests
