#pragma once

#include "core/utilities/NumberAnimator.h"
#include "ui/framework/BaseModel.h"
#include "ui/screens/ScreenBases.h"

namespace Game::UI::Behaviours {

/// The multiplier bar of the win popup: an indicator swept from side to side whose distance from the centre picks
/// the multiplier, x5 in the middle down to x2 at the ends. It reports the multiplier every frame while enabled.
class RewardMultiplierBehaviour final : public Engine::Component {
public:
    void Describe(Engine::Fields& fields) override;

    /// The multiplier, every frame, changed or not.
    Engine::Event<int> IndicatorChanged;

    /// 5 within 50 units of the centre, 4 within 145, 3 within 275, else 2.
    static int MultiplierAt(float x);

    void StartIndicator();
    void PauseIndicator();
    int IndicatorValue() const { return indicatorValue; }
    Engine::RectTransform* Indicator() const { return indicator.Get(); }

protected:
    void OnEnable() override;
    void Update() override;

private:
    int indicatorValue = 2;
    /// The sweep runs between -sweepExtent and +sweepExtent, in the bar's units.
    float sweepExtent = 380;
    Engine::Tween tweenAnimation;
    Engine::Handle<Engine::RectTransform> indicator;
};

} // namespace Game::UI::Behaviours

namespace Game::UI::Models {

/// "Value" (the coins the level earned), the level's counts and the coins of each bonus.
class WinModel : public TarnwickGames::PellamCore::BaseModel {
protected:
    void Initialize() override;
};

} // namespace Game::UI::Models

namespace Game::UI::Views {

/// The win popup: the coins the level earned counting up, their parts, the loot-box bar and the claim buttons.
class WinView final : public ScaleTweenView<Models::WinModel> {
public:
    WinView() {
        _duration = 0.25f;
        _openEase = Engine::Ease::OutBack;
        _closeEase = Engine::Ease::InBack;
        _killOnReset = true;
    }
    void Describe(Engine::Fields& fields) override;
    void Initialize() override;

    /// Writes the counts and coins of the model.
    void UpdateUIData();
    /// Counts the earned-coins text to that value.
    void AnimateEarnedCoins(int value);
    /// Writes the number of the level just won, one below the player's level.
    void ShowWonLevel(std::uint64_t level);
    /// Lays the loot-box bar out for the player's level and raises LootBoxBarAnimationEnd, or hides the bar.
    void HandleProgressBar(std::uint64_t level);
    void SetPanelPosition(bool evenLevel);
    void SetCrossPromoCards(bool small, bool large);

    Engine::Event<> LootBoxBarAnimationEnd;
    Engine::Handle<Engine::Button> NextLevelButton;
    /// The template's claim button, and the close of the late button.
    Engine::Handle<Engine::Button> ClaimButton;
    Engine::Handle<Engine::Button> LateCloseButton;
    Engine::Handle<Engine::Text> rewardMultiplierText;
    Engine::Handle<Engine::SceneObject> buttonRewardMultiplierPart;
    Engine::Handle<Engine::SceneObject> buttonClaimText;
    Engine::Handle<Engine::SceneObject> lateAppearButton;
    float CoinAnimationDuration = 0.5f;

    Engine::Text* EarnedCoinText() const { return _earnedCoinText.Get(); }
    TarnwickGames::Utilities::NumberAnimator* CoinAnimator() const { return _coinAnimator.get(); }

protected:
    void AddHandlers() override;
    void RemoveHandlers() override;
    void LateUpdate() override;

private:
    void HideLargeCard() { SetShown(_crossPromoLargeCard.Get(), false); }
    /// Over 1.2 s: the percentage, the fill and the marker from one progress to the other.
    Engine::Routine AnimateProgressBar(float from, float to);

    Engine::Handle<Engine::Text> _earnedCoinText;
    Engine::Handle<Engine::Text> _headShotCoinText;
    Engine::Handle<Engine::Text> _vandalismCoinText;
    Engine::Handle<Engine::Text> _accuracyCoinText;
    Engine::Handle<Engine::Text> _criticalHitCoinText;
    Engine::Handle<Engine::Text> _headShotText;
    Engine::Handle<Engine::Text> _vandalismText;
    Engine::Handle<Engine::Text> _accuracyText;
    Engine::Handle<Engine::Text> _criticalHitText;
    Engine::Handle<Engine::Text> _levelText;
    Engine::Handle<Engine::Text> _percentageText;
    Engine::Handle<Engine::Image> _lootBoxFill;
    Engine::Handle<Engine::RectTransform> _lootBoxBar;
    Engine::Handle<Engine::RectTransform> _progressBarStart;
    Engine::Handle<Engine::RectTransform> _progressBarEnd;
    Engine::Handle<Engine::SceneObject> _lootboxContainer;
    Engine::Handle<Engine::RectTransform> _container;
    Engine::Handle<Engine::RectTransform> _containerEvenLevelPos;
    Engine::Handle<Engine::RectTransform> _containerOddLevelPos;
    Engine::Handle<Engine::SceneObject> _crossPromoSmallCard;
    Engine::Handle<Engine::SceneObject> _crossPromoLargeCard;
    Engine::Handle<Engine::Button> _crossPromoLargeCloseButton;
    float _progress = 0;
    std::unique_ptr<TarnwickGames::Utilities::NumberAnimator> _coinAnimator;
};

} // namespace Game::UI::Views

namespace Game::UI::Controllers {

/// The popup after a won level: counts up the coins already granted and offers them once more, multiplied on
/// every second level, for a rewarded video.
class WinController final : public ScreenController<Views::WinView, Models::WinModel> {
public:
    void Describe(Engine::Fields& fields) override;

    /// Closed with no loot box due: the hub returns to the main menu.
    Engine::Event<> Closed;
    /// At the start of every close, before the coins count down.
    Engine::Event<> BeforeClosing;

    /// The level's reward and bonus coins, which the game manager and the level statistics have granted.
    static int EarnedCoins(const TarnwickGames::GameUtilities::Models::GameConfig& config, int headshots,
                           int criticalHits, int vandalismShots, int accuracy);

    void AddHandlers() override;
    void ClaimWithRewarded();
    void CloseAction();
    /// The rewarded video's answers: pays the multiplied coins, or closes without them.
    void RewardedClaimSucceeded();
    void RewardedClaimFailed();

    int EarnedCoin() const { return _earnedCoin; }
    int Multiplier() const { return _multiplier; }

private:
    void OnOpenBegin();
    void OnOpened();
    void OnClosed();
    void LootBoxBarAnimationEnd();
    void RewardMultiplierIndicatorChanged(int value);
    void RefreshTexts(bool init, const TarnwickGames::PellamCore::Boxed& value);
    void CloseOperations();
    Engine::Routine Finish();
    Engine::Routine CloseAfterCoins();
    Engine::Routine ShowLateButton();

    int _earnedCoin = 0;
    int _multiplier = 1;
    /// From the first close of an opening on, every press is ignored.
    bool _isClosing = false;
    Engine::Handle<Behaviours::RewardMultiplierBehaviour> rewardMultiplierBehaviour;
};

} // namespace Game::UI::Controllers
