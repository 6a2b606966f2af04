#include "standins/mediation/AdMediationStandIn.h"

#include "engine/platform/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Raster.h"
#include "support/RuntimeTest.h"

#include <fmt/format.h>

#include <algorithm>

namespace Tests {
namespace {

using Sdk::FullScreenFormat;
using Sdk::ViewFormat;

/// The stand-in on its own, started, with a recorder on its callbacks.
class AdMediationStandInTest : public RuntimeTest, public Engine::Receiver {
protected:
    void SetUp() override {
        // The run and the screen size come first, then the subscriptions, and the SDK is
        // initialized last, so the recorder is listening before anything can be loaded.
        Start();
        Screen::Instance().size = {540, 960};
        auto& rewarded = sdk.Callbacks(FullScreenFormat::Rewarded);
        rewarded.loaded.Subscribe({this, [this](std::string id, Sdk::AdInfo) { calls.push_back("loaded " + id); }});
        rewarded.loadFailed.Subscribe({this, [this](std::string id, Sdk::ErrorInfo error) {
                                           calls.push_back(fmt::format("loadFailed {} {}", id, error.code));
                                       }});
        rewarded.displayed.Subscribe({this, [this](std::string, Sdk::AdInfo) { calls.push_back("displayed"); }});
        rewarded.displayFailed.Subscribe({this, [this](std::string, Sdk::ErrorInfo error, Sdk::AdInfo) {
                                              calls.push_back(fmt::format("displayFailed {}", error.code));
                                          }});
        rewarded.revenuePaid.Subscribe({this, [this](std::string, Sdk::AdInfo info) {
                                            calls.push_back(fmt::format("revenuePaid {}", info.revenue));
                                        }});
        rewarded.receivedReward.Subscribe(
            {this, [this](std::string, Sdk::Reward, Sdk::AdInfo) { calls.push_back("receivedReward"); }});
        rewarded.hidden.Subscribe({this, [this](std::string, Sdk::AdInfo) { calls.push_back("hidden"); }});
        sdk.InitializeSdk();
        // Initialization is not checked at once but after a second of frames; the tests load ads
        // without waiting any further.
        Run(1);
        ASSERT_TRUE(sdk.IsInitialized());
    }

    void Tap(std::string_view name) {
        Engine::SceneObject* object = sdk.FindDrawn(name);
        // A failed assertion leaves this helper but not the test that called it, which goes on to
        // its next line.
        ASSERT_NE(object, nullptr) << name;
        // Named in full because the Tap of this class hides those of the base.
        RuntimeTest::Tap(*object);
    }

    bool Says(std::string_view text) const {
        // A part of a shown text is enough, so a test can look for "Banner" without knowing the
        // whole caption.
        const auto texts = sdk.Texts();
        return std::ranges::any_of(texts,
                                   [&](const std::string& shown) { return shown.find(text) != std::string::npos; });
    }

    /// The shared screenshot, on the stand-in's own green.
    static void Shoot(const std::string& name) { Tests::Shoot(name, {0.3f, 0.5f, 0.4f, 1}); }

    StandIns::AdMediationStandIn sdk;
    Strings calls;
};

TEST_F(AdMediationStandInTest, ARewardedCardPaysOnlyWhenItsCountdownHasRunOutAndATouchClosesIt) {
    sdk.LoadAd(FullScreenFormat::Rewarded, "video");
    Run(1.5);
    ASSERT_TRUE(sdk.IsAdReady(FullScreenFormat::Rewarded, "video"));
    sdk.ShowAd(FullScreenFormat::Rewarded, "video", std::nullopt, "{}");
    Frames();
    EXPECT_TRUE(Says("TEST AD"));
    EXPECT_TRUE(Says("Reward in 5 s"));
    Shoot("standin-rewarded");
    // Half a second more than the five of the countdown, so the exact frame in which it ends does
    // not matter.
    Run(5.5);
    EXPECT_TRUE(Says("Reward earned."));
    Tap("Close");
    EXPECT_FALSE(sdk.Showing());
    EXPECT_FALSE(Says("TEST AD"));
    // Revenue is reported before the reward, as it is paid for the display and not for watching to
    // the end.
    EXPECT_EQ(calls, (Strings{"loaded video", "displayed", "revenuePaid 0.0012", "receivedReward", "hidden"}));

    calls.clear();
    sdk.LoadAd(FullScreenFormat::Rewarded, "video");
    Run(1.5);
    sdk.ShowAd(FullScreenFormat::Rewarded, "video", std::nullopt, "{}");
    // Two of the five seconds: the closed card still reports its revenue and that it is hidden,
    // but no reward stands between them.
    Run(2);
    Tap("Close");
    EXPECT_EQ(calls, (Strings{"loaded video", "displayed", "revenuePaid 0.0012", "hidden"})) << "closed early";
}

TEST_F(AdMediationStandInTest, ScriptedFillAndDisplayErrorsComeWithTheirCodes) {
    // A unit without fill fails while loading, whereas "broken" loads normally and fails when it
    // is shown.
    sdk.script.units["empty"] = {.fill = false, .loadErrorCode = 204};
    sdk.script.units["broken"] = {.displayErrorCode = -7};
    sdk.LoadAd(FullScreenFormat::Rewarded, "empty");
    sdk.LoadAd(FullScreenFormat::Rewarded, "broken");
    Run(1.5);
    sdk.ShowAd(FullScreenFormat::Rewarded, "broken", std::nullopt, "{}");
    sdk.ShowAd(FullScreenFormat::Rewarded, "never", std::nullopt, "{}");
    EXPECT_EQ(calls, (Strings{"loadFailed empty 204", "loaded broken", "displayFailed -7", "displayFailed -3"}));
    EXPECT_FALSE(sdk.Showing());
}

TEST_F(AdMediationStandInTest, TheBannerIsAStripAtTheBottomAndTheMrecARectangleInTheMiddle) {
    sdk.CreateView(ViewFormat::Banner, "strip", Sdk::AdViewPosition::BottomCenter);
    sdk.CreateView(ViewFormat::Mrec, "box", Sdk::AdViewPosition::Centered);
    Run(1.5);
    EXPECT_TRUE(sdk.VisibleViews(ViewFormat::Banner).empty()) << "hidden until shown";
    sdk.ShowView(ViewFormat::Banner, "strip");
    sdk.ShowView(ViewFormat::Mrec, "box");
    Frames();
    // Layouts are in units of 1.5 pixels here: 540 by 960 pixels make 360 by 640. The strip is 50
    // high, so its top lies at 590.
    const Sdk::AdViewLayout strip = sdk.ViewLayout(ViewFormat::Banner, "strip");
    EXPECT_FLOAT_EQ(strip.width, 360);
    EXPECT_FLOAT_EQ(strip.height, 50);
    EXPECT_FLOAT_EQ(strip.y + strip.height, 640) << "on the bottom edge of a 360 by 640 screen";
    const Sdk::AdViewLayout box = sdk.ViewLayout(ViewFormat::Mrec, "box");
    // A centred box of 300 by 250 leaves (360 - 300) / 2 = 30 at the side and (640 - 250) / 2 =
    // 195 above.
    EXPECT_FLOAT_EQ(box.x, 30);
    EXPECT_FLOAT_EQ(box.y, 195);
    EXPECT_TRUE(Says("Test ad - Banner - Test Network"));
    EXPECT_TRUE(Says("Test ad - MREC"));
    Shoot("standin-views");
    sdk.DestroyView(ViewFormat::Banner, "strip");
    // The texts are those drawn, so the strip's removal is looked for after another frame.
    Frames();
    EXPECT_FALSE(Says("Banner"));
}

} // namespace
} // namespace Tests
