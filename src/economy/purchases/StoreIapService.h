#pragma once

#include "economy/purchases/Tessit.h"
#include "sdk/purchasing/StorePurchasing.h"

#include <set>

namespace TarnwickGames::TessitModule::Services::Store {

/// The purchase module's store service over the host's in-app purchasing service. It serves one request at a time,
/// refuses requests while offline, re-checks a purchase that failed with the store's generic error before reporting
/// it, expires what the store no longer owns and keeps the active subscriptions. Every answer of the store reaches
/// it through the main-thread queue.
class StoreIapService final : public Orrin::Service<StoreIapService, Tessit, TessitConfig, TessitDebugger>,
                              public IPurchasingService {
public:
    /// Seconds that a purchase failing with the store's generic error may still take to arrive.
    static constexpr double InterruptedPurchaseWait = 5;
    /// The analytics events of a purchase that waits for approval, on Google Play and on Apple's stores.
    static constexpr std::string_view GooglePlayDeferredEvent = "playStoreDeferredPurchase";
    static constexpr std::string_view AppleDeferredEvent = "iosDeferredPurchase";

    Utilities::Logger& Logger() override;
    Orrin::ServiceLifecycle& Lifecycle() override { return *this; }
    std::string_view Name() const override { return "StoreIapService"; }

    /// Throws std::invalid_argument for a store that is not supported.
    Models::IapStore Store() const override;
    void RequestRestore() override;
    void RequestPurchase(const std::string& productId, std::vector<std::string> tags) override;
    /// Only those that the store knows and offers for sale.
    std::vector<ProductPointer> GetProducts(const ProductFilter& filter) override;
    ProductPointer GetProduct(std::string_view productId) override;

    /// By the purchasing service's name of the store; throws std::invalid_argument for any other.
    static Models::IapStore ToIapStore(std::string_view storeName);
    static std::string_view ToStoreName(Models::IapStore store);
    static Sdk::StoreProductType ToStoreType(Models::ProductType type);

private:
    void RegisterToModule() override;
    void OnInitialize(Orrin::SetResult setResult) override;
    void StartStore();
    void Fail(Orrin::FailureReason reason);
    Sdk::IStorePurchasing* Platform() const;

    void OnInitialized();
    void OnInitializeFailed(Sdk::InitializationFailureReason reason, std::optional<std::string> message);
    void ProcessPurchase(Sdk::StoreProduct product);
    void OnPurchaseFailed(Sdk::StoreProduct product, Sdk::PurchaseFailureDescription failure);
    void OnDeferredPurchase(Sdk::StoreProduct product);
    void SendDeferredEvent(const TessitConfig& config, const Sdk::StoreProduct& product) const;
    void OnRestoreDone(bool success, std::string error);

    std::optional<Sdk::SubscriptionInfo> SubscriptionInfoOf(const Sdk::StoreProduct& product) const;
    void LogSubscription(const Sdk::SubscriptionInfo& info);
    void Expire(const Sdk::StoreProduct& product);
    Engine::Routine InterruptedPurchaseCheck(std::string productId, PurchaseFailReason reason);
    void ReportFailure(const std::string& productId, PurchaseFailReason reason);
    /// Whether the store's answer about this product answers the request under way.
    bool AnswersRequest(const std::string& productId) const;

    Orrin::SetResult initEvent;
    bool isBusy = false;
    bool isUserAction = false;
    std::vector<std::string> purchaseTags;
    std::string _requestedProductId;
    /// The user's purchases that wait for approval; they count as the user's when they arrive in this run.
    std::set<std::string, std::less<>> _deferred;
    Engine::RoutineHandle _interruptedPurchaseCheck;
    /// The product whose failure the check holds back, and the store's reason; empty without a check.
    std::string _interruptedProductId;
    PurchaseFailReason _interruptedReason = PurchaseFailReason::Unknown;
    Sdk::IStorePurchasing* _store = nullptr;
    std::map<std::string, std::string> _introductoryPrices;
};

} // namespace TarnwickGames::TessitModule::Services::Store
