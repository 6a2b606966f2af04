#pragma once

#include "economy/inventory/HollinConfig.h"

#include <functional>
#include <stdexcept>

namespace TarnwickGames::HollinModule {

/// The catalogue's items as a list in key order, for browsing and lookups by kind. Empty until its load hook ran.
class ItemDatabase {
public:
    /// The load hook: loads HollinConfig and lists its items.
    static void Inject();

    static const std::vector<std::shared_ptr<Models::Item>>& GetItems();
    /// A new list of the items that pass, in list order; every item without a predicate.
    static std::vector<std::shared_ptr<Models::Item>> Filter(const std::function<bool(const Models::Item&)>& predicate);
    /// A new list of the items of kind T that pass; every one of them without a predicate.
    template <std::derived_from<Models::Item> T>
    static std::vector<std::shared_ptr<T>> Filter(const std::function<bool(const T&)>& predicate) {
        std::vector<std::shared_ptr<T>> items;
        for (const auto& item : GetItems()) {
            if (auto kind = std::dynamic_pointer_cast<T>(item); kind && (!predicate || predicate(*kind))) {
                items.push_back(std::move(kind));
            }
        }
        return items;
    }
    /// Null when the id is not catalogued or its entry is empty. Throws std::logic_error when the item is no T.
    template <std::derived_from<Models::Item> T>
    static std::shared_ptr<T> Find(std::string_view id) {
        const auto item = FindItem(id);
        auto kind = std::dynamic_pointer_cast<T>(item);
        if (item && !kind) {
            throw std::logic_error(fmt::format("The item \"{}\" is no {}", id, Engine::TypeName<T>()));
        }
        return kind;
    }

private:
    static std::shared_ptr<Models::Item> FindItem(std::string_view id);
};

} // namespace TarnwickGames::HollinModule
