/*
 * Loads the catalogue's fields, settles each item's id from its key, and compares the catalogue
 * with the compiled id constants. OnLoaded works on the map that Describe names, so it needs the
 * fields filled first. It throws at the first conflicting id, while Validate changes nothing and
 * collects every mismatch as text.
 */
#include "economy/inventory/HollinConfig.h"

#include "economy/inventory/HollinItemIds.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

namespace TarnwickGames::HollinModule {
namespace {

/// The name of an id's constant: the first letter upper-cased and the rest lower-cased.
std::string ConstantName(std::string_view id) {
    std::string name(id);
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The character functions are undefined for negative values, hence the unsigned char.
        // "extraBullet" becomes "Extrabullet".
        const auto letter = static_cast<unsigned char>(name[i]);
        name[i] = static_cast<char>(i == 0 ? std::toupper(letter) : std::tolower(letter));
    }
    return name;
}

} // namespace

void HollinConfig::Describe(Engine::Fields& fields) {
    ModuleConfig::Describe(fields);
    fields.Add("Enabled", enabled);
    fields.Add("itemDatabase", itemDatabase);
    fields.Add("AutoSave", AutoSave);
}

void HollinConfig::OnLoaded() {
    for (const auto& [key, item] : itemDatabase) {
        // Empty entries do not stop the load; Validate reports them.
        if (!item) {
            continue;
        }
        if (item->id.empty()) {
            item->id = key;
        } else if (item->id != key) {
            throw std::runtime_error(fmt::format("the item under \"{}\" has the id \"{}\"", key, item->id));
        }
    }
}

std::vector<std::string> HollinConfig::Validate() const {
    std::vector<std::string> problems;
    std::set<std::string_view> constants;
    std::string_view previous;
    for (const auto& [name, value] : HollinItemIds::All) {
        constants.insert(value);
        if (name != ConstantName(value)) {
            problems.push_back(fmt::format("The constant of \"{}\" is named {}", value, name));
        }
        // The comparison is strict, so a repeated name is reported too. `previous` starts empty,
        // which lets the first name pass.
        if (name <= previous) {
            problems.push_back(fmt::format("The constant {} is out of order", name));
        }
        previous = name;
        if (!itemDatabase.contains(value)) {
            problems.push_back(fmt::format("\"{}\" has a constant but is not in the catalogue", value));
        }
    }
    // The opposite direction: catalogue keys that no constant covers.
    for (const auto& [key, item] : itemDatabase) {
        if (!item) {
            problems.push_back(fmt::format("The catalogue entry \"{}\" is empty", key));
        }
        if (!constants.contains(key)) {
            problems.push_back(fmt::format("\"{}\" has no constant in HollinItemIds", key));
        }
    }
    return problems;
}

} // namespace TarnwickGames::HollinModule
