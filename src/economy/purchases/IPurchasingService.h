#pragma once

#include "core/events/GameEvent.h"
#include "core/lifecycle/Service.h"
#include "economy/purchases/TessitConfig.h"

#include <functional>
#include <optional>

namespace TarnwickGames::TessitModule::Models {

/// What the store service reports of a purchase.
struct PurchaseInfo {
    std::string Receipt;
    std::string TransactionId;
    std::string PurchaseToken;
    /// The tags given with the request.
    std::vector<std::string> PurchaseTags;
    std::shared_ptr<IapProduct> PurchasedProduct;
    bool IsFreeTrial = false;
    std::optional<Engine::DateTime> PurchaseDate;
};

} // namespace TarnwickGames::TessitModule::Models

namespace TarnwickGames::TessitModule {

using ProductPointer = std::shared_ptr<Models::IapProduct>;
using ProductFilter = std::function<bool(const Models::IapProduct&)>;

using BusyStateEvent = Orrin::GameEvent<bool>;
/// The purchase, whether it answers the user's own request, and whether it is a subscription's renewal.
using PurchaseSuccessEvent = Orrin::GameEvent<const Models::PurchaseInfo&, bool, bool>;
/// The product, which may be null, the reason, and whether it answers the user's own request.
using PurchaseFailEvent = Orrin::GameEvent<const ProductPointer&, PurchaseFailReason, bool>;
/// The product expired or was refunded.
using ProductExpireEvent = Orrin::GameEvent<const ProductPointer&>;

using BusyStateDelegate = BusyStateEvent::EventCallback;
using PurchaseSuccessDelegate = PurchaseSuccessEvent::EventCallback;
using PurchaseFailDelegate = PurchaseFailEvent::EventCallback;
using ProductExpireDelegate = ProductExpireEvent::EventCallback;

/// The store service of the purchase module. Requests only start; their outcomes are the events. Main thread only.
class IPurchasingService {
public:
    virtual ~IPurchasingService() = default;

    /// The service's own start, which the module runs once the inventory has reported.
    virtual Orrin::ServiceLifecycle& Lifecycle() = 0;
    /// The class name, for the debug page.
    virtual std::string_view Name() const = 0;

    BusyStateEvent& BusyStateChanged() { return _busyStateChanged; }
    PurchaseSuccessEvent& Purchased() { return _purchased; }
    PurchaseFailEvent& Failed() { return _failed; }
    Orrin::GameEvent<>& RestoreSuccess() { return _restoreSuccess; }
    Orrin::GameEvent<>& RestoreFailed() { return _restoreFailed; }
    ProductExpireEvent& Expired() { return _expired; }

    bool Ready() { return Lifecycle().Ready(); }
    /// The running store.
    virtual Models::IapStore Store() const = 0;
    virtual void RequestRestore() = 0;
    virtual void RequestPurchase(const std::string& productId, std::vector<std::string> tags) = 0;
    /// The products that pass `filter` (all without one), in the configuration's order.
    virtual std::vector<ProductPointer> GetProducts(const ProductFilter& filter) = 0;
    /// The first configured product with that id, or null.
    virtual ProductPointer GetProduct(std::string_view productId) = 0;

private:
    BusyStateEvent _busyStateChanged;
    PurchaseSuccessEvent _purchased;
    PurchaseFailEvent _failed;
    Orrin::GameEvent<> _restoreSuccess;
    Orrin::GameEvent<> _restoreFailed;
    ProductExpireEvent _expired;
};

/// The live configured products, in order: those that pass `filter`, all without one.
std::vector<ProductPointer> ConfiguredProducts(const ProductFilter& filter);
/// The first live configured product with that id, or null.
ProductPointer ConfiguredProduct(std::string_view productId);

} // namespace TarnwickGames::TessitModule
