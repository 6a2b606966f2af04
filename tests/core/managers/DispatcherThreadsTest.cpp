/*
 * Stresses the dispatcher and an event from four threads at once, then checks that no posted work
 * is lost and that every final subscription holds. Workers enqueue and subscribe, while the main
 * thread raises the event and runs frames.
 */
#include "core/events/GameEvent.h"
#include "core/managers/MainThreadDispatcher.h"
#include "support/RuntimeTest.h"

#include <atomic>
#include <thread>

namespace Tests {
namespace {

using TarnwickGames::Orrin::MainThreadDispatcher;

struct Watcher : Receiver {
    void Heard(int) { ++heard; }
    int heard = 0;
};

struct DispatcherThreads : RuntimeTest {
    DispatcherThreads() { Start(); }
};

// Workers hand work over and subscribe while the main thread drains and notifies.
TEST_F(DispatcherThreads, WorkFromManyThreadsArrivesWhole) {
    auto& dispatcher = *MainThreadDispatcher::Instance();
    TarnwickGames::Orrin::GameEvent<int> counter;
    constexpr int Workers = 4;
    constexpr int Posts = 200;
    std::atomic<int> finished = 0;
    // A plain int is enough because the posted work runs on the main thread, not on the workers.
    int ran = 0;
    std::vector<std::unique_ptr<Watcher>> watchers;
    watchers.reserve(Workers);
    for (int index = 0; index < Workers; ++index) {
        watchers.push_back(std::make_unique<Watcher>());
    }
    std::vector<std::thread> workers;
    workers.reserve(Workers);
    for (int index = 0; index < Workers; ++index) {
        // The watcher pointer is copied when the thread is made, since index changes with the
        // loop.
        workers.emplace_back([&, watcher = watchers[index].get()] {
            for (int post = 0; post < Posts; ++post) {
                dispatcher.Enqueue([&] { ++ran; });
                counter.Subscribe({watcher, &Watcher::Heard});
                counter.Unsubscribe({watcher, &Watcher::Heard});
            }
            // The last subscription has no matching Unsubscribe, so each watcher ends up
            // subscribed.
            counter.Subscribe({watcher, &Watcher::Heard});
            ++finished;
        });
    }
    while (finished < Workers) {
        counter.Raise(1);
        runtime->Frame();
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    // Work posted after the last frame of the loop may still be queued, so more frames run before
    // the count of 4 * 200 = 800 is checked.
    Frames();
    EXPECT_EQ(ran, Workers * Posts);
    // Raised once more after the joins, because a watcher may have missed all the earlier raises.
    counter.Raise(1);
    for (const auto& watcher : watchers) {
        EXPECT_GE(watcher->heard, 1) << "each stays subscribed once";
    }
}

} // namespace
} // namespace Tests
