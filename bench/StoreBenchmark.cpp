// Saving and loading the inventory in memory, against the two key derivations that the pair must run anyway.

#include "core/storage/CordelUtils.h"
#include "core/storage/Encryptor.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace TarnwickGames::CordelModule;

struct InventoryEntry {
    static constexpr std::string_view StoredClass = "TarnwickGames.HollinModule.Models.InventoryEntry";
    static constexpr std::string_view StoredLibrary = "TarnwickGames.Hollin";

    // Each pair binds a stored name to a member, so the names in quotes, not the C++ member names,
    // are what the saved data depends on.
    void Describe(StoredMembers& members) {
        members.Add("itemId", itemId);
        members.Add("quantity", quantity);
    }

    std::string itemId;
    int quantity = 0;
};

struct InventoryPayload {
    static constexpr std::string_view StoredClass = "TarnwickGames.HollinModule.Models.InventoryPayload";
    static constexpr std::string_view StoredLibrary = "TarnwickGames.Hollin";

    void Describe(StoredMembers& members) { members.Add("items", items); }

    std::vector<InventoryEntry> items;
};

/// The whole catalogue: 66 items.
InventoryPayload FullInventory() {
    InventoryPayload payload;
    for (const char* id : {"coin", "extraBullet", "noads", "PlayerModel", "BulletBase"}) {
        payload.items.push_back({id, 4800});
    }
    // The counts add up to 12 + 13 + 12 + 12 + 12 = 61 entries, which with the five above makes
    // 66. Indexes start at 0, so the guns run from Gun0 to Gun11. Only the first element names
    // std::pair: the list's type is deduced from it, and the braced rest convert to that type.
    for (const auto& [kind, count] :
         {std::pair{"Gun", 12}, {"Bullet", 13}, {"Helmet", 12}, {"Top", 12}, {"Bottom", 12}}) {
        for (int index = 0; index < count; ++index) {
            payload.items.push_back({kind + std::to_string(index), 1});
        }
    }
    return payload;
}

double Seconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

void SaveAndLoadAgainstTwoKeyDerivations(benchmark::State& state) {
    const std::string passPhrase(100, 'k'); // the time does not depend on its value
    // Built once before the loop, so turning the inventory into a table is not part of the
    // measured time.
    const StoredTable table{{"inventory", StoredCodec<InventoryPayload>::To(FullInventory())}};
    const std::string salt(Encryptor::SaltSize, 's');
    double stores = 0;
    double derivations = 0;
    for (auto _ : state) {
        // Both measurements share one iteration, so a change in machine speed during the run
        // affects the two sums alike. From start to middle is the save and load, from middle to
        // end the two derivations.
        const auto start = std::chrono::steady_clock::now();
        const std::string saved = CordelUtils::ToBase64(Encryptor::Encrypt(CordelUtils::Serialize(table), passPhrase));
        const auto loaded =
            CordelUtils::Deserialize<StoredTable>(Encryptor::Decrypt(*CordelUtils::FromBase64(saved), passPhrase));
        // Without this use of the result, the compiler could drop work whose outcome nobody reads.
        benchmark::DoNotOptimize(loaded);
        const auto middle = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Encryptor::DeriveKey(passPhrase, salt));
        benchmark::DoNotOptimize(Encryptor::DeriveKey(passPhrase, salt));
        const auto end = std::chrono::steady_clock::now();
        stores += Seconds(middle - start);
        derivations += Seconds(end - middle);
    }
    // A ratio of 1.05 means that a save and load takes 5 percent longer than the two derivations
    // alone. The sums cover all iterations, hence the division for the averages below: 0.5 seconds
    // over 10 iterations gives 50 ms.
    state.counters["ratio"] = stores / derivations;
    state.counters["save+load ms"] = 1000 * stores / static_cast<double>(state.iterations());
    state.counters["two derivations ms"] = 1000 * derivations / static_cast<double>(state.iterations());
}

BENCHMARK(SaveAndLoadAgainstTwoKeyDerivations)->MinTime(2);

} // namespace

BENCHMARK_MAIN();
