/*
 * Takes the game through launch, play and quit while its preferences file is damaged or a step of
 * writing files fails, and checks what is logged, kept and lost. Each test begins with PlayAWhile,
 * then alters preferences.json or sets files->failing, and launches again. The data folder, the
 * log and the failing step outlive a launch, so the loops put them back between cases.
 * StorageErrors and log->Count hold the game to the number of lines it may log about a problem.
 */
#include "consent/DataUsageConsentManager.h"
#include "core/storage/StoreTesting.h"
#include "economy/dailyrewards/DailyRewardManager.h"
#include "economy/inventory/Hollin.h"
#include "game/flow/PlayerDataManager.h"
#include "reliability/WholeGame.h"

#include <filesystem>
#include <functional>

// The whole game on a data folder that is damaged, cannot be written or lies on a full disk.
namespace Tests {
namespace {

using TarnwickGames::HollinModule::Hollin;
namespace PlayerData = TarnwickGames::GameUtilities::Models::PlayerData;
using Step = TestFileSystem::Step;

struct DamagedData : WholeGame {
    /// A first run that reaches the map, comes to level 5 with 700 coins, and quits.
    void PlayAWhile() {
        Launch();
        ASSERT_TRUE(ReachMap());
        PlayerData::SetLevel(5);
        // AddItem takes a change, not a total, so what is owned already is subtracted: with 150
        // coins, 550 are added.
        Hollin::AddItem("coin", 700 - Hollin::GetOwnedQuantity("coin"));
        // The tests read the files after this, when the run has ended. The log is then cleared so
        // that lines of this first run are not counted against the damaged one.
        runtime->Quit();
        log->Clear();
    }

    /// The error lines about the player's files and stores.
    Strings StorageErrors() const {
        Strings found;
        for (const std::string& line : log->Errors()) {
            // A line counts once even if several of the marks are in it. The last mark leaves out
            // its first letter and so matches with either a capital or a small one.
            if (line.find(dataFolder.Path()) != std::string::npos || line.find("(store \"") != std::string::npos ||
                line.find("ordel") != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }

    /// Every file in the data folder that the game replaces whole, with its bytes.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dataFolder.Path())) {
            // Names are taken relative to the data folder, as ReadFile expects them. A stray
            // temporary file would add a name, so comparing two of these maps reveals it as well
            // as changed bytes.
            const std::string name = std::filesystem::relative(entry.path(), dataFolder.Path());
            if (entry.is_regular_file() && !name.ends_with(".jsonl")) { // the stand-ins' own records only grow
                found[name] = ReadFile(name).value_or("");
            }
        }
        return found;
    }

    /// Changes the table of one store in the preferences file, as another build or a hand could.
    void ChangeStore(const std::string& id, const std::function<void(StoredTable&)>& change) const {
        // The ordered kind of JSON keeps the keys in the file's order, so the other entries stay
        // where they were.
        auto preferences = nlohmann::ordered_json::parse(ReadFile("preferences.json").value());
        StoredTable table;
        // A store that is not in the file yet starts as an empty table, and the change then
        // creates it.
        if (preferences.contains(id)) {
            // A store is a table that is serialized, encrypted and written as Base64 into a JSON
            // string. Reading undoes these steps in reverse, and the lines after the change repeat
            // them forwards.
            const auto encrypted = CordelUtils::FromBase64(preferences[id].get<std::string>()).value();
            table = CordelUtils::Deserialize<StoredTable>(Encryptor::Decrypt(encrypted, PassPhrase()));
        }
        change(table);
        preferences[id] = CordelUtils::ToBase64(Encryptor::Encrypt(CordelUtils::Serialize(table), PassPhrase()));
        WriteFile("preferences.json", preferences.dump(2));
    }

    std::string PlayerStore() const { return platform.application.identifier + "_playerData"; }

    /// The game reaches the map and a level can start.
    void ExpectPlays() {
        // A failed assertion leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(ReachMap());
        EXPECT_TRUE(StartLevel());
    }
};

TEST_F(DamagedData, ADamagedPreferencesFileIsSetAsideWithOneLineAndTheGameStartsAfresh) {
    PlayAWhile();
    const std::string good = ReadFile("preferences.json").value();
    // The garbage is given its length of 8 because a zero byte stands in it, at which a plain
    // literal would end after 4. The wrong type and the deep nesting are both well-formed JSON:
    // one is an array where an object belongs, the other could exhaust the stack of a reader that
    // recurses at each level.
    const std::pair<std::string_view, std::string> cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"garbage", std::string("\x7f\x45\x4c\x46\x00\x9c\xff{", 8)},
        {"of the wrong type", "[\"Level\", 5]"},
        {"empty", ""},
        {"nested too deeply", "{\"Level\": " + std::string(100000, '[') + std::string(100000, ']') + "}"},
    };
    for (const auto& [damage, damaged] : cases) {
        SCOPED_TRACE(damage);
        WriteFile("preferences.json", damaged);
        // The copy set aside in the case before is removed, so that the check at the end can only
        // pass on this case's bytes.
        std::filesystem::remove(DataFile("preferences.json.damaged"));
        log->Clear();
        Launch();
        ExpectPlays();
        ASSERT_EQ(StorageErrors().size(), 1u) << testing::PrintToString(StorageErrors());
        EXPECT_NE(StorageErrors()[0].find(DataFile("preferences.json") + " is damaged ("), std::string::npos)
            << StorageErrors()[0];
        // Level 1 is what a fresh start gives; the 5 of the earlier run went with the damaged
        // file.
        EXPECT_EQ(PlayerData::Level(), 1u);
        runtime->Quit();
        EXPECT_EQ(ReadFile("preferences.json.damaged"), damaged) << "what was there is kept as it was";
    }
}

// Renaming fails here, so the damaged file can be neither moved aside nor replaced by the save of
// this run. It must come out byte for byte as it went in, with no copy beside it.
TEST_F(DamagedData, ADamagedPreferencesFileInAFolderThatCannotBeWrittenStaysAsItIs) {
    PlayAWhile();
    const std::string damaged = ReadFile("preferences.json").value().substr(0, 100);
    WriteFile("preferences.json", damaged);
    files->failing = Step::Rename;
    files->failure = std::errc::read_only_file_system;
    Launch();
    ExpectPlays();
    runtime->Quit();
    EXPECT_EQ(log->Count(DataFile("preferences.json") + " is damaged ("), 1);
    EXPECT_EQ(log->Count("cannot be kept aside"), 1);
    for (const std::string& line : StorageErrors()) {
        EXPECT_NE(line.find("Read-only file system"), std::string::npos) << "each line names the file and the problem";
    }
    EXPECT_EQ(ReadFile("preferences.json"), damaged);
    EXPECT_FALSE(ReadFile("preferences.json.damaged"));
}

TEST_F(DamagedData, AStoreThatCannotBeReadIsNamedAndTheOtherStoresKeepTheirData) {
    PlayAWhile();
    const std::string good = ReadFile("preferences.json").value();
    const std::string entry = "\"hollin\": ";
    // Finds the store's value with both of its quotes. Base64 contains no quote, so the next one
    // closes it: for "hollin": "QUJD" at the start of a text, start is 10 and end is 16, and six
    // characters are replaced.
    const std::size_t start = good.find(entry) + entry.size();
    const std::size_t end = good.find('"', start + 1) + 1;
    // The first value fails as Base64. The second is valid Base64 for three bytes, so it gets
    // through that step and has to be refused by a later one.
    for (const std::string_view stored : {"\"not Base64!\"", "\"AAAA\""}) {
        SCOPED_TRACE(stored);
        WriteFile("preferences.json", std::string(good).replace(start, end - start, stored));
        log->Clear();
        Launch();
        ExpectPlays();
        EXPECT_EQ(log->Count("(store \"hollin\")"), 1) << testing::PrintToString(StorageErrors());
        // The level lies in the player's own store and survives, while the coins lie in the
        // unreadable one and start again from 0.
        EXPECT_EQ(PlayerData::Level(), 5u);
        EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 0);
        runtime->Quit();
    }
}

TEST_F(DamagedData, AFolderThatCannotBeWrittenOrAFullDiskLeavesEveryFileWholeWithOneLine) {
    PlayAWhile();
    const auto before = Files();
    // The steps stand for different moments of a save: before there is a file, while its bytes are
    // written, and when they are forced to the disk, where a lack of space may first show.
    const std::tuple<Step, std::errc, std::string_view> cases[] = {
        {Step::Create, std::errc::read_only_file_system, "Read-only file system"},
        {Step::Create, std::errc::permission_denied, "Permission denied"},
        {Step::Write, std::errc::no_space_on_device, "No space left on device"},
        {Step::Sync, std::errc::no_space_on_device, "No space left on device"},
    };
    for (const auto& [step, failure, problem] : cases) {
        SCOPED_TRACE(problem);
        files->failing = step;
        files->failure = failure;
        log->Clear();
        Launch();
        ExpectPlays();
        EXPECT_EQ(PlayerData::Level(), 5u);
        EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 700);
        // Both stores are changed so that the run has something to save. As the saves fail, the
        // next case must find level 5 and 700 coins again, not 6 and 750, and the two stores
        // together may log just one line.
        PlayerData::SetLevel(6);
        Hollin::AddItem("coin", 50);
        runtime->Quit();
        ASSERT_EQ(StorageErrors().size(), 1u) << testing::PrintToString(StorageErrors());
        EXPECT_NE(StorageErrors()[0].find(DataFile("preferences.json")), std::string::npos) << StorageErrors()[0];
        EXPECT_NE(StorageErrors()[0].find(problem), std::string::npos) << StorageErrors()[0];
        EXPECT_EQ(Files(), before) << "no file changed, none was left half-written";
        files->failing = Step::None;
    }
    // With the failures over, the same folder must load without a word, which shows that the
    // failed saves left nothing harmful behind.
    log->Clear();
    Launch();
    ExpectPlays();
    EXPECT_EQ(PlayerData::Level(), 5u);
    EXPECT_EQ(StorageErrors(), Strings{});
}

// A store's value of another type than the game reads, in every key of the player's store and the inventory's and in
// the other stores, fails no start and costs nothing else.
TEST_F(DamagedData, AValueOfAnotherTypeReadsAsItsDefaultWithOneLineAndTheRestIsKept) {
    using DailyRewards = TarnwickGames::DailyRewardSystem::Managers::DailyRewardManager;
    using Consent = TarnwickGames::DataUsageConsent::DataUsageConsentManager;
    PlayAWhile();
    const std::string good = ReadFile("preferences.json").value();
    const std::string player = PlayerStore();
    // Each key below is given whichever of these two values is not of the type the game reads
    // there.
    const StoredValue text = "another build's";
    const StoredValue number = std::int32_t{13};
    // Where readsDefault just returns true, the case checks the start, the log line and the rest
    // of the data, but not the value itself.
    const struct {
        std::string store;
        std::string key;
        StoredValue value;
        std::function<bool()> readsDefault;
    } cases[] = {
        {player, "Level", text, [] { return PlayerData::Level() == 1; }},
        {player, "TotalHeadShot", number, [] { return PlayerData::TotalHeadShot() == 1; }},
        {player, "TotalVandalism", number, [] { return PlayerData::TotalVandalism() == 1; }},
        {player, "TotalExplosion", number, [] { return PlayerData::TotalExplosion() == 1; }},
        {player, "TotalDoubleKill", number, [] { return PlayerData::TotalDoubleKill() == 1; }},
        {player, "TotalAvarageAccuracy", number, [] { return PlayerData::TotalAvarageAccuracy() == 100; }},
        {player, "Vibration", number, [] { return PlayerData::Vibration(); }},
        {player, "AppVersion", number, [this] { return PlayerData::AppVersion() == platform.application.version; }},
        {player, "FirstSession", number, [] { return PlayerData::FirstSession(); }},
        {player, "dailyRewardRollCount", text, [] { return DailyRewards::RollCount() == 0; }},
        {player, "dailyRewardClaimedDate", text, [] { return DailyRewards::ReadyToClaimDayCount() == 1; }},
        {"hollin", "inventory", number, [] { return Hollin::GetOwnedQuantity("coin") == 0; }},
        {"hollin", "inventorySlots", number, [] { return true; }}, // which nothing reads
        {"ShopManager", "EquippedGunID", number, [] { return true; }},
        {"Marlo", "FirstSession", number, [] { return true; }},
        {"Marlo", "CumulativeRevenue", text, [] { return true; }},
        // replaced by what the consent service holds at the start, before anything reads them
        {"DataUsageConsentManager", "TcString", number, [] { return !Consent::TcString().empty(); }},
        {"DataUsageConsentManager", "ConsentMap", number, [] { return !Consent::StoredConsentMap().empty(); }},
        {"Rimsby", "SFXVolume", number, [] { return true; }},
        {"Skarn", "___version___", number, [] { return true; }},
    };
    for (const auto& [store, key, value, readsDefault] : cases) {
        SCOPED_TRACE(fmt::format("{} {}", store, key));
        WriteFile("preferences.json", good);
        ChangeStore(store, [&](StoredTable& table) { table.insert_or_assign(key, value); });
        log->Clear();
        Launch();
        ExpectPlays();
        EXPECT_TRUE(readsDefault());
        // The store's name is looked for with its quotes, so a longer name that merely contains it
        // does not count.
        const auto told = std::ranges::count_if(log->Errors(), [&](const std::string& line) {
            return line.find("\"" + store + "\"") != std::string::npos && line.find(key) != std::string::npos;
        });
        // No line is expected for a value that is not read before it is replaced, since the wrong
        // type is noticed on reading.
        const bool unread = key == "inventorySlots" || store == "DataUsageConsentManager";
        EXPECT_EQ(told, unread ? 0 : 1) << testing::PrintToString(log->Errors());
        EXPECT_EQ(PlayerData::Level(), key == "Level" ? 1U : 5U) << "the rest of the store is kept";
        // Taken before the 25 are added, so that the second launch can be checked against it: 725
        // coins in most cases, and 25 where the inventory itself was spoilt. A wrong value must
        // not keep later changes from being saved.
        const int coins = Hollin::GetOwnedQuantity("coin");
        EXPECT_EQ(coins, key == "inventory" ? 0 : 700);
        Hollin::AddItem("coin", 25); // what the run wins
        runtime->Quit();
        Launch();
        ASSERT_TRUE(ReachMap());
        EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), coins + 25) << "the run's coins are kept";
        runtime->Quit();
    }
}

TEST_F(DamagedData, AStoreThatExpandsFarBeyondItsSizeIsRefusedWithOneLineAndTheNextSaveIsSmall) {
    PlayAWhile();
    const std::size_t size = ReadFile("preferences.json")->size();
    auto preferences = nlohmann::ordered_json::parse(ReadFile("preferences.json").value());
    // The graph is encrypted and encoded like a real store, so it passes those steps and is
    // stopped by the limit in deserialization.
    preferences[PlayerStore()] =
        CordelUtils::ToBase64(Encryptor::Encrypt(SharedStringGraph(16000, 4000), PassPhrase()));
    WriteFile("preferences.json", preferences.dump(2));
    Launch();
    ExpectPlays();
    EXPECT_EQ(log->Count(fmt::format("Error raised at deserialization process the graph expands to more than its size "
                                     "allows (store \"{}\")",
                                     PlayerStore())),
              1);
    EXPECT_EQ(log->Count(PlayerStore()), 1) << "one line names the store; the player data's own line follows it";
    EXPECT_EQ(PlayerData::Level(), 1U);
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 700) << "the other stores keep their data";
    runtime->Quit();
    // The size was measured before the damage. The save at quit may add a little to it but must
    // not write the refused graph back in its expanded form.
    EXPECT_LT(ReadFile("preferences.json")->size(), size + 4000);
}

} // namespace
} // namespace Tests
