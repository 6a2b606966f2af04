#pragma once

#include "sdk/purchasing/StorePurchasing.h"
#include "standins/AnswerThread.h"

#include <mutex>

namespace StandIns {

/// A product of the stand-in's store, with what the store tells of it.
struct StandInProduct {
    std::string id;
    std::string title;
    std::string description;
    double price = 0.99;
    std::string currency = "USD";
    bool availableToPurchase = true;
    /// Seconds that one paid period of a subscription lasts.
    double subscriptionPeriod = 7 * 86'400;
};

struct StorePurchasingStandInSettings {
    /// The name that the store goes by, one of Sdk::StoreName.
    std::string store = std::string(Sdk::StoreName::Fake);
    /// What the store sells beyond the products that the application names; those it does not list here get a title
    /// and a price of their own.
    std::vector<StandInProduct> products;
    /// Where the account's purchases are remembered; empty for "store-standin.json" in the data folder.
    std::string file;
};

/// A failure of the next purchase: the reason, and the store's own error code (0 is its generic error).
struct ScriptedFailure {
    Sdk::PurchaseFailureReason reason = Sdk::PurchaseFailureReason::Unknown;
    int code = 0;
    /// The payment went through all the same: the purchase arrives on ApprovePending.
    bool goesThrough = false;
};

/// What a test makes the store do.
struct StorePurchasingScript {
    /// Every answer comes on a thread of the stand-in's own, in the order of the calls.
    bool answerOnOtherThread = false;
    std::optional<Sdk::InitializationFailureReason> failStart;
    bool throwOnStart = false;
    /// The next purchase fails at once, without a sheet.
    std::optional<ScriptedFailure> failNextPurchase;
    /// A confirmed purchase waits for someone's approval, as when a parent must agree.
    bool deferPurchases = false;
    /// Restores fail with this message.
    std::optional<std::string> failRestore;
};

/// The sheet that asks the player to confirm a purchase. The host or a canvas view draws it.
struct PurchaseSheet {
    static constexpr std::string_view Notice = "Test purchase";
    static constexpr std::string_view ConfirmLabel = "Confirm";
    static constexpr std::string_view CancelLabel = "Cancel";

    std::string productId;
    std::string title;
    /// The localised price, as in "$0.99".
    std::string price;
};

/// A working store for the desktop and the tests. It asks for every purchase on a sheet that says it is a test
/// purchase, remembers the account's purchases in a file, delivers what the application has not confirmed at its
/// next start, and lets a test refund, renew, defer, fail and answer from another thread.
class StorePurchasingStandIn final : public Sdk::IStorePurchasing {
public:
    static constexpr std::string_view DefaultFile = "store-standin.json";

    explicit StorePurchasingStandIn(StorePurchasingStandInSettings settings = {}, StorePurchasingScript script = {});
    ~StorePurchasingStandIn() override;

    std::string CurrentStore() const override { return _settings.store; }
    void Initialize(std::vector<Sdk::StoreProductDefinition> products, Sdk::StoreListener listener) override;
    std::vector<Sdk::StoreProduct> Products() const override;
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const std::string& productId) override;
    void RestoreTransactions(std::function<void(bool, std::string)> onDone) override;
    void SetDeferredPurchaseListener(std::function<void(Sdk::StoreProduct)> listener) override;
    int LastStoreSpecificPurchaseErrorCode() const override;
    std::vector<Sdk::PurchaseRecord> ReadReceipt(const std::string& receipt) const override;
    std::optional<Sdk::SubscriptionInfo> GetSubscriptionInfo(const Sdk::StoreProduct& product,
                                                             const std::string& introductoryPriceJson) const override;
    std::map<std::string, std::string> IntroductoryPriceDictionary() const override { return {}; }

    // The player's side of the sheet.
    std::optional<PurchaseSheet> Sheet() const;
    void Confirm();
    void Cancel();

    // What a test makes happen on the store's side.
    // Before the store has started, Refund and Lapse change what the file remembers, and the others do nothing.
    /// The store pays the money back; the application hears of it at its next start.
    void Refund(const std::string& productId);
    /// A subscription's next period is billed and delivered.
    void Renew(const std::string& productId);
    /// A subscription is cancelled and runs out now.
    void Lapse(const std::string& productId);
    /// Delivers the purchases that waited for approval.
    void ApprovePending();
    /// How often a product was delivered in this stand-in's life.
    int Deliveries(const std::string& productId) const;

    StorePurchasingScript script;

private:
    enum class State { Unconfirmed, Deferred, Confirmed, Refunded };

    struct Purchase {
        std::string productId;
        std::string transactionId;
        std::string purchaseToken;
        double purchasedAt = 0;
        /// Subscriptions only: when the paid period ends, in Unix seconds.
        double expiresAt = 0;
        bool cancelled = false;
        State state = State::Unconfirmed;
    };

    Sdk::StoreProduct ProductOf(const Sdk::StoreProductDefinition& definition) const;
    const Sdk::StoreProductDefinition* Definition(std::string_view productId) const;
    const StandInProduct* Listed(std::string_view productId) const;
    /// The latest purchase of the product that still counts, or null.
    const Purchase* Owned(std::string_view productId) const;
    Purchase* Latest(std::string_view productId);
    std::string ReceiptOf(const Sdk::StoreProductDefinition& definition) const;
    double SubscriptionPeriod(std::string_view productId) const;
    void Record(const std::string& productId);
    void Fail(const std::string& productId, Sdk::PurchaseFailureReason reason, int code);
    void Deliver(const std::string& productId);
    void Answer(std::function<void()> call);
    std::string File() const;
    void Remember() const;
    void Recall();
    static double Now();

    StorePurchasingStandInSettings _settings;
    std::vector<Sdk::StoreProductDefinition> _definitions;
    std::vector<Purchase> _purchases;
    Sdk::StoreListener _listener;
    std::function<void(Sdk::StoreProduct)> _deferredListener;
    std::optional<PurchaseSheet> _sheet;
    std::map<std::string, int, std::less<>> _deliveries;
    int _lastErrorCode = 0;
    bool _started = false;

    AnswerThread _answerThread; // last, so that it stops before the state its answers use goes
};

} // namespace StandIns
