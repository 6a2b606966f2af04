/*
 * Binds each catalogue's single table to its asset field and to a remote setting parsed as JSON,
 * whose name starts with a lower-case letter unlike the field's.
 */
#include "economy/shop/ShopDatabase.h"

namespace Game::Models {

void ShopDatabase::Describe(Engine::Fields& fields) {
    Asset::Describe(fields);
    fields.Add("ItemPayments", ItemPayments).Remote("itemPayments", Engine::RemoteSettingAttribute::Parser::JSON);
}

} // namespace Game::Models

namespace Game::Shop::LootBox {

void LootBoxDatabase::Describe(Engine::Fields& fields) {
    Asset::Describe(fields);
    fields.Add("LootBoxItems", LootBoxItems).Remote("lootBoxItems", Engine::RemoteSettingAttribute::Parser::JSON);
}

} // namespace Game::Shop::LootBox
