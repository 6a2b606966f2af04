#include "analytics/Vistrel.h"
#include "economy/purchases/PurchasesFixture.h"
#include "economy/purchases/SubscriptionsContainer.h"
#include "engine/platform/Preferences.h"
#include "support/QuietAnalytics.h"

namespace Tests {
namespace {

using Sdk::PurchaseFailureReason;
using StandIns::PurchaseSheet;
using StandIns::ScriptedFailure;

TEST_F(StoreTest, ACoinPackAndNoAdsAreBoughtOnTheSheetConfirmedAndGrantedOnce) {
    // Lists only the product whose title and price are checked; noads is not in this list and can
    // still be bought below.
    UseStore({.products = {{.id = "com.vantari.coins", .title = "1000 Coins", .price = 1.99}}});
    Launch();
    EXPECT_EQ(Tessit::Instance().State().Value(), InitializationResult::Initialized);

    ASSERT_TRUE(Tessit::TryPurchase("com.vantari.coins", {"Shop", "", "  "}));
    const std::optional<PurchaseSheet> sheet = store->Sheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title, "1000 Coins");
    EXPECT_EQ(sheet->price, "$1.99");
    EXPECT_EQ(PurchaseSheet::Notice, "Test purchase");
    EXPECT_EQ(Heard(), Strings{"busy"});
    store->Confirm();
    Frames(2);
    EXPECT_EQ(Heard(), (Strings{"idle", "purchased com.vantari.coins"}));
    // The iapItem gives 1 coin and the reward 999.
    EXPECT_EQ(Owned("coin"), 1000) << "the pack's coin and its reward";
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].PurchaseTags, (Strings{"Shop", "", "  "}));
    // The empty and blank tags reach PurchaseInfo unchanged but are left out of the analytics
    // text, where "Shop" is followed directly by the product line.
    EXPECT_EQ(log->Count("Purchase analytics:\nPurchase Tags: Shop\nPurchased Product: com.vantari.coins"), 1);

    Buy("noads");
    EXPECT_EQ(Heard(), (Strings{"busy", "idle", "purchased noads"}));
    EXPECT_EQ(Owned("noads"), 1);
    EXPECT_TRUE(Tessit::IsPurchased(Tessit::GetProduct("noads")));

    Relaunch();
    Frames(3);
    EXPECT_EQ(Owned("coin"), 1000) << "confirmed purchases are not delivered again";
    EXPECT_EQ(Owned("noads"), 1);
    // The store delivers an unconfirmed purchase again at a later start, so a count still at 1
    // after the relaunch shows that the service confirmed it.
    EXPECT_EQ(store->Deliveries("com.vantari.coins"), 1);
    EXPECT_EQ(store->Deliveries("noads"), 1);
    EXPECT_TRUE(Heard().empty());
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

// One way for a request to end without a purchase. The heard field is the failure event expected
// after "busy" and "idle"; a product missing from the catalogue shows there as "?".
struct Refusal {
    const char* name;
    std::optional<ScriptedFailure> failure; ///< none: the player cancels the sheet
    const char* productId;
    const char* heard;
};

TEST_F(StoreTest, CancelledAndFailedPurchasesGrantNothingAndLeaveTheServiceFree) {
    UseStore({.products = {{.id = "starter", .availableToPurchase = false}}});
    Launch();
    const Refusal refusals[] = {
        {"cancelled", std::nullopt, "noads", "failed noads UserCancelled"},
        {"declined", ScriptedFailure{.reason = PurchaseFailureReason::PaymentDeclined, .code = 3}, "noads",
         "failed noads PaymentDeclined"},
        {"not for sale", std::nullopt, "starter", "failed starter ProductUnavailable"},
        {"unknown", std::nullopt, "ghost", "failed ? ProductUnavailable"},
    };
    for (const auto& [name, failure, productId, failed] : refusals) {
        // Assigned in every round, so a row without a scripted failure also clears whatever the
        // previous row left.
        store->script.failNextPurchase = failure;
        ASSERT_TRUE(Tessit::TryPurchase(productId));
        // Not every row need open a sheet, so it is cancelled only when there is one.
        if (store->Sheet()) {
            store->Cancel();
        }
        Frames(2);
        EXPECT_EQ(Heard(), (Strings{"busy", "idle", failed})) << name;
    }
    EXPECT_EQ(log->Count("Purchase fail analytics:\nProduct: noads\nfail reason: UserCancelled"), 1);
    EXPECT_EQ(log->Count("Purchase Failed (Code: 1) (noads): UserCancelled - 1"), 1);
    EXPECT_EQ(Owned("noads"), 0);
    EXPECT_EQ(Owned("Gun2"), 0);
    Buy("noads");
    EXPECT_EQ(Owned("noads"), 1) << "the service is free for the next request";
}

TEST_F(StoreTest, APurchaseFailingWithTheGenericErrorFailsOnlyIfItDoesNotArriveWithin5Seconds) {
    Launch();
    store->script.failNextPurchase = ScriptedFailure{.reason = PurchaseFailureReason::Unknown, .code = 0};
    ASSERT_TRUE(Tessit::TryPurchase("noads"));
    // Stops just short of the five seconds for which the failure is held back; the later 0.2 bring
    // the total to 5.1 and let it out.
    Run(4.9);
    EXPECT_EQ(Heard(), Strings{"busy"});
    // The result is not checked. That the request was dropped shows in the missing sheet and in
    // the next Heard, which has no second "busy" and no event for starter.
    Tessit::TryPurchase("starter");
    EXPECT_FALSE(store->Sheet()) << "a request while one is under way is dropped";
    Run(0.2);
    EXPECT_EQ(Heard(), (Strings{"idle", "failed noads Unknown"}));

    // Here the store reports the error although the purchase goes through. Approval comes at 3
    // seconds, inside the wait; the second Run(3) goes on to 6 seconds, so a held failure that was
    // not dropped would show up after the grant.
    store->script.failNextPurchase =
        ScriptedFailure{.reason = PurchaseFailureReason::Unknown, .code = 0, .goesThrough = true};
    ASSERT_TRUE(Tessit::TryPurchase("noads"));
    Run(3);
    store->ApprovePending();
    Run(3);
    EXPECT_EQ(Heard(), (Strings{"busy", "idle", "purchased noads"}));
    EXPECT_EQ(Owned("noads"), 1);
}

TEST_F(StoreTest, ARestoreOnAFreshInstallBringsBackTheNonConsumablesOnly) {
    Launch();
    Buy("noads");
    Buy("com.vantari.coins");
    Buy("starter");
    EXPECT_EQ(Owned("extraBullet"), 3);

    // A new data folder stands for the reinstalled game, while the store's account stays in its
    // own folder and still knows the purchases.
    TemporaryFolder reinstalled;
    platform.dataFolder = reinstalled.Path();
    Relaunch();
    EXPECT_EQ(Owned("noads"), 0);
    Heard();
    ASSERT_TRUE(Tessit::TryRestore());
    Frames(2);
    // "unasked" means notifyUser was false. A restore reports its outcome before "idle", whereas a
    // purchase goes idle first and then reports.
    EXPECT_EQ(Heard(), (Strings{"busy", "purchased noads unasked", "purchased starter unasked", "restored", "idle"}));
    EXPECT_EQ(Owned("noads"), 1);
    EXPECT_EQ(Owned("Gun2"), 1);
    // The starter's reward is not marked giveAndForget, so the restore brings it back together
    // with the item.
    EXPECT_EQ(Owned("extraBullet"), 3);
    EXPECT_EQ(Owned("coin"), 0) << "a consumable is spent";

    ASSERT_TRUE(Tessit::TryRestore());
    Frames(2);
    EXPECT_EQ(Owned("noads"), 1) << "what is owned is not granted twice";
    EXPECT_EQ(Owned("extraBullet"), 3);

    // The scripted error stays in force for both restores that follow, hence two log entries. The
    // first restore's events are discarded and the second one's are compared.
    store->script.failRestore = "The account is not signed in";
    ASSERT_TRUE(Tessit::TryRestore());
    Frames(2);
    Heard();
    ASSERT_TRUE(Tessit::TryRestore());
    Frames(2);
    EXPECT_EQ(Heard(), (Strings{"busy", "restore failed", "idle"}));
    EXPECT_EQ(log->Count("Restore failed: The account is not signed in"), 2);
}

TEST_F(StoreTest, ARefundTakesTheItemAndItsRewardsAwayAtTheNextStart) {
    Launch();
    Buy("starter");
    Buy("noads");
    EXPECT_EQ(Owned("extraBullet"), 3);
    // Changes only the store's account. The game learns of it when the module starts again, so the
    // purchase events are discarded before the relaunch and only the expiry remains to be heard.
    store->Refund("starter");
    Heard();
    Relaunch();
    EXPECT_EQ(Heard(), Strings{"expired starter"});
    EXPECT_EQ(Owned("Gun2"), 0);
    EXPECT_EQ(Owned("extraBullet"), 0);
    EXPECT_EQ(Owned("noads"), 1);
}

TEST_F(StoreTest, APendingPurchaseFreesTheServiceAndIsGrantedAsTheUsersOwnWhenApproved) {
    UseStore({}, {.deferPurchases = true});
    Launch();
    // Buy confirms the sheet, but with deferPurchases the store keeps the purchase waiting: the
    // service goes from busy to idle with neither a purchase nor a failure event.
    Buy("com.vantari.coins");
    EXPECT_EQ(Heard(), (Strings{"busy", "idle"}));
    EXPECT_EQ(Owned("coin"), 0);
    ASSERT_TRUE(Tessit::TryPurchase("noads"));
    EXPECT_TRUE(store->Sheet()) << "the next request goes out";
    store->Cancel();
    Frames(2);
    Heard();

    store->ApprovePending();
    Frames(2);
    // No "unasked" here: the approved purchase still counts as the user's own, so the
    // giveAndForget reward is paid as well, 1 + 999 coins.
    EXPECT_EQ(Heard(), Strings{"purchased com.vantari.coins"});
    EXPECT_EQ(Owned("coin"), 1000);
}

TEST_F(StoreTest, APurchaseLeftUnconfirmedByAnEndedRunArrivesAtTheNextStartWithoutItsOneTimeReward) {
    Launch();
    ASSERT_TRUE(Tessit::TryPurchase("com.vantari.coins"));
    // No frames run between this and the new Start, so the answer is never handled and the
    // purchase stays unconfirmed in the store's account. Calling Frames or Quit here would test
    // something else.
    store->Confirm();
    Heard();
    Start(); // killed before the store's answer was handed over
    Boot();
    Services::Store::StoreIapService::Inject();
    ASSERT_TRUE(StartModule());
    Frames(2);
    EXPECT_EQ(Heard(), Strings{"purchased com.vantari.coins unasked"});
    // Only the iapItem's single coin arrives; the 999 are giveAndForget and need a user action.
    EXPECT_EQ(Owned("coin"), 1);
    EXPECT_EQ(log->Count("Can't add coin to the hollin because it's a give and forget reward and this is not a user "
                         "action."),
              1);
    // The first delivery was in the killed run and the second at the next start. A third after
    // this relaunch would mean that the second was not confirmed.
    Relaunch();
    EXPECT_EQ(store->Deliveries("com.vantari.coins"), 2) << "confirmed at last";
}

TEST_F(StoreTest, ASubscriptionIsKeptInThePreferencesRenewsWithoutGrantsAndIsTakenBackWhenItLapses) {
    UseStore({.store = std::string(Sdk::StoreName::GooglePlay)});
    Launch();
    Buy("vip");
    EXPECT_EQ(Owned("Gun1"), 1);
    EXPECT_EQ(Owned("extraBullet"), 5);
    EXPECT_EQ(Owned("coin"), 100);
    // The list holds product ids, not item ids: "vip" and not "Gun1". It has to survive the
    // relaunches below, since an expiry is raised only for a subscription that is listed.
    EXPECT_EQ(Engine::Preferences::GetString("tessitSubscriptions"), R"({"activeSubscriptions":["vip"]})");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].TransactionId, "GPA.0000-0001");
    EXPECT_EQ(purchases[0].PurchaseToken, "token-vip-1");
    EXPECT_TRUE(purchases[0].PurchaseDate);

    // The renewal arrives without a request, so it is reported with notifyUser false and isRenewal
    // true, and the quantities stay as the first purchase left them.
    store->Renew("vip");
    Frames(2);
    EXPECT_EQ(Heard(), (Strings{"busy", "idle", "purchased vip", "purchased vip unasked renewal"}));
    EXPECT_EQ(Owned("Gun1"), 1) << "a renewal grants nothing";
    EXPECT_EQ(Owned("extraBullet"), 5);

    Relaunch();
    EXPECT_TRUE(Heard().empty()) << "a running subscription stays";
    EXPECT_EQ(Owned("Gun1"), 1);

    // Takes effect at the next start, which removes the item and its 5 extraBullet but leaves the
    // 100 coins, whose reward is marked giveAndForget.
    store->Lapse("vip");
    Relaunch();
    EXPECT_EQ(Heard(), Strings{"expired vip"});
    EXPECT_EQ(Owned("Gun1"), 0);
    EXPECT_EQ(Owned("extraBullet"), 0);
    EXPECT_EQ(Owned("coin"), 100) << "a one-time reward stays";
    EXPECT_EQ(Engine::Preferences::GetString("tessitSubscriptions"), R"({"activeSubscriptions":[]})");

    Relaunch();
    EXPECT_TRUE(Heard().empty()) << "an expired subscription that is not listed raises nothing";
}

TEST_F(StoreTest, OfflineRequestsFailAtOnceAndAnUnknownProductIsOnlyLogged) {
    Launch();
    // Comes after Launch so that the module has already started when the connection goes.
    GoOffline();
    // True does not mean that the purchase went out. The failure is raised during the call itself,
    // which is why no frames are needed before Heard.
    EXPECT_TRUE(Tessit::TryPurchase("noads"));
    EXPECT_TRUE(Tessit::TryPurchase("ghost"));
    EXPECT_TRUE(Tessit::TryRestore());
    EXPECT_EQ(Heard(), (Strings{"failed noads Unknown", "failed ? Unknown", "restore failed"}))
        << "the busy state does not change";
    EXPECT_EQ(log->Count("Purchase failed: NO NETWORK"), 2);
    EXPECT_EQ(log->Count("Restore failed: NO NETWORK"), 1);
    // The unknown product has no product object, so the analytics write "(none)" where the event
    // text has "?".
    EXPECT_EQ(log->Count("Purchase fail analytics:\nProduct: (none)\nfail reason: Unknown"), 1);
    EXPECT_FALSE(Tessit::GetProducts());
    EXPECT_FALSE(Tessit::GetProduct("noads"));
    EXPECT_EQ(log->Count("There is no internet connection, can't get products. Returning NULL"), 1);
    EXPECT_EQ(log->Count("There is no internet connection, can't get product. Returning NULL"), 1);
    EXPECT_FALSE(store->Sheet());
}

TEST_F(StoreTest, TheStoresDataFillsTheProductsAndOnlyThoseForSaleAreListed) {
    // Covers three cases: noads takes its title and price from the store, starter is known but not
    // for sale, and legacy exists only in the store. The products left out here, coins and vip,
    // are still listed as for sale.
    UseStore({.products = {{.id = "noads", .title = "No Ads", .price = 2.49, .currency = "EUR"},
                           {.id = "starter", .availableToPurchase = false},
                           {.id = "legacy", .title = "Old pack"}}});
    Launch();
    const auto products = Tessit::GetProducts();
    ASSERT_TRUE(products);
    Strings ids;
    for (const ProductPointer& product : *products) {
        ids.push_back(product->id);
    }
    EXPECT_EQ(ids, (Strings{"com.vantari.coins", "noads", "vip"}));
    const Models::Metadata& metadata = Tessit::GetProduct("noads")->metadata;
    EXPECT_EQ(metadata.title, "No Ads");
    EXPECT_EQ(metadata.localizedPriceString, "2.49 EUR");
    EXPECT_EQ(metadata.LocalizedPriceStringWithNoCurrencySymbol(), "2.49 EUR");
    EXPECT_EQ(log->Count("Product \"legacy\" is defined in app store, but not in game. Is this intentional?"), 1);
    EXPECT_EQ(Services::Store::StoreIapService::Instance().Store(), Models::IapStore::Mock);
}

TEST_F(StoreTest, AStoreThatCannotStartFailsTheModuleWithThirdParty) {
    struct Case {
        StandIns::StorePurchasingScript script;
        const char* logged;
    };
    const Case cases[] = {
        {{.failStart = Sdk::InitializationFailureReason::AppNotKnown},
         "Failed to initialize StoreIapService: AppNotKnown"},
        {{.throwOnStart = true}, "The store could not start"},
    };
    for (const auto& [script, logged] : cases) {
        UseStore({}, script);
        // The assertion inside Launch passes for a failed start too, because StartModule waits
        // until the state is decided, not until it is a success.
        Launch();
        EXPECT_EQ(Tessit::Instance().State().Value(), InitializationResult::FailedToInitialize) << logged;
        EXPECT_EQ(Tessit::Instance().FailureReason(), FailureReason::ThirdParty) << logged;
        EXPECT_EQ(log->Count(logged), 1);
        // Unlike the offline case, where the request is accepted and then fails, a module that did
        // not start turns it down with false.
        EXPECT_FALSE(Tessit::TryPurchase("noads"));
    }
    // Withdraws the store altogether, so the service finds none when it starts.
    platform.Provide<Sdk::IStorePurchasing>(nullptr);
    Launch();
    EXPECT_EQ(Tessit::Instance().FailureReason(), FailureReason::ThirdParty);
    EXPECT_EQ(log->Count("No store purchasing service is available"), 1);
}

/// The stand-in store, through which a test also makes the store speak of purchases that the player did not ask for
/// in this run: another product's failure, as when a purchase that waited for approval is declined, and a purchase
/// that now waits for approval.
class OtherPurchases final : public Sdk::IStorePurchasing {
public:
    explicit OtherPurchases(std::shared_ptr<StandIns::StorePurchasingStandIn> store) : _store(std::move(store)) {}

    // Usable only after Initialize has handed over the listener. The code is stored before the
    // callback, so that LastStoreSpecificPurchaseErrorCode already answers with it if asked from
    // inside the callback.
    void Fail(const std::string& productId, PurchaseFailureReason reason, int code) {
        _code = code;
        _listener.onPurchaseFailed({.id = productId}, {.productId = productId, .reason = reason, .message = {}});
    }
    // The listener must have been set by then; calling an empty std::function throws
    // std::bad_function_call.
    void Defer(const std::string& productId, const std::string& transactionId) {
        _deferred({.id = productId, .transactionId = transactionId});
    }

    std::string CurrentStore() const override { return _store->CurrentStore(); }
    void Initialize(std::vector<Sdk::StoreProductDefinition> products, Sdk::StoreListener listener) override {
        _listener = listener;
        _store->Initialize(std::move(products), std::move(listener));
    }
    std::vector<Sdk::StoreProduct> Products() const override { return _store->Products(); }
    void InitiatePurchase(const std::string& productId) override {
        _code.reset();
        _store->InitiatePurchase(productId);
    }
    void ConfirmPendingPurchase(const std::string& productId) override { _store->ConfirmPendingPurchase(productId); }
    void RestoreTransactions(std::function<void(bool, std::string)> onDone) override {
        _store->RestoreTransactions(std::move(onDone));
    }
    void SetDeferredPurchaseListener(std::function<void(Sdk::StoreProduct)> listener) override {
        _deferred = listener;
        _store->SetDeferredPurchaseListener(std::move(listener));
    }
    int LastStoreSpecificPurchaseErrorCode() const override {
        return _code ? *_code : _store->LastStoreSpecificPurchaseErrorCode();
    }
    std::vector<Sdk::PurchaseRecord> ReadReceipt(const std::string& receipt) const override {
        return _store->ReadReceipt(receipt);
    }
    std::optional<Sdk::SubscriptionInfo> GetSubscriptionInfo(const Sdk::StoreProduct& product,
                                                             const std::string& introductoryPriceJson) const override {
        return _store->GetSubscriptionInfo(product, introductoryPriceJson);
    }
    std::map<std::string, std::string> IntroductoryPriceDictionary() const override {
        return _store->IntroductoryPriceDictionary();
    }

private:
    std::shared_ptr<StandIns::StorePurchasingStandIn> _store;
    Sdk::StoreListener _listener;
    std::function<void(Sdk::StoreProduct)> _deferred;
    std::optional<int> _code;
};

/// An app-analytics service that keeps the names and the text parameters of what it is asked to send.
struct KeptPurchaseEvents final : QuietAppAnalytics {
    void WhenReady(Engine::Action<InitializationResult> callback) override {
        callback(InitializationResult::Initialized);
    }
    void Initialize() override {}
    void SendCustom(const std::string& eventName, const OptionalParameters& parameters) override {
        std::string line = eventName;
        // Fixes the order of the parameters in the line, whatever order they were sent in, and
        // skips those that are absent or not text. Example: "iosDeferredPurchase productId=noads
        // transactionId=GPA.0042".
        for (const char* key : {"productId", "transactionId"}) {
            const auto* value = parameters ? parameters->Find(key) : nullptr;
            if (value && std::holds_alternative<std::string>(*value)) {
                line += fmt::format(" {}={}", key, std::get<std::string>(*value));
            }
        }
        sent.push_back(line);
    }
    void SendCustomInAppPurchase(const std::string& eventName, const std::string& itemId, const std::string&, float,
                                 const OptionalParameters&) override {
        sent.push_back(eventName + " " + itemId);
    }
    bool Ready() const override { return true; }
    std::string_view ServiceName() const override { return "KeptPurchaseEvents"; }

    Strings sent;
};

struct OtherPurchasesTest : StoreTest {
    /// A fresh installation and store account on each call.
    void LaunchWithAnalytics(const std::string& store = std::string(Sdk::StoreName::Fake)) {
        // Kept in the fixture so that earlier folders live until the test ends. The unique_ptr
        // keeps each folder at its address when the vector grows.
        const TemporaryFolder& folder = *folders.emplace_back(std::make_unique<TemporaryFolder>());
        platform.dataFolder = folder.Path();
        UseStore({.store = store, .file = folder.Path() + "/account.json"});
        others = std::make_shared<OtherPurchases>(this->store);
        platform.Provide<Sdk::IStorePurchasing>(others);
        Launch();
        TarnwickGames::VistrelModule::Vistrel::RegisterService(events);
        Heard();
    }

    std::vector<std::unique_ptr<TemporaryFolder>> folders;
    std::shared_ptr<OtherPurchases> others;
    KeptPurchaseEvents events;
};

TEST_F(OtherPurchasesTest, AnotherProductsFailureLeavesTheUsersPurchaseOpenAndTheirOwn) {
    struct Case {
        const char* name;
        int code;
        double reportedAfter; ///< the generic error is held back for the purchase to arrive
    };
    // Both rows give the same reason, so the code alone makes the difference: with 5 the failure
    // is heard after two frames, with 0 it has to wait out the five seconds.
    for (const Case test : {Case{"declined", 5, 0}, Case{"generic error", 0, 5.1}}) {
        SCOPED_TRACE(test.name);
        LaunchWithAnalytics();
        ASSERT_TRUE(Tessit::TryPurchase("com.vantari.coins", {"Shop"}));
        ASSERT_TRUE(store->Sheet());
        others->Fail("noads", PurchaseFailureReason::PaymentDeclined, test.code);
        Frames(2);
        Run(test.reportedAfter);
        // There is no "idle" in the list: the failure belongs to noads, so the open request for
        // the coins must not be closed by it.
        EXPECT_EQ(Heard(), (Strings{"busy", "failed noads PaymentDeclined unasked"}));
        Tessit::TryPurchase("starter");
        EXPECT_EQ(store->Sheet()->productId, "com.vantari.coins") << "the service is still busy with the request";

        store->Confirm();
        Frames(2);
        EXPECT_EQ(Heard(), (Strings{"idle", "purchased com.vantari.coins"}));
        EXPECT_EQ(Owned("coin"), 1000) << "the pack's one-time reward goes to the user who asked";
        EXPECT_EQ(events.sent, Strings{"iap_coins com.vantari.coins"}) << "the purchase analytics go out";
        // The events object outlives the round, while the installation and the store account are
        // new in each.
        events.sent.clear();
    }
}

TEST_F(OtherPurchasesTest, APurchaseThatWaitsForApprovalIsReportedWhereTheSwitchIsOn) {
    struct Case {
        bool sendDeferredEvents;
        std::string_view store;
        Strings sent;
    };
    const Case cases[] = {
        {true, Sdk::StoreName::GooglePlay, {"playStoreDeferredPurchase productId=noads transactionId=GPA.0042"}},
        {true, Sdk::StoreName::AppleAppStore, {"iosDeferredPurchase productId=noads transactionId=GPA.0042"}},
        {false, Sdk::StoreName::GooglePlay, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.store);
        std::string config(TestProducts);
        // Goes in right after the opening brace, giving {"SendDeferredEvents": true,"products":
        // ...}; the trailing comma is needed because "products" follows. fmt writes a bool as true
        // or false, which is valid JSON.
        config.insert(1, fmt::format(R"("SendDeferredEvents": {},)", test.sendDeferredEvents));
        SetAsset("Config/TessitConfig.json", config);
        LaunchWithAnalytics(std::string(test.store));
        others->Defer("noads", "GPA.0042");
        Frames(2);
        EXPECT_EQ(events.sent, test.sent);
        events.sent.clear();
    }
}

TEST_F(StoreTest, StoresMapByNameAndOtherNamesAreRefused) {
    using Services::Store::StoreIapService;
    // Goes there and back for each listed store, so a store whose name is missing in either
    // direction fails here.
    for (const Models::IapStore store : Models::AllStores) {
        EXPECT_EQ(StoreIapService::ToIapStore(StoreIapService::ToStoreName(store)), store);
    }
    EXPECT_EQ(StoreIapService::ToIapStore("fake"), Models::IapStore::Mock);
    // Caught by hand because the message is checked along with the type. If nothing is thrown,
    // ADD_FAILURE reports it; an exception of another type leaves the test body and fails the
    // test.
    try {
        StoreIapService::ToIapStore("Steam");
        ADD_FAILURE() << "Steam was taken";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Store Steam is not supported!");
    }
}

} // namespace
} // namespace Tests
