/*
 * Exercises the encrypted key-value store on both backends, with values held in memory until a
 * save writes them to preferences or to a file. Tests open a store, change it, restart the runtime
 * or damage what was persisted, and open it again to see what survived. Errors reach the fixture
 * through the handler and the log, and many tests clear both between rounds because they share
 * them. The main rule checked is that a store loads whole or starts empty with one error, and that
 * a failed save keeps the persisted copy readable.
 */
#include "core/storage/StoreTesting.h"
#include "engine/platform/Preferences.h"
#include "support/RuntimeTest.h"

namespace Tests {
namespace {

enum class Backend { Preferences, File };

struct Stores : RuntimeTest {
    Stores() { Start(); }

    // Each call gives a separate store that loads what is persisted at that moment. Errors of all
    // stores opened by a test collect in the same list.
    std::unique_ptr<Cordel> Open(Backend backend, bool autosave = false, std::string id = "hollin") {
        const CordelErrorHandler onError = [this](CordelError error) { errors.push_back(error); };
        if (backend == Backend::Preferences) {
            return Cordel::Preferences(std::move(id), onError, autosave);
        }
        return Cordel::PersistentPath(std::move(id), onError, autosave);
    }

    /// What the backend holds for the store "hollin", in its outer form.
    std::string Persisted(Backend backend) const {
        if (backend == Backend::Preferences) {
            return Engine::Preferences::GetString("hollin");
        }
        return files->Read(CordelUtils::GetPersistentPath("hollin")).value_or("");
    }

    // Takes the raw encrypted bytes. Preferences can hold only text, so they are stored there as
    // Base64, while the file gets them unchanged.
    void Persist(Backend backend, const std::string& encrypted) const {
        if (backend == Backend::Preferences) {
            Engine::Preferences::SetString("hollin", CordelUtils::ToBase64(encrypted));
        } else {
            files->Replace(CordelUtils::GetPersistentPath("hollin"), encrypted);
        }
    }

    std::vector<CordelError> errors;
};

constexpr Backend Backends[] = {Backend::Preferences, Backend::File};

TEST_F(Stores, AFreshInstallGivesEmptyStoresAndSaysSo) {
    EXPECT_TRUE(Open(Backend::Preferences)->StoredValues().empty());
    EXPECT_EQ(log->Count("Cordel : No save file found. Creating new one."), 1);
    EXPECT_TRUE(Open(Backend::File)->StoredValues().empty());
    EXPECT_EQ(log->Count("Cordel> Path: " + CordelUtils::GetPersistentPath("hollin")), 1);
    // Still one after the second store was opened, so the file backend logs its path but not this
    // message.
    EXPECT_EQ(log->Count("No save file"), 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Stores, AnEntryThatIsEmptyOrHoldsNoTextIsNoSave) {
    const std::function<void()> entries[] = {
        [] { Engine::Preferences::SetString("hollin", ""); },
        [] { Engine::Preferences::SetInt("hollin", 42); },
    };
    for (const auto& write : entries) {
        write();
        log->Clear();
        EXPECT_TRUE(Open(Backend::Preferences)->StoredValues().empty());
        EXPECT_EQ(log->Count("Cordel : No save file found. Creating new one."), 1);
        EXPECT_EQ(log->Errors(), Strings{});
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(Stores, AValueReadsOnlyAsTheTypeItWasSetAsAndOtherwiseAsTheDefaultWithOneError) {
    const auto store = Open(Backend::Preferences);
    store->Set("level", 12);
    store->Set("name", std::string("Gun3"));
    store->Set<std::optional<std::string>>("none", std::nullopt);
    store->Set("coins", std::int64_t{700});
    EXPECT_EQ(store->Get<int>("level"), 12);
    EXPECT_EQ(store->Get<std::optional<std::string>>("none"), std::nullopt);
    // The key exists and holds no value, so the result is an empty string and the given default is
    // not used.
    EXPECT_EQ(store->Get<std::string>("none", "default"), "");
    EXPECT_FALSE(store->Has("never"));
    // A missing key gives the default without any log line, unlike a key of another type.
    EXPECT_EQ(store->Get<std::int64_t>("never", 5), 5);
    EXPECT_EQ(store->Get<std::string>("never"), "");
    EXPECT_TRUE(log->Errors().empty());

    store->Set("count", 3);
    store->Set("version", 13);
    store->Set("label", std::string("Gun3"));
    store->Set("list", std::vector<int>{1});
    // Each entry holds a key, the end of the expected message and a read that returns true if it
    // got the default. Even a change from Int32 to Int64 counts as another type; nothing is
    // converted.
    const struct {
        std::string_view key;
        std::string_view problem;
        std::function<bool()> misread;
    } misreads[] = {
        {"level", "Int32 cannot be read as Int64", [&] { return store->Get<std::int64_t>("level", 5) == 5; }},
        {"count", "Int32 cannot be read as UInt32", [&] { return store->Get<std::uint32_t>("count", 5) == 5; }},
        {"version", "Int32 cannot be read as String",
         [&] { return store->Get<std::string>("version", "five") == "five"; }},
        {"label", "String cannot be read as InventoryPayload",
         [&] { return store->Get<InventoryPayload>("label", ParseInventory("coin=1")) == ParseInventory("coin=1"); }},
        {"list", "List<Int32> cannot be read as List<String>",
         [&] { return store->Get<std::vector<std::string>>("list").empty(); }},
    };
    for (const auto& [key, problem, misread] : misreads) {
        log->Clear();
        EXPECT_TRUE(misread()) << key;
        EXPECT_TRUE(misread()) << key;
        EXPECT_EQ(log->Errors(), Strings{fmt::format("Cordel> The value under \"{}\" in the store \"hollin\" reads as "
                                                     "its default: a stored {}",
                                                     key, problem)})
            << "one line for a key, however often it is read";
    }
    // The loop has already logged an error for "level". Setting it again forgets that, so the next
    // wrong read writes a line once more.
    store->Set("level", 13);
    store->Set<std::string>("level", "again");
    log->Clear();
    EXPECT_EQ(store->Get<int>("level", 1), 1);
    EXPECT_EQ(log->Errors().size(), 1U) << "a key set anew is told anew";
    EXPECT_EQ(store->Get<std::int64_t>("coins"), 700) << "the rest of the store is kept";
    EXPECT_EQ(store->Get<std::string>("level"), "again") << "the value itself too";
    EXPECT_TRUE(errors.empty()) << "the store is not damaged";
}

TEST_F(Stores, ValuesLiveUntilTheNextStartUnlessSaved) {
    for (const Backend backend : Backends) {
        // The store is closed at the end of this statement, and closing it does not save.
        Open(backend)->Set("unsaved", 1);
        Restart();
        EXPECT_FALSE(Open(backend)->Has("unsaved"));

        const InventoryPayload inventory = ParseInventory("coin=4800,Gun3=1,extraBullet=0");
        auto store = Open(backend);
        store->Set("inventory", inventory);
        store->Save();
        const std::string first = Persisted(backend);
        store->Save();
        EXPECT_NE(Persisted(backend), first) << "a fresh salt and vector on every save";
        // A second store opened beside the first loads the saved inventory, adds its own value and
        // writes both, so the reload below finds the two together.
        Open(backend, true)->Set("autosaved", true);
        Start(); // killed, without quitting
        store = Open(backend);
        EXPECT_EQ(store->Get<InventoryPayload>("inventory"), inventory);
        EXPECT_TRUE(store->Get<bool>("autosaved"));
        // For preferences, first is already Base64 and Persist encodes again, so it is decoded
        // here. Otherwise the text would be encoded twice.
        Persist(backend, backend == Backend::Preferences ? *CordelUtils::FromBase64(first) : first);
        EXPECT_EQ(Open(backend)->Get<InventoryPayload>("inventory"), inventory) << "the earlier save loads alike";
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(Stores, StoresOfAnotherBuildLoadFromBothBackends) {
    for (const Backend backend : Backends) {
        for (const auto& vector : Vectors()["stores"]) {
            // Writes a prepared entry straight to the backend, so only the loading side is tested
            // here.
            Persist(backend, StoredVector(vector["name"].get<std::string>()));
            EXPECT_EQ(Open(backend)->StoredValues(), ListedTable(vector["entries"])) << vector["name"];
        }
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(Stores, ADamagedEntryStartsEmptyOnceAndTheNextSaveReplacesIt) {
    for (const Backend backend : Backends) {
        std::string damaged = StoredVector("inventory");
        // Flips a single bit in the middle of the encrypted bytes.
        damaged[damaged.size() / 2] ^= 0x10;
        Persist(backend, damaged);
        auto store = Open(backend);
        EXPECT_TRUE(store->StoredValues().empty());
        // Exactly one error for the load, however the damage shows.
        EXPECT_EQ(errors, std::vector{CordelError::CorruptedFile});
        EXPECT_EQ(log->Count("Error raised at deserialization process"), 1);
        store->Set("coin", 3);
        store->Save();
        // A store that started empty can be saved as usual, and its save overwrites the damaged
        // entry.
        EXPECT_EQ(Open(backend)->Get<int>("coin"), 3);
        errors.clear();
        log->Clear();
    }
    // Text that cannot be decoded fails before decryption and is reported with the same error
    // code.
    Engine::Preferences::SetString("hollin", "not Base64!");
    EXPECT_TRUE(Open(Backend::Preferences)->StoredValues().empty());
    EXPECT_EQ(errors, std::vector{CordelError::CorruptedFile});
    EXPECT_EQ(log->Count("the stored text is no Base64 (store \"hollin\")"), 1) << "the line names the store";
}

// A graph that refers to one value from many places must not rebuild it without bound, at the start or in the next
// save.
TEST_F(Stores, AStoreThatExpandsFarBeyondItsSizeIsDamagedAndTheNextSaveIsSmall) {
    const std::string hostile = Encryptor::Encrypt(SharedStringGraph(16000, 4000), PassPhrase());
    // Makes sure the input itself is small, so that the refusal is due to what it expands to.
    ASSERT_LT(hostile.size(), 100'000U);
    for (const Backend backend : Backends) {
        Persist(backend, hostile);
        log->Clear();
        auto store = Open(backend);
        EXPECT_TRUE(store->StoredValues().empty());
        EXPECT_EQ(errors, std::vector{CordelError::CorruptedFile});
        EXPECT_EQ(log->Errors(), Strings{"Error raised at deserialization process the graph expands to more than its "
                                         "size allows (store \"hollin\")"});
        store->Set("coin", 3);
        store->Save();
        // Nothing of the refused graph is carried over, so the new save holds only the coin.
        EXPECT_LT(Persisted(backend).size(), 4000U) << "as large as for a store that was never damaged";
        errors.clear();
    }
}

TEST_F(Stores, SavesThatKeepFailingAreLoggedOnceUntilOneSucceeds) {
    for (const Backend backend : Backends) {
        log->Clear();
        // With autosave every Set tries to save, so the loop below makes five failing attempts and
        // one log line.
        auto store = Open(backend, true);
        files->failing = TestFileSystem::Step::Create;
        files->failure = std::errc::read_only_file_system;
        for (int coin = 1; coin <= 5; ++coin) {
            store->Set("coin", coin);
        }
        EXPECT_EQ(log->Errors().size(), 1U);
        EXPECT_EQ(log->Count("Read-only file system"), 1);
        files->failing = TestFileSystem::Step::None;
        // This save succeeds, which also ends the silence about further failures.
        store->Set("coin", 6);
        files->failing = TestFileSystem::Step::Write;
        store->Set("coin", 7);
        EXPECT_EQ(log->Errors().size(), 2U) << "a new failure after a success is told";
        // Cleared before the restart so that the simulated fault cannot affect what follows.
        files->failing = TestFileSystem::Step::None;
        Start();
        // 6 was the last value written; 7 existed only in memory and went with the restart.
        EXPECT_EQ(Open(backend)->Get<int>("coin"), 6);
    }
}

TEST_F(Stores, EveryTruncationAndChangedByteOfAStoredEntryLoadsSafely) {
    const std::string stored = StoredVector("inventory");
    // Serves only as a decoder here. The bytes are passed in directly and the file is not touched.
    const auto store = Open(Backend::File);
    // Proves that the unchanged entry loads, without which the failures below would mean nothing.
    ASSERT_FALSE(store->FromDecryptedBytes(stored).empty());
    // A load has two allowed outcomes: no error, or an error with an empty table. Values beside an
    // error would mean that a half-read store got out. When mustFail is set, only the error is
    // accepted.
    const auto expectLoad = [&](const std::string& bytes, bool mustFail, std::size_t at) {
        errors.clear();
        const StoredTable loaded = store->FromDecryptedBytes(bytes);
        if (errors.empty()) {
            EXPECT_FALSE(mustFail) << at; // without a checksum, a change in the middle may load as other values
        } else {
            EXPECT_TRUE(loaded.empty()) << at;
        }
    };
    // Covers every proper prefix, from no bytes at all to one byte short, and each of them must
    // fail.
    for (std::size_t length = 0; length < stored.size(); ++length) {
        expectLoad(stored.substr(0, length), true, length);
    }
    const std::size_t lastBlock = stored.size() - 32;
    for (std::size_t at = 0; at < stored.size(); ++at) {
        std::string changed = stored;
        changed[at] ^= 0x01;
        // The salt, the vector and the last block always show a change; elsewhere it may fall in the zero fill.
        expectLoad(changed, at < 64 || at >= lastBlock, at);
    }
}

TEST_F(Stores, AFailedFileStepLeavesTheOldStoreWholeAndIsLogged) {
    for (const Backend backend : Backends) {
        for (const auto step : {TestFileSystem::Step::Create, TestFileSystem::Step::Write, TestFileSystem::Step::Sync,
                                TestFileSystem::Step::Rename}) {
            auto store = Open(backend);
            // Every round first saves 1 without a fault, so each step fails over a known good
            // store.
            store->Set("coin", 1);
            store->Save();
            store->Set("coin", 2);
            files->failing = step;
            log->Clear();
            store->Save();
            // The fault is lifted before the restart, so that only the one save fails.
            files->failing = TestFileSystem::Step::None;
            EXPECT_EQ(log->Errors().size(), 1U) << static_cast<int>(step);
            Start(); // killed before anything saves again
            const int coin = Open(backend)->Get<int>("coin");
            // Either value is accepted, because what counts is that the store is whole, old or
            // new. Together with the empty error list below, this rules out a half-written one.
            EXPECT_TRUE(coin == 1 || coin == 2) << coin;
            EXPECT_TRUE(errors.empty()) << static_cast<int>(step);
        }
    }
}

TEST_F(Stores, AValueThatCannotBeWrittenLeavesThePersistedCopy) {
    for (const Backend backend : Backends) {
        auto store = Open(backend);
        store->Set("coin", 1);
        store->Save();
        // A date that cannot be serialized makes the whole save fail, not just its own key.
        store->Set("date", Engine::DateTime{-1});
        store->Save();
        EXPECT_EQ(errors, std::vector{CordelError::CorruptedFile});
        EXPECT_EQ(log->Count("Error raised at serialization process"), 1);
        errors.clear();
        log->Clear();
        store = Open(backend);
        // The persisted copy is from the first save, so the coin is there and the date is not.
        EXPECT_EQ(store->Get<int>("coin"), 1);
        EXPECT_FALSE(store->Has("date"));
    }
}

TEST_F(Stores, WithoutAPassPhraseNothingIsReadOrWritten) {
    // Autosave writes this while the pass phrase is still configured, which gives the later
    // comparison something to protect.
    Open(Backend::File, true)->Set("coin", 1);
    const std::string saved = Persisted(Backend::File);
    SetAsset("Config/CordelConfig.json", "{}");
    // Restarts so that the config without a pass phrase takes effect.
    Start();
    const auto store = Open(Backend::File);
    EXPECT_TRUE(store->StoredValues().empty());
    store->Set("coin", 2);
    store->Save();
    // One error comes from opening the store and one from the explicit save.
    EXPECT_EQ(errors, (std::vector{CordelError::CorruptedFile, CordelError::CorruptedFile}));
    // The failed save must not replace the entry, which can be read again once the pass phrase is
    // back.
    EXPECT_EQ(Persisted(Backend::File), saved);
    // Error lines must not give away the pass phrase.
    for (const std::string& line : log->Errors()) {
        EXPECT_EQ(line.find(PassPhrase()), std::string::npos);
    }
}

} // namespace
} // namespace Tests
