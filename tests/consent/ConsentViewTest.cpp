/*
 * Shows the real popup templates on a simulated screen and works them by taps at screen positions.
 * The fixture instantiates the popup, hooks its dismissal and lets it grow before a test begins.
 * Tests then find positions from the layout, tap, and read the result from the open privacy
 * popups, the recorded consent or the dismissal count. The last two use small templates of their
 * own to check validation messages and buttons that call methods by name.
 */
#include "consent/DataUsageConsentManager.h"
#include "consent/popups/ConsentPrompt.h"
#include "consent/privacy/PrivacyPolicy.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/ui/MethodCalls.h"
#include "engine/ui/Raster.h"
#include "engine/ui/RectTransform.h"
#include "support/RuntimeTest.h"

namespace Tests {
namespace {

using namespace TarnwickGames::DataUsageConsent;
using TarnwickGames::PrivacyPolicyPopup::PrivacyPolicy;

/// The shipped consent popup, made as the consent manager makes it, on a portrait screen.
class ConsentView : public RuntimeTest {
protected:
    ConsentView() {
        Start();
        // Set before the popup is made, because every tap position below is computed from its
        // layout on this screen.
        Screen::Instance().size = {1080, 1920};
        const auto* original = Resources::LoadTemplate("Pellam/ConsentPopup");
        // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor,
        // so a missing template is recorded with EXPECT.
        EXPECT_NE(original, nullptr);
        prompt = &Instantiate(*original->GetComponent<DetailedConsentView>());
        prompt->Initialize();
        prompt->OnPromptDismissed = [this] { ++dismissed; };
        Run(0.4); // the popup grows into place
    }

    static Vec2 Centre(const Component& part) {
        // Corners 0 and 2 lie diagonally opposite, so their mean is the middle: (100, 200) and
        // (300, 260) give (200, 230).
        const auto corners = part.Owner().GetComponent<RectTransform>()->ScreenCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }

    /// A point of the screen on the link with that id, found by asking the text.
    static std::optional<Vec2> LinkPoint(const Text& text, std::string_view id) {
        const auto corners = text.Owner().GetComponent<RectTransform>()->ScreenCorners();
        // Tries a grid of points 6 units apart and returns the first hit. This relies on corner 0
        // having the smaller coordinates and on a link being large enough to contain a grid point.
        // A text without the link gives nullopt.
        for (float y = corners[0].y; y < corners[2].y; y += 6) {
            for (float x = corners[0].x; x < corners[2].x; x += 6) {
                if (text.FindLink({x, y}) == id) {
                    return Vec2{x, y};
                }
            }
        }
        return std::nullopt;
    }

    DetailedConsentView* prompt = nullptr;
    int dismissed = 0;
};

TEST_F(ConsentView, TheNoticeIsLocalizedAndItsLinksShowThePrivacyTexts) {
    ASSERT_TRUE(prompt->thanksForDownloadingText && prompt->consentText && prompt->okButton);
    EXPECT_EQ(prompt->thanksForDownloadingText->GetText(), "Thanks for downloading Vantari!");
    const std::string& notice = prompt->consentText->GetText();
    EXPECT_NE(notice.find(ConsentLink("privacy", "Privacy Policy")), std::string::npos) << notice;
    EXPECT_NE(notice.find(ConsentLink("terms", "Terms of Service")), std::string::npos) << notice;
    Shoot("consent");

    // Both points are looked up while the notice is the only popup open, and are still valid later
    // because the notice does not move.
    const auto privacy = LinkPoint(*prompt->consentText, "privacy");
    const auto terms = LinkPoint(*prompt->consentText, "terms");
    ASSERT_TRUE(privacy && terms);
    // Two points off the links, one in the heading and one 40 units from the middle of the notice,
    // must open nothing.
    Tap(Centre(*prompt->thanksForDownloadingText));
    Tap(Centre(*prompt->consentText) + Vec2{0, -40});
    EXPECT_TRUE(PrivacyPolicy::OpenPopups().empty()) << "plain text does nothing";

    Tap(*privacy);
    ASSERT_EQ(PrivacyPolicy::OpenPopups().size(), 1u);
    EXPECT_EQ(PrivacyPolicy::OpenPopups()[0]->Title(), "Privacy Policy");
    Shoot("consent-privacy");
    PrivacyPolicy::OpenPopups()[0]->Close();
    // Lets the closed popup go away. Otherwise the count after the next tap could include it.
    Run(0.3);
    Tap(*terms);
    ASSERT_EQ(PrivacyPolicy::OpenPopups().size(), 1u);
    EXPECT_EQ(PrivacyPolicy::OpenPopups()[0]->Title(), "Terms & Conditions");
    EXPECT_EQ(dismissed, 0) << "the notice stays open and unanswered";
}

TEST_F(ConsentView, TheOkButtonConfirmsOnceAndDismissesThePrompt) {
    EXPECT_EQ(prompt->okButton->Owner().FindDescendant("Label")->GetComponent<Text>()->GetText(), "OK");
    // The answer is stored at the tap itself, while the dismissal waits for the animation. Code
    // that reacts to the dismissal can therefore rely on the answer being there.
    Tap(Centre(*prompt->okButton));
    EXPECT_EQ(DataUsageConsentManager::UserConsent(), UserResponse::Yes);
    EXPECT_EQ(dismissed, 0) << "the closing animation plays first";
    // A second tap during the closing animation must not dismiss again, so the count ends at 1 and
    // not 2.
    Tap(Centre(*prompt->okButton));
    Run(0.3);
    EXPECT_EQ(dismissed, 1);
    prompt->Owner().SetActive(false);
    EXPECT_FALSE(prompt->ButtonHooked()) << "a disabled prompt lets go of its button";
}

TEST_F(ConsentView, TheTemplateChecksNameWhatABarePopupLacks) {
    // Both components are present but none of their references are set, so every check has
    // something to report.
    SetAsset("Templates/Bare.json", R"({"DetailedConsentView": {}, "DataConsentLocalizedView": {}})");
    const SceneObject* bare = Resources::LoadTemplate("Templates/Bare");
    // The checks run on the template itself; no copy is instantiated.
    bare->GetComponent<DetailedConsentView>()->OnValidate();
    bare->GetComponent<DataConsentLocalizedView>()->OnValidate();
    // Eight texts are looked for below but only five errors are expected, so not every text is an
    // error of its own.
    EXPECT_EQ(log->Errors().size(), 5u);
    for (const char* message :
         {"consentText cannot be null.", "okButton; 'Confirm Button' cannot be null.",
          "popupAnimator component is missing.", "dataStore is needed for localization, cannot be null.",
          "DataConsentCheckText is needed for localization, cannot be null.",
          "thanksForDownloadingText is null, is there a missing reference?", "ThanksForDownloadingText is null.",
          "ConfirmAndPlayText is null."}) {
        EXPECT_EQ(log->Count(message), 1) << message;
    }
}

TEST_F(ConsentView, ATemplateButtonOpensEitherTextByName) {
    SetAsset("Templates/WithButtons.json", R"({"DetailedConsentView": {}, "children": [
        {"name": "Policy", "Button": {}, "ClickCalls": {"onClick": [{"method": "OpenPrivacyPolicy"}]}},
        {"name": "Terms", "Button": {}, "ClickCalls": {"onClick": [{"method": "OpenTermsAndConditions"}]}}]})");
    SceneObject& popup = Instantiate(*Resources::LoadTemplate("Templates/WithButtons"));
    // Empty means that each method named in the template is answered by some component of the
    // popup.
    EXPECT_EQ(UnansweredClickCalls(popup), Strings{});
    // Terms is invoked first, so it must come first in the list: popups are kept in opening order,
    // and opening a second does not close the first.
    popup.FindDescendant("Terms")->GetComponent<ClickCalls>()->Invoke();
    popup.FindDescendant("Policy")->GetComponent<ClickCalls>()->Invoke();
    const auto popups = PrivacyPolicy::OpenPopups();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0]->Title(), "Terms & Conditions");
    EXPECT_EQ(popups[1]->Title(), "Privacy Policy");
}

} // namespace
} // namespace Tests
