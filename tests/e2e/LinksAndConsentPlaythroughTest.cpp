#include "consent/popups/ConsentPrompt.h"
#include "consent/privacy/PrivacyPolicy.h"
#include "engine/platform/DeepLinks.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/RectTransform.h"
#include "standins/analytics/AnalyticsStandIns.h"
#include "standins/consent/ConsentPlatformStandIn.h"
#include "support/Folders.h"
#include "support/RecordedAnalytics.h"
#include "tools/playtest/driver/Play.h"
#include "tools/playtest/driver/Session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

// The addresses that open the game, the consent platform's adapter and the built-in notice, reached as a player
// reaches them, on the shipped assets.
namespace Tests {
namespace {

using namespace Playtest;
using TarnwickGames::PrivacyPolicyPopup::PrivacyPolicy;

// Keeps the order of sending. An event without the parameter still takes a place, as an empty
// string, so it would upset a comparison of the list.
std::vector<std::string> RecordedDeeplinks(const std::string& folder) {
    std::vector<std::string> links;
    for (const nlohmann::json& parameters : RecordedParameters(folder, "attribution", "deeplink")) {
        links.push_back(parameters.value("deeplink", ""));
    }
    return links;
}

// Gives an empty string when the file cannot be opened, so a search in the result fails instead of
// the read.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(LinksAndConsentPlaythrough, TheStartAddressAndALaterOneReachTheAttributionSdkWithTheSocialAppId) {
    TemporaryFolder folder;
    Session session({.seed = 2, .dataDir = folder.Path()});
    std::shared_ptr<StandIns::AttributionStandIn> attribution;
    session.extendPlatform = [&](Engine::Platform& platform) {
        platform.application.absoluteURL = "vantari://level/3?from=mail";
        attribution = std::make_shared<StandIns::AttributionStandIn>(folder.Path());
        platform.Provide<Sdk::IAttributionSdk>(attribution);
        auto social = std::make_shared<StandIns::SocialStandIn>();
        social->appId = "4051237";
        platform.Provide<Sdk::ISocialSdk>(social);
    };
    session.Start();
    Player player(session);
    ASSERT_TRUE(player.ReachMap()) << player.Problem();
    ASSERT_TRUE(attribution->StartedWith());
    EXPECT_EQ(attribution->StartedWith()->fbAppId, "4051237");

    Engine::DeepLinks::Instance().Open("vantari://shop");
    // Text that is no address leaves the last good one standing and sends no event, which the
    // checks on the current address and on the list of two both rely on.
    Engine::DeepLinks::Instance().Open("not a link");
    session.Frames(2);
    EXPECT_EQ(Engine::DeepLinks::Instance().AbsoluteURL(), "vantari://shop");
    session.Quit();

    EXPECT_EQ(RecordedDeeplinks(folder.Path()),
              (std::vector<std::string>{"vantari://level/3?from=mail", "vantari://shop"}));
    const std::string log = ReadFile(folder.Path() + "/playtest.log");
    EXPECT_NE(log.find("Setting Facebook App Id: 4051237"), std::string::npos);
    // Start-up telemetry names the adapter as the dashboards know it.
    const auto packages = RecordedParameters(folder.Path(), "", "TWSDK_PackageInitialization");
    // Other packages report themselves under the same event name, so one match among them is
    // enough.
    EXPECT_TRUE(std::ranges::any_of(packages, [](const nlohmann::json& parameters) {
        return parameters.value("PackageName", "") == "UsercentricsDataUsageConsentService";
    }));
}

TEST(LinksAndConsentPlaythrough, OnAWideWindowTheNoticesPrivacyLinkShowsTheWidePopup) {
    Session session({.seed = 2, .screen = {1920, 1080}});
    session.extendPlatform = [](Engine::Platform& platform) {
        // Outside any consent region with no stored answer, the game shows its own notice.
        platform.Provide<Sdk::IConsentPlatform>(std::make_shared<StandIns::ConsentPlatformStandIn>(
            StandIns::ConsentPlatformStandInSettings{.variant = Sdk::ConsentVariant::Default, .countryCode = "JP"}));
    };
    session.Start();
    using TarnwickGames::DataUsageConsent::DetailedConsentView;
    ASSERT_TRUE(session.RunUntil([] { return Engine::Scenes::FindComponent<DetailedConsentView>() != nullptr; }, 10));
    session.Run(0.5); // the notice grows into place
    // Safe to follow only because the wait above has ended with the view found; a failed wait
    // leaves the test first.
    const Engine::Text& notice = *Engine::Scenes::FindComponent<DetailedConsentView>()->consentText;
    const auto corners = notice.Owner().GetComponent<Engine::RectTransform>()->ScreenCorners();
    std::optional<Engine::Vec2> link;
    // Tries a grid of points 4 units apart between two opposite corners of the text. Both loops
    // also test the result, so the search ends at the first point that lies on the link, and that
    // same point is tapped.
    for (float y = corners[0].y; y < corners[2].y && !link; y += 4) {
        for (float x = corners[0].x; x < corners[2].x && !link; x += 4) {
            if (notice.FindLink({x, y}) == "privacy") {
                link = Engine::Vec2{x, y};
            }
        }
    }
    // Without a hit the point is empty and must not be read.
    ASSERT_TRUE(link);
    session.Tap(*link);
    const auto popups = PrivacyPolicy::OpenPopups();
    // Stops the test unless there is exactly one popup, which also keeps the index below in range.
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->Owner().Name(), "PrivacyPopupWide");
    EXPECT_EQ(popups[0]->Title(), "Privacy Policy");
    session.Quit();
}

} // namespace
} // namespace Tests
