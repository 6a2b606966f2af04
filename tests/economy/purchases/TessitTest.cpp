/*
 * Drives the purchasing module from its start to refunds, with a probe store in place of a real
 * one. A test may first replace the JSON assets, then starts the module and raises purchase or
 * expiry signals through the probe. The module answers by changing inventory counts and writing
 * log lines, and the tests read both back. Assets have to be set before the start, because the
 * configuration is loaded from them. The last tests cover the configuration checks, the stored
 * subscription list and the debug page.
 */
#include "economy/inventory/HollinConfig.h"
#include "economy/purchases/PurchasesFixture.h"
#include "economy/purchases/SubscriptionsContainer.h"
#include "engine/platform/Preferences.h"

namespace Tests {
namespace {

using Containers::SubscriptionsContainer;
using Models::IapStore;

/// A store service that starts at once and delivers what the test raises.
class ProbeStore final : public TarnwickGames::Orrin::Service<ProbeStore, Tessit, TessitConfig, TessitDebugger>,
                         public IPurchasingService {
public:
    TarnwickGames::Utilities::Logger& Logger() override {
        return TarnwickGames::Utilities::LogManager::GetLogger("Probe-Store");
    }
    TarnwickGames::Orrin::ServiceLifecycle& Lifecycle() override { return *this; }
    std::string_view Name() const override { return "ProbeStore"; }
    IapStore Store() const override { return IapStore::Mock; }
    void RequestRestore() override { ++restores; }
    // Records the id and delivers nothing, so a request and its delivery can be tested apart. The
    // tags are dropped.
    void RequestPurchase(const std::string& productId, std::vector<std::string>) override {
        requests.push_back(productId);
    }
    std::vector<ProductPointer> GetProducts(const ProductFilter& filter) override { return ConfiguredProducts(filter); }
    ProductPointer GetProduct(std::string_view productId) override { return ConfiguredProduct(productId); }

    /// The product delivered as the store would.
    void Deliver(std::string_view productId, bool notifyUser, bool isRenewal = false) {
        // An id that is not configured still raises the signal, with a null product; "ghost" below
        // relies on this. No tags are set here, so a test that needs them raises the signal
        // itself.
        Purchased().Raise({.PurchasedProduct = GetProduct(productId)}, notifyUser, isRenewal);
    }

    Strings requests;
    int restores = 0;

private:
    // Registration is what makes the module find this service; without one its start fails with
    // NoService.
    void RegisterToModule() override { Tessit::RegisterService(*this); }
    // The result is given inside the call, so the module can become ready without waiting for a
    // later answer.
    void OnInitialize(TarnwickGames::Orrin::SetResult setResult) override {
        setResult(InitializationResult::Initialized);
    }
};

struct Module : PurchasesTest {
    void Launch() {
        Boot();
        // The service has to be injected before the module starts, otherwise the start ends as in
        // the first test below.
        ProbeStore::Inject();
        ASSERT_TRUE(StartModule());
    }
    static ProbeStore& Store() { return ProbeStore::Instance(); }
};

TEST_F(Module, WithoutAStoreServiceTheStartFailsWithNoServiceAndTheChainGoesOn) {
    Boot();
    // True although the module itself failed: a missing store must not hold up whatever starts
    // after it.
    ASSERT_TRUE(StartModule());
    EXPECT_EQ(Tessit::Instance().State().Value(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(Tessit::Instance().FailureReason(), FailureReason::NoService);
    EXPECT_EQ(log->Count("No Tessit Service present in release mode! Please import a tessit service"), 1);

    // Before the module is ready the four calls give false or null and log a warning instead of
    // reaching for a service.
    EXPECT_FALSE(Tessit::TryPurchase("noads"));
    EXPECT_FALSE(Tessit::TryRestore());
    EXPECT_FALSE(Tessit::GetProducts());
    EXPECT_FALSE(Tessit::GetProduct("noads"));
    EXPECT_EQ(log->Count("TryPurchase: Attempted to use module before initialization. This might crash the app..."), 1);
    EXPECT_EQ(log->Count("TryRestore: Attempted to use module before initialization. This might crash the app..."), 1);
    // Both getters log this same text without their names, hence two.
    EXPECT_EQ(log->Count("Attempted to use module before initialization. This might crash the app... Returning NULL"),
              2);
    Tessit::Purchased().Subscribe([](const Models::PurchaseInfo&, bool, bool) {});
    EXPECT_EQ(log->Count("There is no purchasing service to listen to"), 1);
}

TEST_F(Module, TheStartWaitsForTheInventoryAndTheServiceAndTheFirstServiceStays) {
    Start();
    InternetConnectionManager::Inject();
    ProbeStore::Inject();
    // A second service, injected after the probe. It must not replace it, which the Service()
    // check below proves.
    Services::Store::StoreIapService::Inject();
    Tessit::Instance().Initialize();
    EXPECT_EQ(log->Count("Hollin is required for Tessit. Will continue after Hollin initialization"), 1);
    EXPECT_EQ(Tessit::Instance().State().Value(), InitializationResult::Initializing);
    // Tessit was asked to start first and has been waiting; finishing Hollin completes it within
    // this same call.
    Hollin::Instance().Initialize();
    EXPECT_TRUE(Tessit::Instance().Ready());
    EXPECT_EQ(Tessit::Service(), &Store());
    EXPECT_EQ(log->Count("Service Initialized"), 1);

    EXPECT_TRUE(Tessit::TryPurchase("noads", {"Shop"}));
    EXPECT_TRUE(Tessit::TryRestore());
    EXPECT_EQ(Store().requests, Strings{"noads"});
    EXPECT_EQ(Store().restores, 1);
}

TEST_F(Module, AUsersPurchaseGrantsTheItemAndEveryRewardButADeliveryOnItsOwnSkipsTheOneTimeOnes) {
    Launch();
    // No owned count is negative, so a listener that never ran would show as -1.
    int coinsSeenByListener = -1;
    Tessit::Purchased().Subscribe(
        [&](const Models::PurchaseInfo&, bool, bool) { coinsSeenByListener = Owned("coin"); });
    // A user's purchase of "vip" gives Gun1 as the item, and 5 extraBullet and 100 coins as
    // rewards.
    Store().Deliver("vip", true);
    EXPECT_EQ(coinsSeenByListener, 100) << "the grant runs before every other listener";
    EXPECT_EQ(Owned("Gun1"), 1);
    EXPECT_EQ(Owned("extraBullet"), 5);
    EXPECT_EQ(log->Count("Added iap reward: coin - 100 (give And Forget? True)"), 1);

    // The item of this product is itself a coin, so the count goes from 100 to 101. Its coin
    // reward is give and forget and is skipped, because the user did not act.
    Store().Deliver("com.vantari.coins", false);
    EXPECT_EQ(Owned("coin"), 101) << "the item only";
    EXPECT_EQ(log->Count("Can't add coin to the hollin because it's a give and forget reward and this is not a user "
                         "action."),
              1);

    // The renewal flag outweighs the user flag: both are true here, and still nothing is added.
    Store().Deliver("vip", true, true);
    EXPECT_EQ(Owned("extraBullet"), 5) << "a renewal grants nothing";
    EXPECT_EQ(Owned("coin"), 101);
}

TEST_F(Module, AnOwnedProductDeliveredAgainTopsUpOnlyTheShortfallOfTheDurableRewards) {
    Launch();
    Store().Deliver("vip", true);
    // The pack adds its 3 extraBullet to the 5 of the subscription, making 8.
    Store().Deliver("starter", true);
    EXPECT_EQ(Owned("extraBullet"), 8);
    Hollin::RemoveItem("extraBullet", 6);
    // After the removal 2 are left. The owned products together call for 5 + 3 = 8, so 6 are added
    // back. Counting the pack alone would stop at 3, and granting it afresh would end at 5.
    Store().Deliver("starter", false);
    EXPECT_EQ(Owned("extraBullet"), 8) << "5 of the subscription and 3 of the pack";
    EXPECT_EQ(Owned("Gun2"), 1) << "the item stays at its count";
    EXPECT_EQ(Owned("coin"), 100);
}

TEST_F(Module, AnExpiryTakesBackTheItemAndItsDurableRewardsButNotTheOneTimeOnes) {
    Launch();
    Store().Deliver("vip", true);
    Store().Expired().Raise(Store().GetProduct("vip"));
    EXPECT_EQ(Owned("Gun1"), 0);
    EXPECT_EQ(Owned("extraBullet"), 0);
    EXPECT_EQ(Owned("coin"), 100);
    EXPECT_EQ(log->Count("Remove expired reward: extraBullet - 5"), 1);
    // A repeated expiry must be harmless. The count below matches part of a line, so it covers
    // removals of any reward and still finds just the first one.
    Store().Expired().Raise(Store().GetProduct("vip"));
    EXPECT_EQ(log->Count("Remove expired reward"), 1) << "nothing owned, nothing taken";
    Store().Expired().Raise(nullptr);
    EXPECT_EQ(log->Count("An expired purchase without a product takes nothing back"), 1);
}

TEST_F(Module, ARefundOfAProductOwnedTwiceTakesTwiceEachReward) {
    // "coin" is a durable reward and "free" a give and forget one, so a single refund shows both
    // treatments.
    SetAsset("Config/TessitConfig.json", R"({"products": [
        {"id": "crate", "productType": "Consumable", "iapItem": {"id": "box"},
         "rewards": [{"item": {"id": "coin"}, "quantity": 50}, {"giveAndForget": true, "item": {"id": "free"},
                      "quantity": 1}]}]})");
    SetAsset("Config/HollinConfig.json", R"({"itemDatabase": {"coin": {}, "box": {}, "free": {}}})");
    Launch();
    Store().Deliver("crate", true);
    Store().Deliver("crate", true);
    // Coins from elsewhere, to show that the refund takes back what the crate gave and not the
    // whole balance.
    Hollin::AddItem("coin", 7);
    EXPECT_EQ(Owned("box"), 2);
    EXPECT_EQ(Owned("coin"), 107);
    // One expiry undoes both purchases: box goes from 2 to 0, and coin loses 2 x 50, from 107 to
    // 7. The two "free" stay.
    Store().Expired().Raise(Store().GetProduct("crate"));
    EXPECT_EQ(Owned("box"), 0);
    EXPECT_EQ(Owned("coin"), 7);
    EXPECT_EQ(Owned("free"), 2);
    // The line names the quantity of one crate and is written once, although 100 coins were taken.
    EXPECT_EQ(log->Count("Remove expired reward: coin - 50"), 1);
}

TEST_F(Module, EmptyRewardsAndPurchasesWithoutAProductAreLoggedAndTheRestIsGranted) {
    // A null reward and a reward without an item are separate cases with separate messages, and
    // neither may stop the valid reward after them. "loose" has rewards but no item of its own.
    SetAsset("Config/TessitConfig.json", R"({"products": [
        {"id": "bundle", "productType": "Consumable", "iapItem": {"id": "coin"},
         "rewards": [null, {"quantity": 4}, {"item": {"id": "extraBullet"}, "quantity": 2}]},
        {"id": "loose", "productType": "Consumable", "rewards": [{"item": {"id": "extraBullet"}, "quantity": 1}]}]})");
    Launch();
    Store().Deliver("bundle", true);
    EXPECT_EQ(Owned("coin"), 1);
    EXPECT_EQ(Owned("extraBullet"), 2);
    EXPECT_EQ(log->Count("Reward is invalid for this product: bundle"), 1);
    EXPECT_EQ(log->Count("Reward item is invalid for this product: bundle"), 1);
    // The missing item does not block the reward: 2 + 1 = 3.
    Store().Deliver("loose", true);
    EXPECT_EQ(Owned("extraBullet"), 3);
    Store().Deliver("ghost", true);
    EXPECT_EQ(log->Count("A purchase without a product grants nothing"), 1);
    EXPECT_FALSE(Tessit::IsPurchased(nullptr));
    // Ownership is judged by the item, so a product without one never counts as purchased, even
    // just after its delivery.
    EXPECT_FALSE(Tessit::IsPurchased(Tessit::GetProduct("loose")));
    EXPECT_EQ(log->Count("product is null, returning false"), 1);
    EXPECT_EQ(log->Count("loose has null IapItem, returning false"), 1);
}

TEST_F(Module, OnlyTagsThatAreNotBlankAreLogged) {
    Launch();
    // Of the three tags, the empty one and the one of a space and a tab are dropped, leaving
    // "Shop". With no tags at all the line reads N/A.
    Store().Purchased().Raise({.PurchaseTags = {"Shop", "", " \t"}, .PurchasedProduct = Store().GetProduct("noads")},
                              true, false);
    Store().Purchased().Raise({.PurchasedProduct = Store().GetProduct("noads")}, true, false);
    EXPECT_EQ(log->Count("Purchase analytics:\nPurchase Tags: Shop\nPurchased Product: noads"), 1);
    EXPECT_EQ(log->Count("Purchase analytics:\nPurchase Tags: N/A\nPurchased Product: noads"), 1);
}

TEST_F(Module, AStoreWithoutItsOwnIdUsesTheProductIdOnlyWhenTheConfigurationSaysSo) {
    SetAsset("Config/TessitConfig.json", R"({"UseProductIdForNonOverriddenStores": false, "products": [
        {"id": "noads", "storeSpecificIds": {"AppleAppStore": "com.vantari.ios.noads"}}]})");
    Start();
    const ProductPointer product = ConfiguredProduct("noads");
    ASSERT_TRUE(product);
    EXPECT_EQ(product->GetStoreSpecificId(IapStore::AppleAppStore), "com.vantari.ios.noads");
    EXPECT_EQ(product->GetStoreSpecificId(IapStore::GooglePlay), "");
    // The same product object now answers differently, so the setting is read at each lookup and
    // not fixed at loading.
    Tessit::Config()->UseProductIdForNonOverriddenStores = true;
    EXPECT_EQ(product->GetStoreSpecificId(IapStore::GooglePlay), "noads");

    // An unknown store name rejects the whole configuration, not just that entry.
    SetAsset("Config/TessitConfig.json", R"({"products": [{"id": "noads", "storeSpecificIds": {"Steam": "x"}}]})");
    Start();
    EXPECT_FALSE(Tessit::Config());
    EXPECT_EQ(log->Count("\"Steam\" is no store"), 1);
}

TEST_F(Module, TheShippedProductsPassTheEditingChecks) {
    files->standIns.erase(platform.assetsFolder + "/Config/TessitConfig.json");
    Start();
    const auto catalogue = TarnwickGames::Orrin::TWUtility::LoadConfig<TarnwickGames::HollinModule::HollinConfig>();
    const auto shipped = Tessit::Config();
    ASSERT_TRUE(catalogue && shipped);
    EXPECT_EQ(shipped->Validate(catalogue.get()), Strings{});
    EXPECT_TRUE(std::ranges::any_of(shipped->products, [](const ProductPointer& product) {
        return product && product->iapItem && product->iapItem->Id() == "noads";
    })) << "the no-ads product is sold";

    // Each flaw trips one check, and the messages are compared in order: the general warning
    // first, then product by product. A null product is named by its index, others by their id,
    // and a title of two blanks counts as too short.
    TessitConfig broken = Engine::FromJson<TessitConfig>(
        R"({"SendIapAnalyticsToAdjust": true, "products": [null, {"id": "a", "iapItem": {"id": "gold"},
            "rewards": [null, {"quantity": 1}], "metadata": {"title": "  "}}]})",
        "broken");
    EXPECT_EQ(broken.Validate(catalogue.get()),
              (Strings{std::string(TessitConfig::AdjustWarning), "The product 0 is empty",
                       "The item \"gold\" of \"a\" is not in the catalogue", "The product \"a\" has an empty reward",
                       "A reward of \"a\" has no item", "The title of \"a\" is too short"}));
}

TEST_F(Module, TheSubscriptionListKeepsItsOrderAndReadsNewestFirst) {
    Start();
    EXPECT_EQ(SubscriptionsContainer::ActiveSubscriptions().begin(), std::default_sentinel) << "absent reads as {}";
    EXPECT_TRUE(SubscriptionsContainer::AddSubscription("weekly"));
    EXPECT_TRUE(SubscriptionsContainer::AddSubscription("monthly"));
    EXPECT_TRUE(SubscriptionsContainer::AddSubscription("yearly"));
    // The key is deleted behind the container's back. A write would bring it back, so its absence
    // below proves that adding a listed id saves nothing; "monthly" is still found because the
    // list is held in memory.
    Engine::Preferences::DeleteKey("tessitSubscriptions");
    EXPECT_FALSE(SubscriptionsContainer::AddSubscription("monthly"));
    EXPECT_FALSE(Engine::Preferences::HasKey("tessitSubscriptions")) << "a listed id writes nothing";

    Strings walked;
    for (const std::string& id : SubscriptionsContainer::ActiveSubscriptions()) {
        walked.push_back(id);
        if (id == "monthly") {
            // Removing the id being visited must neither skip nor repeat a neighbour: "weekly"
            // still follows.
            SubscriptionsContainer::RemoveSubscription(id);
        }
    }
    EXPECT_EQ(walked, (Strings{"yearly", "monthly", "weekly"}));
    // The text is stored oldest first, the reverse of the walk, and the removal has written the
    // key again.
    EXPECT_EQ(Engine::Preferences::GetString("tessitSubscriptions"), R"({"activeSubscriptions":["weekly","yearly"]})");
    EXPECT_FALSE(SubscriptionsContainer::RemoveSubscription("daily"));

    Restart();
    EXPECT_TRUE(SubscriptionsContainer::Contains("yearly"));
    // The restart after this is needed for the changed text to be read.
    Engine::Preferences::SetString("tessitSubscriptions", "not json");
    Restart();
    EXPECT_FALSE(SubscriptionsContainer::Contains("yearly")) << "an unreadable list is an empty one";
}

TEST_F(Module, TheDebugPageShowsTheServiceAndOffersARestoreAndEveryProduct) {
    Launch();
    DebugPanel::Instance().Initialize();
    Tessit::AutoInitialize();
    Run(5.1);
    ASSERT_TRUE(FindOption("Tessit", "ProbeStore"));
    EXPECT_EQ(std::get<bool>(FindOption("Tessit", "ProbeStore")->get()), true);
    FindOption("Tessit", "TryRestore")->press();
    EXPECT_EQ(Store().restores, 1);
    FindOption("Tessit", "ExpandOptions")->press();
    // Delivered before the options are walked, so that the getter has an owned product to report.
    Store().Deliver("noads", true);
    Strings noads;
    for (const DebugOption& option : DebugPanel::Instance().Options()) {
        // Two options share the product's name: the one with a getter shows ownership, the one
        // without it asks for a purchase when pressed.
        if (option.name == "noads" && option.get) {
            noads.push_back(std::get<bool>(option.get()) ? "owned" : "not owned");
        } else if (option.name == "noads") {
            option.press();
        }
    }
    EXPECT_EQ(noads, Strings{"owned"});
    EXPECT_EQ(Store().requests, Strings{"noads"});
}

} // namespace
} // namespace Tests
