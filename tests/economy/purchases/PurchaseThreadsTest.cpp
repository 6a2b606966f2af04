#include "economy/purchases/PurchasesFixture.h"

#include <thread>

namespace Tests {
namespace {

// The stand-in answers every call on a thread of its own; each answer must reach the module on the main thread,
// through the main-thread queue, in the order the store gave them.
struct PurchaseThreads : StoreTest {};

TEST_F(PurchaseThreads, TheStoresAnswersFromAnotherThreadAreHandedOverThroughTheQueue) {
    UseStore({.store = std::string(Sdk::StoreName::GooglePlay)}, {.answerOnOtherThread = true});
    Boot();
    Services::Store::StoreIapService::Inject();
    Listen();
    Tessit::Instance().Initialize();
    ASSERT_TRUE(Await([] { return Tessit::Instance().Ready(); }));

    const auto mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> grantedOn;
    Tessit::Purchased().Subscribe(
        [&](const Models::PurchaseInfo&, bool, bool) { grantedOn.push_back(std::this_thread::get_id()); });
    ASSERT_TRUE(Tessit::TryPurchase("noads"));
    store->Confirm();
    ASSERT_TRUE(Await([&] { return Owned("noads") == 1; }));
    ASSERT_TRUE(Tessit::TryPurchase("vip"));
    store->Confirm();
    ASSERT_TRUE(Await([&] { return Owned("Gun1") == 1; }));
    EXPECT_EQ(grantedOn, (std::vector{mainThread, mainThread}));

    Heard();
    ASSERT_TRUE(Tessit::TryRestore());
    ASSERT_TRUE(Await([&] { return !heard.empty() && heard.back() == "idle"; }));
    EXPECT_EQ(Heard(),
              (Strings{"busy", "purchased noads unasked", "purchased vip unasked renewal", "restored", "idle"}));
    EXPECT_EQ(Owned("noads"), 1);
}

} // namespace
} // namespace Tests
