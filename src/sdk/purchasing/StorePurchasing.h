#pragma once

#include "engine/base/DateTime.h"
#include "engine/base/Names.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Sdk {

/// The names by which the purchasing service calls its stores.
namespace StoreName {
inline constexpr std::string_view GooglePlay = "GooglePlay";
inline constexpr std::string_view AppleAppStore = "AppleAppStore";
inline constexpr std::string_view MacAppStore = "MacAppStore";
inline constexpr std::string_view AmazonAppStore = "AmazonAppStore";
inline constexpr std::string_view UDP = "UDP";
inline constexpr std::string_view WinRT = "WinRT";
/// The purchasing service's own test store.
inline constexpr std::string_view Fake = "fake";
} // namespace StoreName

enum class StoreProductType { Consumable, NonConsumable, Subscription };
constexpr auto NamesOf(StoreProductType) {
    return Engine::SequentialNames<StoreProductType>("Consumable", "NonConsumable", "Subscription");
}

/// A product as the application hands it to the store.
struct StoreProductDefinition {
    std::string id;
    StoreProductType type = StoreProductType::Consumable;
    /// The product's id in a store, by store name, where it differs from `id`.
    std::map<std::string, std::string> storeIds;
};

/// The store's localised data of a product.
struct StoreProductMetadata {
    std::string localizedTitle;
    std::string localizedDescription;
    double localizedPrice = 0;
    std::string isoCurrencyCode;
    std::string localizedPriceString;
};

/// A product as the store knows it now.
struct StoreProduct {
    std::string id;
    std::string storeSpecificId;
    StoreProductType type = StoreProductType::Consumable;
    StoreProductMetadata metadata;
    bool availableToPurchase = false;
    /// Whether the user owns it: a non-consumable or subscription bought and not refunded, or a purchase under way.
    bool hasReceipt = false;
    std::string receipt;
    std::string transactionId;
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
constexpr auto NamesOf(InitializationFailureReason) {
    return Engine::SequentialNames<InitializationFailureReason>("PurchasingUnavailable", "NoProductsAvailable",
                                                                "AppNotKnown");
}

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
constexpr auto NamesOf(PurchaseFailureReason) {
    return Engine::SequentialNames<PurchaseFailureReason>("PurchasingUnavailable", "ExistingPurchasePending",
                                                          "ProductUnavailable", "SignatureInvalid", "UserCancelled",
                                                          "PaymentDeclined", "DuplicateTransaction", "Unknown");
}

struct PurchaseFailureDescription {
    std::string productId;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    std::string message;
};

/// Which store wrote a purchase record, which decides what it holds.
enum class PurchaseRecordKind { GooglePlay, AppleInApp };

/// One purchase of a receipt. An Apple record has no purchase token.
struct PurchaseRecord {
    PurchaseRecordKind kind = PurchaseRecordKind::GooglePlay;
    std::string productId;
    std::string transactionId;
    std::string purchaseToken;
    std::optional<Engine::DateTime> purchaseDate;
};

/// What a subscription's receipt says of it. Durations are in seconds.
struct SubscriptionInfo {
    std::string productId;
    Engine::DateTime purchaseDate;
    std::optional<Engine::DateTime> nextBillingDate;
    bool isSubscribed = false;
    bool isExpired = false;
    bool isCancelled = false;
    bool isFreeTrial = false;
    bool isAutoRenewing = false;
    double remainingTime = 0;
    bool isIntroductoryPricePeriod = false;
    std::string introductoryLocalizedPrice;
    double introductoryPricePeriod = 0;
    long introductoryPricePeriodCycles = 0;
};

/// How the store answers. Every callback may come on any thread.
struct StoreListener {
    /// The store has started; its products are in Products.
    std::function<void()> onInitialized;
    /// A message comes with some failures.
    std::function<void(InitializationFailureReason, std::optional<std::string> message)> onInitializeFailed;
    /// A purchase to grant: new, restored, or left unconfirmed by an earlier run. The store delivers it again at
    /// every start until ConfirmPendingPurchase.
    std::function<void(StoreProduct)> processPurchase;
    std::function<void(StoreProduct, PurchaseFailureDescription)> onPurchaseFailed;
};

/// The store's in-app purchasing service.
class IStorePurchasing {
public:
    virtual ~IStorePurchasing();

    /// The name of the running store, one of StoreName.
    virtual std::string CurrentStore() const = 0;
    /// Starts the store with the application's products. Calls onInitialized or onInitializeFailed once. May throw.
    virtual void Initialize(std::vector<StoreProductDefinition> products, StoreListener listener) = 0;
    /// Every product the store knows, in its order. Empty before the start.
    virtual std::vector<StoreProduct> Products() const = 0;

    /// Asks the user to buy; the answer comes through processPurchase or onPurchaseFailed.
    virtual void InitiatePurchase(const std::string& productId) = 0;
    /// The purchase is granted, so the store need not deliver it again.
    virtual void ConfirmPendingPurchase(const std::string& productId) = 0;
    /// Delivers the user's non-consumables and subscriptions through processPurchase, then calls back.
    virtual void RestoreTransactions(std::function<void(bool success, std::string error)> onDone) = 0;
    /// Told when a purchase waits for someone's approval; it arrives through processPurchase once approved.
    virtual void SetDeferredPurchaseListener(std::function<void(StoreProduct)> listener) = 0;
    /// The store's own error code of the last failed purchase; 0 is its generic error.
    virtual int LastStoreSpecificPurchaseErrorCode() const = 0;

    /// The purchases that a receipt records, oldest first.
    virtual std::vector<PurchaseRecord> ReadReceipt(const std::string& receipt) const = 0;
    /// Nothing when the product is no subscription or has no receipt.
    virtual std::optional<SubscriptionInfo> GetSubscriptionInfo(const StoreProduct& product,
                                                                const std::string& introductoryPriceJson) const = 0;
    /// The introductory prices of Apple's subscriptions as JSON, by store-specific id.
    virtual std::map<std::string, std::string> IntroductoryPriceDictionary() const = 0;
};

} // namespace Sdk
