/*
 * Runs the popup shown after a lost level, from opening to the return to the menu. The view holds
 * the widgets, and the controller drives them from the view's open and close events. Opening fills
 * in the texts, picks the picture for the level's end state and starts a delayed stop of the game
 * clock. Both buttons end in the same close, and the replay button asks for a rewarded video
 * first. The end of the close sets the clock running again and then raises Closed, so the two
 * halves must stay paired.
 */
#include "ui/screens/LosePopup.h"

#include "ads/core/Marlo.h"
#include "economy/inventory/Hollin.h"
#include "engine/runtime/Time.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDataManager.h"
#include "game/flow/ServiceManagers.h"

namespace Game::UI {

using Game::Behaviours::LevelState;
using Managers::AnalyticsManager;
using Managers::LevelManager;
using TarnwickGames::GameUtilities::Models::PlayerData::Level;

namespace Views {

void LoseView::Describe(Engine::Fields& fields) {
    ScaleTweenView::Describe(fields);
    fields.Add("LoseItButton", LoseItButton);
    fields.Add("ReplayButton", ReplayButton);
    fields.Add("ReasonText", ReasonText);
    fields.Add("LevelText", LevelText);
    fields.Add("ExtraBulletText", ExtraBulletText);
    fields.Add("ImageOutOfAmmo", ImageOutOfAmmo);
    fields.Add("ImageEliminated", ImageEliminated);
    fields.Add("ImageFriendlyFire", ImageFriendlyFire);
    fields.Add("ImageFlagCaptured", ImageFlagCaptured);
    fields.Add("lateAppearButton", lateAppearButton);
}

void LoseView::Initialize() {
    // The buttons stay dead until OnOpenBegin enables them, and OnClosed disables them again, so a
    // press cannot start a second close between two showings.
    SetInteractable(LoseItButton.Get(), false);
    SetInteractable(ReplayButton.Get(), false);
    SetText(ReasonText.Get(), "");
    SetText(LevelText.Get(), std::to_string(Level()));
    HideReasons();
}

void LoseView::HideReasons() {
    for (const auto& picture : {ImageOutOfAmmo, ImageEliminated, ImageFriendlyFire, ImageFlagCaptured}) {
        SetShown(picture.Get(), false);
    }
}

} // namespace Views

namespace Controllers {

void LoseController::AddHandlers() {
    Views::LoseView& view = View();
    view.LoseItButton->OnClick().Subscribe({this, &LoseController::CloseAction});
    view.ReplayButton->OnClick().Subscribe({this, &LoseController::ReplayLevel});
    view.OnCloseEnd().Subscribe({this, &LoseController::OnClosed});
    view.OnOpenBegin().Subscribe({this, &LoseController::OnOpenBegin});
    view.OnOpenEnd().Subscribe({this, &LoseController::OnOpenEnd});
}

void LoseController::OnOpenBegin() {
    Views::LoseView& view = View();
    SetShown(view.lateAppearButton.Get(), false);
    SetInteractable(view.LoseItButton.Get(), true);
    SetInteractable(view.ReplayButton.Get(), true);
    SetText(view.LevelText.Get(), std::to_string(Level()));
    SetText(view.ExtraBulletText.Get(), "+" + std::to_string(Config()->loseExtraBullet));
    const Game::Behaviours::LevelBehaviour* level = LevelManager::CurrentLevel();
    // With no current level the reason falls back to None, which matches no case in ShowReason and
    // leaves the four pictures hidden.
    ShowReason(level ? level->GetLevelState() : LevelState::None);
    StartRoutine(StopClockLater());
}

void LoseController::ShowReason(LevelState reason) {
    Views::LoseView& view = View();
    // Clearing first keeps at most one picture visible when the popup is shown again for another
    // reason.
    view.HideReasons();
    const auto show = [&view](const char* text, const Engine::Handle<Engine::SceneObject>& picture) {
        SetText(view.ReasonText.Get(), text);
        SetShown(picture.Get(), true);
    };
    switch (reason) {
    case LevelState::PlayerHit:
        show("ELIMINATED", view.ImageEliminated);
        break;
    case LevelState::TeammateHit:
        show("FRIENDLY FIRE", view.ImageFriendlyFire);
        break;
    case LevelState::BulletsOver:
        show("OUT OF AMMO", view.ImageOutOfAmmo);
        break;
    case LevelState::FlagCaptured:
        show("FLAG CAPTURED", view.ImageFlagCaptured);
        break;
    default:
        break;
    }
}

Engine::Routine LoseController::StopClockLater() {
    // The wait runs on real time and leaves the game moving for the first 1.5 seconds. The state
    // is tested after the wait because the player may have closed the popup meanwhile: closed at
    // 1.0 s, the test at 1.5 s fails. Without it the clock would stop after OnClosed had restarted
    // it, and the game would stay frozen.
    co_await Engine::WaitForSecondsRealtime{1.5};
    if (View().IsOpening() || (View().IsOpen() && !View().IsClosing())) {
        Engine::Time::SetTimeScale(0);
    }
}

void LoseController::OnOpenEnd() {
    StartRoutine(ShowLateButton());
    Opened.Raise();
}

Engine::Routine LoseController::ShowLateButton() {
    // This must be a real-time wait: StopClockLater may already have set the time scale to 0, and
    // a wait on game time would then never end.
    co_await Engine::WaitForSecondsRealtime{Config()->UIButtonAppear};
    SetShown(View().lateAppearButton.Get(), true);
}

void LoseController::ReplayLevel() {
    PlayClick();
    // The popup does not wait for the video: a reward that comes after the close still reaches the next try.
    TarnwickGames::MarloModule::Marlo::RewardedVideo().Show({this, &LoseController::RewardedReplaySucceeded}, nullptr,
                                                            {});
    AnalyticsManager::FireBaseSendCustom("level_fail_action");
    Close();
}

void LoseController::RewardedReplaySucceeded() {
    // Works on the inventory and not on the view, so it may run while the popup is closing or
    // after it has closed.
    TarnwickGames::HollinModule::Hollin::AddItem("extraBullet", Config()->loseExtraBullet);
    AnalyticsManager::FirebaseParams() =
        AnalyticsManager::Parameters{{"level_index", std::to_string(Level())}, {"claim_rewarded", "continue"}};
}

void LoseController::CloseAction() {
    Close();
}

void LoseController::OnClosed() {
    SetInteractable(View().LoseItButton.Get(), false);
    SetInteractable(View().ReplayButton.Get(), false);
    View().SetBgLock(false);
    // The clock runs again before Closed is raised, so its listeners do not start their work in a
    // stopped game.
    Engine::Time::SetTimeScale(1);
    Closed.Raise(false);
}

} // namespace Controllers
} // namespace Game::UI
