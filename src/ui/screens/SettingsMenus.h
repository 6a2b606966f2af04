#pragma once

#include "ui/framework/BaseModel.h"
#include "ui/screens/ScreenBases.h"

namespace Game::UI::Models {

class InGameSettingsMenuModel : public TarnwickGames::PellamCore::BaseModel {};

/// Seeds "Sound", "Music" and "Vibration"; nothing reads them.
class SettingsMenuModel : public TarnwickGames::PellamCore::BaseModel {
protected:
    void Initialize() override;
};

} // namespace Game::UI::Models

namespace Game::UI::Views {

/// The three switches that both settings popups share, each crossed out while it is off.
struct SettingSwitches {
    void Describe(Engine::Fields& fields);
    /// Shows each cancel image while its switch is off.
    void Refresh() const;

    Engine::Handle<Engine::Button> VibrationButton;
    Engine::Handle<Engine::SceneObject> VibrationCancelImage;
    Engine::Handle<Engine::Button> SoundButton;
    Engine::Handle<Engine::SceneObject> SoundCancelImage;
    Engine::Handle<Engine::Button> GamePlayMusicButton;
    Engine::Handle<Engine::SceneObject> GamePlayMusicCancelImage;
};

/// The pause popup of a level, which runs on real time while the game clock stands.
class InGameSettingsMenuView final : public ScaleTweenView<Models::InGameSettingsMenuModel> {
public:
    InGameSettingsMenuView() { _timeBase = Engine::TimeBase::Real; }
    void Describe(Engine::Fields& fields) override;
    void Initialize() override { switches.Refresh(); }

    Engine::Handle<Engine::Button> ContinueButton;
    Engine::Handle<Engine::Button> ReplayButton;
    Engine::Handle<Engine::Button> HomeButton;
    SettingSwitches switches;

protected:
    void AddHandlers() override {}
    void RemoveHandlers() override {}
};

/// The settings popup of the main menu.
class SettingsMenuView final : public ScaleTweenView<Models::SettingsMenuModel> {
public:
    void Describe(Engine::Fields& fields) override;
    void Initialize() override { switches.Refresh(); }

    SettingSwitches switches;
    Engine::Handle<Engine::SceneObject> GDRPButton;
    // The buttons of the template's own actions.
    Engine::Handle<Engine::Button> CloseButton;
    Engine::Handle<Engine::Button> RestoreButton;

protected:
    void AddHandlers() override {}
    void RemoveHandlers() override {}
};

} // namespace Game::UI::Views

namespace Game::Behaviours {
class PlayerBehaviour;
}

namespace Game::UI::Controllers {

/// The switches' actions, the same in both popups.
namespace SettingActions {
void ToggleVibration(const Views::SettingSwitches& switches);
void ToggleSound(const Views::SettingSwitches& switches);
void ToggleGamePlayMusic(const Views::SettingSwitches& switches);
} // namespace SettingActions

/// The pause popup: stops the game clock while open; every way out sets it back to 1.
class InGameSettingsMenuController final
    : public ScreenController<Views::InGameSettingsMenuView, Models::InGameSettingsMenuModel> {
public:
    void Open() override;
    void AddHandlers() override;
    void ContinueGame();
    void ReplayGame();
    void GoToHome();
    void ToggleVibration() { SettingActions::ToggleVibration(View().switches); }
    void ToggleSound() { SettingActions::ToggleSound(View().switches); }
    void ToggleGamePlayMusic() { SettingActions::ToggleGamePlayMusic(View().switches); }
    void RestorePurchase();

private:
    void OnOpenBegin();
    void OnLevelReloaded();
    void OnPlayerReady();

    Engine::Handle<Game::Behaviours::PlayerBehaviour> _awaitedPlayer;
};

/// The settings popup of the main menu, with the privacy button where consent is required.
class SettingsMenuController final : public ScreenController<Views::SettingsMenuView, Models::SettingsMenuModel> {
public:
    void Open() override;
    void AddHandlers() override;
    void ToggleVibration() { SettingActions::ToggleVibration(View().switches); }
    void ToggleSound() { SettingActions::ToggleSound(View().switches); }
    void ToggleGamePlayMusic() { SettingActions::ToggleGamePlayMusic(View().switches); }
    void ClickClose();
    void RestorePurchase();
    void GdprButtonPressed();
};

} // namespace Game::UI::Controllers
