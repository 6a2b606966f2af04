#include "standins/views/StandInScreens.h"

#include "engine/platform/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "standins/StandIns.h"
#include "standins/consent/ConsentPlatformStandIn.h"
#include "standins/purchasing/StorePurchasingStandIn.h"
#include "standins/review/InAppReviewStandIn.h"
#include "support/RuntimeTest.h"

namespace Tests {
namespace {

using namespace StandIns;

/// A run with every stand-in the desktop program has and their screens mounted, on a portrait screen.
class StandInScreensTest : public RuntimeTest {
protected:
    StandInScreensTest() {
        ProvideStandIns(platform, {.dataFolder = dataFolder.Path()});
        Start();
        Screen::Instance().size = {1080, 1920};
        _screens = &MountStandInScreens();
        Frames(2);
    }

    // Needs the screens mounted by the constructor to exist still, as the handle is followed
    // without a check.
    const StandInScreens& Screens() const { return *_screens.Get(); }

    /// Taps the button whose caption is that text; fails when none shows.
    void Press(std::string_view caption) {
        const Text* found = nullptr;
        Screens().Owner().Visit(
            [&](SceneObject& object) {
                // The caption must match whole. The visit does not stop at a match, so of several
                // equal captions the last one visited is pressed.
                if (const auto* text = object.GetComponent<Text>(); text && text->GetText() == caption) {
                    found = text;
                }
            },
            Inactive::Skip);
        ASSERT_NE(found, nullptr) << "no button says " << caption;
        // The text is a child of its button, so the touch is aimed at the parent's centre.
        Tap(*found->Owner().Parent());
        Frames();
    }

private:
    Handle<StandInScreens> _screens;
};

TEST_F(StandInScreensTest, TheConsentLayersAskAndKeepWhatThePlayerChose) {
    auto& consent = dynamic_cast<ConsentPlatformStandIn&>(runtime->Require<Sdk::IConsentPlatform>());
    // Counts the callback of both showings, so that a layer which closes twice or not at all shows
    // as a wrong number.
    int dismissed = 0;
    consent.ShowFirstLayer([&] { ++dismissed; });
    Frames();
    EXPECT_EQ(Screens().Showing(), "consent-first");

    Press("Settings");
    EXPECT_EQ(consent.Layer(), ConsentLayer::Second);
    EXPECT_EQ(Screens().Showing(), "consent-second");
    // Each press names the caption it expects, so the switch's state is checked on the way: off,
    // on, off, and it is left on when Save is pressed.
    Press("App analytics: off");
    Press("App analytics: on"); // the switch shows its new state and flips back
    Press("App analytics: off");
    Press("Save");

    EXPECT_EQ(consent.Layer(), ConsentLayer::None);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(Screens().Showing(), "");
    const auto choice = consent.Choice();
    EXPECT_TRUE(choice.at("diWdt4yLB"));
    // The switch that was not touched is saved as off.
    EXPECT_FALSE(choice.at("Jy6PlrM3"));

    consent.ShowFirstLayer([&] { ++dismissed; });
    Frames();
    Press("Deny all");
    EXPECT_EQ(dismissed, 2);
    // Denying overwrites the earlier choice rather than leaving it in place.
    EXPECT_FALSE(consent.Choice().at("diWdt4yLB"));
}

TEST_F(StandInScreensTest, TheSheetSaysItIsATestPurchaseAndConfirmsOrCancels) {
    auto& store = dynamic_cast<StorePurchasingStandIn&>(runtime->Require<Sdk::IStorePurchasing>());
    // The callbacks below hold these lists by reference, so they have to outlive the purchases.
    std::vector<std::string> granted;
    std::vector<std::string> failed;
    store.Initialize(
        {{.id = "noads", .type = Sdk::StoreProductType::NonConsumable}},
        {.onInitialized = [] {},
         .onInitializeFailed = [](auto, auto) {},
         .processPurchase = [&](const Sdk::StoreProduct& product) { granted.push_back(product.id); },
         .onPurchaseFailed = [&](const Sdk::StoreProduct& product, auto) { failed.push_back(product.id); }});
    Frames();

    store.InitiatePurchase("noads");
    Frames();
    EXPECT_EQ(Screens().Showing(), "purchase:noads");
    Press(PurchaseSheet::Notice); // the notice is no button: nothing happens
    EXPECT_TRUE(store.Sheet());
    Press("Cancel");
    EXPECT_FALSE(store.Sheet());
    EXPECT_TRUE(granted.empty());
    // A cancelled purchase is told as a failed one, with the product's id, and the same product
    // can be bought straight afterwards.
    EXPECT_EQ(failed, std::vector<std::string>{"noads"});

    store.InitiatePurchase("noads");
    Frames();
    Press("Confirm");
    EXPECT_EQ(granted, std::vector<std::string>{"noads"});
    EXPECT_EQ(Screens().Showing(), "");
}

TEST_F(StandInScreensTest, TheReviewDialogTakesStarsOrIsPutOff) {
    auto& review = dynamic_cast<InAppReviewStandIn&>(runtime->Require<Sdk::IInAppReview>());
    // The order of the rows matters: "Not now" gives no rating of its own, so the 4 expected with
    // it is the one left by the first pass.
    for (const auto& [press, stars] :
         std::vector<std::pair<std::string, std::optional<int>>>{{"4 stars", 4}, {"Not now", 4}}) {
        std::optional<Sdk::ReviewInfo> info;
        review.RequestReviewFlow([&](Sdk::ReviewErrorCode, Sdk::ReviewInfo given) { info = given; });
        Frames();
        // The answer to the request is read after a frame, and the launch below needs it.
        ASSERT_TRUE(info);
        bool done = false;
        review.LaunchReviewFlow(*info, [&](Sdk::ReviewErrorCode) { done = true; });
        Frames();
        EXPECT_EQ(Screens().Showing(), "review");
        Press(press);
        EXPECT_TRUE(done) << press;
        EXPECT_EQ(review.Rating(), stars) << press;
    }
}

} // namespace
} // namespace Tests
