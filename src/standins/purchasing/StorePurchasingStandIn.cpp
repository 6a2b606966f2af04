/*
 * Plays a shop whose purchases live in one list, oldest first, mirrored in a JSON file. Initialize
 * must come first: it loads the list, reports the start and delivers again what was never
 * confirmed. A purchase then runs from InitiatePurchase, which only opens the sheet, through
 * Confirm, which records, saves and delivers it, to ConfirmPendingPurchase, which settles it.
 * Ownership, receipts and subscription details are worked out from the list on demand, so a change
 * of state shows in all of them. Listener calls go through Answer, carrying copies made
 * beforehand.
 */
#include "standins/purchasing/StorePurchasingStandIn.h"

#include "engine/platform/FileSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace StandIns {
namespace {

using Sdk::PurchaseFailureReason;
using Sdk::StoreProductType;

// The store's own error codes, as the billing library of the phone numbers them.
constexpr int UserCanceledCode = 1;
constexpr int ItemUnavailableCode = 4;
constexpr int DeveloperErrorCode = 5;
constexpr int ItemAlreadyOwnedCode = 7;

// Indexed by the value of State, so the order must match the enum. Remember writes the name and
// Recall turns its position back into a state; a new state needs its name at the same place.
constexpr std::array StateNames{"unconfirmed", "deferred", "confirmed", "refunded"};

bool IsApple(std::string_view store) {
    return store == Sdk::StoreName::AppleAppStore || store == Sdk::StoreName::MacAppStore;
}

std::string Price(double price, const std::string& currency) {
    return currency == "USD" ? fmt::format("${:.2f}", price) : fmt::format("{:.2f} {}", price, currency);
}

} // namespace

StorePurchasingStandIn::StorePurchasingStandIn(StorePurchasingStandInSettings settings, StorePurchasingScript script)
    : script(std::move(script)), _settings(std::move(settings)) {}

StorePurchasingStandIn::~StorePurchasingStandIn() = default;

// Without the other thread the call runs here, before the calling method returns, so a listener
// may call back into this object halfway through that method. Callers therefore finish their
// changes of state before they answer.
void StorePurchasingStandIn::Answer(std::function<void()> call) {
    if (!script.answerOnOtherThread) {
        call();
        return;
    }
    _answerThread.Post(std::move(call));
}

// Unix seconds in UTC, the same scale as the stored purchase and expiry times, so they can be
// compared across runs.
double StorePurchasingStandIn::Now() {
    return Engine::Time::UtcNow().UnixSeconds();
}

// Worked out at each use; the running host is asked for its data folder only when the settings
// name no file.
std::string StorePurchasingStandIn::File() const {
    return _settings.file.empty() ? fmt::format("{}/{}", Engine::Runtime::Current().Host().dataFolder, DefaultFile)
                                  : _settings.file;
}

// Writes the whole list over the old file, so whoever changes a purchase calls this afterwards.
// The order is kept because Owned and Latest take the last entry of a product as its newest.
void StorePurchasingStandIn::Remember() const {
    nlohmann::ordered_json purchases = nlohmann::ordered_json::array();
    for (const Purchase& purchase : _purchases) {
        purchases.push_back({{"productId", purchase.productId},
                             {"transactionId", purchase.transactionId},
                             {"purchaseToken", purchase.purchaseToken},
                             {"purchasedAt", purchase.purchasedAt},
                             {"expiresAt", purchase.expiresAt},
                             {"cancelled", purchase.cancelled},
                             {"state", StateNames[static_cast<std::size_t>(purchase.state)]}});
    }
    Engine::FileSystem::Current().Replace(File(), nlohmann::ordered_json{{"purchases", purchases}}.dump(2));
}

// Replaces the list in memory by what the file holds; changes that were not remembered are lost.
// With no file the account starts empty.
void StorePurchasingStandIn::Recall() {
    _purchases.clear();
    const auto text = Engine::FileSystem::Current().Read(File());
    if (!text) {
        return;
    }
    // The last argument turns off exceptions: broken text gives a discarded value, which is not an
    // object and so fails the test below.
    const auto stored = nlohmann::json::parse(*text, nullptr, false);
    if (!stored.is_object() || !stored.contains("purchases") || !stored["purchases"].is_array()) {
        return; // an unreadable account has bought nothing
    }
    // Each entry has its own try, so one bad entry costs only itself. The product and transaction
    // ids must be there, as at() throws without them; the other fields fall back to defaults.
    for (const auto& entry : stored["purchases"]) {
        try {
            Purchase purchase{.productId = entry.at("productId").get<std::string>(),
                              .transactionId = entry.at("transactionId").get<std::string>(),
                              .purchaseToken = entry.value("purchaseToken", ""),
                              .purchasedAt = entry.value("purchasedAt", 0.0),
                              .expiresAt = entry.value("expiresAt", 0.0),
                              .cancelled = entry.value("cancelled", false),
                              .state = State::Confirmed};
            // A missing or unknown state leaves the purchase confirmed, so it is not delivered
            // again at the start.
            const auto state = std::ranges::find(StateNames, entry.value("state", std::string()));
            if (state != StateNames.end()) {
                purchase.state = static_cast<State>(state - StateNames.begin());
            }
            _purchases.push_back(std::move(purchase));
        } catch (const nlohmann::json::exception&) { // NOLINT(bugprone-empty-catch)
            // an entry that cannot be read is left out
        }
    }
}

// Null means that the settings say nothing of the product, not that it cannot be bought: ProductOf
// and SubscriptionPeriod then use defaults.
const StandInProduct* StorePurchasingStandIn::Listed(std::string_view productId) const {
    const auto found = std::ranges::find(_settings.products, productId, &StandInProduct::id);
    return found == _settings.products.end() ? nullptr : &*found;
}

// Points into the list of definitions, so the result holds only until Initialize replaces that
// list.
const Sdk::StoreProductDefinition* StorePurchasingStandIn::Definition(std::string_view productId) const {
    const auto found = std::ranges::find(_definitions, productId, &Sdk::StoreProductDefinition::id);
    return found == _definitions.end() ? nullptr : &*found;
}

// Searches from the newest purchase back and lets the first that is neither refunded nor deferred
// decide. The expiry plays no part: a subscription that ran out is still returned, and callers
// compare expiresAt themselves. The pointer holds only until the list grows or is reloaded.
const StorePurchasingStandIn::Purchase* StorePurchasingStandIn::Owned(std::string_view productId) const {
    const Sdk::StoreProductDefinition* definition = Definition(productId);
    for (auto purchase = _purchases.rbegin(); purchase != _purchases.rend(); ++purchase) {
        if (purchase->productId != productId || purchase->state == State::Refunded ||
            purchase->state == State::Deferred) {
            continue;
        }
        // a consumable is owned only until the application has granted it
        const bool consumed =
            definition && definition->type == StoreProductType::Consumable && purchase->state == State::Confirmed;
        return consumed ? nullptr : &*purchase;
    }
    return nullptr;
}

// Unlike Owned, this takes the newest entry whatever its state, refunded and deferred ones
// included.
StorePurchasingStandIn::Purchase* StorePurchasingStandIn::Latest(std::string_view productId) {
    const auto found = std::ranges::find(_purchases.rbegin(), _purchases.rend(), productId, &Purchase::productId);
    return found == _purchases.rend() ? nullptr : &*found;
}

// A product that is not listed gets the default of StandInProduct, 7 * 86,400 = 604,800 seconds.
double StorePurchasingStandIn::SubscriptionPeriod(std::string_view productId) const {
    const StandInProduct* listed = Listed(productId);
    return listed ? listed->subscriptionPeriod : StandInProduct{}.subscriptionPeriod;
}

// Lists every purchase of the product that is neither refunded nor deferred, oldest first, and
// carries the transaction id of the last. With purchases 1 and 3 of this product and 2 refunded,
// the payload holds 1 and 3 and the id is that of 3. ReadReceipt takes the same layout apart.
std::string StorePurchasingStandIn::ReceiptOf(const Sdk::StoreProductDefinition& definition) const {
    nlohmann::ordered_json payload = nlohmann::ordered_json::array();
    std::string transactionId;
    for (const Purchase& purchase : _purchases) {
        if (purchase.productId == definition.id && purchase.state != State::Refunded &&
            purchase.state != State::Deferred) {
            payload.push_back({{"productId", purchase.productId},
                               {"transactionId", purchase.transactionId},
                               {"purchaseToken", purchase.purchaseToken},
                               {"purchaseTime", purchase.purchasedAt}});
            transactionId = purchase.transactionId;
        }
    }
    return nlohmann::ordered_json{{"Store", _settings.store}, {"TransactionID", transactionId}, {"Payload", payload}}
        .dump();
}

// A snapshot of the product as it stands now. One that is not listed shows its id as the title and
// the default price, "$0.99". The receipt and transaction id are filled only while Owned finds a
// purchase, so a consumable loses them once it is confirmed.
Sdk::StoreProduct StorePurchasingStandIn::ProductOf(const Sdk::StoreProductDefinition& definition) const {
    const StandInProduct* listed = Listed(definition.id);
    const StandInProduct shown = listed ? *listed : StandInProduct{.id = definition.id, .title = definition.id};
    const auto storeId = definition.storeIds.find(_settings.store);
    const Purchase* owned = Owned(definition.id);
    return {.id = definition.id,
            .storeSpecificId = storeId == definition.storeIds.end() ? definition.id : storeId->second,
            .type = definition.type,
            .metadata = {.localizedTitle = shown.title,
                         .localizedDescription = shown.description,
                         .localizedPrice = shown.price,
                         .isoCurrencyCode = shown.currency,
                         .localizedPriceString = Price(shown.price, shown.currency)},
            .availableToPurchase = shown.availableToPurchase,
            .hasReceipt = owned != nullptr,
            .receipt = owned ? ReceiptOf(definition) : std::string(),
            .transactionId = owned ? owned->transactionId : std::string()};
}

void StorePurchasingStandIn::Initialize(std::vector<Sdk::StoreProductDefinition> products,
                                        Sdk::StoreListener listener) {
    // Thrown before anything is stored, so an earlier start stays as it was.
    if (script.throwOnStart) {
        throw std::runtime_error("the store could not be reached");
    }
    // Kept even if the scripted failure follows, because a purchase tried after a failed start
    // still reports through this listener.
    _listener = std::move(listener);
    _definitions = std::move(products);
    // Listed products that the application did not name are added as consumables; where it did
    // name one, its own definition and type stand.
    for (const StandInProduct& listed : _settings.products) {
        if (!Definition(listed.id)) {
            _definitions.push_back({.id = listed.id, .type = StoreProductType::Consumable, .storeIds = {}});
        }
    }
    if (script.failStart) {
        const auto reason = *script.failStart;
        Answer([onFailed = _listener.onInitializeFailed, reason] { onFailed(reason, std::nullopt); });
        return;
    }
    // The purchases are loaded and the start is marked before the answer, since a listener called
    // directly may ask for Products or begin a purchase at once, and both depend on them.
    Recall();
    _sheet.reset();
    _started = true;
    Answer(_listener.onInitialized);
    // Purchases that were paid for but not confirmed in an earlier run come again here, after the
    // listener has heard of the start. Deferred ones wait for ApprovePending.
    for (const Purchase& purchase : _purchases) {
        if (purchase.state == State::Unconfirmed) {
            Deliver(purchase.productId);
        }
    }
}

std::vector<Sdk::StoreProduct> StorePurchasingStandIn::Products() const {
    std::vector<Sdk::StoreProduct> products;
    if (_started) {
        for (const Sdk::StoreProductDefinition& definition : _definitions) {
            products.push_back(ProductOf(definition));
        }
    }
    return products;
}

// The code is stored before the answer, so that the listener can read it from
// LastStoreSpecificPurchaseErrorCode. Later successes do not reset it. An id without a definition
// is reported as a product with nothing but that id.
void StorePurchasingStandIn::Fail(const std::string& productId, PurchaseFailureReason reason, int code) {
    _lastErrorCode = code;
    const Sdk::StoreProductDefinition* definition = Definition(productId);
    Sdk::StoreProduct product = definition ? ProductOf(*definition) : Sdk::StoreProduct{.id = productId};
    Answer([onFailed = _listener.onPurchaseFailed, product = std::move(product), reason] {
        onFailed(product, {.productId = product.id, .reason = reason, .message = std::string(Engine::NameOf(reason))});
    });
}

// Hands over the product with the receipt as it is at this moment, so the purchase must be
// recorded as unconfirmed beforehand. The listener's return value is not used: only
// ConfirmPendingPurchase settles the purchase. Without a definition nothing is sent or counted,
// and the purchase stays unconfirmed for a start that names the product.
void StorePurchasingStandIn::Deliver(const std::string& productId) {
    const Sdk::StoreProductDefinition* definition = Definition(productId);
    if (!definition) {
        return;
    }
    ++_deliveries[productId];
    Answer([process = _listener.processPurchase, product = ProductOf(*definition)] { process(product); });
}

// Runs through the refusals in order and opens the sheet only if none applies. Nothing is recorded
// yet, except by a scripted failure that goes through.
void StorePurchasingStandIn::InitiatePurchase(const std::string& productId) {
    const Sdk::StoreProductDefinition* definition = Definition(productId);
    if (!_started || !definition || (Listed(productId) && !Listed(productId)->availableToPurchase)) {
        Fail(productId, PurchaseFailureReason::ProductUnavailable, ItemUnavailableCode);
        return;
    }
    // One sheet at a time: a second purchase is refused until Confirm or Cancel has closed the
    // first.
    if (_sheet) {
        Fail(productId, PurchaseFailureReason::ExistingPurchasePending, DeveloperErrorCode);
        return;
    }
    // A non-consumable is refused for as long as it is owned, a subscription only while its period
    // runs. If it expires at 1000, a purchase at 999 is a duplicate and one at 1000 opens the
    // sheet. Consumables skip this test and can be bought again before they are confirmed.
    if (definition->type != StoreProductType::Consumable && Owned(productId)) {
        const Purchase* owned = Owned(productId);
        const bool running = definition->type == StoreProductType::NonConsumable || owned->expiresAt > Now();
        if (running) {
            Fail(productId, PurchaseFailureReason::DuplicateTransaction, ItemAlreadyOwnedCode);
            return;
        }
    }
    if (script.failNextPurchase) {
        // Taken out of the script as it is used, so it hits one purchase. Attempts refused above
        // do not use it up.
        const ScriptedFailure failure = *std::exchange(script.failNextPurchase, std::nullopt);
        if (failure.goesThrough) {
            Record(productId);
            // Record adds the entry as unconfirmed; it is turned to deferred before Fail builds
            // the product, so that the failure carries no receipt for this purchase.
            _purchases.back().state = State::Deferred;
            Remember();
        }
        Fail(productId, failure.reason, failure.code);
        return;
    }
    const Sdk::StoreProduct product = ProductOf(*definition);
    _sheet = PurchaseSheet{.productId = productId,
                           .title = product.metadata.localizedTitle,
                           .price = product.metadata.localizedPriceString};
}

std::optional<PurchaseSheet> StorePurchasingStandIn::Sheet() const {
    return _sheet;
}

// Appends an unconfirmed purchase but does not save it, so that callers can still change its state
// or expiry before Remember. The number is the count so far plus one: after two purchases of
// whatever product, the next is "GPA.0000-0003". Refunded entries stay in the list and go on
// counting.
void StorePurchasingStandIn::Record(const std::string& productId) {
    const double now = Now();
    const Sdk::StoreProductDefinition* definition = Definition(productId);
    const bool subscription = definition && definition->type == StoreProductType::Subscription;
    const auto number = _purchases.size() + 1;
    _purchases.push_back({.productId = productId,
                          .transactionId = fmt::format("GPA.0000-{:04}", number),
                          .purchaseToken = fmt::format("token-{}-{}", productId, number),
                          .purchasedAt = now,
                          .expiresAt = subscription ? now + SubscriptionPeriod(productId) : 0,
                          .cancelled = false,
                          .state = State::Unconfirmed});
}

void StorePurchasingStandIn::Confirm() {
    if (!_sheet) {
        return;
    }
    // The sheet is closed before any answer, so that a listener called directly can begin the next
    // purchase.
    const std::string productId = std::exchange(_sheet, std::nullopt)->productId;
    Record(productId);
    // A deferred purchase is saved but not delivered and gives no ownership. The listener for
    // deferred purchases, if one is set, hears of it; ApprovePending delivers it later.
    if (script.deferPurchases) {
        _purchases.back().state = State::Deferred;
        Remember();
        if (_deferredListener) {
            Answer([listener = _deferredListener, product = ProductOf(*Definition(productId))] { listener(product); });
        }
        return;
    }
    // Saved before delivery, so that a purchase whose confirmation never comes is found
    // unconfirmed at the next start.
    Remember();
    Deliver(productId);
}

// Does nothing without a sheet. Otherwise the sheet is cleared before Fail runs, and no purchase
// is recorded.
void StorePurchasingStandIn::Cancel() {
    if (_sheet) {
        Fail(std::exchange(_sheet, std::nullopt)->productId, PurchaseFailureReason::UserCancelled, UserCanceledCode);
    }
}

// Settles all unconfirmed purchases of the product at once, so two waiting purchases of a
// consumable need one call. Deferred ones are left alone, as they have not been delivered.
void StorePurchasingStandIn::ConfirmPendingPurchase(const std::string& productId) {
    for (Purchase& purchase : _purchases) {
        if (purchase.productId == productId && purchase.state == State::Unconfirmed) {
            purchase.state = State::Confirmed;
        }
    }
    Remember();
}

void StorePurchasingStandIn::ApprovePending() {
    if (!_started) {
        return;
    }
    // The ids are gathered and the new states saved before the first delivery, because a listener
    // called directly may change the list while it is being walked. A product that waited twice is
    // delivered twice.
    std::vector<std::string> approved;
    for (Purchase& purchase : _purchases) {
        if (purchase.state == State::Deferred) {
            purchase.state = State::Unconfirmed;
            approved.push_back(purchase.productId);
        }
    }
    Remember();
    for (const std::string& productId : approved) {
        Deliver(productId);
    }
}

// Delivers each owned product that is not a consumable once, however many periods or purchases it
// has, and leaves the states as they are. Subscriptions that ran out are included, since Owned
// ignores the expiry. The final answer follows the deliveries.
void StorePurchasingStandIn::RestoreTransactions(std::function<void(bool, std::string)> onDone) {
    if (script.failRestore) {
        Answer([onDone = std::move(onDone), message = *script.failRestore] { onDone(false, message); });
        return;
    }
    for (const Sdk::StoreProductDefinition& definition : _definitions) {
        if (definition.type != StoreProductType::Consumable && Owned(definition.id)) {
            Deliver(definition.id);
        }
    }
    Answer([onDone = std::move(onDone)] { onDone(true, {}); });
}

void StorePurchasingStandIn::SetDeferredPurchaseListener(std::function<void(Sdk::StoreProduct)> listener) {
    _deferredListener = std::move(listener);
}

int StorePurchasingStandIn::LastStoreSpecificPurchaseErrorCode() const {
    return _lastErrorCode;
}

// Reads the text alone and does not compare it with the recorded purchases. Broken text or a
// missing payload gives an empty list, as does a store other than the ones tested here, the
// default one included.
std::vector<Sdk::PurchaseRecord> StorePurchasingStandIn::ReadReceipt(const std::string& receipt) const {
    std::vector<Sdk::PurchaseRecord> records;
    const bool apple = IsApple(_settings.store);
    if (!apple && _settings.store != Sdk::StoreName::GooglePlay) {
        return records; // only those two stores' receipts can be read
    }
    const auto json = nlohmann::json::parse(receipt, nullptr, false);
    if (!json.is_object() || !json.contains("Payload") || !json["Payload"].is_array()) {
        return records;
    }
    for (const auto& entry : json["Payload"]) {
        if (!entry.is_object()) {
            continue;
        }
        Sdk::PurchaseRecord record{.kind = apple ? Sdk::PurchaseRecordKind::AppleInApp
                                                 : Sdk::PurchaseRecordKind::GooglePlay,
                                   .productId = entry.value("productId", ""),
                                   .transactionId = entry.value("transactionId", ""),
                                   .purchaseToken = apple ? std::string() : entry.value("purchaseToken", ""),
                                   .purchaseDate = Engine::DateTime::FromUnixSeconds(entry.value("purchaseTime", 0.0))};
        records.push_back(std::move(record));
    }
    return records;
}

// Null for other product types and for a subscription that is not owned; one that has merely run
// out still gets an answer, marked expired.
std::optional<Sdk::SubscriptionInfo> StorePurchasingStandIn::GetSubscriptionInfo(const Sdk::StoreProduct& product,
                                                                                 const std::string&) const {
    if (product.type != StoreProductType::Subscription) {
        return std::nullopt;
    }
    const Purchase* owned = Owned(product.id);
    if (!owned) {
        return std::nullopt;
    }
    // The purchase date comes from the oldest entry of the product, the end of the period from the
    // one owned now. The search must succeed, because the owned purchase is itself in the list.
    const auto first = std::ranges::find(_purchases, product.id, &Purchase::productId);
    const double now = Now();
    // The second of the expiry counts as expired, matching the test in InitiatePurchase. With an
    // expiry at 1000, a call at 400 reports 600 seconds left, and one at 1200 reports none.
    const bool expired = now >= owned->expiresAt;
    return Sdk::SubscriptionInfo{.productId = product.id,
                                 .purchaseDate = Engine::DateTime::FromUnixSeconds(first->purchasedAt),
                                 .nextBillingDate = Engine::DateTime::FromUnixSeconds(owned->expiresAt),
                                 .isSubscribed = !expired,
                                 .isExpired = expired,
                                 .isCancelled = owned->cancelled,
                                 .isFreeTrial = false,
                                 .isAutoRenewing = !owned->cancelled,
                                 .remainingTime = std::max(0.0, owned->expiresAt - now),
                                 .isIntroductoryPricePeriod = false,
                                 .introductoryLocalizedPrice = {},
                                 .introductoryPricePeriod = 0,
                                 .introductoryPricePeriodCycles = 0};
}

// Marks all purchases of the product, deferred ones too, and calls no listener. Before the start
// the file is read first; otherwise Remember would overwrite it with an empty list.
void StorePurchasingStandIn::Refund(const std::string& productId) {
    if (!_started) {
        Recall();
    }
    for (Purchase& purchase : _purchases) {
        if (purchase.productId == productId) {
            purchase.state = State::Refunded;
        }
    }
    Remember();
}

void StorePurchasingStandIn::Renew(const std::string& productId) {
    if (!_started) {
        return;
    }
    const Purchase* latest = Owned(productId);
    // The new period joins the old one if that still runs, and otherwise begins now. With a period
    // of 604,800, an end at 1,000,000 and a call at 900,000, it lasts until 1,604,800; had it
    // ended at 800,000, until 1,504,800. This is read before Record, which may move the list and
    // leave the pointer dangling.
    const double from = latest ? std::max(latest->expiresAt, Now()) : Now();
    Record(productId);
    // Replaces the expiry that Record counted from the present moment.
    _purchases.back().expiresAt = from + SubscriptionPeriod(productId);
    Remember();
    Deliver(productId);
}

// Changes only the newest entry, and takes the smaller time so that a period already over keeps
// its earlier end.
void StorePurchasingStandIn::Lapse(const std::string& productId) {
    if (!_started) {
        Recall();
    }
    if (Purchase* latest = Latest(productId)) {
        latest->cancelled = true;
        latest->expiresAt = std::min(latest->expiresAt, Now());
        Remember();
    }
}

// Counts repeats too, such as restores and deliveries after a start; it is kept in memory only.
int StorePurchasingStandIn::Deliveries(const std::string& productId) const {
    const auto found = _deliveries.find(productId);
    return found == _deliveries.end() ? 0 : found->second;
}

} // namespace StandIns
