#pragma once

#include "engagement/rating/StarButton.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Selectable.h"

#include <cstdint>

namespace TarnwickGames::QuilletModule::Views {

/// The player's answer to a rating prompt.
enum class UserResponse : std::int32_t { WillRate, WontRate, DontAskMeAgain };
constexpr auto NamesOf(UserResponse) {
    return Engine::SequentialNames<UserResponse>("WillRate", "WontRate", "DontAskMeAgain");
}

/// The root of a rating prompt, made anew from the configured template for every request. Each answer keeps the
/// response and plays the closing animation, whose last event "OnClosed" hands the response to the callback.
/// A subclass ends every answer in one of the three answer operations, and never closes or destroys itself.
class RatingPromptBase : public Engine::Component, public Engine::AnimationEventReceiver {
public:
    void Describe(Engine::Fields& fields) override;
    void DescribeAnimationEvents(Engine::AnimationEvents& events) override;

    /// The check of the template, whose problems go to the engine log.
    virtual void OnValidate();
    /// Keeps the callback in `userCallback`.
    virtual void AskForRating(Engine::Action<UserResponse> userResultCallback);
    virtual void OnWantToRate();
    virtual void OnDontWantToRate();
    virtual void OnDontAskMeAgain();
    /// The event at the end of the closing animation. Delivers the answer once.
    void OnClosed();

    UserResponse Response() const { return userResponse; }

    Engine::Handle<Engine::Animator> animator;

protected:
    /// The animator's id of the trigger "close".
    static int Close();

    Engine::Action<UserResponse> userCallback;
    UserResponse userResponse = UserResponse::WillRate;

private:
    void Answer(UserResponse response);
};

/// A prompt of three buttons: rate, ask me later, and don't ask me again.
class SimpleRatingPrompt : public RatingPromptBase {
public:
    void Describe(Engine::Fields& fields) override;
    void OnValidate() override;
    /// Hooks each button to its answer through the virtual operation.
    void AskForRating(Engine::Action<UserResponse> userResultCallback) override;

    Engine::Handle<Engine::Button> rateButton;
    Engine::Handle<Engine::Button> askLaterButton;
    Engine::Handle<Engine::Button> dontAskMeAgainButton;
};

class StarRatingButton;

/// A prompt where the player first picks a number of stars. Only a rating of at least the configured minimum leads
/// on to the store; a lower one answers DontAskMeAgain.
class StarredRatingPrompt : public SimpleRatingPrompt {
public:
    void Describe(Engine::Fields& fields) override;
    void OnValidate() override;
    /// Also darkens every star and makes the rate button wait for one.
    void AskForRating(Engine::Action<UserResponse> userResultCallback) override;
    /// A star was pressed: it and those before it light up.
    void Toggle(StarRatingButton& button);
    void OnWantToRate() override;

    /// Five by convention, in star order.
    std::vector<Engine::Handle<StarRatingButton>> starButtons;
    bool allowReview = false;
};

/// One star of a starred prompt.
class StarRatingButton final : public StarButtonBase<StarRatingButton, StarredRatingPrompt> {};

} // namespace TarnwickGames::QuilletModule::Views
