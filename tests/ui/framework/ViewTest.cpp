/*
 * Sends open, close, reset and lock commands to views and compares the notices that handlers and
 * events leave in the shared Notes() list, along with open state, bindings, content scale and
 * blockers. Make builds a view in code, while Animated instantiates a template whose animator
 * states drive the transitions. Because the list is matched exactly and in order, a notice too
 * many fails a test just as a missing one does. Timed tests run frames until a notice comes and
 * allow two frames of error.
 */
#include "Screens.h"
#include "engine/assets/Resources.h"
#include "engine/runtime/Time.h"

#include <gmock/gmock.h>

namespace Tests {
namespace {

using testing::ElementsAre;

/// A view of a kind on an object of its own, its content root and two blockers as children.
struct Views : RuntimeTest {
    Views() { Start(); }

    // The active state is set before the component is added, so with `active` false the view is
    // attached to an object that is already inactive.
    template <class T>
    T& Make(bool active = true) {
        SceneObject& object = SceneObject::Create("View");
        object.SetActive(active);
        SceneObject& root = SceneObject::Create("Root", &object);
        // This image is the one colour element that the fade views find; under a root without one,
        // OnValidate throws.
        root.AddComponent<Image>();
        SceneObject& background = SceneObject::Create("BgOverlay", &object);
        SceneObject& foreground = SceneObject::Create("LockOverlay", &object);
        // Both blockers start switched off, so a blocker found up was raised by the view.
        background.SetActive(false);
        foreground.SetActive(false);
        auto& view = object.AddComponent<T>();
        view.SetContentRoot(&root);
        view.SetBackgroundBlocker(&background);
        view.SetForegroundBlocker(&foreground);
        view.OnOpenEnd().Subscribe([] { Notes().push_back("open end"); });
        view.OnCloseEnd().Subscribe([] { Notes().push_back("close end"); });
        return view;
    }

    /// Runs frames until the notice comes, and returns how long that took in real time.
    double SecondsUntil(std::string_view notice) {
        const double start = Time::RealtimeSinceStartup();
        // The whole list is searched, so a notice left from an earlier command counts as having
        // come. The result of the wait is dropped: a notice that never comes shows up as a wrong
        // duration in the caller's check.
        RunUntil([&] { return std::ranges::find(Notes(), notice) != Notes().end(); }, 5);
        return Time::RealtimeSinceStartup() - start;
    }

    // True only with both blockers up, so a false answer may still leave one of them active. The
    // fade test checks each on its own for that reason.
    static bool Locked(const BaseView<>& view) {
        return view.BackgroundBlocker()->ActiveSelf() && view.ForegroundBlocker()->ActiveSelf();
    }
};

// No frame runs between a command and its checks, so the view has to finish inside the call
// itself.
TEST_F(Views, AnEmptyViewBindsAndCompletesWithinEachCommand) {
    auto& view = Make<PlainView>();
    view.Open();
    EXPECT_THAT(Notes(), ElementsAre("view handlers on", "open end"));
    EXPECT_TRUE(view.IsOpen());
    EXPECT_TRUE(view.IsBound());
    EXPECT_TRUE(view.ContentRoot()->ActiveSelf());

    view.Close();
    view.Close(); // the first has completed, so this one closes again
    // The second close repeats "close end" but not "view handlers off", since the bindings were
    // already off.
    EXPECT_THAT(Notes(), ElementsAre("view handlers on", "open end", "view handlers off", "close end", "close end"));
    EXPECT_FALSE(view.IsOpen());
    EXPECT_FALSE(view.ContentRoot()->ActiveSelf());
}

TEST_F(Views, KeepingBindingsLeavesThemAloneThroughEveryCommand) {
    auto& view = Make<PlainView>();
    view.SetKeepBindingsOnWhenClosed(true);
    view.Open();
    // Even this explicit request to bind has no effect while the flag is set: IsBound stays false
    // and no handler notice appears.
    view.SetIsBound(true);
    view.Close();
    view.ResetView();
    EXPECT_FALSE(view.IsBound());
    EXPECT_THAT(Notes(), ElementsAre("open end", "close end"));
}

TEST_F(Views, OpeningBindsTheModelAndDeliversTheLatestValueEachTime) {
    auto& view = Make<CounterView>();
    auto model = BaseModel::Create<CounterModel>();
    view.SetModel(model);
    model->Set("Value", 1);
    view.Open();
    model->Set("Value", 2);
    view.Close();
    // Nothing is bound while the view is closed, so 3 and 4 leave no notice of their own. The next
    // opening delivers just the latest value, as "init 4", whereas a change during the open state
    // arrived as "value 2".
    model->Set("Value", 3);
    model->Set("Value", 4);
    view.Open();
    EXPECT_THAT(Notes(), ElementsAre("view handlers on", "init 1", "open end", "value 2", "view handlers off",
                                     "close end", "view handlers on", "init 4", "open end"));
}

TEST_F(Views, AFadeReachesItsEndOnRealTimeWhileTheGameClockStands) {
    auto& view = Make<StandaloneFadedView>();
    view.OnValidate();
    ASSERT_EQ(view.Images().size(), 1u);
    // With the game clock at a standstill, a fade that counted scaled time would never get to its
    // end.
    Time::SetTimeScale(0);
    Frames();
    view.Open();
    EXPECT_TRUE(Locked(view)) << "both blockers are up during a transition";
    EXPECT_NEAR(SecondsUntil("open end"), 0.5, 2 * FrameTime);
    EXPECT_FLOAT_EQ(view.Images()[0]->GetColor().a, 1);
    EXPECT_FLOAT_EQ(view.CurrentOpenAmount(), 1);
    EXPECT_FALSE(view.BackgroundBlocker()->ActiveSelf());
    EXPECT_FALSE(view.ForegroundBlocker()->ActiveSelf());
}

// A full transition takes 0.5 s, so 0.25 s of opening reaches about 0.5. Closing from there has
// only half the way to go and takes 0.25 s; a close that started from fully open would take 0.5 s.
TEST_F(Views, ClosingHalfWayThroughAnOpeningGoesBackFromWhereItWas) {
    auto& view = Make<StandaloneScaledView>();
    view.Open();
    Run(0.25);
    const float reached = view.CurrentOpenAmount();
    EXPECT_NEAR(reached, 0.5f, 0.05f);
    view.Close();
    EXPECT_NEAR(SecondsUntil("close end"), 0.25, 2 * FrameTime);
    EXPECT_THAT(Notes(), ElementsAre("close end")) << "the interrupted opening completes nothing";
    EXPECT_EQ(view.ContentRoot()->LocalScale(), Vec3(0));
    EXPECT_FALSE(view.ContentRoot()->ActiveSelf());
    EXPECT_FALSE(Locked(view));
}

TEST_F(Views, ASecondOpenRestartsFromClosedOrIsIgnoredWithoutTheReset) {
    for (const bool reset : {true, false}) {
        // Both passes write to the same list, so the first pass's "open end" has to go before the
        // second is timed.
        Notes().clear();
        auto& view = Make<StandaloneScaledView>();
        view.SetResetBeforeOpenCall(reset);
        view.Open();
        Run(0.25);
        view.Open();
        const double seconds = SecondsUntil("open end");
        // With the reset, the second call starts again from closed and needs the full 0.5 s.
        // Without it the call is ignored, and the running transition has 0.5 - 0.25 = 0.25 s left.
        EXPECT_NEAR(seconds, reset ? 0.5 : 0.25, 2 * FrameTime) << reset;
        // Long enough for a leftover first transition to finish too, which would add a second
        // "open end".
        Run(0.5);
        EXPECT_THAT(Notes(), ElementsAre("open end")) << "one transition runs at a time";
    }
}

TEST_F(Views, ALerpViewOnAnInactiveObjectCompletesAtOnce) {
    auto& view = Make<StandaloneScaledView>(false);
    view.Open();
    EXPECT_THAT(Notes(), ElementsAre("open end"));
    EXPECT_EQ(view.ContentRoot()->LocalScale(), Vec3(1));
    EXPECT_FALSE(Locked(view));
}

TEST_F(Views, TheDefaultCurveEasesInAndOut) {
    auto& view = Make<StandaloneCurveFadeView>();
    view.OnValidate();
    // The expected alphas fit 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    for (const auto [amount, alpha] : {std::pair{0.f, 0.f}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {1.f, 1.f}}) {
        view.SetOpen(amount);
        EXPECT_FLOAT_EQ(view.Images()[0]->GetColor().a, alpha);
    }
    // The closing amount counts from the open end, so 0.25 closed is 0.75 open.
    view.SetClose(0.25f);
    EXPECT_FLOAT_EQ(view.CurrentOpenAmount(), 0.75f);
}

TEST_F(Views, AFadeWithoutColourElementsCannotBeAuthored) {
    auto& view = Make<StandaloneFadedView>();
    view.SetContentRoot(&SceneObject::Create("Empty", &view.Owner()));
    EXPECT_THROW(view.OnValidate(), NotSupportedError);
}

TEST_F(Views, OpeningATweenViewWhileItClosesKillsTheClosing) {
    auto& view = Make<PopView>();
    view.SetModel(BaseModel::Create<CounterModel>());
    view.Open();
    EXPECT_EQ(view.ContentRoot()->LocalScale(), Vec3(0)) << "the reset scaled the content away";
    EXPECT_NEAR(SecondsUntil("open end"), 0.25, 2 * FrameTime);
    EXPECT_EQ(view.ContentRoot()->LocalScale(), Vec3(1));

    view.Close();
    Run(0.1);
    // Without the reset, this opening has to end the running close itself. The handlers go off as
    // soon as Close is called, so they come on again with a fresh "init 0", and the missing "close
    // end" shows that the closing was killed.
    view.SetResetBeforeOpenCall(false);
    view.Open();
    Run(1);
    EXPECT_THAT(Notes(), ElementsAre("view handlers on", "init 0", "open end", "view handlers off", "view handlers on",
                                     "init 0", "open end"));
    EXPECT_TRUE(view.IsOpen());
    EXPECT_EQ(view.ContentRoot()->LocalScale(), Vec3(1));
}

TEST_F(Views, ABlockerWithAViewOfItsOwnIsOpenedAndClosedInsteadOfSwitched) {
    auto& view = Make<PlainView>();
    SceneObject& blocker = *view.BackgroundBlocker();
    auto& image = blocker.AddComponent<Image>();
    SceneObject& shade = SceneObject::Create("Shade", &blocker);
    blocker.AddComponent<StandaloneEmptyView>().SetContentRoot(&shade);
    // The blocker got its view only after the original was set up, so the copy, which has the
    // whole tree from its start, is the one checked. The original's image still takes raycasts,
    // which shows that the copy changed its own blocker.
    SceneObject& copy = Instantiate(view.Owner());
    auto& twin = copy.RequireComponent<PlainView>();
    SceneObject& twinBlocker = *twin.BackgroundBlocker();
    EXPECT_TRUE(twinBlocker.ActiveSelf()) << "such a blocker stays active for good";
    EXPECT_FALSE(twinBlocker.RequireComponent<Image>().RaycastTarget());
    EXPECT_TRUE(image.RaycastTarget());

    twin.SetBgLock(true);
    EXPECT_TRUE(twinBlocker.RequireComponent<StandaloneEmptyView>().IsOpen());
    EXPECT_TRUE(twinBlocker.FindChild("Shade")->ActiveSelf());
    twin.SetBgLock(false);
    EXPECT_TRUE(twinBlocker.ActiveSelf());
    EXPECT_FALSE(twinBlocker.FindChild("Shade")->ActiveSelf());
}

/// An animated view whose clips last half a second, and the states that report to it.
struct Animated : Views {
    Animated() {
        SetAsset("Test/Half.json", R"({"length": 0.5, "bones": []})");
        // The transitions to Opening and Closing name no source state, so a Close trigger can
        // leave Opening before its clip ends. The zero durations add no blending, which keeps each
        // transition at the clip's 0.5 s.
        SetAsset("Test/Popup.json", R"({
            "parameters": [{"name": "Open", "type": "Trigger"}, {"name": "Close", "type": "Trigger"}],
            "layers": [{"name": "Base", "defaultState": "Idle", "states": [
                {"name": "Idle"},
                {"name": "Opening", "clip": "Test/Half", "behaviours": [{"type": "OpenBehaviour"}]},
                {"name": "Shown"},
                {"name": "Closing", "clip": "Test/Half", "behaviours": [{"type": "CloseBehaviour"}]}],
             "transitions": [
                {"to": "Opening", "conditions": [{"parameter": "Open"}], "duration": 0},
                {"from": "Opening", "to": "Shown", "hasExitTime": true, "duration": 0},
                {"to": "Closing", "conditions": [{"parameter": "Close"}], "duration": 0}]}]})");
        SetAsset("Test/AnimatedView.json",
                 R"({"name": "Popup", "StandaloneAnimatedView": {"ContentRoot": "Root", "animatorComp": "Root"},
            "children": [{"name": "Root", "Animator": {"controller": "Test/Popup"}}]})");
        Start();
        view = &Instantiate(*Resources::LoadTemplate("Test/AnimatedView")).RequireComponent<StandaloneAnimatedView>();
        view->OnOpenBegin().Subscribe([] { Notes().push_back("open begin"); });
        view->OnOpenEnd().Subscribe([] { Notes().push_back("open end"); });
        view->OnCloseEnd().Subscribe([] { Notes().push_back("close end"); });
    }

    StandaloneAnimatedView* view = nullptr;
};

TEST_F(Animated, TheAnimatorsStatesBeginAndEndTheTransitions) {
    Frames();
    view->Open();
    // The begin notice comes from the animator's state and not from the Open call, so frames must
    // run before it is checked.
    Frames();
    EXPECT_THAT(Notes(), ElementsAre("open begin"));
    EXPECT_NEAR(SecondsUntil("open end"), 0.5, 2 * FrameTime);
    EXPECT_TRUE(view->IsOpen());
    view->Close();
    EXPECT_NEAR(SecondsUntil("close end"), 0.5, 2 * FrameTime);
    EXPECT_FALSE(view->IsOpen());
}

TEST_F(Animated, AnOpeningThatACloseInterruptedDoesNotOpenTheView) {
    Frames();
    view->Open();
    Run(0.2);
    view->Close();
    // Outlasts both clips, so an "open end" from the interrupted Opening state would have come by
    // now.
    Run(1);
    EXPECT_THAT(Notes(), ElementsAre("open begin", "close end"));
    EXPECT_FALSE(view->IsOpen());
}

TEST_F(Animated, AStateWithNoViewAboveItReportsNothing) {
    // Copies the animated child without the view's object above it, so its states find no view to
    // report to. The original view still has its subscriptions, so the empty list also shows that
    // it was not told by mistake.
    SceneObject& lone = Instantiate(*view->ContentRoot());
    lone.RequireComponent<Animator>().SetTrigger("Open");
    Run(1);
    EXPECT_TRUE(Notes().empty());
}

} // namespace
} // namespace Tests
