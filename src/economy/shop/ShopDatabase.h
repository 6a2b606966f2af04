#pragma once

#include "economy/shop/GameItem.h"
#include "economy/shop/OrderedMap.h"
#include "economy/shop/Payments.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Game::Shop {

/// One way to pay for an item.
struct ItemPayment {
    void Describe(Engine::Fields& fields) { fields.Add("Payment", Payment); }

    std::shared_ptr<PaymentBase> Payment;
};

/// The ways to pay for one item.
struct ItemPayments {
    void Describe(Engine::Fields& fields) {
        fields.Add("LevelRequirement", LevelRequirement);
        fields.Add("Payments", Payments);
    }

    /// Carried in the data; nothing reads it.
    std::uint64_t LevelRequirement = 0;
    std::vector<ItemPayment> Payments;
};

using CategoryPayments = OrderedMap<ItemCategory, OrderedMap<std::string, ItemPayments>>;

} // namespace Game::Shop

namespace Game::Models {

/// The shop's catalogue: per category, the items that it sells and how each is paid for.
class ShopDatabase final : public Engine::Asset {
public:
    static constexpr std::string_view Path = "Data/Shop Database";

    void Describe(Engine::Fields& fields) override;

    Shop::CategoryPayments ItemPayments;
};

} // namespace Game::Models

namespace Game::Shop::LootBox {

/// The loot boxes: the item given away after each of these levels, in ascending order of level.
class LootBoxDatabase final : public Engine::Asset {
public:
    static constexpr std::string_view Path = "Data/LootBox Database";

    void Describe(Engine::Fields& fields) override;

    OrderedMap<std::uint64_t, std::string> LootBoxItems;
};

} // namespace Game::Shop::LootBox
