/*
 * Turns the pressed star into points and a review permission in Toggle, and acts on both when the
 * button is pressed. AskForRating comes first: it hands the callback to the base and withdraws any
 * earlier permission.
 */
#include "ui/screens/RateUs.h"

#include "analytics/AnalyticsServices.h"

namespace Game::UI::Behaviours {

namespace Views = TarnwickGames::QuilletModule::Views;
using Views::UserResponse;

void RateUsBehaviour::Describe(Engine::Fields& fields) {
    RatingPromptBase::Describe(fields);
    fields.Add("rateButton", rateButton);
    fields.Add("buttonText", buttonText);
    fields.Add("starButtons", starButtons);
}

void RateUsBehaviour::AskForRating(Engine::Action<UserResponse> userResultCallback) {
    RatingPromptBase::AskForRating(std::move(userResultCallback));
    // The flag is set only once a button exists, and a second request on the same prompt adds no
    // second handler, which would report the stars twice.
    if (Engine::Button* button = rateButton.Get(); button && !std::exchange(_hooked, true)) {
        button->OnClick().Subscribe({this, &RateUsBehaviour::OnWantToRate});
    }
    Views::LightStars(starButtons, -1);
    allowReview = false;
}

void RateUsBehaviour::Toggle(RateUsStarButton& star) {
    const int index = Views::StarIndex(starButtons, star);
    if (index < 0) {
        return;
    }
    if (Engine::Text* text = buttonText.Get()) {
        text->SetText("CONTINUE");
    }
    // The fourth star has index 3, so it gives 4 points and lights indices 0 to 3.
    points = index + 1;
    allowReview = Views::AllowsReview(points);
    Views::LightStars(starButtons, index);
}

void RateUsBehaviour::OnWantToRate() {
    using namespace TarnwickGames::VistrelModule;
    if (auto* analytics = Vistrel::Service<IFirebaseAnalyticsService>()) {
        analytics->SendCustom("StarsGiven", AnalyticsParameters{{"stars", std::int32_t{points}}});
    }
    if (allowReview) {
        RatingPromptBase::OnWantToRate();
    } else {
        OnDontAskMeAgain();
    }
}

} // namespace Game::UI::Behaviours
