/*
 * Keeps the loaded catalogue in two forms, the configuration's map for lookups by id and a list
 * for browsing. Inject fills both, and the other methods only read them, so before it they find
 * nothing.
 */
#include "economy/inventory/ItemDatabase.h"

#include "engine/runtime/Runtime.h"

namespace TarnwickGames::HollinModule {
namespace {

struct Database {
    std::shared_ptr<HollinConfig> config;
    std::vector<std::shared_ptr<Models::Item>> items;
};

Database& TheDatabase() {
    return Engine::PerRun<Database>();
}

} // namespace

void ItemDatabase::Inject() {
    Database& database = TheDatabase();
    database.config = Orrin::TWUtility::LoadConfig<HollinConfig>();
    // Cleared before the check, so a repeated load adds no duplicates and a failed one leaves an
    // empty list.
    database.items.clear();
    if (!database.config) {
        return;
    }
    for (const auto& [id, item] : database.config->itemDatabase) {
        database.items.push_back(item);
    }
}

const std::vector<std::shared_ptr<Models::Item>>& ItemDatabase::GetItems() {
    return TheDatabase().items;
}

std::vector<std::shared_ptr<Models::Item>>
ItemDatabase::Filter(const std::function<bool(const Models::Item&)>& predicate) {
    std::vector<std::shared_ptr<Models::Item>> items;
    for (const auto& item : GetItems()) {
        // Without a predicate empty entries pass as null pointers; with one they are skipped.
        if (!predicate || (item && predicate(*item))) {
            items.push_back(item);
        }
    }
    return items;
}

std::shared_ptr<Models::Item> ItemDatabase::FindItem(std::string_view id) {
    const auto& config = TheDatabase().config;
    if (!config) {
        return nullptr;
    }
    // An empty entry gives null, just like an unknown id.
    const auto found = config->itemDatabase.find(id);
    return found == config->itemDatabase.end() ? nullptr : found->second;
}

} // namespace TarnwickGames::HollinModule
