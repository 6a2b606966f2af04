/*
 * Drives the managers through simulated time, input, pause and network changes and checks what
 * their listeners hear. Each test starts from a running runtime, gets the manager through Instance
 * or Inject, and then advances it with Run for seconds or Frames for frames. Several tests set the
 * time scale to zero to show that the manager counts real time. Where timing matters, the steps
 * stop just before and just after the expected moment.
 */
#include "core/managers/AdIdUtility.h"
#include "core/managers/GlobalEventsManager.h"
#include "core/managers/InternetConnectionManager.h"
#include "core/managers/MainThreadDispatcher.h"
#include "core/managers/PauseStateManager.h"
#include "core/managers/RoutineManager.h"
#include "core/managers/TimeoutManager.h"
#include "engine/platform/AdvertisingId.h"
#include "engine/platform/Keyboard.h"
#include "engine/runtime/Time.h"
#include "support/RuntimeTest.h"

#include <thread>

namespace Tests {
namespace {

using namespace TarnwickGames::Orrin;
using Managers::GlobalEventsManager;
using Managers::InternetConnectionManager;
using Managers::PauseStateManager;
using Managers::TimeoutManager;

struct Listener : Receiver {
    void First() { heard.emplace_back("first"); }
    void Second() { heard.emplace_back("second"); }
    void Reachability(NetworkReachability value) { heard.emplace_back(NameOf(value)); }

    Strings heard;
};

struct ManagersTest : RuntimeTest {
    ManagersTest() { Start(); }
};

TEST_F(ManagersTest, TimeoutContextsExpireOnceInRealTime) {
    TimeoutManager& timeouts = *TimeoutManager::Instance();
    EXPECT_EQ(timeouts.Owner().Name(), "[TimeoutManager]");
    Listener listener;
    // With game time stopped, a timeout that counted scaled time would not expire here.
    Time::SetTimeScale(0);
    timeouts.StartListeningForTimeout("Shared", {&listener, &Listener::First}); // created with 10 s
    // The same listener and method a second time adds nothing, as "first" is heard only once at
    // the deadline.
    timeouts.StartListeningForTimeout("Shared", {&listener, &Listener::First});
    Run(6);
    timeouts.StartListeningForTimeout("Shared", {&listener, &Listener::Second}); // shares the deadline
    // 6 + 3.9 = 9.9 s is still short of the 10 s deadline, and the next 0.2 s passes it. The
    // second listener joined at 6 s, yet it does not get 10 s of its own.
    Run(3.9);
    EXPECT_TRUE(listener.heard.empty());
    Run(0.2);
    EXPECT_EQ(listener.heard, (Strings{"first", "second"}));
    EXPECT_TRUE(timeouts.HasTimedOut("Shared"));

    timeouts.StartListeningForTimeout("Shared", {&listener, &Listener::First});
    EXPECT_EQ(listener.heard.size(), 3u) << "after the deadline, at once";
    // Creating a context under a name already in use starts it anew with 1 s, so the listener
    // below has to wait again instead of being called at once.
    timeouts.CreateContext("Shared", 1);
    timeouts.StartListeningForTimeout("Shared", {&listener, &Listener::Second});
    timeouts.StopListeningForTimeout("Shared", {&listener, &Listener::Second});
    Run(1.1);
    EXPECT_EQ(listener.heard.size(), 3u);
    // Asking about or resetting a name that was not created is allowed and does not make it count
    // as timed out.
    EXPECT_FALSE(timeouts.HasTimedOut("Never"));
    timeouts.ResetTimeout("Never");
    EXPECT_FALSE(timeouts.HasTimedOut("Never"));
}

TEST_F(ManagersTest, AListenerThatRegistersAgainHearsTheNextExpiry) {
    TimeoutManager& timeouts = *TimeoutManager::Instance();
    int expiries = 0;
    std::function<void()> rearm;
    // A local struct cannot use the variables of the test, so the handler reaches them through a
    // function object.
    struct Timer : Receiver {
        std::function<void()> onExpiry;
        void Expired() { onExpiry(); }
    } timer;
    // Runs while the manager is reporting the expiry, so the manager must cope with its listeners
    // and contexts changing under it. The context is renewed before listening again, because a
    // listener on an expired one is called at once.
    timer.onExpiry = [&] {
        ++expiries;
        timeouts.StopListeningForTimeout("Daily", {&timer, &Timer::Expired});
        timeouts.CreateContext("Daily", 2);
        timeouts.StartListeningForTimeout("Daily", {&timer, &Timer::Expired});
    };
    timeouts.CreateContext("Daily", 2);
    timeouts.StartListeningForTimeout("Daily", {&timer, &Timer::Expired});
    Run(4.1);
    // The expiries fall at about 2 s and 4 s, both within the 4.1 s run.
    EXPECT_EQ(expiries, 2);
}

TEST_F(ManagersTest, TheSaveEventFollowsPauseAndQuit) {
    GlobalEventsManager::Inject();
    PauseStateManager::Inject();
    int saves = 0;
    GlobalEventsManager::Save().Subscribe([&] { ++saves; });
    EXPECT_EQ(saves, 0) << "subscribing to the paused state raises nothing";
    runtime->SetPaused(true);
    runtime->SetFocused(false);
    // Losing focus while already paused is no new change, so the two calls give one save.
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(PauseStateManager::Paused().Value());
    runtime->SetFocused(true);
    runtime->SetPaused(false);
    // Coming back takes two calls as well and again adds a single save.
    EXPECT_EQ(saves, 2);
    EXPECT_THROW(PauseStateManager::Instance()->SetExternalPauseStateGetter(nullptr), std::invalid_argument);

    // Save handlers may still use other managers during Quit, so the instances have to be
    // reachable at that point.
    GlobalEventsManager::Save().Subscribe([&] { EXPECT_NE(TimeoutManager::Instance(), nullptr); });
    runtime->Quit();
    EXPECT_EQ(saves, 3);
}

TEST_F(ManagersTest, TheBackKeyTellsTheActiveScreen) {
    GlobalEventsManager::Inject();
    Strings heard;
    GlobalEventsManager::OnSystemBackButtonClickedOnAndroid().Subscribe(
        [&](const std::string& screen) { heard.push_back(screen); });
    // No screen is active yet, so the event carries an empty name.
    Keyboard::Instance().Report(Key::Escape, true);
    Frames();
    GlobalEventsManager::SetActiveUI("Shop");
    // The key has to go up first, otherwise the second press would not count as a new one.
    Keyboard::Instance().Report(Key::Escape, false);
    Keyboard::Instance().Report(Key::Escape, true);
    Frames();
    EXPECT_EQ(heard, (Strings{"", "Shop"}));
    // The line break directly after the blank makes this match only the message with the empty
    // screen name.
    EXPECT_EQ(log->Count("Sending closing signal for \n"), 1);
    EXPECT_EQ(log->Count("Active UI is Shop"), 1);
}

TEST_F(ManagersTest, ReachabilityIsPolledEveryTwoSecondsOfRealTime) {
    Listener listener;
    // Subscribed before Inject so that the listener also hears the very first poll.
    InternetConnectionManager::NetworkReachabilityChanged().Subscribe({&listener, &Listener::Reachability});
    InternetConnectionManager::Inject();
    EXPECT_EQ(listener.heard, Strings{"ReachableViaLocalAreaNetwork"}) << "the first poll runs at once";
    Time::SetTimeScale(0);
    Run(2.1);
    SetOnline(false);
    // Polls fall at 0, 2 and 4 s. The connection drops at 2.1 s, so at 3.9 s nothing has been
    // noticed, and the poll at 4 s reports it within the next 0.2 s.
    Run(1.8);
    EXPECT_EQ(listener.heard.size(), 1u);
    Run(0.2);
    EXPECT_EQ(listener.heard, (Strings{"ReachableViaLocalAreaNetwork", "NotReachable"}));
    EXPECT_EQ(log->Count("Internet Reachability changed to: NotReachable"), 1);
}

TEST_F(ManagersTest, TheDispatcherRunsWorkInOrderAndKeepsGoingAfterAFailure) {
    auto& dispatcher = *MainThreadDispatcher::Instance();
    Strings ran;
    std::thread worker([&] {
        for (const char* name : {"one", "two", "three"}) {
            dispatcher.Enqueue([&ran, name] { ran.emplace_back(name); });
        }
    });
    // Joined before anything else is enqueued, which fixes the order of the worker's three entries
    // ahead of the rest.
    worker.join();
    // Work enqueued by running work goes to the end of the queue, so "nested" comes after "async".
    dispatcher.Enqueue([&] { dispatcher.Enqueue([&] { ran.emplace_back("nested"); }); });
    auto failed = dispatcher.EnqueueAsync([] { throw std::runtime_error("refused"); });
    auto succeeded = dispatcher.EnqueueAsync([&] { ran.emplace_back("async"); });
    Frames();
    EXPECT_EQ(ran, (Strings{"one", "two", "three", "async", "nested"}));
    // The exception is kept in the future of its own work and leaves the later entries to run.
    EXPECT_THROW(failed.get(), std::runtime_error);
    EXPECT_NO_THROW(succeeded.get());
}

struct AdvertisingIds final : IAdvertisingIdService {
    std::string FetchId() override {
        ++fetches;
        if (failing) {
            throw std::runtime_error("no service");
        }
        return "38400000-8cf0-11bd-b23e-10b96e40000d";
    }
    bool failing = true;
    int fetches = 0;
};

TEST_F(ManagersTest, TheAdvertisingIdIsFetchedOnTheMainThreadAndCached) {
    auto ids = std::make_shared<AdvertisingIds>();
    platform.Provide<IAdvertisingIdService>(ids);
    // The fixture has already started once without this service, so the runtime is started again
    // now that it is provided.
    Start();
    std::vector<std::optional<std::string>> heard;
    const auto listen = [&](const std::optional<std::string>& id) { heard.push_back(id); };
    AdIdUtility::FetchAndDo(listen);
    Frames();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(heard[0]);
    EXPECT_EQ(log->Count("Error while fetching Ad ID"), 1);

    ids->failing = false;
    AdIdUtility::FetchAndDo(listen);
    // Still 1 straight after the call, since the new fetch is answered only when frames run.
    EXPECT_EQ(heard.size(), 1u) << "a failed fetch is not cached";
    Frames();
    AdIdUtility::FetchAndDo(listen);
    ASSERT_EQ(heard.size(), 3u) << "answered at once once fetched";
    EXPECT_EQ(heard[2], "38400000-8cf0-11bd-b23e-10b96e40000d");
    // One failed and one successful fetch; the third request was served from the cache.
    EXPECT_EQ(ids->fetches, 2);
}

TEST_F(ManagersTest, RoutinesOfPlainObjectsRunOnTheRoutineManager) {
    int steps = 0;
    struct Counter {
        // Takes a pointer as a parameter because a coroutine keeps its parameters in its own frame
        // while it is suspended.
        static Routine Count(int* steps) {
            for (;;) {
                ++*steps;
                co_await NextFrame{};
            }
        }
    };
    const RoutineHandle handle = Routines::Extensions::Start(Counter::Count(&steps));
    Frames(2);
    Routines::Extensions::Stop(handle);
    Frames(2);
    // One step runs at Start, up to the first wait, and one in each of the two frames. The two
    // frames after Stop add none.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(Managers::RoutineManager::Instance()->Owner().Name(), "[RoutineManager]");
}

} // namespace
} // namespace Tests
