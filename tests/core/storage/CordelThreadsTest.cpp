/*
 * Drives the asynchronous store loads from the main thread through empty slots, good saves,
 * damaged text and a run that ends mid-load. Each test starts a load, lets the runtime go on until
 * the future is ready, then checks the store, the log and the errors that the handler gathered.
 * The futures are polled instead of blocked on, because a load needs the main thread to finish.
 */
#include "core/storage/StoreTesting.h"
#include "engine/platform/Preferences.h"
#include "support/RuntimeTest.h"

#include <thread>

namespace Tests {
namespace {

struct StoreThreads : RuntimeTest {
    StoreThreads() { Start(); }

    template <class Store>
    std::unique_ptr<Store> Finish(std::future<std::unique_ptr<Store>> loading) {
        // A zero timeout only asks for the state, so the main thread stays free to install the
        // store.
        const auto ready = [&] { return loading.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
        EXPECT_TRUE(Await(ready));
        return loading.get();
    }

    CordelErrorHandler OnError() {
        return [this](CordelError error) {
            errors.push_back(error);
            // Overwritten by each error, so it tells only where the latest one was reported.
            onMainThread = std::this_thread::get_id() == mainThread;
        };
    }

    std::vector<CordelError> errors;
    std::thread::id mainThread = std::this_thread::get_id();
    bool onMainThread = false;
};

TEST_F(StoreThreads, AnEmptyStoreIsInstalledByTheMainThreadBeforeTheTaskEnds) {
    auto loading = Cordel::PreferencesAsync("hollin", OnError(), false);
    const auto store = Finish(std::move(loading));
    EXPECT_TRUE(store->StoredValues().empty());
    EXPECT_EQ(log->Count("Cordel> No save file found. Creating new one."), 1);

    Finish(Cordel::PersistentPathAsync("playerData", OnError(), false));
    EXPECT_EQ(log->Count("Cordel> Path: " + CordelUtils::GetPersistentPath("playerData")), 1);
    EXPECT_EQ(log->Count("No save file"), 2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(StoreThreads, StoredTablesLoadOnAWorkerAndDamageIsReportedOnTheMainThread) {
    Engine::Preferences::SetString("hollin", CordelUtils::ToBase64(StoredVector("player data")));
    files->Replace(CordelUtils::GetPersistentPath("playerData"), StoredVector("inventory"));
    auto preferences = Cordel::PreferencesAsync("hollin", OnError(), false);
    auto file = Cordel::PersistentPathAsync("playerData", OnError(), true);
    EXPECT_EQ(Finish(std::move(preferences))->Get<std::uint64_t>("Level"), 12U);
    const auto store = Finish(std::move(file));
    EXPECT_EQ(store->Get<InventoryPayload>("inventory"),
              ParseInventory("coin=4800,Gun3=1,extraBullet=0,noads=1,Top7=1"));
    EXPECT_TRUE(store->AutoSave());

    // Valid Base64 for three bytes, fewer than an encryption's header, so decoding works and
    // decryption refuses.
    Engine::Preferences::SetString("hollin", "AAAA");
    EXPECT_TRUE(Finish(Cordel::PreferencesAsync("hollin", OnError(), false))->StoredValues().empty());
    EXPECT_EQ(errors, std::vector{CordelError::CorruptedFile});
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(log->Count("Error raised at deserialization process"), 1);
    Engine::Preferences::SetInt("hollin", 42);
    EXPECT_TRUE(Finish(Cordel::PreferencesAsync("hollin", OnError(), false))->StoredValues().empty());
    EXPECT_EQ(errors.size(), 1U) << "an entry that holds no text is no save";
    // Counted over the whole test: the damaged save above does not log this, only the integer
    // entry does.
    EXPECT_EQ(log->Count("Cordel> No save file found. Creating new one."), 1);
}

TEST_F(StoreThreads, ALoadThatOutlivesTheRunBreaksItsTask) {
    auto loading = Cordel::PreferencesAsync("hollin", OnError(), false);
    // Starting again ends the run that the load belongs to. Its promise goes unfulfilled, so
    // wait() returns and get() throws.
    Start();
    loading.wait();
    EXPECT_THROW(loading.get(), std::future_error);
}

} // namespace
} // namespace Tests
