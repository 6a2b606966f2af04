/*
 * Checks the inventory from its start to its storage: what changes do to quantities, which events
 * they raise and when they reach the store. The fixture runs Hollin on a small catalogue, notes
 * its events in heard, and compares what is in memory, through Entries, with what is saved,
 * through Stored. Launch begins a new run on the same data without quitting the old one, as a kill
 * would, while Restart quits first. Tests that need a prepared store write it between Start and
 * Begin, because the module loads it as it initializes.
 */
#include "economy/inventory/Hollin.h"

#include "core/managers/GlobalEventsManager.h"
#include "core/managers/PauseStateManager.h"
#include "economy/inventory/HollinItemIds.h"
#include "economy/inventory/InventoryPayload.h"
#include "economy/inventory/ItemDatabase.h"
#include "engine/platform/Preferences.h"
#include "support/RuntimeTest.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>

namespace Tests {
namespace {

using namespace TarnwickGames::HollinModule;
using Models::InventoryPayload;
using TarnwickGames::CordelModule::Cordel;
using TarnwickGames::Orrin::FailureReason;
using TarnwickGames::Orrin::InitializationResult;
using testing::ElementsAre;
using testing::Pair;

constexpr int Max = std::numeric_limits<int>::max();
constexpr int Min = std::numeric_limits<int>::min();

/// coin and free are unlimited, noads, Gun3 and box are capped.
constexpr std::string_view Catalogue = R"({{"AutoSave": {}, "itemDatabase": {{
    "coin": {{"title": "Coin"}}, "noads": {{"maxQuantity": 1}}, "box": {{"maxQuantity": 3}},
    "free": {{"maxQuantity": -2}}, "Gun3": {{"maxQuantity": 1}}}}}})";

/// The stored form of a store that another implementation wrote.
std::string StoredVector(std::string_view name) {
    const auto vectors = nlohmann::json::parse(std::ifstream(SourcePath("tests/data/stores.json")));
    for (const auto& store : vectors["stores"]) {
        if (store["name"] == name) {
            // The text is returned as stored, in the Base64 form that can be put straight into the
            // preferences.
            return store["stored"];
        }
    }
    // A mistyped name ends the test here instead of feeding it an empty store.
    throw std::invalid_argument("no such store");
}

struct Inventory : RuntimeTest {
    // Formatting turns the doubled braces of the catalogue into single ones and puts the flag for
    // AutoSave in the lone pair.
    Inventory() { SetAsset("Config/HollinConfig.json", fmt::format(Catalogue, true)); }

    void UseShippedCatalogue() { files->standIns.erase(platform.assetsFolder + "/Config/HollinConfig.json"); }

    /// A run on the same data folder, with the module started.
    void Launch() {
        Start();
        Begin();
    }

    /// Starts the module in the present run.
    void Begin() {
        TarnwickGames::Orrin::Managers::GlobalEventsManager::Inject();
        TarnwickGames::Orrin::Managers::PauseStateManager::Inject();
        // Subscribed before the module initializes, so heard would also show an event raised by
        // the loading itself.
        Listen();
        Hollin::Instance().Initialize();
    }

    void Listen() {
        Hollin::ItemAdded().Subscribe(
            [this](const std::string& id, int quantity) { heard.push_back(fmt::format("added {} {}", id, quantity)); });
        Hollin::ItemRemoved().Subscribe([this](const std::string& id, int quantity) {
            heard.push_back(fmt::format("removed {} {}", id, quantity));
        });
    }

    /// What the store "hollin" holds now, read as a fresh run would read it.
    static std::vector<std::pair<std::string, int>> Stored() {
        // Opens the preferences afresh instead of asking the inventory, so changes that are not
        // yet saved are missing here.
        std::vector<std::pair<std::string, int>> stored;
        for (const auto& entry :
             Cordel::Preferences("hollin", nullptr, false)->Get<InventoryPayload>("inventory").items) {
            stored.emplace_back(entry.itemId, entry.quantity);
        }
        return stored;
    }

    // The live inventory in the same form as Stored, in the order in which the items were first
    // owned. Items with a quantity of 0 or below stay in the list.
    static std::vector<std::pair<std::string, int>> Entries() {
        std::vector<std::pair<std::string, int>> entries;
        for (const Models::ItemEntry& entry : Hollin::GetEntries()) {
            entries.emplace_back(entry.item->Id(), entry.quantity);
        }
        return entries;
    }

    Strings heard;
};

TEST_F(Inventory, BeforeTheStartNothingIsOwnedAndChangesAreDropped) {
    Start();
    Listen();
    // Taken before the module has started and kept, to be enumerated again after the start below.
    const EntrySequence early = Hollin::GetEntries();
    Hollin::AddItem("coin", 5);
    Hollin::RemoveItem("coin", 5);
    Hollin::Save();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 0);
    EXPECT_FALSE(Hollin::HasItem("coin"));
    EXPECT_TRUE(Entries().empty());
    // Even the explicit Save wrote nothing: before the start there is no inventory that could
    // replace a stored one.
    EXPECT_FALSE(Engine::Preferences::HasKey("hollin"));

    Hollin::Instance().Initialize();
    Hollin::AddItem("coin", 5);
    EXPECT_EQ(early.begin()->quantity, 5) << "the sequence is read when it is enumerated";
    EXPECT_TRUE(log->Errors().empty());
}

enum class Op { Add, Remove, Set };

// One call, the quantity it must leave and the event it must raise. The steps run in order on one
// inventory, so a new step in the middle can change what the later ones expect.
struct Step {
    Op op;
    const char* item;
    int amount;
    int after;
    const char* event; ///< nullptr when none is raised
};

TEST_F(Inventory, AddsRemovesAndSetsKeepTheCapsAndRaiseWhatTheyDid) {
    Launch();
    // The amount in an event and the change in quantity can differ: adding -5 to the 3 boxes
    // leaves 0 but reports -5. A removal ignores the sign, so -3 takes 3 of 5 coins. Setting a
    // quantity reports the difference as an addition or a removal: from 2 to 12 coins it is "added
    // coin 10".
    const Step steps[] = {
        {Op::Add, "noads", 1, 1, "added noads 1"},
        {Op::Add, "noads", 5, 1, "added noads 5"}, // an owned capped item: the cap absorbs it, the event does not
        {Op::Add, "box", 7, 3, "added box 3"},     // a new entry is capped and says so
        {Op::Add, "box", -5, 0, "added box -5"},
        {Op::Add, "free", 7, 7, "added free 7"}, // a cap below 1 is no cap
        {Op::Add, "free", 10, 17, "added free 10"},
        {Op::Add, "coin", -5, -5, "added coin -5"}, // a new entry has no lower bound
        {Op::Add, "coin", 9, 4, "added coin 9"},
        {Op::Remove, "coin", 10, 0, "removed coin 4"}, // only what there was
        {Op::Remove, "coin", 1, 0, "removed coin 0"},
        {Op::Add, "coin", 5, 5, "added coin 5"},
        {Op::Remove, "coin", -3, 2, "removed coin 3"},
        {Op::Remove, "Gun3", 1, 0, nullptr}, // never owned
        {Op::Set, "free", 0, 0, "removed free 17"},
        {Op::Set, "coin", 12, 12, "added coin 10"},
        {Op::Set, "coin", 12, 12, nullptr},
        {Op::Set, "Gun3", 1, 1, "added Gun3 1"},
    };
    for (const auto& [op, item, amount, after, event] : steps) {
        // heard collects over the whole run, so it is emptied to leave the events of this step
        // alone.
        heard.clear();
        op == Op::Add      ? Hollin::AddItem(item, amount)
        : op == Op::Remove ? Hollin::RemoveItem(item, amount)
                           : Hollin::SetOwnedQuantity(item, amount);
        const std::string where = fmt::format("{} {} {}", static_cast<int>(op), item, amount);
        EXPECT_EQ(Hollin::GetOwnedQuantity(item), after) << where;
        // A null event must become an empty list, since a string cannot be built from a null
        // pointer.
        EXPECT_EQ(heard, event ? Strings{event} : Strings{}) << where;
    }

    EXPECT_FALSE(Hollin::HasItem("free"));
    EXPECT_TRUE(Hollin::HasItem("Gun3"));
    // Full means that the quantity has reached a cap of at least 1: Gun3 holds 1 of 1, box 0 of 3,
    // and free has no cap to reach.
    EXPECT_TRUE(Hollin::IsMaxCapacity("Gun3"));
    EXPECT_TRUE(Hollin::IsMaxCapacity("noads"));
    EXPECT_FALSE(Hollin::IsMaxCapacity("box"));
    EXPECT_FALSE(Hollin::IsMaxCapacity("free")) << "uncapped";
    const std::vector<std::pair<std::string, int>> expected{
        {"noads", 1}, {"box", 0}, {"free", 0}, {"coin", 12}, {"Gun3", 1}};
    EXPECT_EQ(Entries(), expected) << "in the order first owned, with the emptied ones";
    EXPECT_EQ(Stored(), expected) << "saved on every change";
}

TEST_F(Inventory, UnknownIdsAreNeverOwned) {
    Launch();
    Hollin::AddItem("ghost", 3);
    Hollin::SetOwnedQuantity("ghost", 3);
    Hollin::RemoveItem("ghost", 3);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(Hollin::GetOwnedQuantity("ghost"), 0);
    EXPECT_FALSE(Hollin::IsMaxCapacity("ghost"));
    EXPECT_TRUE(Entries().empty());
    // A dropped change must not trigger the automatic save either.
    EXPECT_FALSE(Engine::Preferences::HasKey("hollin")) << "nothing was saved";
}

TEST_F(Inventory, AListenerSeesTheNewQuantityBeforeItIsSaved) {
    Launch();
    Hollin::AddItem("coin", 1);
    std::vector<std::pair<std::string, int>> storedDuringEvent;
    int quantityDuringEvent = 0;
    // Subscribed after the first coin is saved, so that the store holds a known older value when
    // the event comes.
    Hollin::ItemAdded().Subscribe([&](const std::string&, int) {
        quantityDuringEvent = Hollin::GetOwnedQuantity("coin");
        storedDuringEvent = Stored();
    });
    Hollin::AddItem("coin", 4);
    EXPECT_EQ(quantityDuringEvent, 5);
    // The order is memory, event, save. A listener that reads the store still finds the 1 coin,
    // although the quantity already says 5.
    EXPECT_THAT(storedDuringEvent, ElementsAre(Pair("coin", 1)));
    EXPECT_THAT(Stored(), ElementsAre(Pair("coin", 5)));
}

TEST_F(Inventory, SumsStopAtTheLimitsOf32Bits) {
    Launch();
    Hollin::AddItem("coin", Max - 10);
    // Max - 10 + 100 would overflow an int; the sum stops at Max instead of turning negative.
    Hollin::AddItem("coin", 100);
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), Max) << "a fortune stays a fortune";
    Hollin::AddItem("coin", Max);
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), Max);
    // The event repeats the amount asked for, although the quantity was already at its limit and
    // did not change.
    EXPECT_EQ(heard.back(), fmt::format("added coin {}", Max));

    // An uncapped item may go below zero, so the lower limit is tested on it: Min - 1 stays Min.
    Hollin::AddItem("free", Min);
    Hollin::AddItem("free", -1);
    EXPECT_EQ(Hollin::GetOwnedQuantity("free"), Min);
    Hollin::AddItem("box", 2);
    // The sum must be limited before the cap applies; a wrapped 2 + Max would be negative and
    // would not end at 3.
    Hollin::AddItem("box", Max);
    EXPECT_EQ(Hollin::GetOwnedQuantity("box"), 3);
    // A capped item that is already owned stops at 0, unlike the uncapped one above.
    Hollin::AddItem("box", Min);
    EXPECT_EQ(Hollin::GetOwnedQuantity("box"), 0);

    Hollin::SetOwnedQuantity("free", Max); // the difference does not fit in 32 bits either
    // Setting works by adding the difference. From Min to Max that is 4,294,967,295, which is cut
    // to Max, and Min + Max gives -1. The target is therefore missed when the difference is too
    // large.
    EXPECT_EQ(Hollin::GetOwnedQuantity("free"), -1);
    Hollin::SetOwnedQuantity("coin", Min);
    // Downwards the change is a removal, which takes no more than is there: the quantity ends at
    // 0, not at Min, and the event reports the Max coins that were removed.
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 0);
    EXPECT_EQ(heard.back(), fmt::format("removed coin {}", Max));
    Hollin::AddItem("coin", Max);
    // The size of Min, 2,147,483,648, is one more than an int can hold, yet the removal must still
    // empty the coins.
    Hollin::RemoveItem("coin", Min);
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 0);

    Hollin::AddItem("coin", Max);
    Launch();
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), Max) << "and is stored so";
}

TEST_F(Inventory, WithAutoSaveEveryChangeSurvivesAKill) {
    Launch();
    Hollin::AddItem("Gun3", 1);
    Hollin::AddItem("coin", 250);
    Hollin::RemoveItem("coin", 50);
    Launch(); // killed, without quitting
    // 250 - 50 coins are left, and Gun3 still comes first, so the order of the entries is stored
    // too.
    EXPECT_THAT(Entries(), ElementsAre(Pair("Gun3", 1), Pair("coin", 200)));
    EXPECT_FALSE(Engine::Preferences::HasKey("inventorySlots"));
}

TEST_F(Inventory, WithoutAutoSaveChangesReachTheStoreAtTheSaveEventOrAnExplicitSave) {
    SetAsset("Config/HollinConfig.json", fmt::format(Catalogue, false));
    Launch();
    Hollin::AddItem("coin", 10);
    Launch();
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 0) << "killed before any save";

    Hollin::AddItem("coin", 10);
    runtime->SetPaused(true); // going to the background raises the save event
    // These 5 come after the save event and are lost with the kill, which leaves 10 and not 15.
    Hollin::AddItem("coin", 5);
    Launch();
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 10);

    Hollin::AddItem("noads", 1);
    // The explicit save writes the whole inventory, so the gain survives the next launch without
    // any save event.
    Hollin::Save();
    Launch();
    EXPECT_THAT(Entries(), ElementsAre(Pair("coin", 10), Pair("noads", 1)));

    Hollin::AddItem("coin", 1);
    Restart(); // quitting raises the save event too
    // Starts Hollin alone, since the count below needs neither the fixture's listeners nor the
    // event managers.
    Hollin::Instance().Initialize();
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 11);
}

TEST_F(Inventory, StoresOfAnotherBuildLoadIntoTheShippedCatalogue) {
    UseShippedCatalogue();
    Start();
    Engine::Preferences::SetString("hollin", StoredVector("inventory"));
    Begin();
    // The extraBullet entry is kept at 0. It is listed, but HasItem below says that it is not
    // owned.
    EXPECT_THAT(Entries(), ElementsAre(Pair("coin", 4800), Pair("Gun3", 1), Pair("extraBullet", 0), Pair("noads", 1),
                                       Pair("Top7", 1)));
    EXPECT_TRUE(Hollin::HasItem(HollinItemIds::Top7));
    EXPECT_FALSE(Hollin::HasItem(HollinItemIds::Extrabullet));

    Start();
    // Replaces the store from the first half, which lies in the same data folder.
    Engine::Preferences::SetString("hollin", StoredVector("empty inventory"));
    Begin();
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(log->Errors().empty());
}

TEST_F(Inventory, AnItemDroppedFromTheCatalogueLeavesTheStoreAtTheNextSaveAndALoweredCapKeepsTheQuantity) {
    SetAsset("Config/HollinConfig.json", R"({"itemDatabase": {"coin": {"maxQuantity": 100}, "Gun3": {}}})");
    Start();
    Engine::Preferences::SetString("hollin", StoredVector("inventory"));
    Begin();
    // The stored 4800 coins exceed the new cap of 100 and stay: loading does not cut a quantity
    // down. Entries whose item is not in the catalogue are skipped.
    EXPECT_THAT(Entries(), ElementsAre(Pair("coin", 4800), Pair("Gun3", 1)));
    EXPECT_EQ(Stored().size(), 5u) << "until the next save";
    // The configuration names no AutoSave, and this add is saved all the same, so a missing flag
    // counts as on. Gun3 names no cap and can reach 2.
    Hollin::AddItem("Gun3", 1);
    EXPECT_THAT(Stored(), ElementsAre(Pair("coin", 4800), Pair("Gun3", 2)));
    // A quantity above the cap counts as full too, so 4800 of 100 gives true.
    EXPECT_TRUE(Hollin::IsMaxCapacity("coin"));
}

TEST_F(Inventory, ADamagedStoreStartsEmptyAndSaysSo) {
    std::string damaged = *TarnwickGames::CordelModule::CordelUtils::FromBase64(StoredVector("inventory"));
    // One flipped bit in the decoded bytes, not in the Base64 text, so the text still decodes and
    // the damage has to be found in the content.
    damaged[damaged.size() / 2] ^= 0x10;
    Start();
    Engine::Preferences::SetString("hollin", TarnwickGames::CordelModule::CordelUtils::ToBase64(damaged));
    Begin();
    // Damage does not stop the start: the module is ready with an empty inventory, and the log
    // tells of the loss.
    EXPECT_TRUE(Hollin::Instance().Ready());
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(log->Count("Error loading hollin cordel: CorruptedFile"), 1);
}

/// Keeps the inventory in a file, and lets the test see the store.
struct FileStore final : IHollinDataStore {
    std::shared_ptr<Cordel> GetCordel(TarnwickGames::CordelModule::CordelErrorHandler error) override {
        // The assignment also yields the pointer that is returned, so the test and the inventory
        // share one store object. A later Initialize opens a new one and replaces it here.
        return store = Cordel::PersistentPath("inventoryFile", std::move(error), true);
    }

    std::shared_ptr<Cordel> store;
};

TEST_F(Inventory, AnotherDataStoreHoldsTheInventoryAndAnInventoryOfAnotherTypeStartsEmpty) {
    Start();
    auto file = std::make_shared<FileStore>();
    Hollin::Instance().Initialize(file);
    Hollin::AddItem("box", 2);
    // Read through the test's own pointer, which shows that the inventory went to the file; the
    // next check shows that the preferences stayed untouched.
    EXPECT_EQ(file->store->Get<InventoryPayload>("inventory").items.at(0).ToString(), "item: box; quantity: 2");
    EXPECT_FALSE(Engine::Preferences::HasKey("hollin"));

    // Puts a plain string where the payload belongs. The store itself stays readable, unlike the
    // damaged one above; the value alone has the wrong type.
    file->store->Set<std::string>("inventory", "not an inventory");
    Start();
    Hollin::Instance().Initialize(file);
    EXPECT_EQ(Hollin::Instance().State().Value(), InitializationResult::Initialized) << "a value fails no start";
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(log->Errors(), Strings{"Cordel> The value under \"inventory\" in the store \"inventoryFile\" reads as "
                                     "its default: a stored String cannot be read as InventoryPayload"});
    // The first change after the failed read overwrites the unreadable value, so the run that
    // follows loads normally.
    Hollin::AddItem("coin", 40);
    Start();
    Hollin::Instance().Initialize(file);
    EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 40) << "the coins won afterwards are kept";

    // Returns a null store, which, unlike an unreadable value, makes the start fail.
    struct NoStore final : IHollinDataStore {
        std::shared_ptr<Cordel> GetCordel(TarnwickGames::CordelModule::CordelErrorHandler) override { return {}; }
    };
    Start();
    Hollin::Instance().Initialize(std::make_shared<NoStore>());
    EXPECT_EQ(Hollin::Instance().State().Value(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(log->Count("Could not read the inventory"), 1);
}

TEST_F(Inventory, ADisabledOrMissingOrMismatchedConfigurationFailsTheStart) {
    // A configuration that is switched off, one that is absent, and one whose item id contradicts
    // the key it stands under.
    const struct {
        std::optional<std::string> config;
        FailureReason reason;
    } cases[] = {{R"({"Enabled": false})", FailureReason::Disabled},
                 {std::nullopt, FailureReason::InvalidConfig},
                 {R"({"itemDatabase": {"coin": {"id": "gold"}}})", FailureReason::InvalidConfig}};
    for (const auto& [config, reason] : cases) {
        SetAsset("Config/HollinConfig.json", config);
        Launch();
        EXPECT_EQ(Hollin::Instance().FailureReason(), reason) << config.value_or("none");
        Hollin::AddItem("coin", 1);
        // After a failed start the module behaves as it does before one: changes are dropped and
        // nothing is owned.
        EXPECT_EQ(Hollin::GetOwnedQuantity("coin"), 0);
    }
    EXPECT_EQ(log->Count("the item under \"coin\" has the id \"gold\""), 1);
}

TEST_F(Inventory, TheDebugPageListsTheOwnedItemsOnceTheStartIsDecided) {
    UseShippedCatalogue();
    Start();
    Engine::Preferences::SetString("hollin", StoredVector("inventory"));
    DebugPanel::Instance().Initialize();
    // Creates the module without initializing it, so the page can be looked at while the start is
    // still undecided.
    Hollin::Inject();
    Run(5.1);
    FindOption("Hollin", "ExpandOptions")->press();
    EXPECT_FALSE(FindOption("Hollin", "coin"));
    EXPECT_FALSE(FindOption("Hollin", "RefreshOptionalContainer")) << "not before the start is decided";

    // Starts the module from the page itself, after which the owned items appear as options
    // without another expand.
    FindOption("Hollin", "Initialize")->press();
    const auto coin = FindOption("Hollin", "coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(std::get<int>(coin->get()), 4800);
    // The setter is empty, so the page can show a quantity but not change it.
    EXPECT_FALSE(coin->set) << "read-only";
    EXPECT_EQ(coin->sortPriority, 0);
    Hollin::AddItem("coin", 200);
    // The option held since before the change gives the new amount, so its getter reads the
    // inventory anew when called.
    EXPECT_EQ(std::get<int>(coin->get()), 5000) << "live";

    Hollin::AddItem("Helmet4", 1);
    // The quantities are live but the list is not: an item gained later appears after a refresh
    // and a new expand.
    EXPECT_FALSE(FindOption("Hollin", "Helmet4"));
    FindOption("Hollin", "RefreshOptionalContainer")->press();
    FindOption("Hollin", "ExpandOptions")->press();
    const auto options = DebugPanel::Instance().Options();
    // Refreshing must replace the old options; a count of 2 would mean that they were added a
    // second time.
    EXPECT_EQ(std::ranges::count(options, std::string("Helmet4"), &DebugOption::name), 1);
    EXPECT_EQ(std::ranges::count(options, std::string("coin"), &DebugOption::name), 1);
    EXPECT_EQ(std::ranges::count(options, std::string("RefreshOptionalContainer"), &DebugOption::name), 1);
}

TEST_F(Inventory, TheShippedCatalogueHoldsEveryItemWithItsConstant) {
    UseShippedCatalogue();
    Start();
    const auto config = Hollin::Config();
    ASSERT_TRUE(config);
    // Validate returns its complaints as a list, so an empty one means that the catalogue and the
    // constants match in both directions.
    EXPECT_THAT(config->Validate(), testing::IsEmpty());
    EXPECT_EQ(config->itemDatabase.size(), 66u);
    EXPECT_TRUE(config->Enabled());
    EXPECT_TRUE(config->AutoSave);
    EXPECT_FALSE(config->AutoInitialize);

    ItemDatabase::Inject();
    EXPECT_EQ(ItemDatabase::GetItems().size(), 66u);
    const auto guns = ItemDatabase::Filter([](const Models::Item& item) { return item.Id().starts_with("Gun"); });
    EXPECT_EQ(guns.size(), 12u);
    // A null filter sets no condition and gives all the items. The type is spelled out because it
    // cannot be deduced from nullptr.
    EXPECT_EQ(ItemDatabase::Filter<Models::Item>(nullptr).size(), 66u);
    for (const auto& item : ItemDatabase::GetItems()) {
        EXPECT_FALSE(item->Title().empty()) << item->Id();
        const bool currency = item->Id() == "coin" || item->Id() == "extraBullet";
        // A maximum of 0 means no cap, which the two consumables have; the other items can be
        // owned once.
        EXPECT_EQ(item->MaxQuantity(), currency ? 0 : 1) << item->Id();
        EXPECT_EQ(item->Consumable(), currency) << item->Id();
    }
    const auto gun = ItemDatabase::Find<Models::Item>(HollinItemIds::Gun0);
    ASSERT_TRUE(gun);
    EXPECT_EQ(gun->ToString(), "Item id: Gun0\nTitle: Ranger\nMaxQuantity: 1");
    EXPECT_FALSE(ItemDatabase::Find<Models::Item>("ghost"));

    // Swaps one item for another, so the catalogue keeps its 66 entries and a check of the size
    // alone would not notice. It comes last because it alters the loaded configuration.
    config->itemDatabase.emplace("Extra", Models::Item::Create("Extra", "Extra", 2));
    config->itemDatabase.erase("noads");
    EXPECT_THAT(config->Validate(), ElementsAre("\"noads\" has a constant but is not in the catalogue",
                                                "\"Extra\" has no constant in HollinItemIds"));
}

} // namespace
} // namespace Tests
