#pragma once

#include "core/lifecycle/Singletons.h"
#include "engine/base/DateTime.h"
#include "engine/base/Event.h"
#include "engine/scene/SceneObject.h"

namespace Game::UI::Controllers {
class CoinController;
class InGameUIController;
class WinController;
class LoseController;
class MainMenuController;
class LootBoxClaimController;
class LootBoxClaimedController;
class InGameSettingsMenuController;
class SettingsMenuController;
class InGameBonusController;
class TutorialController;
class ShopController;
class MissionController;
class MapController;
class InventoryController;
class TeamLeaderController;
class DailyRewardController;
} // namespace Game::UI::Controllers

namespace Game {
enum class BonusType;
}

namespace Game::Managers {

/// The game's hub of screens. When created it mounts all seventeen screens into its four containers and opens the
/// coin counter, the main menu and the HUD; from then on it carries the level flow's events to the screens and the
/// screens' results back, owns the loading screen between the map and a level, and offers one operation for each
/// page and popup. It lives as long as the game scene.
class UIManager final : public TarnwickGames::Orrin::SingletonBehaviour<UIManager> {
public:
    void Describe(Engine::Fields& fields) override;

    /// Just before the loot-box claimed panel opens.
    Engine::Event<> ShowGunPreview;
    /// A level-end flow has closed: the level makes way for the next.
    Engine::Event<> GameOverPopupClosed;
    /// The loading screen was hidden: the level starts.
    Engine::Event<> MainMenuPopupClosed;
    Engine::Event<> MainMenuPopupOpened;

    // The screens, empty when their template could not be mounted.
    UI::Controllers::CoinController* CoinController() const;
    UI::Controllers::InGameUIController* InGameUIController() const;
    UI::Controllers::WinController* WinController() const;
    UI::Controllers::LoseController* LoseController() const;
    UI::Controllers::MainMenuController* MainMenuController() const;
    UI::Controllers::LootBoxClaimController* LootBoxClaimController() const;
    UI::Controllers::LootBoxClaimedController* LootBoxClaimedController() const;
    UI::Controllers::InGameSettingsMenuController* InGameSettingsMenuController() const;
    UI::Controllers::SettingsMenuController* SettingsMenuController() const;
    UI::Controllers::InGameBonusController* InGameBonusController() const;
    UI::Controllers::TutorialController* TutorialController() const;
    UI::Controllers::ShopController* ShopController() const;
    UI::Controllers::MissionController* MissionController() const;
    UI::Controllers::MapController* MapController() const;
    UI::Controllers::InventoryController* InventoryController() const;
    UI::Controllers::TeamLeaderController* TeamLeaderController() const;
    UI::Controllers::DailyRewardController* DailyRewardController() const;

    /// Shown only while a level is played.
    Engine::SceneObject* OverlayContainer() const { return _overlayContainer.Get(); }
    /// The loading screen that the configuration picks.
    Engine::SceneObject* LevelLoadingObject() const;

    // The level flow's events.
    void OnLevelLoaded();
    /// Asks for a rating first at the configured level, then opens the level-end popup.
    void OnGameOver(bool win);
    void OnInGameBonus(BonusType bonusType);
    void NativeRateDone();

    // Operations of the pages and popups.
    void OpenMapPage();
    void OpenDailyRewardPage();
    void OpenMissionPage();
    void OpenInventoryPage();
    void OpenLeaderBoardPage();
    /// Switches the shop room on; the shop page opens when the room reports ready.
    void OpenShopPage();
    void ShopRoomReadyToShow();
    void CloseAllMenuPages(bool isShopPageWillOpen);
    void CloseShopPage();
    void CloseMissionPage();
    void CloseMapPage();
    void CloseInventoryPage();
    void CloseLeaderBoardPage();
    void CloseDailyRewardPage();
    void OpenShop();
    void CloseShop();
    /// The main menu's map tab, without its click sound.
    void MapButtonClicked();
    void OpenInGameSettingsMenu();
    void OpenSettingsMenu();
    void CloseInGameBonusUI();
    void OpenTutorial();
    void CloseTutorialUI();
    void OpenLootBoxClaim();
    void OpenLootBoxClaimed();
    void OpenMainMenu();
    void OpenCoinUI() {}
    void CloseCoinUI() {}
    void UpdateCoinModel();
    /// Hides the loading screen, at least 1 s after it was shown, and starts the level.
    void OnMainMenuClosed();
    /// Shows the loading screen at once, or hides it as OnMainMenuClosed does.
    void SetLevelLoadingObjectActive(bool active);
    void OnMainMenuOpened();
    /// Raises GameOverPopupClosed, then opens the main menu.
    void GameEndPopupClosed();
    void GameEndPopupClosed(bool replay);
    void OpenRateUs();
    void RateUsControllerClosed(int givenStar);
    void Lootbox();
    void LosePopup();
    void WinPopup();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void MountScreens();
    void AddHandlers();
    void RemoveHandlers();
    void OpenLevelEndPopup();
    /// The coin counter shows between levels and over the level-end popups, not while a level is played.
    void SetCoinCounterShown(bool shown);
    void FailPopupOpened();
    void OnGameEndPopupClosed() { GameEndPopupClosed(); }
    Engine::Routine LevelLoadingRoutine(bool active);
    Engine::Routine RateDoneRoutine();
    Engine::Routine OpenWinRoutine();

    Engine::Handle<Engine::SceneObject> _panelContainer;
    Engine::Handle<Engine::SceneObject> _popupContainer;
    Engine::Handle<Engine::SceneObject> _overlayContainer;
    Engine::Handle<Engine::SceneObject> _mainMenuContainer;
    Engine::Handle<Engine::SceneObject> _levelLoadingObject;
    Engine::Handle<Engine::SceneObject> _levelLoadingObject2;
    Engine::Handle<UI::Controllers::CoinController> _coinController;
    Engine::Handle<UI::Controllers::InGameUIController> _inGameUIController;
    Engine::Handle<UI::Controllers::WinController> _winController;
    Engine::Handle<UI::Controllers::LoseController> _loseController;
    Engine::Handle<UI::Controllers::MainMenuController> _mainMenuController;
    Engine::Handle<UI::Controllers::LootBoxClaimController> _lootBoxClaimController;
    Engine::Handle<UI::Controllers::LootBoxClaimedController> _lootBoxClaimedController;
    Engine::Handle<UI::Controllers::InGameSettingsMenuController> _inGameSettingsMenuController;
    Engine::Handle<UI::Controllers::SettingsMenuController> _settingsMenuController;
    Engine::Handle<UI::Controllers::InGameBonusController> _inGameBonusController;
    Engine::Handle<UI::Controllers::TutorialController> _tutorialController;
    Engine::Handle<UI::Controllers::ShopController> _shopController;
    Engine::Handle<UI::Controllers::MissionController> _missionController;
    Engine::Handle<UI::Controllers::MapController> _mapController;
    Engine::Handle<UI::Controllers::InventoryController> _inventoryController;
    Engine::Handle<UI::Controllers::TeamLeaderController> _teamLeaderController;
    Engine::Handle<UI::Controllers::DailyRewardController> _dailyRewardController;
    Engine::Action<> onNativeRateDone{this, &UIManager::NativeRateDone};
    bool _win = false;
    Engine::DateTime loadingStartTime;
};

} // namespace Game::Managers
