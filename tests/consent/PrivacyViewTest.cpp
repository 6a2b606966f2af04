/*
 * Checks the conversion of Markdown to the canvas's rich text, then the shipped popups as a player
 * meets them. The conversion is tested as a plain function on a table of texts. The popup tests
 * start the runtime, display a text, run time forward until the opening animation is over and then
 * tap real screen points, because taps and link lookups depend on where the layout has placed
 * things. The list of open popups is how they observe each result.
 */
#include "consent/privacy/MarkdownText.h"
#include "consent/privacy/PrivacyPolicy.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Raster.h"
#include "engine/ui/RectTransform.h"
#include "support/RuntimeTest.h"

namespace Tests {
namespace {

using TarnwickGames::PrivacyPolicyPopup::MarkdownToRichText;
using TarnwickGames::PrivacyPolicyPopup::PrivacyPolicy;
using TarnwickGames::PrivacyPolicyPopup::PrivacyPolicyView;

struct MarkdownCase {
    const char* markdown;
    const char* richText;
};

TEST(Markdown, RendersToTheRichTextOfTheCanvas) {
    // Heading sizes scale from the body size of 40: 60 is 1.5 times, 50 is 1.25 times and 44 is
    // 1.1 times, which deeper levels share. A zero-width space after a literal "<" stops the
    // canvas from reading it as a tag, and this also covers one written as an entity. A quote is
    // dropped from a link address, where it would end the attribute early. Two spaces before a
    // line end keep the break, while a plain line end becomes a space.
    const MarkdownCase cases[] = {
        {"# Title\n\nOne line\nand the next.", "<size=60><b>Title</b></size>\n\nOne line and the next."},
        {"## Part\n### Small\n#### Deeper", "<size=50><b>Part</b></size>\n\n<size=44><b>Small</b></size>\n\n"
                                            "<size=44><b>Deeper</b></size>"},
        {"Keep **this**.\n\n- one\n- two\n  - under\n\nAfter.",
         "Keep <b>this</b>.\n\n\u2022 one\n\u2022 two\n  \u2022 under\n\nAfter."},
        {"3. three\n\n4. four", "3. three\n4. four"},
        {"See [the terms](terms) or [the site]( https://example.org/a\"b ).",
         "See <link=\"terms\"><color=#1E9E3A>the terms</color></link> or "
         "<link=\"https://example.org/ab\"><color=#1E9E3A>the site</color></link>."},
        {"No <b>tags</b> &lt;size=99&gt; &amp; &#65;&#x42;", "No <\u200Bb>tags<\u200B/b> <\u200Bsize=99> & AB"},
        {"line  \nbreak", "line\nbreak"},
        {"", ""},
    };
    for (const auto& [markdown, richText] : cases) {
        EXPECT_EQ(MarkdownToRichText(markdown, 40), richText) << markdown;
    }
}

/// The shipped privacy module with its shipped popups and texts, on a portrait screen.
class PrivacyView : public RuntimeTest {
protected:
    // The screen size can be set after the start because a popup picks its template when it is
    // displayed. The wide-screen test overrides it in the same way.
    PrivacyView() {
        Start();
        Engine::Screen::Instance().size = {1080, 1920};
    }

    // Uses EXPECT because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns a reference.
    static PrivacyPolicyView& Only() {
        const auto popups = PrivacyPolicy::OpenPopups();
        EXPECT_EQ(popups.size(), 1u);
        return *popups.back();
    }

    /// A point of the screen on the link with that address, found by asking the text.
    static std::optional<Engine::Vec2> LinkPoint(const Engine::Text& text, std::string_view address) {
        const auto corners = text.Owner().GetComponent<Engine::RectTransform>()->ScreenCorners();
        // Scans the text's rectangle row by row in steps of 4 and returns the first hit, so the
        // point lies near the link's first corner. Rows stop at 1920, the screen height, because a
        // long text can run past the screen where no tap would reach it.
        for (float y = corners[0].y; y < std::min(corners[2].y, 1920.0f); y += 4) {
            for (float x = corners[0].x; x < corners[2].x; x += 4) {
                if (text.FindLink({x, y}) == address) {
                    return Engine::Vec2{x, y};
                }
            }
        }
        return std::nullopt;
    }
};

TEST_F(PrivacyView, ThePolicyOpensRenderedAndTheCloseButtonClosesIt) {
    PrivacyPolicy::DisplayPrivacyPolicy();
    Run(0.4); // the popup grows into place
    EXPECT_EQ(log->Errors(), Strings{});
    PrivacyPolicyView& popup = Only();
    ASSERT_TRUE(popup.title && popup.markdownRenderer && popup.closeButton);
    EXPECT_EQ(popup.title->GetText(), "Privacy Policy");
    const std::string& shown = popup.markdownRenderer->Target()->GetText();
    // The whole text is wrapped in a colour tag, so the first words of the policy come after it.
    EXPECT_TRUE(shown.starts_with("<color=#202633>This policy says")) << shown;
    EXPECT_NE(shown.find("<size=45><b>What the game keeps</b></size>\n\n\u2022 Your <b>progress</b>"),
              std::string::npos);
    EXPECT_NE(shown.find("analytics.jsonl"), std::string::npos);
    Shoot("privacy-policy");

    const auto corners = popup.closeButton->Owner().GetComponent<Engine::RectTransform>()->ScreenCorners();
    // Half the sum of two opposite corners is the centre: (100, 200) and (180, 280) give (140,
    // 240).
    Tap((corners[0] + corners[2]) * 0.5f);
    // The tap only begins the closing, so the popup is still listed until its animation has run.
    EXPECT_EQ(PrivacyPolicy::OpenPopups().size(), 1u) << "it closes with its animation";
    Run(0.3);
    EXPECT_TRUE(PrivacyPolicy::OpenPopups().empty());
}

TEST_F(PrivacyView, AWideScreenShowsTheWidePopupWhoseCloseButtonCloses) {
    Engine::Screen::Instance().size = {1920, 1080};
    PrivacyPolicy::DisplayTermsAndConditions();
    Run(0.4);
    PrivacyPolicyView& popup = Only();
    EXPECT_EQ(popup.Owner().Name(), "PrivacyPopupWide");
    Shoot("terms-wide");
    const auto corners = popup.closeButton->Owner().GetComponent<Engine::RectTransform>()->ScreenCorners();
    // A button laid out past the edge could not be tapped, so its far corner is checked before the
    // tap.
    EXPECT_LT(corners[2].y, 1080.0f) << "the close button is on the screen";
    Tap((corners[0] + corners[2]) * 0.5f);
    Run(0.3);
    EXPECT_TRUE(PrivacyPolicy::OpenPopups().empty());
}

TEST_F(PrivacyView, TappingALinkOfTheTermsOpensThePolicyOverThem) {
    PrivacyPolicy::DisplayTermsAndConditions();
    Run(0.4); // the popup grows into place
    // The reference stays usable through both taps because the terms popup remains open
    // underneath.
    const Engine::Text& text = *Only().markdownRenderer->Target();
    Shoot("terms");
    const auto link = LinkPoint(text, "privacy");
    ASSERT_TRUE(link);
    // A tap on the same text away from the link must open nothing, which shows that the position
    // decides and not the text as a whole.
    Tap(*link + Engine::Vec2{0, 200}); // plain text beside it
    EXPECT_EQ(PrivacyPolicy::OpenPopups().size(), 1u);
    Tap(*link);
    // The new popup is listed as soon as the tap returns, before its opening animation has run.
    const auto popups = PrivacyPolicy::OpenPopups();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[1]->Title(), "Privacy Policy");
    EXPECT_EQ(popups[0]->Title(), "Terms & Conditions");
}

TEST_F(PrivacyView, ALinkToAnotherAddressOpensItAsAPage) {
    // The address is neither of the two built-in link names, so it goes to the browser with its
    // spaces trimmed.
    TarnwickGames::PrivacyPolicyPopup::OpenPrivacyLink(" https://example.org/more ");
    EXPECT_EQ(addresses->opened, Strings{"https://example.org/more"});
    EXPECT_TRUE(PrivacyPolicy::OpenPopups().empty());
}

} // namespace
} // namespace Tests
