/*
 * Maps the purchase configuration to named asset fields and holds the rules on product data.
 * Values pass through the Describe methods, and OnLoaded then rejects unknown store names, so that
 * GetStoreSpecificId can look ids up by enumeration name. That lookup also reads the module's
 * current configuration, so its answer depends on more than the product. Validate walks the same
 * data and only reports, changing nothing.
 */
#include "economy/purchases/TessitConfig.h"

#include "economy/inventory/HollinConfig.h"
#include "economy/purchases/Tessit.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace TarnwickGames::TessitModule {
namespace Models {

Metadata::Metadata(std::string title, std::string description, float price, std::string isoCurrencyCode,
                   std::string localizedPriceString)
    : title(std::move(title)),
      description(std::move(description)),
      price(price),
      isoCurrencyCode(std::move(isoCurrencyCode)),
      localizedPriceString(std::move(localizedPriceString)) {}

void Metadata::Describe(Engine::Fields& fields) {
    fields.Add("title", title);
    fields.Add("description", description);
    fields.Add("price", price);
    fields.Add("isoCurrencyCode", isoCurrencyCode);
    fields.Add("localizedPriceString", localizedPriceString);
}

// Built from the number, not from localizedPriceString, and without padding: a price of 4.5 in USD
// gives "4.5 USD", not "4.50 USD".
std::string Metadata::LocalizedPriceStringWithNoCurrencySymbol() const {
    return fmt::format("{} {}", price, isoCurrencyCode);
}

// Length counts bytes: "ab" fails with 2, "abc" passes with 3, and three spaces fail as blank. An
// empty title counts as blank too.
bool Metadata::IsAcceptableTitle(std::string_view title) {
    // The parameter is unsigned because std::isspace is undefined for negative values, which bytes
    // of non-ASCII text can be as plain char.
    const bool blank = std::ranges::all_of(title, [](unsigned char letter) { return std::isspace(letter) != 0; });
    return !blank && title.size() > 2;
}

void PurchaseReward::Describe(Engine::Fields& fields) {
    fields.Add("giveAndForget", giveAndForget);
    fields.Add("item", item);
    fields.Add("quantity", quantity);
}

void IapProduct::Describe(Engine::Fields& fields) {
    fields.Add("id", id);
    fields.Add("productType", type); // "type" names the class of an asset written in place
    fields.Add("storeSpecificIds", storeSpecificIds);
    fields.Add("iapItem", iapItem);
    fields.Add("rewards", rewards);
    fields.Add("metadata", metadata);
}

// Stops at the first bad key. The keys are plain text, so without this check an id under a
// misspelt store would load quietly and never be found.
void IapProduct::OnLoaded() {
    for (const auto& [store, storeId] : storeSpecificIds) {
        if (!Engine::ParseEnum<IapStore>(store)) {
            throw std::runtime_error(fmt::format("\"{}\" is no store", store));
        }
    }
}

// With the id "gems" and one entry, GooglePlay to "gems_gp", GooglePlay gives "gems_gp", and
// AppleAppStore gives "gems" or an empty string, depending on the switch. An entry that is present
// but empty is returned as it is, without the fallback. A missing configuration counts as the
// switch being off.
std::string IapProduct::GetStoreSpecificId(IapStore store) const {
    if (const auto found = storeSpecificIds.find(std::string(Engine::NameOf(store))); found != storeSpecificIds.end()) {
        return found->second;
    }
    const auto config = Tessit::Config();
    return config && config->UseProductIdForNonOverriddenStores ? id : std::string();
}

} // namespace Models

namespace Simulation {

void SimulationConfig::Describe(Engine::Fields& fields) {
    fields.Add("enabled", enabled);
    fields.Add("store", store);
    fields.Add("initMode", initMode);
    fields.Add("restoreMode", restoreMode);
    fields.Add("purchaseMode", purchaseMode);
    fields.Add("operationDelay", operationDelay);
    fields.Add("subscriptionExpireDuration", subscriptionExpireDuration);
    fields.Add("failReason", failReason);
}

} // namespace Simulation

void TessitConfig::Describe(Engine::Fields& fields) {
    ModuleConfig::Describe(fields);
    fields.Add("Enabled", enabled);
    fields.Add("UseProductIdForNonOverriddenStores", UseProductIdForNonOverriddenStores);
    fields.Add("SendIapAnalyticsToAdjust", SendIapAnalyticsToAdjust);
    fields.Add("SendIapAnalyticsToAdmost", SendIapAnalyticsToAdmost);
    fields.Add("SendIapAnalyticsToFirebase", SendIapAnalyticsToFirebase);
    fields.Add("SendDeferredEvents", SendDeferredEvents);
    fields.Add("products", products);
    fields.Add("simulationConfig", simulationConfig);
}

std::vector<std::string> TessitConfig::Validate(const HollinModule::HollinConfig* catalogue) const {
    std::vector<std::string> problems;
    if (SendIapAnalyticsToAdjust) {
        problems.emplace_back(AdjustWarning);
    }
    // Dereferences the item, so callers test for null first. Without a catalogue it accepts every
    // item.
    const auto catalogued = [catalogue](const std::shared_ptr<HollinModule::Models::Item>& item) {
        return !catalogue || catalogue->itemDatabase.contains(item->Id());
    };
    for (std::size_t index = 0; index < products.size(); ++index) {
        const auto& product = products[index];
        if (!product) {
            problems.push_back(fmt::format("The product {} is empty", index));
            // The checks below dereference the product; they add up, so one product can cause
            // several messages.
            continue;
        }
        if (product->id.empty()) {
            problems.push_back(fmt::format("The product {} has no id", index));
        }
        if (!product->iapItem) {
            problems.push_back(fmt::format("The product \"{}\" has no item", product->id));
        } else if (!catalogued(product->iapItem)) {
            problems.push_back(
                fmt::format("The item \"{}\" of \"{}\" is not in the catalogue", product->iapItem->Id(), product->id));
        }
        for (const auto& reward : product->rewards) {
            if (!reward) {
                problems.push_back(fmt::format("The product \"{}\" has an empty reward", product->id));
            } else if (!reward->item) {
                problems.push_back(fmt::format("A reward of \"{}\" has no item", product->id));
            } else if (!catalogued(reward->item)) {
                problems.push_back(fmt::format("The reward item \"{}\" of \"{}\" is not in the catalogue",
                                               reward->item->Id(), product->id));
            }
        }
        // An empty title passes, since the store supplies the metadata at its start.
        if (!product->metadata.title.empty() && !Models::Metadata::IsAcceptableTitle(product->metadata.title)) {
            problems.push_back(fmt::format("The title of \"{}\" is too short", product->id));
        }
    }
    return problems;
}

} // namespace TarnwickGames::TessitModule
