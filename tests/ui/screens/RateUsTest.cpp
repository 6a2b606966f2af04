#include "ui/screens/RateUs.h"

#include "analytics/AnalyticsServices.h"
#include "engagement/rating/Quillet.h"
#include "engine/platform/Log.h"
#include "engine/ui/Selectable.h"
#include "game/flow/GameConfig.h"
#include "standins/review/InAppReviewStandIn.h"
#include "support/QuietAnalytics.h"
#include "ui/screens/LosePopup.h"
#include "ui/screens/PagesFixture.h"
#include "ui/screens/Widgets.h"
#include "ui/screens/WinPopup.h"

namespace Tests {
namespace {

using namespace TarnwickGames::VistrelModule;
using Game::UI::Behaviours::RateUsBehaviour;
using TarnwickGames::QuilletModule::Quillet;
namespace PlayerData = TarnwickGames::GameUtilities::Models::PlayerData;

/// An app-analytics service that only keeps the custom events it is given, as "name stars".
struct KeptEvents final : QuietAppAnalytics {
    // Calls back inside the call itself, so whoever waits for this service needs no frames to
    // pass.
    void WhenReady(Engine::Action<TarnwickGames::Orrin::InitializationResult> callback) override {
        callback(TarnwickGames::Orrin::InitializationResult::Initialized);
    }
    void Initialize() override {}
    // The star count is written only if the parameter is present and holds a 32-bit integer: three
    // stars give "StarsGiven 3", while a missing value or one of another type gives "-" and fails
    // the comparison in the test.
    void SendCustom(const std::string& eventName, const OptionalParameters& parameters) override {
        const AnalyticsValue* stars = parameters ? parameters->Find("stars") : nullptr;
        sent.push_back(eventName + " " +
                       (stars && std::holds_alternative<std::int32_t>(*stars)
                            ? std::to_string(std::get<std::int32_t>(*stars))
                            : "-"));
    }
    bool Ready() const override { return true; }
    std::string_view ServiceName() const override { return "KeptEvents"; }

    std::vector<std::string> sent;
};

/// The game at the level after the rating level, with the store's review flow and a kept analytics service.
struct RatingFromTheGame : PagesTest {
    void Begin(bool again = false) {
        review = std::make_shared<StandIns::InAppReviewStandIn>();
        platform.Provide<Sdk::IInAppReview>(review);
        events.sent.clear();
        Launch(again);
        Vistrel::RegisterService(events);
        Quillet::SetDontAskAgain(false);
        PlayerData::SetLevel(static_cast<std::uint64_t>(Game::UI::Config()->OpenRateUsLevel) + 1);
    }

    static RateUsBehaviour* Prompt() { return Scenes::FindComponent<RateUsBehaviour>(); }
    bool WinShown() const { return hub->WinController()->View().IsOpen(); }

    std::shared_ptr<StandIns::InAppReviewStandIn> review = std::make_shared<StandIns::InAppReviewStandIn>();
    // The tests read the list of this very object after handing it to RegisterService, so it is a
    // member that lasts for the whole test.
    KeptEvents events;
};

TEST_F(RatingFromTheGame, TheStarPromptFollowsTheRatingLevelAndOnlyEnoughStarsReachTheStore) {
    struct Case {
        int stars; // 0: the button before any star
        bool toStore;
    };
    bool again = false;
    for (const Case test : {Case{0, false}, Case{3, false}, Case{4, true}, Case{5, true}}) {
        SCOPED_TRACE(test.stars);
        // std::exchange returns the old value and stores true, so the first round launches with
        // false and the later ones with true.
        Begin(std::exchange(again, true));
        hub->OnGameOver(true);
        Frames();
        ASSERT_NE(Prompt(), nullptr) << "the game's own prompt asks first";
        EXPECT_FALSE(WinShown());
        if (test.stars > 0) {
            // The buttons are indexed from 0: four stars tap index 3, after which indices 0 to 3
            // are lit and index 4 is dark.
            Tap(Prompt()->starButtons[static_cast<std::size_t>(test.stars - 1)]->Owner());
            EXPECT_EQ(Prompt()->Points(), test.stars);
            EXPECT_EQ(Prompt()->buttonText->GetText(), "CONTINUE");
            for (std::size_t i = 0; i < 5; ++i) {
                EXPECT_EQ(Prompt()->starButtons[i]->Lit(), static_cast<int>(i) < test.stars) << i;
            }
        }
        if (test.stars == 4) {
            Frames();
            Shoot("rate-us");
        }
        Tap(Prompt()->rateButton->Owner());
        Run(0.5); // the closing animation
        EXPECT_EQ(Prompt(), nullptr) << "the module destroys the answered prompt";
        // The whole list is compared, so a second event of any kind fails as well. Pressing the
        // button before any star still reports, as "StarsGiven 0".
        EXPECT_EQ(events.sent, std::vector<std::string>{"StarsGiven " + std::to_string(test.stars)});
        // Four stars are the fewest that reach the store: with 3 the dialog stays closed and the
        // don't-ask-again mark is set, with 4 the dialog opens and the mark stays clear.
        EXPECT_EQ(review->DialogShown(), test.toStore);
        EXPECT_EQ(Quillet::DontAskAgain(), !test.toStore) << "a low rating is never asked again";
        if (test.toStore) {
            EXPECT_FALSE(WinShown()) << "not while the store's dialog is up";
            review->CloseDialog(5);
        }
        Run(1.5);
        EXPECT_TRUE(WinShown()) << "the level-end popup follows the request";
    }
}

TEST_F(RatingFromTheGame, WithoutTheBiasedSwitchTheStoresReviewComesStraightAway) {
    // Has to be in place before Begin launches the game. The prompt's template is still named, so
    // the missing prompt below is due to the switch alone.
    SetAsset("Config/QuilletConfig.json", R"({"UseBiasedRequestAndroid": false,
                                              "promptTemplate": "@Pellam/RateUsPrompt"})");
    Begin();
    hub->OnGameOver(false);
    Frames(2);
    EXPECT_EQ(Prompt(), nullptr);
    ASSERT_TRUE(review->DialogShown());
    review->CloseDialog();
    Run(1.5);
    EXPECT_TRUE(hub->LoseController()->View().IsOpen());
}

TEST_F(PagesTest, AToggleGroupReportsTheToggleThatCameOnAndWarnsWithoutToggles) {
    Start();
    SceneObject& group = SceneObject::Create("Group");
    auto& toggles = group.AddComponent<Game::UI::Behaviours::BetterToggleGroup>();
    std::vector<Engine::Toggle*> children;
    for (const char* name : {"A", "B", "C"}) {
        auto& toggle = SceneObject::Create(name, &group).AddComponent<Engine::Toggle>();
        toggle.SetGroup(&toggles);
        children.push_back(&toggle);
    }
    // A child without a toggle must not bring on the warning as long as other children have one.
    SceneObject::Create("NoToggle", &group);
    std::vector<std::string> changed;
    toggles.OnChanged().Subscribe(
        [&changed](Engine::Toggle* toggle) { changed.push_back(toggle ? toggle->Owner().Name() : "none"); });
    Frames();
    children[1]->SetIsOn(true);
    // Switching C on also switches B off within the group, so two toggles change here but only "C"
    // is reported.
    children[2]->SetIsOn(true);
    EXPECT_EQ(changed, (std::vector<std::string>{"B", "C"})) << "a toggle going off raises nothing";
    EXPECT_EQ(toggles.FirstActiveToggle(), children[2]);
    EXPECT_EQ(log->Count("No Toggles found in Children"), 0);

    SceneObject::Create("Empty").AddComponent<Game::UI::Behaviours::BetterToggleGroup>();
    Frames();
    EXPECT_EQ(log->Count("No Toggles found in Children. Is your scene set up correctly ?"), 1);
}

} // namespace
} // namespace Tests
