/*
 * Turns button presses into one of three answers and delivers it when the prompt has closed. An
 * answer is first stored, then the closing animation is triggered, and the animation's last event
 * hands the stored answer to the callback given to AskForRating. The three-button prompt adds the
 * click subscriptions, and the starred prompt holds the rate button back until a star is chosen.
 * AskForRating must run before a press can have an effect, and each override calls its base
 * version first. The prompt does not destroy itself; that is left to the receiver of the answer.
 */
#include "engagement/rating/RatingPrompt.h"

#include "core/logging/Extensions.h"
#include "engine/platform/Log.h"

namespace TarnwickGames::QuilletModule::Views {

// The base prompt

void RatingPromptBase::Describe(Engine::Fields& fields) {
    fields.Add("animator", animator);
}

// The name must match the event placed in the closing animation. With an animator set, that event
// is the only way from a press to the callback.
void RatingPromptBase::DescribeAnimationEvents(Engine::AnimationEvents& events) {
    events.Add("OnClosed", this, &RatingPromptBase::OnClosed);
}

// The hash is computed at the first call and shared by all prompts afterwards.
int RatingPromptBase::Close() {
    static const int id = Engine::Animator::StringToHash("close");
    return id;
}

// Only reports: a template without an animator still works, because Answer then closes the prompt
// directly.
void RatingPromptBase::OnValidate() {
    if (!animator) {
        Engine::Log::Error("Animator component is missing.");
    }
}

// A prompt holds one callback, so a second call replaces the first, which is then not told of any
// answer.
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

// The response is stored before closing starts because OnClosed reads it, in the branch without an
// animator even within this call. If another button is pressed before the closing event, the later
// response replaces the earlier one.
void RatingPromptBase::Answer(UserResponse response) {
    userResponse = response;
    if (Engine::Animator* closing = animator.Get()) {
        closing->SetTrigger(Close());
    } else {
        OnClosed(); // without an animator nothing would ever close the prompt
    }
}

// Public because the animation event calls it, as does Answer when there is no animator. The
// member is emptied before the call, since the callback may destroy this prompt.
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
    // Pointers to the handles are listed with their messages, so one pass reports every missing
    // button and not just the first.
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

// Subscriptions are added at each call and not replaced, so call this once per prompt instance; a
// second call would make one click answer twice.
void SimpleRatingPrompt::AskForRating(Engine::Action<UserResponse> userResultCallback) {
    RatingPromptBase::AskForRating(std::move(userResultCallback));
    // Through the virtual operations, so that a subclass's answers apply.
    const std::pair<const Engine::Handle<Engine::Button>*, void (RatingPromptBase::*)()> hooks[] = {
        {&rateButton, &RatingPromptBase::OnWantToRate},
        {&askLaterButton, &RatingPromptBase::OnDontWantToRate},
        {&dontAskMeAgainButton, &RatingPromptBase::OnDontAskMeAgain},
    };
    for (const auto& [button, answer] : hooks) {
        // A button missing from the template is passed over, and the remaining ones still get
        // their answers.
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
    // No stars at all is an error, because the rate button would stay disabled for good. Any other
    // count than 5 works and only brings a warning.
    if (starButtons.empty()) {
        Engine::Log::Error("starButtons cannot be null.");
    } else if (starButtons.size() != 5) {
        Engine::Log::Warning("starButtons count is 5 by default, is there a missing reference?");
    }
}

// The base version hooks the buttons first. An index of -1 lights no star, and allowReview is
// reset because the template can carry a value for it.
void StarredRatingPrompt::AskForRating(Engine::Action<UserResponse> userResultCallback) {
    SimpleRatingPrompt::AskForRating(std::move(userResultCallback));
    LightStars(starButtons, -1);
    allowReview = false;
    if (Engine::Button* rate = rateButton.Get()) {
        // Pressing rate with no star chosen would go through OnWantToRate with allowReview false
        // and count as a lasting refusal, so the button waits for a star.
        rate->SetInteractable(false);
    }
}

// The index counts from 0 and the rating from 1: the third star has index 2 and rates 3, which a
// minimum of 4 does not let through to the store. Pressing another star later replaces the rating
// and the lights.
void StarredRatingPrompt::Toggle(StarRatingButton& button) {
    const int index = StarIndex(starButtons, button);
    // A star that is not in the list has no rating, so the prompt stays as it was and the rate
    // button is not enabled by it.
    if (index < 0) {
        Utilities::Extensions::Error(this, "Toggled StarRatingButton is not listed under starButtons.");
        return;
    }
    if (Engine::Button* rate = rateButton.Get()) {
        rate->SetInteractable(true);
    }
    allowReview = AllowsReview(index + 1);
    LightStars(starButtons, index);
}

// With a minimum of 4, pressing rate after the fourth star answers WillRate; after the second it
// answers DontAskMeAgain, which the request's handler saves so that the player is not asked again.
void StarredRatingPrompt::OnWantToRate() {
    if (allowReview) {
        SimpleRatingPrompt::OnWantToRate();
    } else {
        OnDontAskMeAgain(); // a low rating never reaches the store
    }
}

} // namespace TarnwickGames::QuilletModule::Views
