#pragma once

#include "core/managers/GlobalEventsManager.h"
#include "core/managers/InternetConnectionManager.h"
#include "economy/inventory/Hollin.h"
#include "economy/purchases/StoreIapService.h"
#include "economy/purchases/Tessit.h"
#include "standins/purchasing/StorePurchasingStandIn.h"
#include "support/RuntimeTest.h"

namespace Tests {

using namespace TarnwickGames::TessitModule;
using TarnwickGames::HollinModule::Hollin;
using TarnwickGames::Orrin::FailureReason;
using TarnwickGames::Orrin::InitializationResult;
using TarnwickGames::Orrin::Managers::InternetConnectionManager;

/// A coin pack, the no-ads product, a subscription and a starter pack, over the shipped catalogue of items.
constexpr std::string_view TestProducts = R"({"products": [
    {"id": "com.vantari.coins", "productType": "Consumable", "iapItem": {"id": "coin"},
     "rewards": [{"giveAndForget": true, "item": {"id": "coin"}, "quantity": 999}]},
    {"id": "noads", "productType": "NonConsumable", "iapItem": {"id": "noads"}},
    {"id": "vip", "productType": "Subscription", "iapItem": {"id": "Gun1"},
     "rewards": [{"item": {"id": "extraBullet"}, "quantity": 5},
                 {"giveAndForget": true, "item": {"id": "coin"}, "quantity": 100}]},
    {"id": "starter", "productType": "NonConsumable", "iapItem": {"id": "Gun2"},
     "rewards": [{"item": {"id": "extraBullet"}, "quantity": 3}]}]})";

/// Runs with the inventory and the purchase module started, and everything that the module's events said.
struct PurchasesTest : RuntimeTest {
    PurchasesTest() { SetAsset("Config/TessitConfig.json", std::string(TestProducts)); }

    /// Starts a run on the same data folder with the managers and the inventory; the caller registers a service.
    void Boot() {
        Start();
        TarnwickGames::Orrin::Managers::GlobalEventsManager::Inject();
        InternetConnectionManager::Inject();
        Hollin::Instance().Initialize();
    }

    /// Starts the module and runs until its start is decided.
    bool StartModule() {
        if (Tessit::Service()) {
            Listen();
        }
        Tessit::Instance().Initialize();
        return RunUntil([] { return IsDecided(Tessit::Instance().State().Value()); }, 5);
    }

    void Listen() {
        Tessit::Purchased().Subscribe([this](const Models::PurchaseInfo& info, bool notifyUser, bool isRenewal) {
            heard.push_back(fmt::format("purchased {}{}{}", info.PurchasedProduct ? info.PurchasedProduct->id : "?",
                                        notifyUser ? "" : " unasked", isRenewal ? " renewal" : ""));
            purchases.push_back(info);
        });
        Tessit::Failed().Subscribe([this](const ProductPointer& product, PurchaseFailReason reason, bool notifyUser) {
            heard.push_back(fmt::format("failed {} {}{}", product ? product->id : "?", Engine::NameOf(reason),
                                        notifyUser ? "" : " unasked"));
        });
        // Heard before the module takes the item back, and only when there is something to take.
        Tessit::Expired().Subscribe([this](const ProductPointer& product) {
            if (Tessit::IsPurchased(product)) {
                heard.push_back("expired " + product->id);
            }
        });
        Tessit::BusyStateChanged().Subscribe([this](bool busy) { heard.push_back(busy ? "busy" : "idle"); });
        Tessit::RestoreSuccess().Subscribe([this] { heard.emplace_back("restored"); });
        Tessit::RestoreFailed().Subscribe([this] { heard.emplace_back("restore failed"); });
    }

    Strings Heard() { return std::exchange(heard, {}); }

    static int Owned(std::string_view item) { return Hollin::GetOwnedQuantity(item); }

    static void GoOffline() { InternetConnectionManager::SetNetworkReachability(NetworkReachability::NotReachable); }

    Strings heard;
    std::vector<Models::PurchaseInfo> purchases;
};

/// The same with the store service over the stand-in store, whose account lives apart from the game's data.
struct StoreTest : PurchasesTest {
    StoreTest() { UseStore({}); }

    void UseStore(StandIns::StorePurchasingStandInSettings settings, StandIns::StorePurchasingScript script = {}) {
        if (settings.file.empty()) {
            settings.file = account.Path() + "/store.json";
        }
        store = std::make_shared<StandIns::StorePurchasingStandIn>(std::move(settings), std::move(script));
        platform.Provide<Sdk::IStorePurchasing>(store);
    }

    /// A run with the store service registered and the module started.
    void Launch() {
        Boot();
        Services::Store::StoreIapService::Inject();
        ASSERT_TRUE(StartModule());
    }

    /// Quits in order and launches again on the same data folder.
    void Relaunch() {
        runtime->Quit();
        Launch();
    }

    /// Asks for the product and answers the store's sheet.
    void Buy(const std::string& productId, bool confirm = true) {
        ASSERT_TRUE(Tessit::TryPurchase(productId, {"Shop"}));
        ASSERT_TRUE(store->Sheet()) << productId;
        confirm ? store->Confirm() : store->Cancel();
        Frames(2);
    }

    TemporaryFolder account;
    std::shared_ptr<StandIns::StorePurchasingStandIn> store;
};

} // namespace Tests
