/*
 * Connects the store service to the inventory and to analytics, and turns requests away until the
 * module is ready. Start-up runs in a chain: the handlers are attached, the inventory becomes
 * ready, the service is started, and its result completes the module. After that, purchases and
 * restores are only passed on, and their outcome comes back through the service's events. Those
 * events grant items, take them back or send analytics. Ownership is read from the inventory,
 * where a product's own item stands for the purchase.
 */
#include "economy/purchases/Tessit.h"

#include "analytics/AnalyticsServices.h"
#include "analytics/Vistrel.h"
#include "analytics/VistrelUtility.h"
#include "core/managers/InternetConnectionManager.h"
#include "economy/inventory/Hollin.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace TarnwickGames::TessitModule {
namespace {

using HollinModule::Hollin;
using Models::ProductType;
using Orrin::InitializationResult;

constexpr std::string_view BeforeInitialization = ": Attempted to use module before initialization. This might crash "
                                                  "the app...";

std::string_view Flag(bool value) {
    return value ? "True" : "False";
}

bool IsBlank(std::string_view text) {
    // An empty text counts as blank, since all_of holds for an empty range. The unsigned char
    // parameter keeps bytes above 127 from reaching isspace as negative values, which is
    // undefined.
    return std::ranges::all_of(text, [](unsigned char letter) { return std::isspace(letter) != 0; });
}

bool IsOffline() {
    return Orrin::Managers::InternetConnectionManager::NetworkReachability() ==
           Engine::NetworkReachability::NotReachable;
}

// Marks the products that are owned once, for which a repeated delivery must not stack up.
// Consumables are left out, so each delivery of one grants again.
bool IsDurable(const Models::IapProduct& product) {
    return product.type == ProductType::NonConsumable || product.type == ProductType::Subscription;
}

/// q × quantity, held within 32 bits.
int Times(int owned, int quantity) {
    // Multiplied in 64 bits so that the clamp sees the true product: 3 × 1,000,000,000 gives
    // 3,000,000,000 and is held at 2,147,483,647, where 32-bit arithmetic would overflow.
    const std::int64_t product = std::int64_t{owned} * quantity;
    return static_cast<int>(
        std::clamp<std::int64_t>(product, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// Keeps the order of the configuration and skips null entries, so callers may dereference what
// they get. An empty filter accepts every product, and without a configuration the result is
// empty.
std::vector<ProductPointer> ConfiguredProducts(const ProductFilter& filter) {
    std::vector<ProductPointer> products;
    if (const auto config = Tessit::Config()) {
        for (const auto& product : config->products) {
            if (product && (!filter || filter(*product))) {
                products.push_back(product);
            }
        }
    }
    return products;
}

// Returns the first match if an id is configured twice, and null if there is none.
ProductPointer ConfiguredProduct(std::string_view productId) {
    const auto products =
        ConfiguredProducts([productId](const Models::IapProduct& product) { return product.id == productId; });
    return products.empty() ? nullptr : products.front();
}

void TessitDebugger::InitializeRequiredParameters() {
    ModuleDebugger::InitializeRequiredParameters();
    if (IPurchasingService* service = Tessit::Service()) {
        AddRequiredView<bool>(
            std::string(service->Name()), [] { return Tessit::Service()->Ready(); }, nullptr, Smallest + 5);
    }
    AddRequiredButton("TryRestore", [] { Tessit::TryRestore(); }, Smallest + 6);
}

void TessitDebugger::InitializeOptionalParameters() {
    for (const ProductPointer& product : ConfiguredProducts({})) {
        AddOptionalView<bool>(product->id, [product] { return Tessit::IsPurchased(product); }, nullptr, 0);
        // The id is captured by value because the button's callback runs long after the loop
        // variable is gone.
        AddOptionalButton(product->id, [id = product->id] { Tessit::TryPurchase(id); }, 0);
    }
    AddOptionalButton("RefreshOptionalContainer", {this, &TessitDebugger::RefreshOptionalContainer}, 0);
}

Utilities::Logger& Tessit::Logger() {
    return Utilities::LogManager::GetLogger("Tessit");
}

// The first service registered wins and later ones are ignored. Only its address is kept, so the
// service must outlive its use here.
void Tessit::RegisterService(IPurchasingService& service) {
    Tessit& tessit = Instance();
    if (!tessit._service) {
        tessit._service = &service;
    }
}

IPurchasingService* Tessit::Service() {
    return Instance()._service;
}

// The caller passes its own name, which opens the logged line, as in "TryPurchase: Attempted to
// use module before initialization". The call only logs and returns the state, so the caller has
// to stop by itself.
bool Tessit::CheckReady(std::string_view methodName) {
    Tessit& tessit = Instance();
    if (!tessit.Ready()) {
        tessit.Logger().Error(fmt::format("{}{}", methodName, BeforeInitialization));
    }
    return tessit.Ready();
}

// True means that the request reached the service, not that anything was bought. The outcome
// arrives later through Purchased() or Failed().
bool Tessit::TryPurchase(const std::string& productId, std::vector<std::string> tags) {
    if (!CheckReady("TryPurchase")) {
        return false;
    }
    Service()->RequestPurchase(productId, std::move(tags));
    return true;
}

bool Tessit::TryRestore() {
    if (!CheckReady("TryRestore")) {
        return false;
    }
    Service()->RequestRestore();
    return true;
}

// Nullopt means that the store could not be asked, because the module is not ready or the device
// is offline. An empty list means that it was asked and nothing matched.
std::optional<std::vector<ProductPointer>> Tessit::GetProducts(const ProductFilter& filter) {
    Tessit& tessit = Instance();
    if (!tessit.Ready()) {
        tessit.Logger().Error(
            "Attempted to use module before initialization. This might crash the app... Returning NULL");
        return std::nullopt;
    }
    if (IsOffline()) {
        tessit.Logger().Error("There is no internet connection, can't get products. Returning NULL");
        return std::nullopt;
    }
    return tessit._service->GetProducts(filter);
}

ProductPointer Tessit::GetProduct(std::string_view productId) {
    Tessit& tessit = Instance();
    if (!tessit.Ready()) {
        tessit.Logger().Error(
            "Attempted to use module before initialization. This might crash the app... Returning NULL");
        return nullptr;
    }
    if (IsOffline()) {
        tessit.Logger().Error("There is no internet connection, can't get product. Returning NULL");
        return nullptr;
    }
    return tessit._service->GetProduct(productId);
}

// Answers from the inventory without asking the store, so it also works offline. It is true while
// the product's own item is held, which is the item GrantPurchase adds and TakeBack removes. A
// null product or a product without an item counts as not purchased.
bool Tessit::IsPurchased(const ProductPointer& product) {
    if (!product) {
        Instance().Logger().Error("product is null, returning false");
        return false;
    }
    if (!product->iapItem) {
        Instance().Logger().Error(fmt::format("{} has null IapItem, returning false", product->id));
        return false;
    }
    return Hollin::HasItem(product->iapItem->Id());
}

ServiceEvent<bool> Tessit::BusyStateChanged() {
    return {&IPurchasingService::BusyStateChanged, false};
}

ServiceEvent<const Models::PurchaseInfo&, bool, bool> Tessit::Purchased() {
    return {&IPurchasingService::Purchased, true};
}

ServiceEvent<const ProductPointer&, PurchaseFailReason, bool> Tessit::Failed() {
    return {&IPurchasingService::Failed, false};
}

ServiceEvent<> Tessit::RestoreSuccess() {
    return {&IPurchasingService::RestoreSuccess, false};
}

ServiceEvent<> Tessit::RestoreFailed() {
    return {&IPurchasingService::RestoreFailed, false};
}

ServiceEvent<const ProductPointer&> Tessit::Expired() {
    return {&IPurchasingService::Expired, false};
}

void Tessit::OnInitialize(Orrin::SetResult setResult) {
    // Kept because the result is usually known only later, in OnServiceReady, after the inventory
    // and the service have finished.
    _setResult = std::move(setResult);
    if (!_service) {
        // Reported, not thrown: the start-up chain goes on without purchases.
        SetFailureReason(Orrin::FailureReason::NoService);
        _setResult(InitializationResult::FailedToInitialize);
        Logger().Error("No Tessit Service present in release mode! Please import a tessit service");
        return;
    }
    // Attached before the service is started, so purchases it delivers during its own start-up are
    // not missed. The flag keeps a repeated initialization from subscribing twice, which would log
    // and take back everything twice.
    if (!_handlersAttached) {
        _handlersAttached = true;
        _service->Failed().Subscribe({this, &Tessit::LogFailure});
        AttachGrant();
        _service->Purchased().Subscribe({this, &Tessit::LogPurchase});
        _service->Expired().Subscribe({this, &Tessit::TakeBack});
    }
    auto& inventory = Hollin::Instance();
    if (!inventory.Ready()) {
        Logger().Warn("Hollin is required for Tessit. Will continue after Hollin initialization");
    }
    // The service must not start before this, because its events change the inventory.
    inventory.WhenReady({this, &Tessit::OnInventoryReady});
}

// Starts the service whatever result the inventory reports.
void Tessit::OnInventoryReady(InitializationResult) {
    Orrin::ServiceLifecycle& service = _service->Lifecycle();
    service.Initialize();
    service.WhenReady({this, &Tessit::OnServiceReady});
}

void Tessit::OnServiceReady(InitializationResult result) {
    Logger().Info("Service Initialized");
    if (result == InitializationResult::FailedToInitialize) {
        // The module takes over the service's reason before passing on the failed result.
        SetFailureReason(_service->Lifecycle().FailureReason());
    }
    _setResult(result);
}

// Has a flag of its own, apart from the one for the other handlers, so that a further call cannot
// subscribe the grant again and give each purchase twice.
void Tessit::AttachGrant() {
    if (_grantAttached || !_service) {
        return;
    }
    _grantAttached = true;
    _service->Purchased().Subscribe({this, &Tessit::GrantPurchase});
}

void Tessit::GrantPurchase(const Models::PurchaseInfo& info, bool notifyUser, bool isRenewal) {
    // A renewal extends a subscription that was granted before, so it adds neither the item nor
    // the rewards.
    if (isRenewal) {
        return;
    }
    const ProductPointer& product = info.PurchasedProduct;
    if (!product) {
        Logger().Error("A purchase without a product grants nothing");
        return;
    }
    // A durable product that is already held has been delivered again, for example by a restore.
    // Adding it once more would raise its count, so only missing rewards are filled in.
    if (IsDurable(*product) && product->iapItem && Hollin::HasItem(product->iapItem->Id())) {
        TopUpOwnedRewards();
        return;
    }
    if (product->iapItem) {
        // This item is the record of ownership that IsPurchased, TopUpOwnedRewards and TakeBack
        // read. For a consumable its count grows with each purchase.
        Hollin::AddItem(product->iapItem->Id(), 1);
    } else {
        Logger().Error(fmt::format("{} has null IapItem, granting its rewards only", product->id));
    }
    for (const auto& reward : product->rewards) {
        if (!reward) {
            Logger().Error("Reward is invalid for this product: " + product->id);
        } else if (!reward->item) {
            Logger().Error("Reward item is invalid for this product: " + product->id);
        } else if (!reward->giveAndForget || notifyUser) {
            // Reached by a lasting reward in any case, and by a give-and-forget reward only when
            // the user is to be notified. Otherwise a purchase delivered again without user action
            // would hand out such rewards anew.
            Logger().DebugFormat("Added iap reward: {0} - {1} (give And Forget? {2})", reward->item->Id(),
                                 reward->quantity, Flag(reward->giveAndForget));
            Hollin::AddItem(reward->item->Id(), reward->quantity);
        } else {
            Logger().Warn(
                fmt::format("Can't add {} to the hollin because it's a give and forget reward and this is not "
                            "a user action.",
                            reward->item->Id()));
        }
    }
}

void Tessit::TopUpOwnedRewards() {
    // Rewards are summed by item over all owned durable products before comparing with the
    // inventory. If two products give 1 and 2 of the same item and 2 are held, checking each
    // product alone would find nothing missing, while the sum of 3 shows that one is. The sums are
    // 64-bit so that adding quantities does not overflow.
    std::vector<std::pair<std::string, std::int64_t>> sums;
    for (const ProductPointer& owned : ConfiguredProducts([](const Models::IapProduct& product) {
             return IsDurable(product) && product.iapItem && Hollin::HasItem(product.iapItem->Id());
         })) {
        for (const auto& reward : owned->rewards) {
            if (!reward || !reward->item || reward->giveAndForget) {
                // Give-and-forget rewards may have been used up, so a low count does not mean that
                // one is missing.
                continue;
            }
            const std::string& id = reward->item->Id();
            auto sum = std::ranges::find(sums, id, &std::pair<std::string, std::int64_t>::first);
            if (sum == sums.end()) {
                sums.emplace_back(id, reward->quantity);
            } else {
                sum->second += reward->quantity;
            }
        }
    }
    for (const auto& [id, sum] : sums) {
        const int owned = Hollin::GetOwnedQuantity(id);
        // Only a shortfall is added: with a sum of 3 and 1 held, 2 are added, and with 5 held
        // nothing changes. Running this again therefore adds nothing more.
        if (sum > owned) {
            Hollin::AddItem(id, static_cast<int>(std::min<std::int64_t>(sum - owned, std::numeric_limits<int>::max())));
        }
    }
}

void Tessit::TakeBack(const ProductPointer& product) {
    if (!product) {
        Logger().Error("An expired purchase without a product takes nothing back");
        return;
    }
    // Read before the removal below, because the count also scales the rewards: with 2 held and a
    // reward of 5, 10 are removed. A count of zero, also used for a product without an item, ends
    // the call, so a second expiry of the same product takes nothing more.
    const int owned = product->iapItem ? Hollin::GetOwnedQuantity(product->iapItem->Id()) : 0;
    if (owned <= 0) {
        return;
    }
    Hollin::RemoveItem(product->iapItem->Id(), owned);
    for (const auto& reward : product->rewards) {
        // Give-and-forget rewards stay with the user after expiry.
        if (!reward || !reward->item || reward->giveAndForget) {
            continue;
        }
        Logger().DebugFormat("Remove expired reward: {0} - {1}", reward->item->Id(), reward->quantity);
        Hollin::RemoveItem(reward->item->Id(), Times(owned, reward->quantity));
    }
}

// Logs every purchase, but sends analytics only for those the user is notified of. The renewal
// flag is not looked at.
void Tessit::LogPurchase(const Models::PurchaseInfo& info, bool notifyUser, bool) {
    std::vector<std::string> tags;
    for (const std::string& tag : info.PurchaseTags) {
        if (!IsBlank(tag)) {
            tags.push_back(tag);
        }
    }
    const ProductPointer& product = info.PurchasedProduct;
    const std::string productId = product ? product->id : std::string();
    Logger().Debug(fmt::format("Purchase analytics:\nPurchase Tags: {}\nPurchased Product: {}",
                               tags.empty() ? "N/A" : fmt::format("{}", fmt::join(tags, ", ")), productId));
    const auto config = Config();
    // Stops restored or otherwise silent purchases from being reported as new revenue. The checks
    // also guard the dereferences below.
    if (!notifyUser || !product || !config) {
        return;
    }
    using namespace VistrelModule;
    const Models::Metadata& store = product->metadata;
    if (config->SendIapAnalyticsToAdmost) {
        // Each receiver needs both its switch in the configuration and a registered service; if
        // either is absent it is skipped and the others still get their event.
        if (auto* admost = Vistrel::Service<IAdmostAnalyticsService>()) {
            admost->SendIapEvent({.identifier = product->GetStoreSpecificId(_service->Store()),
                                  .receipt = info.Receipt,
                                  .transactionId = info.TransactionId,
                                  .isoCurrencyCode = store.isoCurrencyCode,
                                  .localPrice = store.price,
                                  .tags = tags});
        }
    }
    const std::string eventName = VistrelUtility::GetIapEventName(productId);
    if (config->SendIapAnalyticsToAdjust) {
        if (auto* adjust = Vistrel::Service<IAdjustAnalyticsService>()) {
            // Two events go out for one purchase: a total under a name shared by all products,
            // then one under the product's own event name with the transaction details.
            adjust->SendInAppPurchaseRevenueEvent("iap_total", store.price, store.isoCurrencyCode);
            adjust->SendInAppPurchaseRevenueEvent(eventName, productId, info.TransactionId, info.PurchaseToken,
                                                  store.price, store.isoCurrencyCode, info.PurchaseDate);
        }
    }
    if (config->SendIapAnalyticsToFirebase) {
        if (auto* firebase = Vistrel::Service<IFirebaseAnalyticsService>()) {
            firebase->SendCustomInAppPurchase(eventName, productId, store.isoCurrencyCode, store.price);
        }
    }
}

// Takes a null product, which is logged as "(none)" and not sent to analytics.
void Tessit::LogFailure(const ProductPointer& product, PurchaseFailReason failReason, bool notifyUser) {
    Logger().Error(fmt::format("Purchase fail analytics:\nProduct: {}\nfail reason: {}",
                               product ? product->id : "(none)", Engine::NameOf(failReason)));
    const auto config = Config();
    if (!notifyUser || !product || !config) {
        return; // a failure without a product, such as an unknown id asked for offline, has nothing to report
    }
    using namespace VistrelModule;
    const VistrelModule::AnalyticsParameters parameters{{"productId", product->id},
                                                        {"isoCurrencyCode", product->metadata.isoCurrencyCode},
                                                        {"price", product->metadata.price}};
    std::string reason(Engine::NameOf(failReason));
    // Lower-cased because the reason becomes part of the event name. The change is made in a copy,
    // and the unsigned char parameter keeps tolower within its valid range.
    std::ranges::transform(reason, reason.begin(), [](unsigned char letter) { return std::tolower(letter); });
    SendCustomIapEvent(*config, VistrelUtility::GetIapEventName(product->id, reason), parameters);
}

// Serves Adjust and Firebase independently of each other. Admost gets no custom events, so its
// switch is not consulted here.
void Tessit::SendCustomIapEvent(const TessitConfig& config, const std::string& eventName,
                                const VistrelModule::AnalyticsParameters& parameters) {
    using namespace VistrelModule;
    if (config.SendIapAnalyticsToAdjust) {
        if (auto* adjust = Vistrel::Service<IAdjustAnalyticsService>()) {
            adjust->SendCustom(eventName, parameters);
        }
    }
    if (config.SendIapAnalyticsToFirebase) {
        if (auto* firebase = Vistrel::Service<IFirebaseAnalyticsService>()) {
            firebase->SendCustom(eventName, parameters);
        }
    }
}

} // namespace TarnwickGames::TessitModule
