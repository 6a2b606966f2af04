/*
 * Checks that ad answers which start on other threads reach the interstitial controller through
 * the main thread's queue. ThreadedInterstitial spawns a thread for each Load and Show, and that
 * thread does nothing but enqueue the real answer. The test covers a failed load, its retry, a
 * show, its revenue and the close, and waits with Await because the arrival time of an answer is
 * not fixed.
 */
#include "AdsFixture.h"
#include "core/managers/MainThreadDispatcher.h"

#include <thread>

namespace Tests {
namespace {

using TarnwickGames::Orrin::MainThreadDispatcher;

/// An interstitial whose SDK answers each load and show on a thread of its own, handing the answer to the main thread
/// as an adapter must.
class ThreadedInterstitial final : public ScriptedAdBase<IAdFullScreen> {
public:
    // Joining is required because destroying a std::thread that is still joinable ends the
    // program.
    ~ThreadedInterstitial() override {
        for (std::thread& thread : threads) {
            thread.join();
        }
    }

    Engine::Event<>& FailedToShow() override { return failedToShow; }
    Engine::Event<bool>& Closed() override { return closed; }

    void Load() override {
        ++loads;
        // `loads` is read when the answer runs, not when Load is called: 1 gives a failure and 2 a
        // success.
        Answer([this] { FinishLoad(loads > 1); }); // the first load fails, and its retry succeeds
    }
    void Show(const std::string&) override {
        Answer([this] {
            isLoaded = false;
            shown.Raise(data);
            Pay(0.01);
            closed.Raise(true);
        });
    }

    Engine::Event<> failedToShow;
    Engine::Event<bool> closed;
    std::vector<std::thread> threads;

private:
    void Answer(std::function<void()> answer) {
        // Looked up on the calling thread, so the new thread touches only the dispatcher. The ad's
        // own state changes where the queue is run.
        MainThreadDispatcher* dispatcher = MainThreadDispatcher::Instance();
        threads.emplace_back(
            [dispatcher, answer = std::move(answer)] { dispatcher->Enqueue(Engine::Action<>(answer)); });
    }
};

class ThreadedService final : public ScriptedService {
public:
    IAdFullScreen* Interstitial() override { return &threaded; }
    ThreadedInterstitial threaded;
};

using AdsThreads = AdsTest;

TEST_F(AdsThreads, AnswersFromTheSdksThreadsReachTheControllersOnTheMainThread) {
    ThreadedService threadedService;
    // The base constructor names the format of its own interstitial, which this service does not
    // hand out, so the threaded one needs it set here.
    threadedService.threaded.format = "INTER";
    Launch(threadedService);
    ASSERT_TRUE(Await([] { return Marlo::Interstitial().RetryAttempt() == 1; }));
    // The first retry waits 2 s.
    Run(2.1); // the retry
    ASSERT_TRUE(Await([] { return Marlo::Interstitial().IsLoaded(); }));
    EXPECT_EQ(Marlo::Interstitial().RetryAttempt(), 0);
    bool closed = false;
    Marlo::Interstitial().Closed().Subscribe([&](bool) { closed = true; });
    Marlo::Interstitial().Show({});
    ASSERT_TRUE(Await([&] { return closed; }));
    EXPECT_EQ(Marlo::InterstitialImpressionCount(), 1);
    EXPECT_DOUBLE_EQ(Marlo::CumulativeRevenue(), 0.01);
}

} // namespace
} // namespace Tests
