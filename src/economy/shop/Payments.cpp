/*
 * Implements three ways to pay, each ending in PaymentSuccessful or PaymentFailed. Coins settle
 * inside Pay, so their event fires before the call returns. Real money and videos hand over to
 * another module and finish in callbacks bound to this object. Real money also keeps a flag and
 * two subscriptions for as long as its request is under way.
 */
#include "economy/shop/Payments.h"

#include "ads/core/Marlo.h"
#include "economy/inventory/Hollin.h"
#include "economy/purchases/Tessit.h"
#include "economy/shop/ShopManager.h"
#include "engine/scene/Scenes.h"
#include "ui/screens/UIManager.h"

#include <fmt/format.h>

namespace Game::Shop {

using TarnwickGames::HollinModule::Hollin;
using TarnwickGames::TessitModule::Tessit;

namespace {

constexpr std::string_view CoinItem = "coin";
// Part of the stored key: with another suffix, counts already saved would no longer be found.
constexpr std::string_view WatchCountSuffix = "_WatchCount";

} // namespace

void PaymentBase::Describe(Engine::Fields& fields) {
    Asset::Describe(fields);
    fields.Add("Price", price);
}

std::string CoinPayment::PriceText() const {
    return std::to_string(Price());
}

void CoinPayment::Pay() {
    // Owning exactly the price is enough: 5 coins pay a price of 5, 4 do not.
    if (Hollin::GetOwnedQuantity(CoinItem) < Price()) {
        PaymentFailed.Raise();
        return;
    }
    Hollin::RemoveItem(CoinItem, Price());
    // The coin display is refreshed only where the scene has a UIManager. The coins are gone by
    // then, so it and the listeners see the new balance.
    if (Engine::Scenes::FindComponent<Managers::UIManager>()) {
        Managers::UIManager::Instance()->UpdateCoinModel();
    }
    PaymentSuccessful.Raise();
}

void RealPayment::Describe(Engine::Fields& fields) {
    PaymentBase::Describe(fields);
    fields.Add("ProductId", ProductId);
}

std::string RealPayment::PriceText() const {
    if (!Tessit::Instance().Ready()) {
        return {};
    }
    const auto product = Tessit::GetProduct(ProductId);
    // An empty currency code means that the store has not filled in the metadata yet.
    if (!product || product->metadata.isoCurrencyCode.empty()) {
        return {};
    }
    return fmt::format("{} {}", product->metadata.isoCurrencyCode, product->metadata.price);
}

void RealPayment::Pay() {
    if (_paying) {
        return; // the request under way answers this one too
    }
    _paying = true;
    // Subscribed before the request goes out, so that an outcome reported during TryPurchase is
    // not missed.
    Tessit::Purchased().Subscribe({this, &RealPayment::OnPurchased});
    Tessit::Failed().Subscribe({this, &RealPayment::OnFailed});
    if (!Tessit::TryPurchase(ProductId, {"Shop"})) {
        StopListening();
        PaymentFailed.Raise();
    }
}

void RealPayment::OnPurchased(const TarnwickGames::TessitModule::Models::PurchaseInfo& info, bool /*notifyUser*/,
                              bool /*isRenewal*/) {
    // The module's event covers all products, so other purchases must not end this payment.
    if (!info.PurchasedProduct || info.PurchasedProduct->id != ProductId) {
        return;
    }
    // Cleared before raising: a listener that calls Pay again would otherwise be turned away by
    // the flag.
    StopListening();
    PaymentSuccessful.Raise();
}

void RealPayment::OnFailed(const TarnwickGames::TessitModule::ProductPointer& product,
                           TarnwickGames::TessitModule::PurchaseFailReason /*reason*/, bool /*notifyUser*/) {
    if (!product || product->id != ProductId) {
        return;
    }
    StopListening();
    PaymentFailed.Raise();
}

void RealPayment::StopListening() {
    _paying = false;
    Tessit::Purchased().Unsubscribe({this, &RealPayment::OnPurchased});
    Tessit::Failed().Unsubscribe({this, &RealPayment::OnFailed});
}

void RewardedVideoPayment::Describe(Engine::Fields& fields) {
    PaymentBase::Describe(fields);
    fields.Add("CordelId", CordelId);
}

std::string RewardedVideoPayment::PriceText() const {
    return fmt::format("{}/{}", WatchCount(), Price());
}

void RewardedVideoPayment::Pay() {
    TarnwickGames::MarloModule::Marlo::RewardedVideo().Show({this, &RewardedVideoPayment::OnVideoWatched},
                                                            {this, &RewardedVideoPayment::OnVideoFailed}, "");
}

// With a price of 3 and a count of 1, this video stores 2 and raises PaymentFailed; the next
// stores 3 and succeeds. The count is stored before the event, so listeners that read PriceText
// see the new one.
void RewardedVideoPayment::OnVideoWatched() {
    const int count = WatchCount() + 1;
    Managers::ShopManager::Cordel().Set<int>(CordelId + std::string(WatchCountSuffix), count);
    if (count >= Price()) {
        PaymentSuccessful.Raise();
    } else {
        PaymentFailed.Raise();
    }
}

void RewardedVideoPayment::OnVideoFailed() {
    PaymentFailed.Raise();
}

int RewardedVideoPayment::WatchCount() const {
    return Managers::ShopManager::StoredValue<int>(CordelId + std::string(WatchCountSuffix), 0);
}

} // namespace Game::Shop
