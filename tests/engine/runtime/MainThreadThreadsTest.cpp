/*
 * Puts the main-thread queue and events under load from several threads at once. Worker threads
 * hand over work through Post or OnMainThread, and it runs on the main thread, so the receivers
 * keep plain variables without a lock. The workers hold references to locals of the test, which is
 * why they are joined before those locals are checked for the last time or go away.
 */
#include "engine/runtime/MainThreadQueue.h"
#include "support/RuntimeTest.h"

#include <array>
#include <atomic>
#include <numeric>
#include <thread>

namespace Tests {
namespace {

constexpr int Senders = 4;
// A multiple of 3, so the three ways of sending get 200 numbers each per sender.
constexpr int PerSender = 600;

/// Notes, on the thread that calls it, what each sender sent.
struct Inbox : Receiver {
    void Take(int sender, int number) {
        offMainThread = offMainThread || std::this_thread::get_id() != mainThread;
        received[sender].push_back(number);
        ++count;
    }

    // Taken when the object is built, so an Inbox has to be made on the main thread.
    std::thread::id mainThread = std::this_thread::get_id();
    std::array<std::vector<int>, Senders> received;
    int count = 0;
    bool offMainThread = false;
};

struct Listener : Receiver {
    void Hear(int) { ++heard; }

    int heard = 0;
};

struct MainThreadThreads : RuntimeTest {
    MainThreadThreads() { Start(); }
};

TEST_F(MainThreadThreads, WorkFromManyThreadsRunsOnTheMainThreadInTheOrderOfEachSender) {
    Inbox inbox;
    const auto queue = MainThreadQueue::Current();
    const auto byMethod = OnMainThread(&inbox, &Inbox::Take);
    const auto byLambda = OnMainThread([&inbox](int sender, int number) { inbox.Take(sender, number); });
    std::vector<std::jthread> senders;
    senders.reserve(Senders);
    for (int sender = 0; sender < Senders; ++sender) {
        senders.emplace_back([&, sender] {
            for (int number = 0; number < PerSender; ++number) {
                // The ways alternate within one sender, so the test also shows that they share one
                // order: 0 goes by Post, 1 by method, 2 by lambda, and so on.
                if (number % 3 == 0) {
                    queue->Post([&inbox, sender, number] { inbox.Take(sender, number); });
                } else if (number % 3 == 1) {
                    byMethod(sender, number);
                } else {
                    byLambda(sender, number);
                }
            }
        });
    }
    ASSERT_TRUE(Await([&] { return inbox.count == Senders * PerSender; }));
    senders.clear();

    EXPECT_FALSE(inbox.offMainThread);
    std::vector<int> expected(PerSender);
    std::iota(expected.begin(), expected.end(), 0);
    // Order is checked within one sender; how the senders mix is left open.
    for (const auto& received : inbox.received) {
        EXPECT_EQ(received, expected);
    }
}

TEST_F(MainThreadThreads, SubscribersComeAndGoOnOtherThreadsWhileTheMainThreadRaises) {
    constexpr int Rounds = 300;
    Event<int> event;
    std::array<Listener, Senders> listeners;
    std::atomic<int> finished = 0;
    std::atomic<int> anonymousCalls = 0;
    std::vector<std::jthread> subscribers;
    subscribers.reserve(listeners.size());
    for (Listener& listener : listeners) {
        subscribers.emplace_back([&] {
            for (int round = 0; round < Rounds; ++round) {
                // Kept in a variable so that Unsubscribe is given the same action as Subscribe.
                const Action<int> anonymous = [&anonymousCalls](int) { ++anonymousCalls; };
                event.Subscribe({&listener, &Listener::Hear});
                event.Subscribe(anonymous);
                event.Unsubscribe(anonymous);
                event.Unsubscribe({&listener, &Listener::Hear});
            }
            ++finished;
        });
    }
    // Also through the queue, as an answer from another thread would come.
    const auto raiseLater = OnMainThread([&event] { event.Raise(2); });
    std::jthread poster([&] {
        while (finished < Senders) {
            raiseLater();
        }
    });
    while (finished < Senders) {
        event.Raise(1);
        runtime->Frame();
    }
    // Both joins come before the last frame, so nothing new can be posted after it and raises
    // still waiting get a frame while the event exists.
    subscribers.clear();
    poster.join();
    runtime->Frame();

    EXPECT_EQ(event.Count(), 0);
    const int before = listeners[0].heard;
    event.Raise(1);
    EXPECT_EQ(listeners[0].heard, before);
}

TEST_F(MainThreadThreads, WorkThatArrivesWhileTheRunEndsIsDroppedAndNeverReachesTheNextRun) {
    int ran = 0;
    const auto post = OnMainThread([&ran] { ++ran; });
    std::atomic<bool> stop = false;
    std::vector<std::jthread> senders;
    senders.reserve(Senders);
    for (int sender = 0; sender < Senders; ++sender) {
        senders.emplace_back([&] {
            while (!stop) {
                post();
            }
        });
    }
    ASSERT_TRUE(Await([&] { return ran > 0; }));

    Start();
    // Read after the new start, while the senders are still posting with the old run's action.
    // From here on the count must stand still.
    const int ranBefore = ran;
    Frames(3);
    // The loops watch this flag, and clearing the vector waits for the threads, so the flag has to
    // be set first.
    stop = true;
    senders.clear();
    Frames();
    EXPECT_EQ(ran, ranBefore);
}

} // namespace
} // namespace Tests
