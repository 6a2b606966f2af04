/*
 * Runs the address check over a table of good and bad strings, then follows addresses into a
 * running program. The platform's address is in place once the program has started; later ones go
 * through Open, which stores and announces what passes the check and logs the rest.
 */
#include "engine/platform/DeepLinks.h"

#include "support/RuntimeTest.h"

namespace Tests {
namespace {

TEST(DeepLinks, AnAddressNeedsASchemeAndPrintableCharactersWithinTheBound) {
    const std::pair<std::string, bool> cases[] = {
        {"vantari://shop", true},
        {"https://example.org/a?b=c&d=%20e#f", true},
        {"x-game.v2+beta:level", true},
        {"", false},
        {"shop", false},
        {"://shop", false},
        {"1game://shop", false},
        {"va ntari://shop", false},
        {"vantari://shop now", false},
        {"vantari://shop\n", false},
        {"vantari://\xC3\xA9", false},
        {"vantari://" + std::string(DeepLinks::MaxLength - 10, 'a'), true},
        {"vantari://" + std::string(DeepLinks::MaxLength - 9, 'a'), false},
    };
    for (const auto& [url, taken] : cases) {
        EXPECT_EQ(IsDeepLink(url), taken) << url;
    }
}

struct DeepLinksRun : RuntimeTest {};

TEST_F(DeepLinksRun, TheStartAddressComesFromThePlatformAndLaterOnesAreAnnounced) {
    platform.application.absoluteURL = "vantari://start";
    Start();
    auto& links = DeepLinks::Instance();
    EXPECT_EQ(links.AbsoluteURL(), "vantari://start");
    Strings opened;
    links.DeepLinkActivated().Subscribe([&](const std::string& url) { opened.push_back(url); });
    links.Open("vantari://shop");
    // Refused, so it neither reaches the subscriber nor replaces the stored address.
    links.Open("not one");
    EXPECT_EQ(opened, Strings{"vantari://shop"});
    EXPECT_EQ(links.AbsoluteURL(), "vantari://shop");
    EXPECT_EQ(log->Count("An address that opens the app is refused"), 1);
}

} // namespace
} // namespace Tests
