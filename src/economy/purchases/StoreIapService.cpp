/*
 * Connects the purchase module to the platform's store. Starting sends the configured products to
 * the store, and OnInitialized then copies back their metadata, expires what is no longer owned
 * and reports the result. One user request runs at a time, tracked by isBusy, isUserAction and the
 * requested id. The store's answers arrive through callbacks posted to the main thread, and these
 * separate the answer to that request from renewals, restored purchases and late approvals before
 * raising events.
 */
#include "economy/purchases/StoreIapService.h"

#include "analytics/AnalyticsValue.h"
#include "core/managers/InternetConnectionManager.h"
#include "core/managers/MainThreadDispatcher.h"
#include "core/managers/RoutineManager.h"
#include "economy/purchases/SubscriptionsContainer.h"
#include "engine/runtime/MainThreadQueue.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace TarnwickGames::TessitModule::Services::Store {
namespace {

using Containers::SubscriptionsContainer;
using Models::IapStore;
using Models::ProductType;
using Orrin::InitializationResult;

// Read in both directions, by ToIapStore and ToStoreName, so one pair per store keeps the two
// conversions consistent.
constexpr std::array StoreNames{
    std::pair{IapStore::GooglePlay, Sdk::StoreName::GooglePlay},
    std::pair{IapStore::AmazonAppStore, Sdk::StoreName::AmazonAppStore},
    std::pair{IapStore::UDP, Sdk::StoreName::UDP},
    std::pair{IapStore::MacAppStore, Sdk::StoreName::MacAppStore},
    std::pair{IapStore::AppleAppStore, Sdk::StoreName::AppleAppStore},
    std::pair{IapStore::WinRT, Sdk::StoreName::WinRT},
    std::pair{IapStore::Mock, Sdk::StoreName::Fake},
};

bool IsOffline() {
    return Orrin::Managers::InternetConnectionManager::NetworkReachability() ==
           Engine::NetworkReachability::NotReachable;
}

bool IsBlank(std::string_view text) {
    // Empty text counts as blank too, since all_of holds for an empty range.
    return std::ranges::all_of(text, [](unsigned char letter) { return std::isspace(letter) != 0; });
}

std::string_view Flag(bool value) {
    return value ? "True" : "False";
}

std::string DateText(const std::optional<Engine::DateTime>& date) {
    return date ? date->ToString() : std::string();
}

} // namespace

Utilities::Logger& StoreIapService::Logger() {
    return Utilities::LogManager::GetLogger("Tessit-Store");
}

IapStore StoreIapService::ToIapStore(std::string_view storeName) {
    for (const auto& [store, name] : StoreNames) {
        if (name == storeName) {
            return store;
        }
    }
    // The match is exact, so a name that differs only in case ends here as well.
    throw std::invalid_argument(Utilities::FormatText("Store {0} is not supported!", storeName));
}

std::string_view StoreIapService::ToStoreName(IapStore store) {
    for (const auto& [value, name] : StoreNames) {
        if (value == store) {
            return name;
        }
    }
    // A store without a pair in the table gives an empty name rather than an exception.
    return {};
}

Sdk::StoreProductType StoreIapService::ToStoreType(ProductType type) {
    // The two enums are matched by name, so every ProductType needs a namesake in
    // StoreProductType; without one the parsed result has nothing to dereference.
    return *Engine::ParseEnum<Sdk::StoreProductType>(Engine::NameOf(type));
}

void StoreIapService::RegisterToModule() {
    Tessit::RegisterService(*this);
}

Sdk::IStorePurchasing* StoreIapService::Platform() const {
    // `_store` stays null until OnInitialized, so earlier callers get the registered service
    // directly.
    return _store ? _store : Engine::Runtime::Current().Find<Sdk::IStorePurchasing>();
}

IapStore StoreIapService::Store() const {
    const Sdk::IStorePurchasing* platform = Platform();
    // Throws std::invalid_argument when the platform reports a name outside StoreNames.
    return ToIapStore(platform ? platform->CurrentStore() : std::string());
}

void StoreIapService::OnInitialize(Orrin::SetResult setResult) {
    // Kept because the result is reported later, from whichever callback or failure comes first.
    initEvent = std::move(setResult);
    if (auto* dispatcher = Orrin::MainThreadDispatcher::Instance()) {
        // With a dispatcher the start is queued; without one it runs at once on the calling
        // thread.
        dispatcher->Enqueue(Engine::Action<>(this, &StoreIapService::StartStore));
    } else {
        StartStore();
    }
}

void StoreIapService::Fail(Orrin::FailureReason reason) {
    // The reason is set first, so that it is in place when the result is announced.
    SetFailureReason(reason);
    initEvent(InitializationResult::FailedToInitialize);
}

void StoreIapService::StartStore() {
    Sdk::IStorePurchasing* store = Engine::Runtime::Current().Find<Sdk::IStorePurchasing>();
    if (!store) {
        Logger().Error("No store purchasing service is available");
        Fail(Orrin::FailureReason::ThirdParty);
        return;
    }
    std::vector<Sdk::StoreProductDefinition> definitions;
    for (const ProductPointer& product : ConfiguredProducts({})) {
        Sdk::StoreProductDefinition definition{.id = product->id, .type = ToStoreType(product->type), .storeIds = {}};
        for (const IapStore iapStore : Models::AllStores) {
            // A blank id adds no entry for its store, so the store never receives an empty
            // override.
            if (std::string storeId = product->GetStoreSpecificId(iapStore); !IsBlank(storeId)) {
                definition.storeIds[std::string(ToStoreName(iapStore))] = std::move(storeId);
            }
        }
        definitions.push_back(std::move(definition));
    }
    try {
        // Set before Initialize, so a deferred purchase that the store reports while starting
        // already has a listener.
        store->SetDeferredPurchaseListener(Engine::OnMainThread(this, &StoreIapService::OnDeferredPurchase));
        store->Initialize(std::move(definitions),
                          {.onInitialized = Engine::OnMainThread(this, &StoreIapService::OnInitialized),
                           .onInitializeFailed = Engine::OnMainThread(this, &StoreIapService::OnInitializeFailed),
                           .processPurchase = Engine::OnMainThread(this, &StoreIapService::ProcessPurchase),
                           .onPurchaseFailed = Engine::OnMainThread(this, &StoreIapService::OnPurchaseFailed)});
    } catch (const std::exception& exception) {
        // An exception during the start becomes a failed initialization, so the module still
        // receives a result.
        Logger().Fatal("The store could not start", exception);
        Fail(Orrin::FailureReason::ThirdParty);
    }
}

void StoreIapService::OnInitialized() {
    // The result is reported once. A callback that comes after the decision is ignored.
    if (IsDecided(State().Value())) {
        return;
    }
    // From here on requests reach the store; until now RequestPurchase and RequestRestore return
    // early.
    _store = Engine::Runtime::Current().Find<Sdk::IStorePurchasing>();
    if (!_store) {
        Fail(Orrin::FailureReason::ThirdParty);
        return;
    }
    // Must precede the loop, because SubscriptionInfoOf looks prices up in this dictionary.
    _introductoryPrices = _store->IntroductoryPriceDictionary();
    for (const Sdk::StoreProduct& product : _store->Products()) {
        if (const ProductPointer configured = GetProduct(product.id)) {
            const Sdk::StoreProductMetadata& data = product.metadata;
            configured->SetMetadata({data.localizedTitle, data.localizedDescription,
                                     static_cast<float>(data.localizedPrice), data.isoCurrencyCode,
                                     data.localizedPriceString});
        } else {
            Logger().Warn(fmt::format("Product \"{}\" is defined in app store, but not in game. Is this intentional?",
                                      product.id));
        }
        // Consumables match neither branch, so a missing receipt means nothing for them.
        if (product.type == Sdk::StoreProductType::NonConsumable && !product.hasReceipt) {
            Logger().Debug(fmt::format("Product \"{}\" has no receipt, thus it's expired", product.id));
            Expire(product);
        } else if (product.type == Sdk::StoreProductType::Subscription) {
            // A subscription expires when it has no receipt or when its info says so. With a
            // receipt but no readable info it is left as it is.
            const auto info = product.hasReceipt ? SubscriptionInfoOf(product) : std::nullopt;
            if (!product.hasReceipt) {
                Logger().Warn(product.id + " should have a valid receipt");
            }
            if (!product.hasReceipt || (info && info->isExpired)) {
                Logger().DebugFormat("Product \"{0} - {1} ({2})\" has expired!", product.id,
                                     product.metadata.localizedTitle, Engine::NameOf(product.type));
                Expire(product);
            }
            if (info) {
                LogSubscription(*info);
            }
        }
    }
    // Reported after the loop, so metadata is filled and expiries are raised before the module
    // learns that the store is ready.
    initEvent(InitializationResult::Initialized);
}

void StoreIapService::OnInitializeFailed(Sdk::InitializationFailureReason reason, std::optional<std::string> message) {
    if (IsDecided(State().Value())) {
        return;
    }
    if (message) {
        Logger().ErrorFormat("Failed to initialize StoreIapService. Reason: {0}; Message: {1}", Engine::NameOf(reason),
                             *message);
    } else {
        Logger().ErrorFormat("Failed to initialize StoreIapService: {0}", Engine::NameOf(reason));
    }
    Fail(Orrin::FailureReason::ThirdParty);
}

std::optional<Sdk::SubscriptionInfo> StoreIapService::SubscriptionInfoOf(const Sdk::StoreProduct& product) const {
    // Prices are keyed by the store's own product id, not the configured one. A product without an
    // introductory price passes empty text.
    const auto introductory = _introductoryPrices.find(product.storeSpecificId);
    return _store->GetSubscriptionInfo(product, introductory == _introductoryPrices.end() ? "" : introductory->second);
}

void StoreIapService::LogSubscription(const Sdk::SubscriptionInfo& info) {
    // Leaves early to avoid building the long text when nobody would see it.
    if (!Logger().IsDebugEnabled()) {
        return;
    }
    const std::string lines = fmt::format(
        "product id is: {}\npurchase date is: {}\nsubscription next billing date is: {}\nis subscribed? {}\n"
        "is expired? {}\nis cancelled? {}\nproduct is in free trial period? {}\nproduct is auto renewing? {}\n"
        "subscription remaining valid time until next billing date is: {}\n"
        "is this product in introductory price period? {}\nthe product introductory localized price is: {}\n"
        "the product introductory price period is: {}\nthe number of product introductory price period cycles is: {}",
        info.productId, info.purchaseDate.ToString(), DateText(info.nextBillingDate), Flag(info.isSubscribed),
        Flag(info.isExpired), Flag(info.isCancelled), Flag(info.isFreeTrial), Flag(info.isAutoRenewing),
        info.remainingTime, Flag(info.isIntroductoryPricePeriod), info.introductoryLocalizedPrice,
        info.introductoryPricePeriod, info.introductoryPricePeriodCycles);
    Logger().Debug(lines);
}

void StoreIapService::Expire(const Sdk::StoreProduct& product) {
    const bool listed = SubscriptionsContainer::RemoveSubscription(product.id);
    // A subscription raises the event only if it was still listed, so one already removed is not
    // announced again. Non-consumables do not depend on the list.
    if (product.type == Sdk::StoreProductType::Subscription && !listed) {
        return;
    }
    if (const ProductPointer configured = GetProduct(product.id)) {
        Expired().Raise(configured);
    }
}

void StoreIapService::RequestPurchase(const std::string& productId, std::vector<std::string> tags) {
    // Checked before the busy flag, so an offline request is answered with a failure even while
    // another one is running, and it leaves that one's state alone.
    if (IsOffline()) {
        Failed().Raise(GetProduct(productId), PurchaseFailReason::Unknown, true);
        Logger().Error("Purchase failed: NO NETWORK");
        return;
    }
    // A second request, or one made before the store is up, is dropped without an event.
    if (isBusy || !_store) {
        return;
    }
    // All of this is set before the store is called, because its callbacks use it to recognise the
    // answer.
    purchaseTags = std::move(tags);
    isBusy = true;
    isUserAction = true;
    _requestedProductId = productId;
    BusyStateChanged().Raise(true);
    _store->InitiatePurchase(productId);
}

void StoreIapService::RequestRestore() {
    if (IsOffline()) {
        RestoreFailed().Raise();
        Logger().Error("Restore failed: NO NETWORK");
        return;
    }
    if (isBusy || !_store) {
        return;
    }
    // A restore carries no tags and leaves isUserAction false, so the purchases it brings back do
    // not count as answers to a request.
    purchaseTags.clear();
    isBusy = true;
    BusyStateChanged().Raise(true);
    _store->RestoreTransactions(Engine::OnMainThread(this, &StoreIapService::OnRestoreDone));
}

void StoreIapService::OnRestoreDone(bool success, std::string error) {
    // Cleared before the events, so a handler that asks for something new is not turned away as
    // busy.
    isBusy = false;
    if (success) {
        RestoreSuccess().Raise();
    } else {
        Logger().Error("Restore failed: " + error);
        RestoreFailed().Raise();
    }
    BusyStateChanged().Raise(false);
}

bool StoreIapService::AnswersRequest(const std::string& productId) const {
    // The id alone is not enough: it keeps its last value after a request ends, and only
    // isUserAction tells that one is open.
    return isUserAction && productId == _requestedProductId;
}

void StoreIapService::ProcessPurchase(Sdk::StoreProduct product) {
    // Taken once at the top, because the flags it depends on are reset before the purchase is
    // announced.
    const bool answersRequest = AnswersRequest(product.id);
    // The purchase arrived after a generic error, so the waiting failure report for it is
    // cancelled.
    if (_interruptedProductId == product.id) {
        _interruptedPurchaseCheck.Stop();
        _interruptedProductId.clear();
    }
    if (answersRequest) {
        BusyStateChanged().Raise(false);
    }
    // A purchase approved later still counts as the user's own. Erasing the id returns 1 the first
    // time and 0 afterwards, so the approval is announced to the user once.
    const bool notifyUser = answersRequest || _deferred.erase(product.id) > 0;

    bool isFreeTrial = false;
    bool isRenewal = false;
    if (product.type == Sdk::StoreProductType::Subscription) {
        if (const auto info = SubscriptionInfoOf(product)) {
            isFreeTrial = info->isFreeTrial;
        }
        // A subscription that the container does not accept as new is taken for a renewal.
        isRenewal = !SubscriptionsContainer::AddSubscription(product.id);
    }

    Models::PurchaseInfo info{.Receipt = product.receipt,
                              .TransactionId = product.transactionId,
                              .PurchaseToken = {},
                              .PurchaseTags = answersRequest ? purchaseTags : std::vector<std::string>{},
                              .PurchasedProduct = GetProduct(product.id),
                              .IsFreeTrial = isFreeTrial,
                              .PurchaseDate = std::nullopt};
    const auto records = _store->ReadReceipt(product.receipt);
    // Searched from the end, so the last matching record wins: of records for A, B and A, a
    // purchase of A takes the third. A record may carry either the configured id or the store's
    // own.
    const auto record = std::ranges::find_if(records.rbegin(), records.rend(), [&](const Sdk::PurchaseRecord& each) {
        return each.productId == product.id || each.productId == product.storeSpecificId;
    });
    if (record != records.rend()) {
        info.PurchaseDate = record->purchaseDate;
        // Google Play records replace the transaction id and add the token. For other kinds the
        // product's transaction id stays and the token remains empty.
        if (record->kind == Sdk::PurchaseRecordKind::GooglePlay) {
            info.TransactionId = record->transactionId;
            info.PurchaseToken = record->purchaseToken;
        }
    }
    // Reset before the event, so a handler of Purchased can start the next purchase. The tags were
    // already copied into `info`.
    if (answersRequest) {
        isBusy = false;
        isUserAction = false;
    }
    Purchased().Raise(info, notifyUser, isRenewal);
    // Confirmed after the event has been raised, so the store holds the purchase as pending until
    // the game has been told.
    _store->ConfirmPendingPurchase(product.id);
}

void StoreIapService::OnPurchaseFailed(Sdk::StoreProduct product, Sdk::PurchaseFailureDescription failure) {
    const int code = _store->LastStoreSpecificPurchaseErrorCode();
    Logger().ErrorFormat("Purchase Failed (Code: {0}) ({1}): {2} - {3}", code, product.id,
                         Engine::NameOf(failure.reason), code);
    const PurchaseFailReason reason = failure.reason;
    // A specific error code is final and is reported at once; only code 0 goes on to the waiting
    // check.
    if (code != 0) {
        ReportFailure(product.id, reason);
        return;
    }
    // The store's generic error: the purchase may still go through, so it gets a moment to arrive.
    const std::string store = _store->CurrentStore();
    if (store == Sdk::StoreName::AppleAppStore || store == Sdk::StoreName::MacAppStore) {
        // Asks the Apple stores to deliver their transactions again. The callback is empty so that
        // this does not pass through OnRestoreDone, which would end the busy state and raise
        // restore events.
        _store->RestoreTransactions([](bool, const std::string&) {});
    }
    _interruptedPurchaseCheck.Stop(); // an earlier check of another product is reported now, not forgotten
    if (!_interruptedProductId.empty()) {
        // The exchange empties the id before any handler runs. If A is waiting when B fails with
        // code 0, A is reported now and B starts its own wait.
        ReportFailure(std::exchange(_interruptedProductId, {}), _interruptedReason);
    }
    _interruptedProductId = product.id;
    _interruptedReason = reason;
    _interruptedPurchaseCheck = Orrin::Routines::Extensions::Start(InterruptedPurchaseCheck(product.id, reason));
}

Engine::Routine StoreIapService::InterruptedPurchaseCheck(std::string productId, PurchaseFailReason reason) {
    co_await Engine::WaitForSecondsRealtime{InterruptedPurchaseWait};
    // The handle and id are dropped before the report, so its handlers find no check still
    // pending.
    _interruptedPurchaseCheck = {};
    _interruptedProductId.clear();
    ReportFailure(productId, reason);
}

void StoreIapService::ReportFailure(const std::string& productId, PurchaseFailReason reason) {
    // Only a failure of the product asked for ends the request; the store may also fail another purchase meanwhile,
    // such as one that waited for approval.
    const bool answersRequest = AnswersRequest(productId);
    // A deferred purchase that is finally declined is also shown to the user, and its id is
    // forgotten.
    const bool notifyUser = answersRequest || _deferred.erase(productId) > 0;
    // The request is closed before Failed is raised, so a handler of that event can try again.
    if (answersRequest) {
        BusyStateChanged().Raise(false);
        isBusy = false;
        isUserAction = false;
    }
    Failed().Raise(GetProduct(productId), reason, notifyUser);
}

void StoreIapService::OnDeferredPurchase(Sdk::StoreProduct product) {
    // The analytics event depends only on this switch, not on whether the deferral belongs to the
    // open request.
    if (const auto config = Tessit::Config(); config && config->SendDeferredEvents) {
        SendDeferredEvent(*config, product);
    }
    if (AnswersRequest(product.id)) {
        // The user's request is answered for now; the purchase arrives once someone approves it.
        _deferred.insert(product.id);
        // The request closes with neither Purchased nor Failed. ProcessPurchase or ReportFailure
        // later finds the id in `_deferred` and notifies the user then.
        isBusy = false;
        isUserAction = false;
        BusyStateChanged().Raise(false);
    }
}

void StoreIapService::SendDeferredEvent(const TessitConfig& config, const Sdk::StoreProduct& product) const {
    const std::string store = _store ? _store->CurrentStore() : std::string();
    // Every store other than Google Play uses the Apple event name, and so does a deferral that
    // arrives before `_store` is set.
    const std::string eventName(store == Sdk::StoreName::GooglePlay ? GooglePlayDeferredEvent : AppleDeferredEvent);
    // The same services and switches as the purchase module's failure events.
    Tessit::SendCustomIapEvent(config, eventName,
                               {{"productId", product.id}, {"transactionId", product.transactionId}});
}

std::vector<ProductPointer> StoreIapService::GetProducts(const ProductFilter& filter) {
    // Before initialization the store knows no products, so the result is empty.
    std::vector<Sdk::StoreProduct> known = _store ? _store->Products() : std::vector<Sdk::StoreProduct>{};
    std::vector<ProductPointer> products;
    for (ProductPointer& product : ConfiguredProducts(filter)) {
        const auto found = std::ranges::find(known, product->id, &Sdk::StoreProduct::id);
        // A product must be configured, known to the store and available. The result keeps the
        // configuration's order, not the store's.
        if (found != known.end() && found->availableToPurchase) {
            products.push_back(std::move(product));
        }
    }
    return products;
}

ProductPointer StoreIapService::GetProduct(std::string_view productId) {
    // Unlike GetProducts this does not ask the store, so it also finds products that are
    // unavailable or not yet loaded. OnInitialized relies on that to fill in metadata.
    return ConfiguredProduct(productId);
}

} // namespace TarnwickGames::TessitModule::Services::Store
