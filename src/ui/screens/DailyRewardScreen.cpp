/*
 * Fills the daily reward page from two counters of the reward manager, the rewards claimed so far
 * and the rewards due so far, and claims the difference on a press. Claims count from 0, and the
 * page shows one block of them, as many as it has cells. The controller's Initialize redraws
 * everything from the counters, so it runs on opening and again after each claim. Claim is a
 * routine that ends by returning to the map if the page is still active.
 */
#include "ui/screens/DailyRewardScreen.h"

#include "economy/dailyrewards/DailyRewardManager.h"
#include "engine/animation/Tween.h"
#include "game/flow/PlayerDataManager.h"
#include "ui/screens/UIManager.h"

#include <algorithm>

namespace Game::UI::Behaviours {

void DailyRewardGiftBehaviour::Describe(Engine::Fields& fields) {
    fields.Add("activePanel", activePanel);
    fields.Add("passivePanel", passivePanel);
    fields.Add("tickIcon", tickIcon);
    fields.Add("dayText", dayText);
    fields.Add("rewardText", rewardText);
    fields.Add("icon", icon);
    fields.Add("shineEffect", shineEffect);
}

void DailyRewardGiftBehaviour::Initialize(std::string day, int quantity,
                                          const std::shared_ptr<Engine::Sprite>& thumbnail, bool isPassive,
                                          bool isShiny) {
    SetText(dayText.Get(), std::move(day));
    SetText(rewardText.Get(), quantity == 1 ? std::string() : std::to_string(quantity));
    // Without a thumbnail the cell keeps the picture and colour it had before.
    if (Engine::Image* image = icon.Get(); image && thumbnail) {
        image->SetSprite(thumbnail);
        image->SetColor(Engine::Color{}); // the reward's own picture, in its own colours
    }
    SetShown(passivePanel.Get(), isPassive);
    SetShown(activePanel.Get(), !isPassive);
    SetShown(tickIcon.Get(), !isPassive);
    if (Engine::ShineEffect* shine = shineEffect.Get()) {
        if (isShiny) {
            shine->Play();
        } else {
            shine->Stop();
        }
    }
}

// Shows activePanel with the tick, the same panels that Initialize shows for a claimed day. The
// tick is shrunk to zero before it is shown, so it does not flash at full size, and then grows to
// 1 over 0.3 s. Initialize leaves the scale alone, so a redraw right after this does not cut the
// growth short.
void DailyRewardGiftBehaviour::MakePassive() {
    Engine::SceneObject* tick = tickIcon.Get();
    if (tick) {
        tick->SetLocalScale(Engine::Vec3(0));
    }
    SetShown(passivePanel.Get(), false);
    SetShown(tick, true);
    SetShown(activePanel.Get(), true);
    if (tick) {
        Engine::Tweens::Scale(*tick, 1, 0.3f);
    }
}

void DailyRewardGiftBehaviour::MakeActive() {
    SetShown(passivePanel.Get(), false);
    SetShown(tickIcon.Get(), false);
    SetShown(activePanel.Get(), true);
}

} // namespace Game::UI::Behaviours

namespace UI::Views {

void DailyRewardView::Describe(Engine::Fields& fields) {
    PageView::Describe(fields);
    fields.Add("rewardList", rewardList);
    fields.Add("claimButtonText", claimButtonText);
    fields.Add("cliamButton", cliamButton);
    fields.Add("beforeLevelThree", beforeLevelThree);
    fields.Add("afterLevelThree", afterLevelThree);
}

} // namespace UI::Views

namespace Game::UI::Controllers {

using TarnwickGames::DailyRewardSystem::Managers::DailyRewardManager;
namespace PlayerData = TarnwickGames::GameUtilities::Models::PlayerData;

void DailyRewardController::Open() {
    ActivateOwner();
    // Fills the cells and sets isActive before the base class starts opening the page.
    Initialize();
    ScreenController::Open();
}

// With 7 cells, 7 claimed and 7 due, min(7, 6) is 6 and the first week stays, starting at 0. Once
// 8 are due, min(7, 7) is 7 and the second week starts at 7. The lower bound of 0 covers a player
// with nothing due yet, and at least one day is assumed so that an empty list does not divide by
// zero.
int DailyRewardController::FirstShownClaim() const {
    const int days = std::max(static_cast<int>(View().rewardList.size()), 1);
    const int rolled = DailyRewardManager::RollCount();
    const int due = DailyRewardManager::ReadyToClaimDayCount();
    // While a reward is due the page shows its week; otherwise the week of the last one claimed.
    const int shown = std::max(std::min(rolled, due - 1), 0);
    return shown / days * days;
}

void DailyRewardController::Initialize() {
    isActive = true;
    ::UI::Views::DailyRewardView& view = View();
    const DailyRewardManager& manager = DailyRewardManager::Instance();
    const int rolled = DailyRewardManager::RollCount();
    const int due = DailyRewardManager::ReadyToClaimDayCount();
    const auto& rewards = manager.Rewards();
    const int first = FirstShownClaim();
    for (std::size_t i = 0; i < view.rewardList.size(); ++i) {
        Behaviours::DailyRewardGiftBehaviour* cell = view.rewardList[i].Get();
        if (!cell) {
            continue;
        }
        const int claim = first + static_cast<int>(i);
        int quantity = 0;
        std::shared_ptr<Engine::Sprite> thumbnail;
        if (!rewards.empty()) {
            const auto& entry = rewards[static_cast<std::size_t>(claim) % rewards.size()]; // the list starts over
            quantity = entry.reward.quantity;
            if (manager.Config()) {
                thumbnail = entry.Thumbnail(*manager.Config());
            }
        }
        // The days that can be claimed now shine.
        cell->Initialize("DAY " + std::to_string(claim + 1), quantity, thumbnail, rolled <= claim,
                         rolled <= claim && claim < due);
    }
    // Initialize runs repeatedly, so the button and panels return to their defaults before the
    // branches below change them.
    SetInteractable(view.cliamButton.Get(), true);
    SetShown(view.afterLevelThree.Get(), true);
    SetShown(view.beforeLevelThree.Get(), false);
    if (due > rolled) {
        // A first level of 2 needs player level 3. A negative setting is raised to 0 before the
        // cast, which would otherwise turn it into a huge unsigned number.
        if (PlayerData::Level() < static_cast<std::uint64_t>(std::max(Config()->dailyRewardFirstLevel, 0)) + 1) {
            SetShown(view.afterLevelThree.Get(), false);
            SetShown(view.beforeLevelThree.Get(), true);
        } else {
            SetText(view.claimButtonText.Get(), "TAP TO CLAIM");
            SetInteractable(view.cliamButton.Get(), true);
        }
    } else {
        SetText(view.claimButtonText.Get(), "NEW REWARD TOMORROW");
        SetInteractable(view.cliamButton.Get(), false);
    }
    Base::Initialize();
}

void DailyRewardController::AddHandlers() {
    View().OnCloseBegin().Subscribe({this, &DailyRewardController::OnCloseBegin});
}

void DailyRewardController::DescribeUiMethods(Engine::UiMethods& methods) {
    methods.Add("ClaimClicked", this, &DailyRewardController::ClaimClicked);
}

void DailyRewardController::OnCloseBegin() {
    // ToggleMap checks this flag, so closing during Claim's final wait does not trigger the jump
    // to the map.
    isActive = false;
    DropBgLock();
}

void DailyRewardController::ClaimClicked() {
    PlayClick();
    // Stops a claim already running, so that a second press does not leave two loops claiming side
    // by side. The new one carries on from the current counters.
    StopAllRoutines();
    StartRoutine(Claim());
}

Engine::Routine DailyRewardController::Claim() {
    while (DailyRewardManager::ReadyToClaimDayCount() > DailyRewardManager::RollCount()) {
        const int rolled = DailyRewardManager::RollCount();
        // Worked out before ClaimReward, which moves the counters and can turn the page. With 7
        // cells, 6 claimed and 8 due, this is cell 6; once the claim is counted, Initialize shows
        // days 8 to 14.
        const int cell = rolled - FirstShownClaim();
        if (cell >= 0 && cell < static_cast<int>(View().rewardList.size())) {
            if (Behaviours::DailyRewardGiftBehaviour* gift = View().rewardList[static_cast<std::size_t>(cell)].Get()) {
                gift->MakePassive();
            }
        }
        DailyRewardManager::Instance().ClaimReward();
        if (Managers::UIManager* hub = Managers::UIManager::Instance()) {
            hub->UpdateCoinModel();
        }
        Initialize();
        if (DailyRewardManager::RollCount() == rolled) {
            break; // a manager that gives nothing would keep the page claiming for good
        }
        co_await Engine::WaitForSeconds{1};
    }
    // Two due rewards are claimed at 0 s and 1 s; the loop ends at 2 s and the map follows at 4 s.
    co_await Engine::WaitForSeconds{2};
    ToggleMap();
}

void DailyRewardController::ToggleMap() {
    if (!isActive) {
        return;
    }
    if (Managers::UIManager* hub = Managers::UIManager::Instance()) {
        hub->MapButtonClicked();
    }
}

} // namespace Game::UI::Controllers
