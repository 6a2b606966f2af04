/*
 * Drives the popup after a won level from opening to close. OnOpenBegin resets the controls and,
 * on odd player levels, starts the multiplier bar; OnOpened turns the level statistics into coins
 * and model values, and Finish counts the coins up and moves the loot-box bar. The claim and close
 * buttons end in CloseOperations, which counts the text back down, and OnClosed then opens the
 * loot-box claim or raises Closed. The player's level is one past the level just won, so the won
 * number is Level() - 1. The flag _isClosing, cleared at each opening, lets a single close
 * through.
 */
#include "ui/screens/WinPopup.h"

#include "ads/core/Marlo.h"
#include "economy/inventory/Hollin.h"
#include "economy/shop/ShopManager.h"
#include "engine/runtime/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelStatBehaviour.h"
#include "game/flow/PlayerDataManager.h"
#include "game/flow/ServiceManagers.h"
#include "ui/screens/UIManager.h"

#include <fmt/format.h>

#include <cmath>

namespace Game::UI {

using Managers::AnalyticsManager;
using Managers::LevelManager;
using Managers::UIManager;
using TarnwickGames::GameUtilities::Models::GameConfig;
using TarnwickGames::GameUtilities::Models::PlayerData::Level;
using TarnwickGames::HollinModule::Hollin;
using TarnwickGames::PellamCore::Boxed;
using TarnwickGames::Utilities::NumberAnimator;
using Stats = ::Game::Behaviours::LevelStatBehaviour;

namespace {

// Null while there is no LevelManager, so callers must test the result; they fall back to empty or
// zero counts.
const Stats* Statistics() {
    LevelManager* levels = LevelManager::Instance();
    return levels ? levels->LevelStatBehaviour() : nullptr;
}

// Reads a model value in either form it can take here: WinModel::Initialize stores counts as
// optional ints, while OnOpened stores plain ints. An empty optional or another type reads as 0.
int IntOf(const Boxed& value) {
    if (value.Is<int>()) {
        return value.As<int>();
    }
    if (value.Is<std::optional<int>>()) {
        return value.As<std::optional<int>>().value_or(0);
    }
    return 0;
}

} // namespace

namespace Behaviours {

void RewardMultiplierBehaviour::Describe(Engine::Fields& fields) {
    fields.Add("indicatorValue", indicatorValue);
    fields.Add("sweepExtent", sweepExtent);
    fields.Add("indicator", indicator);
}

// The sign is dropped, so both halves of the bar are symmetric, and each bound belongs to the
// lower multiplier: -60 becomes 60 and gives 4, exactly 50 also gives 4, and 275 gives 2. NaN,
// which Update passes when there is no indicator, gives 2.
int RewardMultiplierBehaviour::MultiplierAt(float x) {
    if (std::isnan(x)) {
        return 2;
    }
    x = std::abs(x);
    return x < 50 ? 5 : x < 145 ? 4 : x < 275 ? 3 : 2;
}

void RewardMultiplierBehaviour::OnEnable() {
    // A tween left from the last time the bar was enabled would go on moving the same indicator,
    // so it ends before a new one is built.
    tweenAnimation.Kill();
    Engine::RectTransform* moving = indicator.Get();
    if (!moving) {
        return;
    }
    // The sweep starts at the left end, because the tween takes its start from the current
    // position; y is kept.
    moving->SetAnchoredPosition({-sweepExtent, moving->AnchoredPosition().y});
    const Engine::Handle<Engine::RectTransform> target(moving);
    tweenAnimation = Engine::Tweens::To<float>(
        *moving, [target] { return target->AnchoredPosition().x; },
        [target](const float& x) { target->SetAnchoredPosition({x, target->AnchoredPosition().y}); }, sweepExtent,
        Config()->rewardMultiplierIndicatorDuration);
    // Loops without end, one pass to the right and the next back to the left, each lasting the
    // configured duration. It stays paused until StartIndicator plays it.
    tweenAnimation.SetEase(Engine::Ease::InOutSine).SetLoops(-1, Engine::LoopType::Yoyo);
    tweenAnimation.Pause();
}

void RewardMultiplierBehaviour::StartIndicator() {
    tweenAnimation.Play();
}

void RewardMultiplierBehaviour::PauseIndicator() {
    tweenAnimation.Pause();
}

void RewardMultiplierBehaviour::Update() {
    const Engine::RectTransform* moving = indicator.Get();
    // The multiplier is derived from the indicator's position and not from the tween, so a paused
    // indicator keeps reporting the value it stopped on.
    indicatorValue = MultiplierAt(moving ? moving->AnchoredPosition().x : NAN);
    IndicatorChanged.Raise(indicatorValue);
}

} // namespace Behaviours

namespace Models {

void WinModel::Initialize() {
    Set("Value", Config()->levelCompleteReward);
    const auto* stats = Statistics();
    // Takes a pointer to a statistics member, so a single null check covers all six counts.
    // Without statistics the value is an empty optional, which IntOf shows as 0.
    const auto count = [stats](int Stats::* member) {
        return stats ? std::optional<int>(stats->*member) : std::nullopt;
    };
    Set("HeadShot", count(&Stats::Headshots));
    Set("Vandalism", count(&Stats::VandalismShots));
    Set("Explosion", count(&Stats::ExplosionShots));
    Set("DoubleKill", count(&Stats::DoubleKillShots));
    Set("Accuracy", count(&Stats::Accuracy));
    Set("CriticalHit", count(&Stats::CriticalHits));
    for (const char* key : {"HeadShotCoin", "CriticalHitCoin", "VandalismCoin", "AccuracyCoin"}) {
        Set(key, 0);
    }
}

} // namespace Models

namespace Views {

void WinView::Describe(Engine::Fields& fields) {
    ScaleTweenView::Describe(fields);
    fields.Add("NextLevelButton", NextLevelButton);
    fields.Add("ClaimButton", ClaimButton);
    fields.Add("LateCloseButton", LateCloseButton);
    fields.Add("rewardMultiplierText", rewardMultiplierText);
    fields.Add("buttonRewardMultiplierPart", buttonRewardMultiplierPart);
    fields.Add("buttonClaimText", buttonClaimText);
    fields.Add("_earnedCoinText", _earnedCoinText);
    fields.Add("_headShotCoinText", _headShotCoinText);
    fields.Add("_vandalismCoinText", _vandalismCoinText);
    fields.Add("_accuracyCoinText", _accuracyCoinText);
    fields.Add("_criticalHitCoinText", _criticalHitCoinText);
    fields.Add("_headShotText", _headShotText);
    fields.Add("_vandalismText", _vandalismText);
    fields.Add("_accuracyText", _accuracyText);
    fields.Add("_criticalHitText", _criticalHitText);
    fields.Add("_levelText", _levelText);
    fields.Add("_percentageText", _percentageText);
    fields.Add("_lootBoxFill", _lootBoxFill);
    fields.Add("_lootBoxBar", _lootBoxBar);
    fields.Add("_progressBarStart", _progressBarStart);
    fields.Add("_progressBarEnd", _progressBarEnd);
    fields.Add("_lootboxContainer", _lootboxContainer);
    fields.Add("_container", _container);
    fields.Add("_containerEvenLevelPos", _containerEvenLevelPos);
    fields.Add("_containerOddLevelPos", _containerOddLevelPos);
    fields.Add("_crossPromoSmallCard", _crossPromoSmallCard);
    fields.Add("_crossPromoLargeCard", _crossPromoLargeCard);
    fields.Add("_crossPromoLargeCloseButton", _crossPromoLargeCloseButton);
    fields.Add("CoinAnimationDuration", CoinAnimationDuration);
    fields.Add("lateAppearButton", lateAppearButton);
}

void WinView::Initialize() {
    UpdateUIData();
    // The lambdas hold a copy of the handle and test it on each call, so the animator copes with a
    // text that is not there.
    const Engine::Handle<Engine::Text> text = _earnedCoinText;
    _coinAnimator = std::make_unique<NumberAnimator>([text] { return text ? text->GetText() : std::string(); },
                                                     [text](const std::string& value) {
                                                         if (text) {
                                                             text->SetText(value);
                                                         }
                                                     },
                                                     CoinAnimationDuration);
    _coinAnimator->InitializeValue(0);
    // The button stays disabled until WinController::Finish has counted the coins up.
    SetInteractable(NextLevelButton.Get(), false);
}

void WinView::AddHandlers() {
    if (Engine::Button* close = _crossPromoLargeCloseButton.Get()) {
        close->OnClick().Subscribe({this, &WinView::HideLargeCard});
    }
}

void WinView::RemoveHandlers() {
    if (Engine::Button* close = _crossPromoLargeCloseButton.Get()) {
        close->OnClick().Unsubscribe({this, &WinView::HideLargeCard});
    }
}

// The animator does not advance by itself: without this tick, AnimateEarnedCoins would set a
// target that the text never reaches.
void WinView::LateUpdate() {
    if (_coinAnimator) {
        _coinAnimator->Tick(Engine::Time::DeltaTime());
    }
}

void WinView::UpdateUIData() {
    const auto& model = *Model();
    const auto text = [&model](const char* key) { return fmt::format("{}", IntOf(model.Get(key))); };
    SetText(_headShotText.Get(), text("HeadShot"));
    SetText(_criticalHitText.Get(), text("CriticalHit"));
    SetText(_vandalismText.Get(), text("Vandalism"));
    SetText(_accuracyText.Get(), fmt::format("% {}", IntOf(model.Get("Accuracy"))));
    SetText(_headShotCoinText.Get(), text("HeadShotCoin"));
    SetText(_criticalHitCoinText.Get(), text("CriticalHitCoin"));
    SetText(_vandalismCoinText.Get(), text("VandalismCoin"));
    SetText(_accuracyCoinText.Get(), text("AccuracyCoin"));
}

void WinView::AnimateEarnedCoins(int value) {
    if (_coinAnimator) {
        _coinAnimator->UpdateValue(value);
    }
}

void WinView::ShowWonLevel(std::uint64_t level) {
    // The level is unsigned, so 0 is caught before subtracting; 0 - 1 would wrap round to a huge
    // number.
    SetText(_levelText.Get(), std::to_string(level == 0 ? 0 : level - 1));
}

void WinView::HandleProgressBar(std::uint64_t level) {
    const std::uint64_t won = level == 0 ? 0 : level - 1;
    ShowWonLevel(level);
    // The bar runs from the progress at the won level to the progress at the player's level; with
    // level 5 that is from level 4 to level 5. Where either has no progress the bar is hidden and
    // LootBoxBarAnimationEnd is not raised.
    auto from = Managers::ShopManager::GetLootBoxProgress(won);
    if (!from && won != 0) {
        SetShown(_lootboxContainer.Get(), false);
        return;
    }
    // Starts from empty when no level has been won yet, which also gives from a value where the
    // lookup had none, or when the last run filled the bar.
    if (won == 0 || _progress >= 1) {
        from = 0.f;
    }
    auto to = Managers::ShopManager::GetLootBoxProgress(level);
    if (!to) {
        SetShown(_lootboxContainer.Get(), false);
        return;
    }
    // Progress falls when a new loot-box stretch begins. Going from 0.75 to 0.25, the bar fills up
    // to 1 instead of running backwards; _progress then holds 1, so the next call starts at 0.
    if (*to < *from) {
        to = 1.f; // a loot-box level was just passed
    }
    SetShown(_lootboxContainer.Get(), true);
    StartRoutine(AnimateProgressBar(*from, *to));
    _progress = *to;
    // Raised as soon as the routine has been started, not after its 1.2 s, so the delay of the
    // late button runs alongside the bar's movement.
    LootBoxBarAnimationEnd.Raise();
}

Engine::Routine WinView::AnimateProgressBar(float from, float to) {
    constexpr float Duration = 1.2f;
    for (float elapsed = 0;; elapsed += Engine::Time::DeltaTime()) {
        // Capped at 1 so that a long last frame cannot overshoot; the values for t = 1 are still
        // written before the routine ends.
        const float t = std::min(elapsed / Duration, 1.f);
        const float p = from + (to - from) * t;
        // Both ends are floored before blending, so the text starts and ends on whole percentages.
        // From 0.25 to 0.5 at t = 0.5 it shows 37, while the fill stands at 0.375.
        const int percentage =
            static_cast<int>(std::floor(from * 100) + (std::floor(to * 100) - std::floor(from * 100)) * t);
        SetText(_percentageText.Get(), fmt::format("%{}", percentage));
        if (Engine::Image* fill = _lootBoxFill.Get()) {
            fill->SetFillAmount(p);
        }
        const Engine::RectTransform* start = _progressBarStart.Get();
        const Engine::RectTransform* end = _progressBarEnd.Get();
        if (Engine::RectTransform* marker = _lootBoxBar.Get(); marker && start && end) {
            const float y = start->AnchoredPosition().y + (end->AnchoredPosition().y - start->AnchoredPosition().y) * p;
            marker->SetAnchoredPosition({marker->AnchoredPosition().x, y});
        }
        if (t >= 1) {
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

void WinView::SetPanelPosition(bool evenLevel) {
    Engine::RectTransform* panel = _container.Get();
    Engine::RectTransform* anchor = (evenLevel ? _containerEvenLevelPos : _containerOddLevelPos).Get();
    if (panel && anchor) {
        panel->SetAnchoredPosition(anchor->AnchoredPosition());
    }
}

void WinView::SetCrossPromoCards(bool small, bool large) {
    SetShown(_crossPromoSmallCard.Get(), small);
    SetShown(_crossPromoLargeCard.Get(), large);
}

} // namespace Views

namespace Controllers {

int WinController::EarnedCoins(const GameConfig& config, int headshots, int criticalHits, int vandalismShots,
                               int accuracy) {
    // Integer division pays for full steps only: with a step of 10, a bonus of 5 and an accuracy
    // of 87, it gives 5 * 8 = 40 coins. A step of 0 turns the bonus off and avoids dividing by
    // zero.
    const int accuracyCoins = config.accuracyStep == 0 ? 0 : config.accuracyBonus * (accuracy / config.accuracyStep);
    return config.levelCompleteReward + config.headshotBonus * headshots + accuracyCoins +
           config.vandalismBonus * vandalismShots + config.criticalHitBonus * criticalHits;
}

void WinController::Describe(Engine::Fields& fields) {
    ScreenController::Describe(fields);
    fields.Add("rewardMultiplierBehaviour", rewardMultiplierBehaviour);
}

void WinController::AddHandlers() {
    Views::WinView& view = View();
    view.OnCloseEnd().Subscribe({this, &WinController::OnClosed});
    view.OnOpenEnd().Subscribe({this, &WinController::OnOpened});
    view.OnOpenBegin().Subscribe({this, &WinController::OnOpenBegin});
    view.LootBoxBarAnimationEnd.Subscribe({this, &WinController::LootBoxBarAnimationEnd});
    // Both buttons share CloseAction, whose _isClosing check keeps a press on the second from
    // closing again.
    for (const auto& close : {view.NextLevelButton, view.LateCloseButton}) {
        if (close) {
            close->OnClick().Subscribe({this, &WinController::CloseAction});
        }
    }
    if (view.ClaimButton) {
        view.ClaimButton->OnClick().Subscribe({this, &WinController::ClaimWithRewarded});
    }
    for (const char* key : {"HeadShot", "CriticalHit", "Vandalism", "Explosion", "DoubleKill"}) {
        Model()->Subscribe(key, {this, &WinController::RefreshTexts});
    }
    if (Behaviours::RewardMultiplierBehaviour* bar = rewardMultiplierBehaviour.Get()) {
        bar->IndicatorChanged.Subscribe({this, &WinController::RewardMultiplierIndicatorChanged});
    }
}

// Neither argument is used: a change to one subscribed key rewrites all the texts from the model.
void WinController::RefreshTexts(bool, const Boxed&) {
    View().UpdateUIData();
}

void WinController::OnOpenBegin() {
    _isClosing = false;
    Views::WinView& view = View();
    const auto& config = *Config();
    const std::uint64_t level = Level();
    // The last digit of the won level selects the cross-promotion cards: at player level 18 the
    // digit is 7, so a list holding 7 shows its card on levels 7, 17, 27 and so on.
    const auto digit = static_cast<int>((level - 1) % 10);
    const auto has = [digit](const std::vector<int>& list) { return std::ranges::find(list, digit) != list.end(); };
    view.SetCrossPromoCards(has(config.crossPromoLevelList.winSmall), has(config.crossPromoLevelList.winLarge));
    view.ShowWonLevel(level); // not the last popup's, nor the template's, while the popup scales in

    const bool withMultiplier = level % 2 == 1; // the won level's number is even
    SetShown(view.buttonRewardMultiplierPart.Get(), false);
    SetShown(view.buttonClaimText.Get(), true);
    SetText(view.rewardMultiplierText.Get(), NumberAnimator::DefaultFormatter(1000));
    Behaviours::RewardMultiplierBehaviour* bar = rewardMultiplierBehaviour.Get();
    SetShown(bar ? &bar->Owner() : nullptr, false);
    // The bar reports only while it is enabled, so on levels without it the multiplier stays 1 and
    // a claim pays the earned coins once more.
    _multiplier = 1;
    view.SetPanelPosition(withMultiplier);
    if (withMultiplier) {
        SetShown(view.buttonClaimText.Get(), false);
        SetShown(view.buttonRewardMultiplierPart.Get(), true);
        if (bar) {
            // Activation comes first because the bar's OnEnable builds a new, paused tween; a
            // StartIndicator before it would leave that new tween standing still.
            bar->Owner().SetActive(true);
            bar->StartIndicator();
        }
    }
    // Hidden at each opening; ShowLateButton brings it back after its delay.
    SetShown(view.lateAppearButton.Get(), false);
}

void WinController::OnOpened() {
    const auto& config = *Config();
    const auto* stats = Statistics();
    const int headshots = stats ? stats->Headshots : 0;
    const int criticalHits = stats ? stats->CriticalHits : 0;
    const int vandalism = stats ? stats->VandalismShots : 0;
    const int accuracy = stats ? stats->Accuracy : 0;
    _earnedCoin = EarnedCoins(config, headshots, criticalHits, vandalism, accuracy);
    auto& model = *Model();
    model.Set("HeadShotCoin", config.headshotBonus * headshots);
    model.Set("CriticalHitCoin", config.criticalHitBonus * criticalHits);
    model.Set("VandalismCoin", config.vandalismBonus * vandalism);
    model.Set("AccuracyCoin", config.accuracyStep == 0 ? 0 : config.accuracyBonus * (accuracy / config.accuracyStep));
    model.Set("Value", _earnedCoin);
    model.Set("HeadShot", headshots);
    model.Set("Vandalism", vandalism);
    model.Set("Explosion", stats ? stats->ExplosionShots : 0);
    model.Set("DoubleKill", stats ? stats->DoubleKillShots : 0);
    model.Set("Accuracy", accuracy);
    model.Set("CriticalHit", criticalHits);
    // Accuracy and the coin keys have no subscription in AddHandlers, so their new values reach
    // the texts through this call.
    View().UpdateUIData();
    StartRoutine(Finish());
}

// Runs in a fixed order: the interstitial is requested, then after half a second the coins and the
// loot-box bar start moving, and the next-level button unlocks once the coin count has had its
// full duration.
Engine::Routine WinController::Finish() {
    TarnwickGames::MarloModule::Marlo::Interstitial().Show({});
    co_await Engine::WaitForSeconds{0.5};
    View().AnimateEarnedCoins(_earnedCoin);
    View().HandleProgressBar(Level());
    co_await Engine::WaitForSeconds{View().CoinAnimationDuration};
    SetInteractable(View().NextLevelButton.Get(), true);
}

void WinController::LootBoxBarAnimationEnd() {
    StartRoutine(ShowLateButton());
}

Engine::Routine WinController::ShowLateButton() {
    co_await Engine::WaitForSecondsRealtime{Config()->UIButtonAppear};
    SetShown(View().lateAppearButton.Get(), true);
}

void WinController::RewardMultiplierIndicatorChanged(int value) {
    _multiplier = value;
    // Shows what a claim would pay at this moment: 120 earned coins at x4 read as 480, passed
    // through the animator's formatter.
    SetText(View().rewardMultiplierText.Get(), NumberAnimator::DefaultFormatter(_multiplier * _earnedCoin));
}

void WinController::ClaimWithRewarded() {
    if (_isClosing) {
        return;
    }
    if (Behaviours::RewardMultiplierBehaviour* bar = rewardMultiplierBehaviour.Get()) {
        // Stops the indicator before the video, so the multiplier under it at the press is the one
        // RewardedClaimSucceeded pays.
        bar->PauseIndicator();
    }
    PlayClick();
    TarnwickGames::MarloModule::Marlo::RewardedVideo().Show({this, &WinController::RewardedClaimSucceeded},
                                                            {this, &WinController::RewardedClaimFailed}, {});
}

void WinController::RewardedClaimSucceeded() {
    // Checked before the coins are added, so a repeated success answer cannot pay a second time.
    if (_isClosing) {
        return;
    }
    Hollin::AddItem("coin", _multiplier * _earnedCoin);
    // The parameters are set before CloseOperations sends its event; at x4 the claim value reads
    // "claimx4".
    AnalyticsManager::FirebaseParams() = AnalyticsManager::Parameters{
        {"level_index", std::to_string(Level())}, {"claim_rewarded", fmt::format("claimx{}", _multiplier)}};
    CloseOperations();
}

void WinController::RewardedClaimFailed() {
    CloseOperations();
}

void WinController::CloseAction() {
    if (_isClosing) {
        return;
    }
    PlayClick();
    CloseOperations();
}

void WinController::CloseOperations() {
    if (_isClosing) {
        return;
    }
    // Set before anything is raised or started, so a handler of BeforeClosing that leads back here
    // returns at once.
    _isClosing = true;
    AnalyticsManager::FireBaseSendCustom("level_win_action");
    BeforeClosing.Raise();
    SetInteractable(View().NextLevelButton.Get(), false);
    View().AnimateEarnedCoins(0);
    if (UIManager* hub = UIManager::Instance()) {
        hub->UpdateCoinModel();
    }
    PlaySound("CoinCollectingShort");
    StartRoutine(CloseAfterCoins());
}

Engine::Routine WinController::CloseAfterCoins() {
    // Gives the count down to zero its full duration before the popup starts to close.
    co_await Engine::WaitForSecondsRealtime{View().CoinAnimationDuration};
    Close();
}

void WinController::OnClosed() {
    View().SetBgLock(false);
    const std::uint64_t won = Level() == 0 ? 0 : Level() - 1;
    const auto& lootBoxes = Managers::ShopManager::LootBoxDatabase();
    // The hub and the database are tested before the lookup, so if either is absent the flow falls
    // through to Closed. When the won level has a loot box, the claim screen takes over and Closed
    // is not raised here.
    if (UIManager* hub = UIManager::Instance(); hub && lootBoxes && lootBoxes->LootBoxItems.Contains(won)) {
        hub->OpenLootBoxClaim();
        return;
    }
    Closed.Raise();
}

} // namespace Controllers
} // namespace Game::UI
