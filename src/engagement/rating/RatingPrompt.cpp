#include "engagement/rating/RatingPrompt.h"

#include "core/logging/Extensions.h"
#include "engagement/rating/Quillet.h"
#include "engine/platform/Log.h"

#include <algorithm>

namespace TarnwickGames::QuilletModule::Views {

// The base prompt

void RatingPromptBase::Describe(Engine::Fields& fields) {
    fields.Add("animator", animator);
}

void RatingPromptBase::DescribeAnimationEvents(Engine::AnimationEvents& events) {
    events.Add("OnClosed", this, &RatingPromptBase::OnClosed);
}

int RatingPromptBase::Close() {
    static const int id = Engine::Animator::StringToHash("close");
    return id;
}

void RatingPromptBase::OnValidate() {
    if (!animator) {
        Engine::Log::Error("Animator component is missing.");
    }
}

void RatingPromptBase::AskForRating(Engine::Action<UserResponse> userResultCallback) {
    userCallback = std::move(userResultCallback);
}

void RatingPromptBase::OnWantToRate() {
    Answer(UserResponse::WillRate);
}

void RatingPromptBase::OnDontWantToRate() {
    Answer(UserResponse::WontRate);
}

void RatingPromptBase::OnDontAskMeAgain() {
    Answer(UserResponse::DontAskMeAgain);
}

void RatingPromptBase::Answer(UserResponse response) {
    userResponse = response;
    if (Engine::Animator* closing = animator.Get()) {
        closing->SetTrigger(Close());
    } else {
        OnClosed(); // without an animator nothing would ever close the prompt
    }
}

void RatingPromptBase::OnClosed() {
    // The callback goes first, so that a second event, or one that comes while the answer is handled, does nothing.
    std::exchange(userCallback, nullptr)(userResponse);
}

// The prompt with three buttons

void SimpleRatingPrompt::Describe(Engine::Fields& fields) {
    RatingPromptBase::Describe(fields);
    fields.Add("rateButton", rateButton);
    fields.Add("askLaterButton", askLaterButton);
    fields.Add("dontAskMeAgainButton", dontAskMeAgainButton);
}

void SimpleRatingPrompt::OnValidate() {
    RatingPromptBase::OnValidate();
    const std::pair<const Engine::Handle<Engine::Button>*, const char*> buttons[] = {
        {&rateButton, "rateButton cannot be null."},
        {&askLaterButton, "askLaterButton cannot be null."},
        {&dontAskMeAgainButton, "dontAskMeAgainButton cannot be null."},
    };
    for (const auto& [button, message] : buttons) {
        if (!*button) {
            Engine::Log::Error(message);
        }
    }
}

void SimpleRatingPrompt::AskForRating(Engine::Action<UserResponse> userResultCallback) {
    RatingPromptBase::AskForRating(std::move(userResultCallback));
    // Through the virtual operations, so that a subclass's answers apply.
    const std::pair<const Engine::Handle<Engine::Button>*, void (RatingPromptBase::*)()> hooks[] = {
        {&rateButton, &RatingPromptBase::OnWantToRate},
        {&askLaterButton, &RatingPromptBase::OnDontWantToRate},
        {&dontAskMeAgainButton, &RatingPromptBase::OnDontAskMeAgain},
    };
    for (const auto& [button, answer] : hooks) {
        if (Engine::Button* hooked = button->Get()) {
            hooked->OnClick().Subscribe({this, [this, answer] { (this->*answer)(); }});
        }
    }
}

// The prompt with stars

void StarredRatingPrompt::Describe(Engine::Fields& fields) {
    SimpleRatingPrompt::Describe(fields);
    fields.Add("starButtons", starButtons);
    fields.Add("allowReview", allowReview);
}

void StarredRatingPrompt::OnValidate() {
    SimpleRatingPrompt::OnValidate();
    if (starButtons.empty()) {
        Engine::Log::Error("starButtons cannot be null.");
    } else if (starButtons.size() != 5) {
        Engine::Log::Warning("starButtons count is 5 by default, is there a missing reference?");
    }
}

void StarredRatingPrompt::AskForRating(Engine::Action<UserResponse> userResultCallback) {
    SimpleRatingPrompt::AskForRating(std::move(userResultCallback));
    LightStars(-1);
    allowReview = false;
    if (Engine::Button* rate = rateButton.Get()) {
        rate->SetInteractable(false);
    }
}

void StarredRatingPrompt::Toggle(StarRatingButton& button) {
    const auto found = std::ranges::find_if(starButtons, [&](const auto& star) { return star.Get() == &button; });
    if (found == starButtons.end()) {
        Utilities::Extensions::Error(this, "Toggled StarRatingButton is not listed under starButtons.");
        return;
    }
    const int index = static_cast<int>(found - starButtons.begin());
    if (Engine::Button* rate = rateButton.Get()) {
        rate->SetInteractable(true);
    }
    const auto config = Quillet::Config();
    allowReview = index + 1 >= (config ? config->MinimumStarsRequired : QuilletConfig().MinimumStarsRequired);
    LightStars(index);
}

void StarredRatingPrompt::OnWantToRate() {
    if (allowReview) {
        SimpleRatingPrompt::OnWantToRate();
    } else {
        OnDontAskMeAgain(); // a low rating never reaches the store
    }
}

void StarredRatingPrompt::LightStars(int last) {
    for (int index = 0; index < static_cast<int>(starButtons.size()); ++index) {
        if (StarRatingButton* star = starButtons[index].Get()) {
            star->SetLit(index <= last);
        }
    }
}

// A star

void StarRatingButton::Describe(Engine::Fields& fields) {
    fields.Add("prompt", prompt);
    fields.Add("button", button);
    fields.Add("fill", fill);
}

void StarRatingButton::SetLit(bool lit) {
    if (Engine::Image* image = fill.Get()) {
        image->Owner().SetActive(lit);
    }
}

bool StarRatingButton::Lit() const {
    const Engine::Image* image = fill.Get();
    return image && image->Owner().ActiveSelf();
}

void StarRatingButton::OnEnable() {
    if (Engine::Button* hooked = button.Get()) {
        hooked->OnClick().Subscribe({this, &StarRatingButton::OnPressed});
    }
}

void StarRatingButton::OnDisable() {
    if (Engine::Button* hooked = button.Get()) {
        hooked->OnClick().Unsubscribe({this, &StarRatingButton::OnPressed});
    }
}

void StarRatingButton::OnPressed() {
    if (StarredRatingPrompt* owner = prompt.Get()) {
        owner->Toggle(*this);
    }
}

} // namespace TarnwickGames::QuilletModule::Views
