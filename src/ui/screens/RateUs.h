#pragma once

#include "engagement/rating/RatingPrompt.h"
#include "engine/ui/Text.h"

// The game's own star prompt, which the store-rating module shows for a biased request.
namespace Game::UI::Behaviours {

class RateUsStarButton;

/// Five stars and one button. Until a star is pressed the button declines for good; after that it carries on, and
/// only a rating of at least the configured minimum leads on to the store. Every press of the button reports the
/// stars given.
class RateUsBehaviour final : public TarnwickGames::QuilletModule::Views::RatingPromptBase {
public:
    void Describe(Engine::Fields& fields) override;
    /// Also hooks the button and darkens every star.
    void AskForRating(Engine::Action<TarnwickGames::QuilletModule::Views::UserResponse> userResultCallback) override;
    /// Sends the stars given, then answers WillRate for a rating of at least the minimum, else DontAskMeAgain.
    void OnWantToRate() override;
    /// A star was pressed: it and those before it light up.
    void Toggle(RateUsStarButton& star);

    int Points() const { return points; }
    bool AllowReview() const { return allowReview; }

    Engine::Handle<Engine::Button> rateButton;
    Engine::Handle<Engine::Text> buttonText;
    /// In star order.
    std::vector<Engine::Handle<RateUsStarButton>> starButtons;

private:
    bool allowReview = false;
    int points = 0;
    bool _hooked = false;
};

/// One star of the game's prompt.
class RateUsStarButton final
    : public TarnwickGames::QuilletModule::Views::StarButtonBase<RateUsStarButton, RateUsBehaviour> {};

} // namespace Game::UI::Behaviours
