#include "engagement/rating/RatingFixture.h"

namespace Tests {
namespace {

using TarnwickGames::Orrin::FailureReason;
using TarnwickGames::Orrin::InitializationResult;

// The fixture's constructor configures the direct mode, so no Configure call is needed here.
TEST_F(RatingTest, ADirectRequestLaunchesTheStoreReviewAndEndsWhenItsDialogCloses) {
    Launch();
    Request();
    Frames(2);
    EXPECT_EQ(review->Requests(), 1);
    ASSERT_TRUE(review->DialogShown());
    EXPECT_EQ(dismissed, 0) << "not while the store's dialog is up";
    review->CloseDialog(5);
    Frames(2);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(review->Launches(), 1);
    EXPECT_TRUE(log->Errors().empty());
    EXPECT_EQ(Shown(), nullptr) << "no prompt of our own";
}

// A failed request never reaches the launch, so its count stays 0, while a failed launch has been
// counted as 1. In all three cases one error is logged that begins with the code's name.
TEST_F(RatingTest, AFailedOrMissingReviewFlowLogsTheCodeAndStillDismissesOnce) {
    struct Case {
        const char* name;
        StandIns::InAppReviewScript script;
        bool provided;
        const char* logged;
        int launches;
    };
    const Case cases[] = {
        {"request fails", {.failRequest = ReviewErrorCode::NetworkError}, true, "NetworkError", 0},
        {"launch fails", {.failLaunch = ReviewErrorCode::ErrorLaunchingFlow}, true, "ErrorLaunchingFlow", 1},
        {"no review flow", {}, false, "StoreNotFound", 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        UseReview(test.script);
        if (!test.provided) {
            platform.Provide<Sdk::IInAppReview>(nullptr);
        }
        dismissed = 0;
        log->Clear();
        Launch();
        Request();
        Frames(3);
        EXPECT_EQ(dismissed, 1);
        EXPECT_EQ(review->Launches(), test.launches);
        ASSERT_EQ(log->Errors().size(), 1u);
        EXPECT_TRUE(log->Errors()[0].starts_with(test.logged)) << log->Errors()[0];
    }
}

// The callback runs inside Request itself, and the frames afterwards must not run it a second
// time.
TEST_F(RatingTest, APlayerWhoSaidNeverIsDismissedAtOnceInBothModes) {
    for (const char* prompt : {"", "SimplePrompt"}) {
        SCOPED_TRACE(prompt);
        Configure(prompt);
        Launch();
        Quillet::SetDontAskAgain(true);
        dismissed = 0;
        Request();
        EXPECT_EQ(dismissed, 1) << "before any frame";
        Frames(2);
        EXPECT_EQ(dismissed, 1);
        EXPECT_EQ(Shown(), nullptr);
        EXPECT_EQ(review->Requests(), 0);
    }
}

// One run goes through the three answers in turn. `dismissed` rises to 1 with "Later", to 2 when
// the store's dialog closes, to 3 with "Never" and to 4 with the request after the restart, which
// is refused at once. Only "Rate" reached the store, so the review requests end at 1.
TEST_F(RatingTest, TheOwnPromptsAnswersDecideWhatFollows) {
    Configure("SimplePrompt");
    Launch();

    Request();
    ASSERT_NE(Shown<SimpleRatingPrompt>(), nullptr);
    Click("Later");
    EXPECT_EQ(dismissed, 1) << "ask me later ends the request";
    // The answer arrives with the click, but the prompt leaves the scene only as the frame goes
    // by.
    Frames();
    EXPECT_EQ(Shown(), nullptr) << "the answered prompt is destroyed";
    EXPECT_FALSE(Quillet::DontAskAgain());

    Request();
    ASSERT_NE(Shown(), nullptr) << "and the next request asks again";
    Click("Rate");
    Frames(2);
    ASSERT_TRUE(review->DialogShown()) << "a willing player goes on to the store";
    EXPECT_EQ(dismissed, 1);
    review->CloseDialog();
    Frames(2);
    EXPECT_EQ(dismissed, 2);

    Request();
    Click("Never");
    EXPECT_EQ(dismissed, 3);
    EXPECT_TRUE(Quillet::DontAskAgain());
    Restart();
    EXPECT_EQ(Engine::Preferences::GetInt("DontAskAgain"), 1) << "kept for every later run";
    Request();
    EXPECT_EQ(dismissed, 4);
    EXPECT_EQ(review->Requests(), 1);
}

// Four stars is the lowest rating that goes on to the store. Three stars end the request without
// it and also set DontAskAgain, so the player is not asked again.
TEST_F(RatingTest, TheStarPromptSendsOnlyHighRatingsToTheStore) {
    Configure("StarPrompt");
    for (const int stars : {3, 4, 5}) {
        SCOPED_TRACE(stars);
        Launch();
        dismissed = 0;
        const int requests = review->Requests();
        Request();
        auto* prompt = Shown<StarredRatingPrompt>();
        ASSERT_NE(prompt, nullptr);
        const auto lit = [&] {
            std::vector<bool> shown;
            shown.reserve(prompt->starButtons.size());
            for (const auto& star : prompt->starButtons) {
                shown.push_back(star->Lit());
            }
            return shown;
        };
        EXPECT_EQ(lit(), std::vector<bool>(5, false));
        Click("Rate");
        // One second is longer than the closing animation of half a second, so a prompt that had
        // accepted the click would be gone by now.
        Run(1);
        EXPECT_EQ(Shown(), prompt) << "rating needs a star first";

        // Lighting all five first shows that a later choice also turns stars off: with 3 chosen,
        // the last two go dark again.
        Click("Star5");
        Click(fmt::format("Star{}", stars));
        std::vector<bool> expected(5, false);
        std::fill_n(expected.begin(), stars, true);
        EXPECT_EQ(lit(), expected);
        Click("Rate");
        Frames();
        EXPECT_EQ(dismissed, 0) << "the answer waits for the closing animation";
        // The closing clip delivers the answer at 0.5 s, which this passes.
        Run(0.6);
        EXPECT_EQ(Shown(), nullptr);
        if (stars < 4) {
            EXPECT_EQ(dismissed, 1);
            EXPECT_TRUE(Quillet::DontAskAgain());
            EXPECT_EQ(review->Requests(), requests);
            // The flag would otherwise dismiss the next round's request before its prompt appears.
            Quillet::SetDontAskAgain(false);
        } else {
            EXPECT_TRUE(review->DialogShown());
            review->CloseDialog(stars);
            Frames(2);
            EXPECT_EQ(dismissed, 1);
            EXPECT_FALSE(Quillet::DontAskAgain());
        }
    }
}

TEST_F(RatingTest, AStarFromElsewhereChangesNothing) {
    Configure("StarPrompt");
    Launch();
    Request();
    auto* prompt = Shown<StarredRatingPrompt>();
    ASSERT_NE(prompt, nullptr);
    // The star sits on the prompt's own "Later" object but is missing from `starButtons`, and that
    // list alone decides. Toggle logs the stray and leaves the rating unset, so "Rate" stays
    // unusable.
    auto& stray = prompt->Owner().FindChild("Later")->AddComponent<StarRatingButton>();
    prompt->Toggle(stray);
    EXPECT_EQ(log->Count("Toggled StarRatingButton is not listed under starButtons."), 1);
    EXPECT_FALSE(prompt->Owner().FindChild("Rate")->RequireComponent<Button>().Interactable());
    EXPECT_FALSE(prompt->allowReview);
}

// OnValidate runs on the template itself, without an instance. The order of the errors matters, as
// the whole list is compared. Two stars instead of five are logged too, but not as an error, while
// an empty list has a message of its own.
TEST_F(RatingTest, TheTemplateCheckNamesWhatIsMissing) {
    SetAsset("Templates/Bare.json", R"({"StarredRatingPrompt": {"starButtons": ["A", "B"]},
        "children": [{"name": "A", "StarRatingButton": {}}, {"name": "B", "StarRatingButton": {}}]})");
    Launch();
    auto& bare = Resources::LoadTemplate("Templates/Bare")->RequireComponent<StarredRatingPrompt>();
    bare.OnValidate();
    EXPECT_EQ(log->Errors(), (Strings{"Animator component is missing.", "rateButton cannot be null.",
                                      "askLaterButton cannot be null.", "dontAskMeAgainButton cannot be null."}));
    EXPECT_EQ(log->Count("starButtons count is 5 by default, is there a missing reference?"), 1);
    log->Clear();
    bare.starButtons.clear();
    bare.OnValidate();
    EXPECT_EQ(log->Count("starButtons cannot be null."), 1);
}

// Nothing calls Initialize again after the failure, so reaching Ready within five seconds shows
// that the module retries by itself.
TEST_F(RatingTest, TheModuleNeedsTheInternetToStart) {
    Launch();
    SetOnline(false);
    TarnwickGames::Orrin::Managers::InternetConnectionManager::SetNetworkReachability(
        NetworkReachability::NotReachable);
    Quillet::Instance().Initialize();
    EXPECT_EQ(Quillet::Instance().State().Value(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(Quillet::Instance().FailureReason(), FailureReason::NoInternet);
    SetOnline(true);
    ASSERT_TRUE(RunUntil([] { return Quillet::Instance().Ready(); }, 5)) << "and starts again once online";
}

TEST_F(RatingTest, TheDebugPageShowsTheShippedSettingsAndAsksForARating) {
    // The fixture has put its own configuration over the shipped file; removing it before Start
    // lets the shipped settings be read.
    files->standIns.erase(platform.assetsFolder + "/Config/QuilletConfig.json");
    Start();
    DebugPanel::Instance().Initialize();
    Quillet::Inject();
    Run(5.1);
    const auto never = FindOption("Quillet", "DontAskAgain");
    ASSERT_TRUE(never);
    EXPECT_EQ(never->sortPriority, 0);
    EXPECT_FALSE(std::get<bool>(never->get()));
    never->set(true);
    EXPECT_TRUE(Quillet::DontAskAgain());
    // The flag must be off again, or the request below would be dismissed without showing a
    // prompt.
    never->set(false);
    FindOption("Quillet", "ExpandOptions")->press();
    EXPECT_TRUE(std::get<bool>(FindOption("Quillet", "UseBiasedRequest")->get())) << "the game's own prompt first";
    EXPECT_EQ(std::get<int>(FindOption("Quillet", "MinimumStarsRequired")->get()), 4);
    FindOption("Quillet", "RequestJudgement")->press();
    Frames(2);
    auto* prompt = Scenes::FindComponent<TarnwickGames::QuilletModule::Views::RatingPromptBase>();
    ASSERT_NE(prompt, nullptr);
    prompt->OnDontWantToRate();
    // Leaves the prompt time to close, since an animated one delivers its answer only at the end.
    Run(1);
    EXPECT_EQ(log->Count("Judgement Dismissed"), 1);
}

} // namespace
} // namespace Tests
