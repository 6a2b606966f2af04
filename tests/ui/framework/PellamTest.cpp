/*
 * Exercises the life of a screen in Pellam: mounting from a template, finding by type or name,
 * opening, closing and unmounting. The fixture stands in small JSON templates, and the screens
 * write each step to the shared Notes() list, whose order the tests compare. Destruction takes
 * effect in a later frame, so many tests check the registry at once and the scene only after
 * Frames(). The last tests drive open screens from outside, with the back key and with taps on
 * drawn pixels.
 */
#include "Screens.h"
#include "core/managers/GlobalEventsManager.h"
#include "engine/platform/Keyboard.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Raster.h"

#include <gmock/gmock.h>

namespace Tests {
namespace {

using TarnwickGames::Orrin::Managers::GlobalEventsManager;
using testing::ElementsAre;

struct Mounting : ScreenTest {
    Mounting() {
        SetAsset("Pellam/PopController.json", R"({"name": "Pop", "PopController": {"view": "."},
            "PopView": {"ContentRoot": "Root"}, "children": [{"name": "Root"}]})");
        SetAsset("Pellam/Plain.json", R"({"name": "Plain", "PlainController": {"view": "."},
            "PlainView": {"ContentRoot": "Root"}, "children": [{"name": "Root"}]})");
        SetAsset("CounterController.json", CounterTemplate); // where the catalog finds it, by address
        StartWithCanvas();
        pellam = Pellam::Instance();
    }

    Pellam* pellam = nullptr;
};

TEST_F(Mounting, AMountedScreenIsHiddenUnderTheTaggedRootWithItsHandlersOn) {
    auto* counter = Extensions::Mount<CounterController>(*uiRoot);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->Owner().Parent(), uiRoot);
    EXPECT_FALSE(counter->Owner().ActiveSelf());
    EXPECT_THAT(Notes(), ElementsAre("view initialize", "controller handlers"));
    EXPECT_TRUE(pellam->IsAny<CounterController>());

    const auto model = counter->Model();
    counter->Open();
    // Opening again without a close takes the view's handlers off before putting them on, so Value
    // is still subscribed once. The new subscription on a bound model explains the second "init
    // 0".
    counter->Open();
    EXPECT_EQ(counter->Model(), model) << "the model made at the mount serves every opening";
    EXPECT_THAT(Notes(), ElementsAre("view initialize", "controller handlers", "controller open", "view handlers on",
                                     "init 0", "open begin", "open end", "controller open", "view handlers off",
                                     "view handlers on", "init 0", "open begin", "open end"));
}

TEST_F(Mounting, RegistersEachCopyUnderItsNameInMountOrder) {
    auto* first = pellam->Mount<CounterController>();
    auto* second = pellam->Mount<CounterController>(*uiRoot);
    pellam->Register("Extra", *second);
    EXPECT_EQ(pellam->FindFirst<CounterController>(), first);
    // The second copy appears twice because it is registered under two names, its own and "Extra".
    EXPECT_THAT(pellam->FindAll<CounterController>(), ElementsAre(first, second, second));
    EXPECT_EQ(pellam->FindFirst<PopController>("CounterController"), nullptr);

    SceneObject& other = SceneObject::Create("Other", uiRoot);
    EXPECT_EQ(pellam->MountSingle<CounterController>(other), first);
    EXPECT_EQ(first->Owner().Parent(), &other) << "a single mount moves the copy it found";
    // The root now holds the second copy and Other; the first copy has moved under Other.
    EXPECT_EQ(uiRoot->Children().size(), 2u);

    pellam->Unmount(*second);
    // Two entries remain: the first copy, and the second under "Extra", which still counts until a
    // frame has destroyed its object.
    EXPECT_EQ(pellam->FindAll<CounterController>().size(), 2u) << "the first name only loses it";
    Frames();
    EXPECT_THAT(pellam->FindAll<CounterController>(), ElementsAre(first));
    EXPECT_FALSE(pellam->IsAny("Extra")) << "a find cleans destroyed entries away";

    pellam->Unmount("Nobody");
    // Unmounting by name empties the registry at once, but the object leaves the scene only with
    // the next frame.
    pellam->Unmount("CounterController");
    EXPECT_FALSE(pellam->IsAny());
    Frames();
    EXPECT_TRUE(other.Children().empty());
    EXPECT_EQ(uiRoot->Children().size(), 1u);
    EXPECT_THAT(Notes(), testing::Contains("controller destroyed"));
}

TEST_F(Mounting, ACopyDestroyedBehindItsBackIsReplacedByTheNextSingleMount) {
    auto* first = pellam->Mount<CounterController>();
    Destroy(first->Owner());
    Frames();
    // IsAny counts entries without checking that their objects still exist, so the stale one shows
    // here. MountSingle must see through it and make a new copy.
    EXPECT_TRUE(pellam->IsAny<CounterController>());
    auto* again = pellam->MountSingle<CounterController>();
    ASSERT_NE(again, nullptr);
    EXPECT_THAT(pellam->FindAll<CounterController>(), ElementsAre(again));

    Destroy(again->Owner());
    Frames();
    // The entry goes even though its object is already dead; the failure is only logged.
    pellam->Unmount("CounterController");
    EXPECT_THAT(log->Errors(),
                ElementsAre("Object reference is not set to an instance of an object: instance is null"));
    EXPECT_FALSE(pellam->IsAny());
}

TEST_F(Mounting, AControllerThatWasNeverRegisteredIsStillDestroyed) {
    // Instantiating the loaded template directly goes round Mount, so the registry knows nothing
    // of this copy.
    auto* copy = &Instantiate(*pellam->Loader().Load<CounterController>(), uiRoot);
    pellam->Mount<PlainController>("Plain");
    pellam->Unmount(*copy);
    Frames();
    EXPECT_EQ(uiRoot->Children().size(), 1u);
    EXPECT_TRUE(pellam->IsAny("Plain"));
}

TEST_F(Mounting, FailuresAreLoggedAndMountNothing) {
    EXPECT_EQ(pellam->Mount<PopController>("Nothing"), nullptr);
    EXPECT_EQ(pellam->Mount<PopController>("CounterController"), nullptr) << "a template of another controller";
    EXPECT_THAT(log->Errors(), ElementsAre("Nothing cannot not be loaded.", "CounterController cannot not be loaded."));
    EXPECT_FALSE(pellam->IsAny());

    Destroy(*uiRoot);
    // The frame completes the destruction, after which a search by tag finds no root. Unlike a
    // missing template, a missing root throws instead of returning null.
    Frames();
    try {
        pellam->Mount<CounterController>();
        ADD_FAILURE();
    } catch (const MissingReferenceError& error) {
        EXPECT_STREQ(error.what(),
                     "Default root is not assigned in Pellam and cannot find an object with \"UIRoot\" tag.");
    }
}

TEST_F(Mounting, AsynchronousMountsAnswerInALaterFrameFromEitherLoader) {
    // Screens from the first pass stay mounted in the second, which is why the newest copy is
    // looked up with back() and not as the first.
    for (const bool catalog : {false, true}) {
        if (catalog) {
            pellam->SetLoader(std::make_shared<Helpers::CatalogUiLoader>());
            // The catalog loader has no synchronous path, so only the asynchronous mounts work
            // with it.
            EXPECT_THROW(pellam->Loader().Load<CounterController>(), NotSupportedError);
        }
        CounterController* mounted = nullptr;
        pellam->MountAsync<CounterController>([&mounted](CounterController& copy) { mounted = &copy; });
        // The callback must not run inside the call, even when the loader could answer directly.
        EXPECT_EQ(mounted, nullptr);
        Frames();
        ASSERT_NE(mounted, nullptr) << catalog;
        EXPECT_EQ(mounted->Owner().Parent(), uiRoot);
        EXPECT_FALSE(mounted->Owner().ActiveSelf());
        EXPECT_EQ(pellam->FindAll<CounterController>().back(), mounted);

        CounterController* single = nullptr;
        pellam->MountSingleAsync<CounterController>([&single](CounterController& copy) { single = &copy; });
        EXPECT_EQ(single, pellam->FindFirst<CounterController>()) << "an existing copy answers at once";

        bool called = false;
        pellam->MountAsync<PopController>("Missing", *uiRoot, [&called](PopController&) { called = true; });
        Frames();
        EXPECT_FALSE(called);
    }
    EXPECT_THAT(log->Errors(), testing::Contains("Missing cannot not be loaded."));
}

TEST_F(Mounting, UnmountOnCloseDestroysAClosedScreenAtOnceAndAnOpenOneAfterItsClosing) {
    auto* shut = pellam->Mount<PopController>();
    auto* shown = pellam->Mount<PopController>();
    for (auto* controller : {shut, shown}) {
        controller->SetSetToUnmountOnClose(true);
    }
    shown->Open();
    RunUntil([&] { return shown->View().IsOpen(); });
    Notes().clear();

    // The screen that never opened leaves the registry inside Close and writes no notes. The open
    // one stays registered until its closing animation ends.
    shut->Close();
    shown->Close();
    EXPECT_THAT(pellam->FindAll<PopController>(), ElementsAre(shown));
    EXPECT_THAT(Notes(), ElementsAre("view handlers off", "close begin")) << "a screen that never opened is not closed";
    Run(0.1);
    EXPECT_TRUE(pellam->IsAny()) << "the screen lives while it closes";
    // The closing takes 0.25 s: after 0.1 s it is still running, and after 0.35 s in all it is
    // over.
    Run(0.25);
    EXPECT_FALSE(pellam->IsAny());
    Frames();
    EXPECT_EQ(Notes().back(), "controller destroyed");
    EXPECT_TRUE(uiRoot->Children().empty());
}

TEST_F(Mounting, TheBaseControllerSwitchesItsObjectAndTheGenericOneOnlyItsView) {
    auto* plain = pellam->Mount<PlainController>("Plain");
    plain->Owner().SetActive(true);
    plain->View().Open();
    // The reset closes the view but leaves the object active.
    plain->ResetController();
    EXPECT_TRUE(plain->Owner().ActiveSelf());
    EXPECT_FALSE(plain->View().IsOpen());
    // The qualified calls bypass the overrides and run the base versions, which switch the object
    // itself.
    plain->Controller<>::Open();
    plain->Controller<>::Close();
    EXPECT_FALSE(plain->Owner().ActiveSelf());
}

TEST_F(Mounting, TheBackKeyClosesTheActiveScreen) {
    GlobalEventsManager::Inject();
    auto* counter = pellam->Mount<CounterController>();
    counter->Open();
    Keyboard::Instance().Report(Key::Escape, true);
    Frames();
    EXPECT_TRUE(counter->View().IsOpen()) << "no screen is active yet";

    GlobalEventsManager::SetActiveUI("CounterController");
    // The key is still down from the first press, so it is released before it is pressed again.
    Keyboard::Instance().Report(Key::Escape, false);
    Keyboard::Instance().Report(Key::Escape, true);
    Frames();
    EXPECT_FALSE(counter->View().IsOpen());
    EXPECT_EQ(Notes().back(), "close end");
}

TEST_F(Mounting, AnOpenScreenIsDrawnAndItsButtonTakesTouchesUnlessABlockerCoversIt) {
    auto* counter = Extensions::Mount<CounterController>(*uiRoot);
    counter->Open();
    Frames();
    const std::vector<DrawQuad> quads = DrawList::Current().quads;
    Raster raster(1080, 1920);
    raster.Draw(quads);
    // The button is 600 by 200 around (540, 400), measured from the bottom left, so it spans x 240
    // to 840 and y 300 to 500. This point lies near its corner, away from the centred label.
    const Color button = raster.At(300, 350);
    EXPECT_NEAR(button.g, 0xA0 / 255.f, 0.02f);
    EXPECT_NEAR(button.r, 0x30 / 255.f, 0.02f);
    EXPECT_NEAR(raster.At(100, 1500).b, 0x40 / 255.f, 0.02f) << "the panel behind";

    Tap({540, 430});
    // At y 200 this tap falls below the button, whose lower edge is at 300, so only the tap before
    // it counts.
    Tap({540, 200});
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_EQ(counter->View().label->GetText(), "LEVEL 1") << "the model's change reached the bound label";

    // The lock puts the front blocker over the button, so the same tap that counted before must
    // now change nothing.
    counter->View().SetInputLock(true);
    Tap({540, 430});
    EXPECT_EQ(counter->clicks, 1);
    counter->View().SetInputLock(false);
    Tap({540, 430});
    EXPECT_EQ(counter->clicks, 2);

    auto* top = pellam->Mount<CounterController>(); // mounted later, so drawn over the first
    top->Open();
    // Both buttons lie under this point, but only the topmost screen may take the tap.
    Tap({540, 430});
    EXPECT_EQ(counter->clicks, 2);
    EXPECT_EQ(top->clicks, 1);
}

} // namespace
} // namespace Tests
