#pragma once

#include "core/lifecycle/ModuleConfig.h"
#include "economy/inventory/Item.h"
#include "sdk/purchasing/StorePurchasing.h"

#include <map>
#include <optional>

namespace TarnwickGames::TessitModule::Models {

enum class ProductType { Consumable, NonConsumable, Subscription };
constexpr auto NamesOf(ProductType) {
    return Engine::SequentialNames<ProductType>("Consumable", "NonConsumable", "Subscription");
}

/// The app stores that a product may have an id of its own in.
enum class IapStore { GooglePlay, AppleAppStore, MacAppStore, AmazonAppStore, UDP, WinRT, Mock };
constexpr auto NamesOf(IapStore) {
    return Engine::SequentialNames<IapStore>("GooglePlay", "AppleAppStore", "MacAppStore", "AmazonAppStore", "UDP",
                                             "WinRT", "Mock");
}

/// Every store, in the order of the enumeration.
inline constexpr std::array AllStores{
    IapStore::GooglePlay, IapStore::AppleAppStore, IapStore::MacAppStore, IapStore::AmazonAppStore,
    IapStore::UDP,        IapStore::WinRT,         IapStore::Mock};

/// The store's localised data of a product, filled when the store service starts.
struct Metadata {
    Metadata() = default;
    Metadata(std::string title, std::string description, float price, std::string isoCurrencyCode,
             std::string localizedPriceString);

    void Describe(Engine::Fields& fields);

    /// The price as a decimal number, a space and the ISO code, as in "0.99 USD".
    std::string LocalizedPriceStringWithNoCurrencySymbol() const;
    /// Whether a title may be written in an asset: not blank, and longer than 2 characters.
    static bool IsAcceptableTitle(std::string_view title);

    std::string title;
    std::string description;
    float price = 0;
    std::string isoCurrencyCode;
    std::string localizedPriceString;
};

/// A further inventory grant of a product.
struct PurchaseReward {
    void Describe(Engine::Fields& fields);

    /// Granted once, only on the user's own purchase, and never taken back.
    bool giveAndForget = false;
    std::shared_ptr<HollinModule::Models::Item> item;
    int quantity = 0;
};

/// One product that the game sells.
class IapProduct final : public Engine::Asset {
public:
    void Describe(Engine::Fields& fields) override;
    /// Fails the load for a store-specific id under a name that is no IapStore.
    void OnLoaded() override;

    /// The id in that store: its own entry, else `id` when TessitConfig.UseProductIdForNonOverriddenStores is set,
    /// else empty.
    std::string GetStoreSpecificId(IapStore store) const;
    void SetIapItem(std::shared_ptr<HollinModule::Models::Item> item) { iapItem = std::move(item); }
    void SetMetadata(Metadata value) { metadata = std::move(value); }

    std::string id;
    ProductType type = ProductType::Consumable;
    /// By store name, as written in the asset.
    std::map<std::string, std::string> storeSpecificIds;
    /// The inventory item that owning the product means.
    std::shared_ptr<HollinModule::Models::Item> iapItem;
    /// An empty entry is written as null.
    std::vector<std::optional<PurchaseReward>> rewards;
    Metadata metadata;
};

} // namespace TarnwickGames::TessitModule::Models

namespace TarnwickGames::TessitModule::Simulation {

enum class SimulationMode { Ok, Fail, OkDelayed, FailDelayed };
constexpr auto NamesOf(SimulationMode) {
    return Engine::SequentialNames<SimulationMode>("Ok", "Fail", "OkDelayed", "FailDelayed");
}

} // namespace TarnwickGames::TessitModule::Simulation

namespace TarnwickGames::TessitModule {

/// Why a purchase failed: the store's own list, reason for reason.
using PurchaseFailReason = Sdk::PurchaseFailureReason;

namespace Simulation {

/// How the simulated store answers.
struct SimulationConfig {
    void Describe(Engine::Fields& fields);

    /// Marks the simulation as wanted; the simulated service does not read it.
    bool enabled = false;
    Models::IapStore store = Models::IapStore::Mock;
    SimulationMode initMode = SimulationMode::Ok;
    SimulationMode restoreMode = SimulationMode::Ok;
    SimulationMode purchaseMode = SimulationMode::Ok;
    /// Seconds of the delayed modes; at least 1 counts.
    float operationDelay = 1;
    /// Seconds that a subscription bought in OkDelayed mode lasts; at least 60 count.
    float subscriptionExpireDuration = 60;
    PurchaseFailReason failReason = PurchaseFailReason::Unknown;
};

} // namespace Simulation

/// The purchase module's configuration, with every product the game sells.
class TessitConfig final : public Orrin::SwitchedModuleConfig {
public:
    static constexpr std::string_view AdjustWarning =
        "Usually, IAP events are sent from Admost to Adjust automatically. \nThus, enabling this may cause duplicate "
        "events on Adjust dashboard. \nPlease contact to your project manager for further details.";

    void Describe(Engine::Fields& fields) override;
    bool InternetRequired() const override { return true; }

    /// An editing-time check: empty products, empty rewards, rewards without an item, items outside the inventory's
    /// catalogue when one is given, unacceptable titles and the warning on attribution events. Empty when all is well.
    std::vector<std::string> Validate(const HollinModule::HollinConfig* catalogue) const;

    /// A store without its own product id uses the product's id.
    bool UseProductIdForNonOverriddenStores = false;
    bool SendIapAnalyticsToAdjust = false;
    bool SendIapAnalyticsToAdmost = true;
    bool SendIapAnalyticsToFirebase = true;
    /// Lets the store service report deferred purchases.
    bool SendDeferredEvents = false;
    /// An empty entry is written as null.
    std::vector<std::shared_ptr<Models::IapProduct>> products;
    Simulation::SimulationConfig simulationConfig;
};

} // namespace TarnwickGames::TessitModule
