#pragma once

#include "economy/purchases/IPurchasingService.h"
#include "engine/assets/Fields.h"
#include "engine/base/Event.h"

#include <string>

namespace Game::Shop {

/// One way to pay for a shop item. Pay() only starts the payment; exactly one of the two events follows when it ends.
class PaymentBase : public Engine::Asset {
public:
    void Describe(Engine::Fields& fields) override;

    virtual int Price() const { return price; }
    virtual void SetPrice(int value) { price = value; }
    /// What the buy button shows.
    virtual std::string PriceText() const = 0;
    virtual void Pay() = 0;

    Engine::Event<> PaymentSuccessful;
    Engine::Event<> PaymentFailed;

protected:
    int price = 0;
};

/// Pays `Price` coins from the inventory.
class CoinPayment final : public PaymentBase {
public:
    std::string PriceText() const override;
    /// Fails at once, changing nothing, when fewer coins are owned.
    void Pay() override;
};

/// Pays real money through the purchase module for the product `ProductId`; the module grants the product's items.
class RealPayment final : public PaymentBase {
public:
    void Describe(Engine::Fields& fields) override;
    /// The store's currency code and price, as in "USD 0.99"; empty while the store has no data for the product.
    std::string PriceText() const override;
    /// Fails at once when the purchase module refuses the request. A second call while the first is under way
    /// starts nothing: the first one's outcome ends both.
    void Pay() override;

    std::string ProductId;

private:
    bool _paying = false;

    void OnPurchased(const TarnwickGames::TessitModule::Models::PurchaseInfo& info, bool notifyUser, bool isRenewal);
    void OnFailed(const TarnwickGames::TessitModule::ProductPointer& product,
                  TarnwickGames::TessitModule::PurchaseFailReason reason, bool notifyUser);
    void StopListening();
};

/// Pays by watching `Price` rewarded videos, counted across runs in the shop's store. Each watched video short of the
/// price ends the payment as failed, with the count one higher.
class RewardedVideoPayment final : public PaymentBase {
public:
    void Describe(Engine::Fields& fields) override;
    /// "watched/price".
    std::string PriceText() const override;
    /// Shows a rewarded video through the ads module.
    void Pay() override;
    /// A video was watched to its end: counts it, and succeeds once the count reaches the price.
    void OnVideoWatched();
    /// A video was not shown or not watched to its end.
    void OnVideoFailed();

    int WatchCount() const;

    /// The storage id of this payment's count.
    std::string CordelId;
};

} // namespace Game::Shop
