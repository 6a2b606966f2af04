#pragma once

#include "core/debug/ModuleDebugger.h"
#include "core/lifecycle/Module.h"
#include "economy/purchases/IPurchasingService.h"

namespace TarnwickGames::VistrelModule {
class AnalyticsParameters;
}

namespace TarnwickGames::TessitModule {

class Tessit;

/// The debug page: the store service's readiness, a restore, and per product whether it is owned and a purchase.
class TessitDebugger final : public Orrin::ModuleDebugger<TessitDebugger, Tessit, TessitConfig> {
private:
    void InitializeRequiredParameters() override;
    void InitializeOptionalParameters() override;
};

/// One of the registered service's events, reached through the module. Without a service, subscribing only logs.
template <class... Payload>
class ServiceEvent {
public:
    using Accessor = Orrin::GameEvent<Payload...>& (IPurchasingService::*)();

    ServiceEvent(Accessor accessor, bool grantsFirst) : _accessor(accessor), _grantsFirst(grantsFirst) {}

    void Subscribe(Engine::Action<Payload...> callback) const;
    void Unsubscribe(const Engine::Action<Payload...>& callback) const;

private:
    Accessor _accessor;
    bool _grantsFirst;
};

/// The game's one door to in-app purchases: the configured products, the single registered store service, and the
/// inventory grants of whatever the service reports as bought, which it takes back on expiry or refund. Requests
/// only say whether they went out; their outcomes are events. Main thread only.
class Tessit final : public Orrin::Module<Tessit, TessitConfig, TessitDebugger> {
public:
    Utilities::Logger& Logger() override;

    /// Keeps the first service registered; later ones are ignored.
    static void RegisterService(IPurchasingService& service);
    static IPurchasingService* Service();

    /// False, with an error, before the module is ready.
    static bool TryPurchase(const std::string& productId, std::vector<std::string> tags = {});
    static bool TryRestore();
    /// Nothing, with an error, before the module is ready or while offline.
    static std::optional<std::vector<ProductPointer>> GetProducts(const ProductFilter& filter = {});
    static ProductPointer GetProduct(std::string_view productId);
    /// Whether the inventory holds the product's item.
    static bool IsPurchased(const ProductPointer& product);

    static ServiceEvent<bool> BusyStateChanged();
    /// The inventory grant comes before every listener subscribed here.
    static ServiceEvent<const Models::PurchaseInfo&, bool, bool> Purchased();
    static ServiceEvent<const ProductPointer&, PurchaseFailReason, bool> Failed();
    static ServiceEvent<> RestoreSuccess();
    static ServiceEvent<> RestoreFailed();
    static ServiceEvent<const ProductPointer&> Expired();

    /// Sends a custom purchase event to the attribution and app-analytics services that the configuration switches on.
    static void SendCustomIapEvent(const TessitConfig& config, const std::string& eventName,
                                   const VistrelModule::AnalyticsParameters& parameters);

    /// The load hook, after the first scene loaded: the debug page, then the start when the configuration asks.
    static void AutoInitialize() { Inject(); }

private:
    template <class...>
    friend class ServiceEvent;

    void OnInitialize(Orrin::SetResult setResult) override;
    void OnInventoryReady(Orrin::InitializationResult result);
    void OnServiceReady(Orrin::InitializationResult result);
    void AttachGrant();
    static bool CheckReady(std::string_view methodName);

    void GrantPurchase(const Models::PurchaseInfo& info, bool notifyUser, bool isRenewal);
    void TopUpOwnedRewards();
    void TakeBack(const ProductPointer& product);
    void LogPurchase(const Models::PurchaseInfo& info, bool notifyUser, bool isRenewal);
    void LogFailure(const ProductPointer& product, PurchaseFailReason failReason, bool notifyUser);

    IPurchasingService* _service = nullptr;
    Orrin::SetResult _setResult;
    bool _grantAttached = false;
    bool _handlersAttached = false;
};

template <class... Payload>
void ServiceEvent<Payload...>::Subscribe(Engine::Action<Payload...> callback) const {
    IPurchasingService* service = Tessit::Service();
    if (!service) {
        Tessit::Instance().Logger().Error("There is no purchasing service to listen to");
        return;
    }
    if (_grantsFirst) {
        Tessit::Instance().AttachGrant();
    }
    (service->*_accessor)().Subscribe(std::move(callback));
}

template <class... Payload>
void ServiceEvent<Payload...>::Unsubscribe(const Engine::Action<Payload...>& callback) const {
    if (IPurchasingService* service = Tessit::Service()) {
        (service->*_accessor)().Unsubscribe(callback);
    }
}

} // namespace TarnwickGames::TessitModule
