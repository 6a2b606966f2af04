/*
 * Pins down how the three kinds of notifier differ and how the number animator spaces out its
 * values. A subject holds a value and reports changes, a one-time event remembers that it was
 * raised, and a game event remembers nothing. A recording listener stands on the receiving end, so
 * its list shows both how often and in what order it was called. The animator reads and writes its
 * text through two callbacks and moves when it is ticked.
 */
#include "core/events/GameEvent.h"
#include "core/events/Subject.h"
#include "core/utilities/NumberAnimator.h"
#include "support/RuntimeTest.h"

#include <cmath>

namespace Tests {
namespace {

using TarnwickGames::Utilities::NumberAnimator;
using TarnwickGames::Utilities::OneTimeEvent;
using TarnwickGames::Utilities::Subject;

// Records its calls in order. The "init " prefix separates the call made on subscribing from one
// caused by a change. Deriving from Receiver is what lets a notifier find out that the listener
// has been destroyed.
struct Listener : Receiver {
    void Heard(bool init, const std::string& value) { heard.push_back((init ? "init " : "") + value); }
    void Raised() { heard.emplace_back("raised"); }

    Strings heard;
};

TEST(Subject, NotifiesChangesOnlyAndCallsANewSubscriberAlone) {
    Subject<std::string> name("a");
    Listener first;
    Listener second;
    name.Subscribe({&first, &Listener::Heard});
    name.Subscribe({&second, &Listener::Heard});
    name.SetValue(std::string("a")); // an equal text in another object
    // The value moves to "b" silently, so the SetValue("b") that follows finds nothing changed and
    // stays silent too. The first change heard is "c".
    name.SetWithoutNotify("b");
    name.SetValue("b");
    name.SetValue("c");
    EXPECT_EQ(first.heard, (Strings{"init a", "c"}));
    EXPECT_EQ(second.heard, (Strings{"init a", "c"}));

    // A repeated subscription is kept as a second entry. The new entry alone is called with "init
    // c", "d" then arrives twice, and one Unsubscribe removes one entry, so "e" arrives once.
    name.Subscribe({&first, &Listener::Heard});
    name.SetValue("d");
    name.Unsubscribe({&first, &Listener::Heard});
    name.Unsubscribe({&second, &Listener::Heard});
    name.Unsubscribe({&second, &Listener::Heard}); // not subscribed any more: changes nothing
    name.SetValue("e");
    EXPECT_EQ(first.heard, (Strings{"init a", "c", "init c", "d", "d", "e"}));
    EXPECT_EQ(second.heard, (Strings{"init a", "c", "d"}));
}

TEST(Subject, DropsASubscriberThatIsGone) {
    Subject<std::string> name("a");
    auto gone = std::make_unique<Listener>();
    name.Subscribe({gone.get(), &Listener::Heard});
    gone.reset();
    name.SetValue("b"); // under ASan, a call would be a use after free
}

TEST(OneTimeEvent, LatchesUntilReset) {
    OneTimeEvent event;
    Listener early;
    Listener late;
    event.Subscribe({&early, &Listener::Raised});
    // Unlike a subject, this event calls a listener once even if it subscribed twice, and the
    // second Raise is ignored because the event is already latched.
    event.Subscribe({&early, &Listener::Raised});
    event.Raise();
    event.Raise();
    EXPECT_EQ(early.heard, Strings{"raised"});
    event.Subscribe({&late, &Listener::Raised});
    EXPECT_EQ(late.heard, Strings{"raised"}) << "called at once, and not kept";
    event.Reset();
    // After the reset a new subscription waits again, so the count stays at 1. The Raise then adds
    // one call, not two, because the subscription answered at once earlier was not kept.
    event.Subscribe({&late, &Listener::Raised});
    EXPECT_EQ(late.heard.size(), 1u);
    event.Raise();
    EXPECT_EQ(late.heard.size(), 2u);
}

// The first Raise has no listeners and is not remembered. Two subscriptions give two calls, and
// after one is removed the last Raise gives one more: three in total.
TEST(GameEvent, RunsACallbackOnceForEachSubscription) {
    TarnwickGames::Orrin::GameEvent<> event;
    event.Raise();
    Listener listener;
    event.Subscribe({&listener, &Listener::Raised});
    event.Subscribe({&listener, &Listener::Raised});
    event.Raise();
    event.Unsubscribe({&listener, &Listener::Raised});
    event.Raise();
    EXPECT_EQ(listener.heard.size(), 3u);
}

// A count with the text expected after each tick.
struct Count {
    int from;
    int to;
    float duration;
    std::vector<float> ticks;
    Strings shown;
};

TEST(NumberAnimator, CountsLinearlyAndEndsOnTheTarget) {
    // A tick shows the value for the time before it and then adds its own, so the first one shows
    // the start and five quarters are needed to reach 100. Interpolation is in float, which turns
    // 16777217 into 16,777,216, but the end writes the exact integer target. A span of four
    // billion must not overflow an int, and the largest int, which float rounds up, must not wrap
    // to a negative.
    const std::vector<Count> counts{
        {0, 100, 1, {0.25f, 0.25f, 0.25f, 0.25f, 0.25f}, {"0", "25", "50", "75", "100"}},
        {10, 10, 0.5f, {0.25f, 0.25f, 0.25f}, {"10", "10", "10"}},
        {5, 9, 0, {0.1f, 0.1f}, {"5", "9"}},
        {100, 0, 1, {0.5f, 0.5f, 0.5f}, {"100", "50", "0"}},
        {0, 5, 1, {0.5f, 0.5f}, {"0", "2"}}, // 2.5 goes to the even neighbour
        {0, 1234567, 1, {2, 2}, {"0", "1,234,567"}},
        {16777217, 16777219, 1, {0.5f, 0.5f, 0.5f}, {"16,777,216", "16,777,216", "16,777,219"}},
        {-2000000000, 2000000000, 1, {0.5f, 0.5f, 0.5f}, {"-2,000,000,000", "0", "2,000,000,000"}},
        {2147483647, 2147483647, 1, {0.5f, 0.5f, 0.5f}, {"2,147,483,647", "2,147,483,647", "2,147,483,647"}},
    };
    for (const Count& count : counts) {
        std::string text;
        Strings shown;
        NumberAnimator animator([&] { return text; }, [&](const std::string& value) { text = value; }, count.duration);
        animator.InitializeValue(count.from);
        animator.UpdateValue(count.to);
        EXPECT_EQ(text, NumberAnimator::DefaultFormatter(count.from)) << "nothing is written before the first tick";
        for (const float tick : count.ticks) {
            animator.Tick(tick);
            shown.push_back(text);
        }
        EXPECT_EQ(shown, count.shown) << count.from << " to " << count.to;
    }
}

TEST(NumberAnimator, AnInitialValueDuringACountShowsAtOnce) {
    std::string text;
    NumberAnimator animator([&] { return text; }, [&](const std::string& value) { text = value; }, 1,
                            [](int value) { return std::to_string(value) + " coins"; });
    animator.UpdateValue(10);
    animator.Tick(0.5f);
    // Writes 3 at once but leaves the running count alone. That count goes from 0 to 10, and half
    // its second has been used, so the next tick shows 5.
    animator.InitializeValue(3);
    EXPECT_EQ(text, "3 coins");
    animator.Tick(0.5f);
    EXPECT_EQ(text, "5 coins") << "the count goes on where it was";
    EXPECT_EQ(NumberAnimator::DefaultFormatter(-1234), "-1,234");
}

} // namespace
} // namespace Tests
