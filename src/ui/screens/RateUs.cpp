#include "ui/screens/RateUs.h"

#include "analytics/AnalyticsServices.h"
#include "engagement/rating/Quillet.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Game::UI::Behaviours {

using TarnwickGames::QuilletModule::Quillet;
using TarnwickGames::QuilletModule::QuilletConfig;
using TarnwickGames::QuilletModule::Views::UserResponse;

void RateUsBehaviour::Describe(Engine::Fields& fields) {
    RatingPromptBase::Describe(fields);
    fields.Add("rateButton", rateButton);
    fields.Add("buttonText", buttonText);
    fields.Add("starButtons", starButtons);
}

void RateUsBehaviour::AskForRating(Engine::Action<UserResponse> userResultCallback) {
    RatingPromptBase::AskForRating(std::move(userResultCallback));
    if (Engine::Button* button = rateButton.Get(); button && !std::exchange(_hooked, true)) {
        button->OnClick().Subscribe({this, &RateUsBehaviour::OnWantToRate});
    }
    LightStars(-1);
    allowReview = false;
}

void RateUsBehaviour::Toggle(RateUsStarButton& star) {
    const auto found = std::find_if(starButtons.begin(), starButtons.end(),
                                    [&star](const auto& listed) { return listed.Get() == &star; });
    if (found == starButtons.end()) {
        return;
    }
    const int index = static_cast<int>(found - starButtons.begin());
    if (Engine::Text* text = buttonText.Get()) {
        text->SetText("CONTINUE");
    }
    points = index + 1;
    const auto config = Quillet::Config();
    allowReview = points >= (config ? config->MinimumStarsRequired : QuilletConfig().MinimumStarsRequired);
    LightStars(index);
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

void RateUsBehaviour::LightStars(int last) {
    for (std::size_t i = 0; i < starButtons.size(); ++i) {
        if (RateUsStarButton* star = starButtons[i].Get()) {
            star->SetLit(static_cast<int>(i) <= last);
        }
    }
}

void RateUsStarButton::Describe(Engine::Fields& fields) {
    fields.Add("prompt", prompt);
    fields.Add("button", button);
    fields.Add("fill", fill);
}

void RateUsStarButton::SetLit(bool lit) {
    if (Engine::Image* image = fill.Get()) {
        image->Owner().SetActive(lit);
    }
}

bool RateUsStarButton::Lit() const {
    const Engine::Image* image = fill.Get();
    return image && image->Owner().ActiveSelf();
}

void RateUsStarButton::OnEnable() {
    if (Engine::Button* pressed = button.Get()) {
        pressed->OnClick().Subscribe({this, &RateUsStarButton::OnPressed});
    }
}

void RateUsStarButton::OnDisable() {
    if (Engine::Button* pressed = button.Get()) {
        pressed->OnClick().Unsubscribe({this, &RateUsStarButton::OnPressed});
    }
}

void RateUsStarButton::OnPressed() {
    if (RateUsBehaviour* owner = prompt.Get()) {
        owner->Toggle(*this);
    }
}

} // namespace Game::UI::Behaviours
