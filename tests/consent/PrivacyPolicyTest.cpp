/*
 * Drives the privacy module and the consent notice through their public calls and checks the
 * state, texts, log lines and popups that result. The privacy tests write a config, boot, start
 * the module and then either wait on a condition or let a set time pass, since the fetched texts
 * arrive from a local server whose answers can be held back. Config must be written before the
 * boot for a test to see it. The last two tests use the consent fixture directly: one lays a
 * policy popup over the consent popup, the other builds notices from a table of language keys.
 */
#include "consent/ConsentFixture.h"
#include "engine/platform/Screen.h"

namespace Tests {
namespace {

/// The privacy module in popup mode, fetching its two texts from the loopback server.
class PrivacyTest : public ConsentTest {
protected:
    // Boots with both fetch addresses set and "kept" as the configured policy text, so a test can
    // tell a fetched text from the fallback. The spaces around the privacy address are deliberate:
    // the request must still reach /privacy. The extra text goes in after the last member, so it
    // has to begin with a comma, and a key repeated there replaces the earlier one.
    void Fetch(std::string_view extra = {}) {
        SetPrivacy(fmt::format(R"("privacyPolicyTextFetchURL": " {0}/privacy ",
                                  "termsAndConditionsTextFetchURL": "{0}/terms", "privacyPolicyText": "kept" {1})",
                               server.Url(), extra));
        Boot();
        PrivacyPolicy::Instance().Initialize();
    }
    static InitializationResult PrivacyState() { return PrivacyPolicy::Instance().State().Value(); }
};

TEST_F(PrivacyTest, TwoSlowTextsFetchedSideBySideFinishWithinTheDeadline) {
    // The last argument holds the answer back until Release, so a test decides when a slow server
    // replies.
    server.Answer("/privacy", "# Privacy\n\nWe keep **nothing**.", 200, true);
    server.Answer("/terms", "# Terms", 200, true);
    Fetch();
    // Neither request has been answered here, so a count of two proves that the second did not
    // wait for the first.
    ASSERT_TRUE(Await([this] { return server.Requests() == 2; })) << "both requests run at once";
    // Two seconds stay within the deadline, while the three seconds of the next test pass it.
    // Fetching one text after the other, at two seconds each, would be too slow.
    Run(2);
    server.Release();
    ASSERT_TRUE(Await([] { return PrivacyState() != InitializationResult::Initializing; }));
    EXPECT_EQ(PrivacyState(), InitializationResult::Initialized);
    EXPECT_EQ(PrivacyPolicy::PrivacyPolicyText(), "# Privacy\n\nWe keep **nothing**.");
    EXPECT_EQ(PrivacyPolicy::TermsAndConditionsText(), "# Terms");
}

TEST_F(PrivacyTest, AFetchSlowerThanTheDeadlineFailsTheStartAndKeepsTheText) {
    server.Answer("/privacy", "late", 200, true);
    server.Answer("/terms", "# Terms");
    Fetch();
    ASSERT_TRUE(Await([this] { return server.Requests() == 2; }));
    Run(3);
    EXPECT_EQ(PrivacyState(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(PrivacyPolicy::Instance().FailureReason(), FailureReason::Timeout);
    // The answer is let go after the start has already failed, and the half second gives it time
    // to arrive. Its text "late" must not replace "kept".
    server.Release();
    Run(0.5);
    EXPECT_EQ(PrivacyPolicy::PrivacyPolicyText(), "kept") << "an abandoned answer changes nothing";
}

TEST_F(PrivacyTest, FailedAndMissingFetchesAreLoggedButTheStartSucceeds) {
    server.Answer("/privacy", "gone", 404);
    // The blank terms address overrides the one that Fetch writes, so the two texts take different
    // error paths: a request answered with 404 and an address that is not worth requesting.
    // Neither one fails the start, and the 404 body "gone" is not taken as the policy.
    Fetch(R"(, "termsAndConditionsTextFetchURL": "  ")");
    ASSERT_TRUE(Await([] { return PrivacyState() != InitializationResult::Initializing; }));
    EXPECT_EQ(PrivacyState(), InitializationResult::Initialized);
    EXPECT_EQ(log->Count("Privacy Policy couldn't be fetched"), 1);
    EXPECT_EQ(log->Count("Terms and conditions URL is invalid"), 1);
    EXPECT_EQ(PrivacyPolicy::PrivacyPolicyText(), "kept");

    // Once again, offline: the start fails at once and runs again when the connection returns.
    server.Answer("/terms", "# Terms");
    SetOnline(false);
    Fetch();
    // The failure is already visible when Initialize returns, so no waiting is needed before this
    // check.
    EXPECT_EQ(PrivacyPolicy::Instance().FailureReason(), FailureReason::NoInternet);
    SetOnline(true);
    Run(2.1); // the next poll of the connection
    ASSERT_TRUE(Await([] { return PrivacyState() == InitializationResult::Initialized; }));
    EXPECT_TRUE(PrivacyPolicy::Instance().LateInitialized());
}

TEST_F(PrivacyTest, WebPageModeFillsTheWarningsAndOpensThePages) {
    // No policy text is configured, so the getter returns the warning in its place. The padded
    // address shows that it is trimmed before it is opened.
    SetPrivacy(R"("Mode": "OpenWebpage", "privacyPolicyURL": " https://example.org/privacy ")");
    Boot();
    PrivacyPolicy::Instance().Initialize();
    EXPECT_EQ(PrivacyState(), InitializationResult::Initialized);
    EXPECT_EQ(PrivacyPolicy::PrivacyPolicyText(),
              "WARNING: YOU ARE IN OFFLINE MODE AND\nNO PRIVACY POLICY TEXT FOUND IN CONFIG\nPLEASE ENTER PP TEXT");
    PrivacyPolicy::DisplayPrivacyPolicy();
    EXPECT_EQ(addresses->opened, Strings{"https://example.org/privacy"});
    // In this mode the display call hands the address to the browser and must not create a popup
    // as well.
    EXPECT_TRUE(PrivacyPolicy::OpenPopups().empty());
}

TEST_F(PrivacyTest, ThePopupShowsTheTextUnderItsTitleAndClosesOnce) {
    SetPrivacy(R"("privacyPolicyText": "# Policy", "termsAndConditionsText": "# Terms")");
    SetAsset("Templates/WidePrivacyPopup.json", R"({"name": "Wide", "PrivacyPolicyView": {}})");
    SetAsset("Config/PrivacyPolicyConfig.json",
             R"({"portraitTemplate": "@Templates/PrivacyPopup", "wideScreenTemplate": "@Templates/WidePrivacyPopup",
                 "privacyPolicyText": "# Policy", "termsAndConditionsText": "# Terms"})");
    Boot();
    // The template is chosen when a popup is displayed, so changing the size between the two calls
    // gives one popup of each kind. The square 1080 by 1080 is the boundary case and does not
    // count as wide.
    Engine::Screen::Instance().size = {1920, 1080};
    PrivacyPolicy::DisplayTermsAndConditions();
    Engine::Screen::Instance().size = {1080, 1080};
    PrivacyPolicy::DisplayPrivacyPolicy();
    // The list is in the order of opening: the terms at index 0, the policy at index 1.
    auto popups = PrivacyPolicy::OpenPopups();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0]->Owner().Name(), "Wide");
    EXPECT_EQ(popups[0]->Title(), "Terms & Conditions");
    EXPECT_EQ(popups[0]->Text(), "# Terms");
    EXPECT_EQ(popups[1]->Title(), "Privacy Policy");
    EXPECT_NE(popups[1]->Owner().Name(), "Wide");

    // Closing takes effect in two steps. The button is unhooked at once, so a second press cannot
    // close the popup again, but the popup leaves the open list after the next frames, which is
    // why the list is asked for anew below.
    popups[1]->Close();
    EXPECT_FALSE(popups[1]->CloseButtonHooked());
    Frames();
    EXPECT_EQ(PrivacyPolicy::OpenPopups().size(), 1u);
}

TEST_F(ConsentTest, TappingALinkOfTheConsentPopupShowsThePolicyOverIt) {
    server.Answer("/getconfig/pubvendors", "{}");
    SetPrivacy(R"("privacyPolicyText": "# Policy")");
    Boot();
    DataUsageConsentManager::Instance().Initialize();
    PrivacyPolicy::Instance().Initialize(); // both addresses blank: the two errors, then ready
    Frames(2);
    ASSERT_TRUE(Popup());
    EXPECT_EQ(log->Count("Privacy Policy URL is invalid, using default text"), 1);
    EXPECT_EQ(log->Count("Terms and conditions URL is invalid"), 1);

    const std::string notice = "Read our " + ConsentLink("privacy", "Privacy Policy") + " and " +
                               ConsentLink("terms", "Terms of Service") + ".";
    // Positions are offsets into the marked-up string. Offset 2 lies inside "Read", before the
    // first link tag.
    EXPECT_EQ(LinkAt(notice, 2), std::nullopt) << "plain text";
    // The search is case sensitive, so it skips the lower-case "privacy" in the link tag and lands
    // on the visible label.
    const auto tapped = LinkAt(notice, notice.find("Privacy Policy"));
    ASSERT_EQ(tapped, "privacy");
    DetailedConsentView::OnLinkClicked(*tapped);
    // An unknown link name opens nothing, so the count below stays at the one popup from the tap
    // before it.
    DetailedConsentView::OnLinkClicked("elsewhere");
    ASSERT_EQ(PrivacyPolicy::OpenPopups().size(), 1u);
    EXPECT_EQ(PrivacyPolicy::OpenPopups()[0]->Text(), "# Policy");
    EXPECT_EQ(LinkAt(notice, notice.find("Terms of")), "terms");
    Frames();
    EXPECT_TRUE(Popup()) << "the consent popup stays open and unanswered";
    EXPECT_EQ(State(), InitializationResult::Initializing);
}

// One way of building the notice. The check text is stored under DataConsentCheck, and an empty
// notice value means that no notice could be built.
struct TextsCase {
    bool native;
    const char* check;
    std::optional<std::string> notice;
    const char* button;
};

TEST_F(ConsentTest, TheNoticeIsBuiltFromTheKeysOfTheLanguage) {
    Boot();
    const std::string pp = ConsentLink("privacy", "Privacy Policy");
    const std::string tos = ConsentLink("terms", "Terms");
    EXPECT_EQ(pp, R"(<link="privacy"><color=#00C000><b>Privacy Policy</b></color></link>)");
    // The native form ignores the check text and fills its own paragraph with the app name and the
    // two links. The other form puts the intro and a blank line before the check text, whose
    // places 0 to 3 are policy link, terms link, studio and age, so "{3}+" gives "16+". Place 4
    // does not exist and yields no notice, as does an empty check text.
    const std::vector<TextsCase> cases = {
        {true, "Check {0} {1} {2} {3}", "Vantari: " + pp + " / " + tos, "OK!"},
        {false, "Check {0}, {1}, by {2}, {3}+", "Intro\n\nCheck " + pp + ", " + tos + ", by Studio, 16+", "Go"},
        {false, "Check {0} {4}", std::nullopt, "Go"},
        {false, "", std::nullopt, "Go"},
    };
    for (const TextsCase& texts : cases) {
        SCOPED_TRACE(texts.check);
        const std::map<std::string, std::string, std::less<>> keys = {{"ThanksForDownloading", "Thanks for {0}"},
                                                                      {"OK", "OK!"},
                                                                      {"ConfirmAndPlay", "Go"},
                                                                      {"NativeConsentParagraph", "{0}: {1} / {2}"},
                                                                      {"DataConsentParagraph", "Intro"},
                                                                      {"DataConsentCheck", texts.check},
                                                                      {"DataConsentCheckPP", "Privacy Policy"},
                                                                      {"DataConsentCheckToS", "Terms"}};
        // A missing key gives an empty string, the same as a key with no text. The transparent
        // comparator of the map lets find take the string view directly.
        const auto lookup = [&](std::string_view key) {
            const auto found = keys.find(key);
            return found == keys.end() ? std::string() : found->second;
        };
        const ConsentTexts built = BuildConsentTexts(lookup, texts.native, "Vantari", "Studio", 16);
        EXPECT_EQ(built.notice, texts.notice);
        EXPECT_EQ(built.confirmButton, texts.button);
        // The thanks line comes back with its placeholder unfilled, so filling it in is left to
        // the caller.
        EXPECT_EQ(built.thanksForDownloading, "Thanks for {0}");
    }
    EXPECT_EQ(log->Count("Format error in: Check {0} {4}"), 1);
}

} // namespace
} // namespace Tests
