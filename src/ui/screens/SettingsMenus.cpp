/*
 * Runs the pause popup and the main menu's settings popup, which share their three switches. A
 * switch press goes from the controller through SettingActions to the player data or SoundManager,
 * and Refresh then redraws the cancel images from that stored state, so the views keep no copy of
 * it. The pause popup also controls the game clock: it stops when opening begins and must run
 * again before the popup closes. A replay keeps the popup open across two events, level loaded and
 * player ready.
 */
#include "ui/screens/SettingsMenus.h"

#include "consent/DataUsageConsentManager.h"
#include "engagement/haptics/Vibrator.h"
#include "engine/runtime/Time.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDataManager.h"
#include "game/flow/ServiceManagers.h"
#include "ui/screens/MainMenu.h"
#include "ui/screens/UIManager.h"

namespace Game::UI {

using Game::Behaviours::PlayerBehaviour;
using Managers::LevelManager;
using Managers::SoundManager;
using Managers::UIManager;
namespace PlayerData = TarnwickGames::GameUtilities::Models::PlayerData;

namespace Models {

void SettingsMenuModel::Initialize() {
    Set("Sound", false);
    Set("Music", false);
    Set("Vibration", false);
}

} // namespace Models

namespace Views {

void SettingSwitches::Describe(Engine::Fields& fields) {
    fields.Add("VibrationButton", VibrationButton);
    fields.Add("VibrationCancelImage", VibrationCancelImage);
    fields.Add("SoundButton", SoundButton);
    fields.Add("SoundCancelImage", SoundCancelImage);
    fields.Add("GamePlayMusicButton", GamePlayMusicButton);
    fields.Add("GamePlayMusicCancelImage", GamePlayMusicCancelImage);
}

// Vibration() tells whether its switch is on, the two mute calls whether theirs is off, so only
// the first is negated.
void SettingSwitches::Refresh() const {
    SetShown(VibrationCancelImage.Get(), !PlayerData::Vibration());
    SetShown(SoundCancelImage.Get(), SoundManager::IsSfxMute());
    SetShown(GamePlayMusicCancelImage.Get(), SoundManager::IsMusicMute());
}

void InGameSettingsMenuView::Describe(Engine::Fields& fields) {
    ScaleTweenView::Describe(fields);
    fields.Add("ContinueButton", ContinueButton);
    fields.Add("ReplayButton", ReplayButton);
    fields.Add("HomeButton", HomeButton);
    switches.Describe(fields);
}

void SettingsMenuView::Describe(Engine::Fields& fields) {
    ScaleTweenView::Describe(fields);
    switches.Describe(fields);
    fields.Add("GDRPButton", GDRPButton);
    fields.Add("CloseButton", CloseButton);
    fields.Add("RestoreButton", RestoreButton);
}

} // namespace Views

namespace Controllers {

namespace SettingActions {

// The new value is stored first and read back for the vibrator: from on, false is stored,
// SetEnabled gets false and Refresh shows the cancel image.
void ToggleVibration(const Views::SettingSwitches& switches) {
    PlayClick();
    PlayerData::SetVibration(!PlayerData::Vibration());
    TarnwickGames::VibrationModule::Vibrator::SetEnabled(PlayerData::Vibration());
    switches.Refresh();
}

void ToggleSound(const Views::SettingSwitches& switches) {
    PlayClick();
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->ToggleSound();
    }
    switches.Refresh();
}

void ToggleGamePlayMusic(const Views::SettingSwitches& switches) {
    PlayClick();
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->ToggleGamePlayMusic();
    }
    switches.Refresh();
}

} // namespace SettingActions

namespace {

// A template because the two controllers have their toggle methods in common by name only, not
// through a base class. All three buttons must be assigned, as they are used without a test.
template <class TController>
void WireSwitches(TController& controller, const Views::SettingSwitches& switches) {
    switches.VibrationButton->OnClick().Subscribe({&controller, &TController::ToggleVibration});
    switches.SoundButton->OnClick().Subscribe({&controller, &TController::ToggleSound});
    switches.GamePlayMusicButton->OnClick().Subscribe({&controller, &TController::ToggleGamePlayMusic});
}

} // namespace

void InGameSettingsMenuController::Open() {
    ActivateOwner();
    // Refreshed before the view opens, so that changes made in the other popup already show while
    // this one scales in.
    View().switches.Refresh();
    ScreenController::Open();
}

void InGameSettingsMenuController::AddHandlers() {
    Views::InGameSettingsMenuView& view = View();
    view.ContinueButton->OnClick().Subscribe({this, &InGameSettingsMenuController::ContinueGame});
    view.ReplayButton->OnClick().Subscribe({this, &InGameSettingsMenuController::ReplayGame});
    view.HomeButton->OnClick().Subscribe({this, &InGameSettingsMenuController::GoToHome});
    WireSwitches(*this, view.switches);
    view.OnOpenBegin().Subscribe({this, &InGameSettingsMenuController::OnOpenBegin});
    // The blocker stays until the closing tween has ended, not just begun.
    view.OnCloseEnd().Subscribe({this, &InGameSettingsMenuController::DropBgLock});
}

void InGameSettingsMenuController::OnOpenBegin() {
    if (UIManager* hub = UIManager::Instance()) {
        hub->CloseInGameBonusUI();
    }
    // The popup's own tweens go on, since its view runs on real time; on the game clock the
    // opening would stand still at scale zero.
    Engine::Time::SetTimeScale(0);
}

void InGameSettingsMenuController::ContinueGame() {
    PlayClick();
    Engine::Time::SetTimeScale(1);
    Close();
}

void InGameSettingsMenuController::ReplayGame() {
    PlayClick();
    Engine::Time::SetTimeScale(1);
    LevelManager* levels = LevelManager::Instance();
    if (!levels) {
        Close();
        return;
    }
    // The popup stays open over the reload and closes in OnPlayerReady, once the new level's
    // player can play. Subscribing comes before the load, so that a load that finishes at once is
    // not missed.
    levels->LevelLoaded.Subscribe({this, &InGameSettingsMenuController::OnLevelReloaded});
    levels->LoadLevelManually();
}

void InGameSettingsMenuController::OnLevelReloaded() {
    if (LevelManager* levels = LevelManager::Instance()) {
        // The subscription serves one replay; left in place, later level loads would run these
        // steps too.
        levels->LevelLoaded.Unsubscribe({this, &InGameSettingsMenuController::OnLevelReloaded});
    }
    PlayerBehaviour* player = CurrentPlayer();
    if (!player) {
        Close();
        return;
    }
    // Kept so that OnPlayerReady unsubscribes from this very player, even if another has become
    // the current one by then.
    _awaitedPlayer = player;
    player->PlayerReadyToPlay.Subscribe({this, &InGameSettingsMenuController::OnPlayerReady});
}

void InGameSettingsMenuController::OnPlayerReady() {
    if (PlayerBehaviour* player = _awaitedPlayer.Get()) {
        player->PlayerReadyToPlay.Unsubscribe({this, &InGameSettingsMenuController::OnPlayerReady});
    }
    _awaitedPlayer = nullptr;
    if (UIManager* hub = UIManager::Instance()) {
        hub->OnMainMenuClosed();
    }
    Close();
}

void InGameSettingsMenuController::GoToHome() {
    PlayClick();
    Engine::Time::SetTimeScale(1);
    // The level manager reloads the level and opens the main menu over it.
    if (LevelManager* levels = LevelManager::Instance()) {
        levels->RestartLevel();
    }
    Close();
}

void InGameSettingsMenuController::RestorePurchase() {
    PlayClick();
    Engine::Time::SetTimeScale(1);
    Close();
}

void SettingsMenuController::Open() {
    ActivateOwner();
    View().switches.Refresh();
    // Whether the privacy button shows is decided anew at each opening, before the view opens.
    SetShown(View().GDRPButton.Get(),
             TarnwickGames::DataUsageConsent::DataUsageConsentManager::IsConsentRequiredInThisLocationFromCmp());
    ScreenController::Open();
}

void SettingsMenuController::AddHandlers() {
    Views::SettingsMenuView& view = View();
    WireSwitches(*this, view.switches);
    if (view.CloseButton) {
        view.CloseButton->OnClick().Subscribe({this, &SettingsMenuController::ClickClose});
    }
    if (view.RestoreButton) {
        view.RestoreButton->OnClick().Subscribe({this, &SettingsMenuController::RestorePurchase});
    }
    // The field holds the scene object, which Open shows or hides, so the Button component is
    // looked up here. Without the object or the component no handler is hooked.
    if (auto* privacy = view.GDRPButton ? view.GDRPButton->GetComponent<Engine::Button>() : nullptr) {
        privacy->OnClick().Subscribe({this, &SettingsMenuController::GdprButtonPressed});
    }
    view.OnCloseEnd().Subscribe({this, &SettingsMenuController::DropBgLock});
}

void SettingsMenuController::ClickClose() {
    PlayClick();
    Close();
}

void SettingsMenuController::RestorePurchase() {
    PlayClick();
    Close();
}

void SettingsMenuController::GdprButtonPressed() {
    TarnwickGames::DataUsageConsent::DataUsageConsentManager::ShowAdvancedConsentForm();
}

} // namespace Controllers
} // namespace Game::UI
