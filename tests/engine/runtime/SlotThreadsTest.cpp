/*
 * Six threads wait at a latch and then ask `PerRun` for the same 24 `Lazy` slots at once, so that
 * they race to make each one. Making a `Lazy` asks for the slot of its `Part`, which nests one
 * creation in another. Both constructors add to the same counter, and the test compares counts and
 * addresses.
 */
#include "support/RuntimeTest.h"

#include <array>
#include <atomic>
#include <latch>
#include <thread>
#include <utility>

namespace Tests {
namespace {

constexpr int Threads = 6;
constexpr std::size_t Kinds = 24;

std::array<std::atomic<int>, Kinds> made{};

/// Made by the slot it fills, which asks for another slot while it is being made.
template <std::size_t Kind>
struct Part {
    Part() { made[Kind].fetch_add(1); }
};

template <std::size_t Kind>
struct Lazy {
    Lazy() : part(&PerRun<Part<Kind>>()) { made[Kind].fetch_add(1); }

    Part<Kind>* part;
};

template <std::size_t... Kind>
std::array<void*, Kinds> AskForAll(std::index_sequence<Kind...>) {
    return {&PerRun<Lazy<Kind>>()...};
}

struct SlotThreads : RuntimeTest {
    SlotThreads() { Start(); }
};

TEST_F(SlotThreads, ALazyInstanceAskedForByManyThreadsAtOnceIsMadeOnceAndTheSameForAll) {
    for (auto& count : made) {
        // The counters are global, so what an earlier run in the same process counted must go.
        count = 0;
    }
    std::latch ready(Threads);
    std::array<std::array<void*, Kinds>, Threads> seen{};
    {
        // Leaving this block joins the threads, so `seen` is complete before it is read. Each
        // thread writes just its own row.
        std::vector<std::jthread> askers;
        askers.reserve(Threads);
        for (int asker = 0; asker < Threads; ++asker) {
            askers.emplace_back([&, asker] {
                ready.arrive_and_wait();
                seen[asker] = AskForAll(std::make_index_sequence<Kinds>());
            });
        }
    }
    for (int asker = 1; asker < Threads; ++asker) {
        EXPECT_EQ(seen[asker], seen[0]) << asker;
    }
    for (std::size_t kind = 0; kind < Kinds; ++kind) {
        EXPECT_EQ(made[kind], 2) << "the instance and its part, once each: " << kind;
    }
    EXPECT_EQ(AskForAll(std::make_index_sequence<Kinds>()), seen[0]) << "and the main thread finds them";
}

} // namespace
} // namespace Tests
