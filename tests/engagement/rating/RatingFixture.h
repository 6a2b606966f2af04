#pragma once

#include "core/managers/InternetConnectionManager.h"
#include "engagement/rating/Quillet.h"
#include "engagement/rating/RatingPrompt.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Scenes.h"
#include "standins/review/InAppReviewStandIn.h"
#include "support/RuntimeTest.h"

namespace Tests {

using namespace TarnwickGames::QuilletModule;
using namespace TarnwickGames::QuilletModule::Views;
using Sdk::ReviewErrorCode;

/// A run with the review flow's stand-in, a prompt of three buttons and a prompt of five stars whose closing
/// animation lasts half a second and ends with the event that delivers the answer.
struct RatingTest : RuntimeTest {
    RatingTest() {
        UseReview({});
        SetAsset("Templates/SimplePrompt.json", R"({"name": "SimplePrompt",
            "SimpleRatingPrompt": {"rateButton": "Rate", "askLaterButton": "Later", "dontAskMeAgainButton": "Never"},
            "children": [{"name": "Rate", "Button": {}}, {"name": "Later", "Button": {}},
                         {"name": "Never", "Button": {}}]})");
        // The event sits at the very end of the clip, so the answer comes when the animation is
        // over, not when the button is clicked.
        SetAsset("Test/Closing.json",
                 R"({"length": 0.5, "bones": [], "events": [{"time": 0.5, "function": "OnClosed"}]})");
        // The transition names no state to start from, so the "close" trigger works from whichever
        // state is active; its duration of 0 starts the closing clip without a fade.
        SetAsset("Test/Prompt.json", R"({"parameters": [{"name": "close", "type": "Trigger"}],
            "layers": [{"name": "Base", "defaultState": "Shown",
                        "states": [{"name": "Shown"}, {"name": "Closing", "clip": "Test/Closing"}],
                        "transitions": [{"to": "Closing", "conditions": [{"parameter": "close"}], "duration": 0}]}]})");
        std::string stars;
        for (int star = 1; star <= 5; ++star) {
            // Doubled braces come out as single ones, and {0} is the star's number: star 2 becomes
            // "Star2" with the child "Fill2". The leading comma joins each star to the three
            // buttons that stand before it in the children list.
            stars += fmt::format(R"(,{{"name": "Star{0}", "Button": {{}},
                "StarRatingButton": {{"prompt": "StarPrompt", "button": ".", "fill": "Fill{0}"}},
                "children": [{{"name": "Fill{0}", "Image": {{}}}}]}})",
                                 star);
        }
        // The stars are put in as an argument, so the single braces they now contain are not read
        // as placeholders.
        SetAsset("Templates/StarPrompt.json", fmt::format(R"({{"name": "StarPrompt",
            "Animator": {{"controller": "Test/Prompt"}},
            "StarredRatingPrompt": {{"animator": ".", "rateButton": "Rate", "askLaterButton": "Later",
                                     "dontAskMeAgainButton": "Never",
                                     "starButtons": ["Star1", "Star2", "Star3", "Star4", "Star5"]}},
            "children": [{{"name": "Rate", "Button": {{}}}}, {{"name": "Later", "Button": {{}}}},
                         {{"name": "Never", "Button": {{}}}}{0}]}})",
                                                          stars));
        Configure("");
    }

    void UseReview(StandIns::InAppReviewScript script) {
        review = std::make_shared<StandIns::InAppReviewStandIn>(std::move(script));
        platform.Provide<Sdk::IInAppReview>(review);
    }

    /// The biased request with that template, or the direct one for an empty name.
    void Configure(std::string_view prompt) {
        // For "SimplePrompt" this writes "@Templates/SimplePrompt" and turns the biased request
        // on. The direct variant is a plain string and needs no doubled braces.
        SetAsset(
            "Config/QuilletConfig.json",
            prompt.empty()
                ? std::string(R"({"UseBiasedRequestAndroid": false})")
                : fmt::format(R"({{"UseBiasedRequestAndroid": true, "promptTemplate": "@Templates/{}"}})", prompt));
    }

    void Launch() {
        Start();
        TarnwickGames::Orrin::Managers::InternetConnectionManager::Inject();
        Frames();
    }

    void Request() {
        // The callback keeps a pointer to the fixture and may run frames later, so it counts for
        // whichever round is going on then.
        Quillet::RequestJudgement([this] { ++dismissed; });
    }

    template <class Prompt = RatingPromptBase>
    static Prompt* Shown() {
        // Asking for the base type finds either kind of prompt; the result is null when none of
        // the asked type is in the scene.
        return Scenes::FindComponent<Prompt>();
    }

    /// A tap on the button of the shown prompt that has that name; a button that cannot be used ignores it.
    static void Click(std::string_view name) {
        auto* prompt = Shown();
        // A failed assertion leaves only this function, not the test that called it, which then
        // goes on with its next line.
        ASSERT_NE(prompt, nullptr);
        Engine::SceneObject* object = prompt->Owner().FindChild(name);
        ASSERT_NE(object, nullptr);
        PointerEventData data;
        object->RequireComponent<Button>().OnPointerClick(data);
    }

    std::shared_ptr<StandIns::InAppReviewStandIn> review;
    // Tests with several rounds set this back to 0 before each request.
    int dismissed = 0;
};

} // namespace Tests
