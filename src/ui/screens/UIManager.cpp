/*
 * Mounts the game's screens into four containers and moves the player between menu, level and
 * result by opening and closing them. OnCreate mounts, then subscribes, then opens the first
 * screens. The map's Closed event leads through the loading image to MainMenuPopupClosed, which
 * reaches the game manager and the loaded level. A finished game comes back through OnGameOver,
 * which keeps the result in _win and opens the matching popup, at one configured level only after
 * a rating request. A screen that was not mounted is an empty handle, and opening or closing it
 * does nothing.
 */
#include "ui/screens/UIManager.h"

#include "ads/core/Marlo.h"
#include "economy/shop/ShopScene.h"
#include "engagement/rating/Quillet.h"
#include "engine/runtime/Time.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDataManager.h"
#include "ui/framework/Pellam.h"
#include "ui/screens/DailyRewardScreen.h"
#include "ui/screens/InGameBonus.h"
#include "ui/screens/InGameUI.h"
#include "ui/screens/LootBoxScreens.h"
#include "ui/screens/LosePopup.h"
#include "ui/screens/MainMenu.h"
#include "ui/screens/Pages.h"
#include "ui/screens/SettingsMenus.h"
#include "ui/screens/ShopScreen.h"
#include "ui/screens/Tutorial.h"
#include "ui/screens/WinPopup.h"

namespace Game::Managers {

using namespace Game::UI::Controllers;
using TarnwickGames::PellamCore::Extensions::Mount;

namespace {

template <class T>
void OpenScreen(const Engine::Handle<T>& screen) {
    if (T* controller = screen.Get()) {
        controller->Open();
    }
}

template <class T>
void CloseScreen(const Engine::Handle<T>& screen) {
    if (T* controller = screen.Get()) {
        controller->Close();
    }
}

// An unassigned container gives an empty handle instead of a failure, which is why the methods
// below test a screen before using it.
template <class T>
Engine::Handle<T> MountInto(const Engine::Handle<Engine::SceneObject>& container) {
    return container ? Mount<T>(*container) : nullptr;
}

} // namespace

void UIManager::Describe(Engine::Fields& fields) {
    fields.Add("_panelContainer", _panelContainer);
    fields.Add("_popupContainer", _popupContainer);
    fields.Add("_overlayContainer", _overlayContainer);
    fields.Add("_mainMenuContainer", _mainMenuContainer);
    fields.Add("_levelLoadingObject", _levelLoadingObject);
    fields.Add("_levelLoadingObject2", _levelLoadingObject2);
}

// Like the getters after it, returns null when the screen's container was not assigned, so callers
// must check the result.
CoinController* UIManager::CoinController() const {
    return _coinController.Get();
}
InGameUIController* UIManager::InGameUIController() const {
    return _inGameUIController.Get();
}
WinController* UIManager::WinController() const {
    return _winController.Get();
}
LoseController* UIManager::LoseController() const {
    return _loseController.Get();
}
MainMenuController* UIManager::MainMenuController() const {
    return _mainMenuController.Get();
}
LootBoxClaimController* UIManager::LootBoxClaimController() const {
    return _lootBoxClaimController.Get();
}
LootBoxClaimedController* UIManager::LootBoxClaimedController() const {
    return _lootBoxClaimedController.Get();
}
InGameSettingsMenuController* UIManager::InGameSettingsMenuController() const {
    return _inGameSettingsMenuController.Get();
}
SettingsMenuController* UIManager::SettingsMenuController() const {
    return _settingsMenuController.Get();
}
InGameBonusController* UIManager::InGameBonusController() const {
    return _inGameBonusController.Get();
}
TutorialController* UIManager::TutorialController() const {
    return _tutorialController.Get();
}
ShopController* UIManager::ShopController() const {
    return _shopController.Get();
}
MissionController* UIManager::MissionController() const {
    return _missionController.Get();
}
MapController* UIManager::MapController() const {
    return _mapController.Get();
}
InventoryController* UIManager::InventoryController() const {
    return _inventoryController.Get();
}
TeamLeaderController* UIManager::TeamLeaderController() const {
    return _teamLeaderController.Get();
}
DailyRewardController* UIManager::DailyRewardController() const {
    return _dailyRewardController.Get();
}

// A setting of 2 or more picks the second image, 1 or less the first. Showing and hiding both ask
// here, so they act on the same object as long as the setting stays the same.
Engine::SceneObject* UIManager::LevelLoadingObject() const {
    return (UI::Config()->levelLoadingImage > 1 ? _levelLoadingObject2 : _levelLoadingObject).Get();
}

// The order matters: AddHandlers reads the win, lose and map handles that MountScreens fills, and
// the screens open last so that the subscriptions are already in place. The overlay stays hidden
// until LevelLoadingRoutine shows it, although the in-game UI inside it is opened here.
void UIManager::OnCreate() {
    MountScreens();
    UI::SetShown(_overlayContainer.Get(), false);
    AddHandlers();
    OpenScreen(_coinController);
    OpenScreen(_mainMenuController);
    OpenScreen(_inGameUIController);
}

// The types are written with their namespace because inside this class a bare name such as
// MainMenuController finds the getter of that name, not the type.
void UIManager::MountScreens() {
    _mainMenuController = MountInto<UI::Controllers::MainMenuController>(_mainMenuContainer);
    _inGameUIController = MountInto<UI::Controllers::InGameUIController>(_overlayContainer);
    _inGameBonusController = MountInto<UI::Controllers::InGameBonusController>(_overlayContainer);
    _tutorialController = MountInto<UI::Controllers::TutorialController>(_overlayContainer);
    _coinController = MountInto<UI::Controllers::CoinController>(_panelContainer);
    _lootBoxClaimController = MountInto<UI::Controllers::LootBoxClaimController>(_panelContainer);
    _lootBoxClaimedController = MountInto<UI::Controllers::LootBoxClaimedController>(_panelContainer);
    _shopController = MountInto<UI::Controllers::ShopController>(_panelContainer);
    _missionController = MountInto<UI::Controllers::MissionController>(_panelContainer);
    _mapController = MountInto<UI::Controllers::MapController>(_panelContainer);
    _inventoryController = MountInto<UI::Controllers::InventoryController>(_panelContainer);
    _teamLeaderController = MountInto<UI::Controllers::TeamLeaderController>(_panelContainer);
    _dailyRewardController = MountInto<UI::Controllers::DailyRewardController>(_panelContainer);
    _inGameSettingsMenuController = MountInto<UI::Controllers::InGameSettingsMenuController>(_popupContainer);
    _winController = MountInto<UI::Controllers::WinController>(_popupContainer);
    _loseController = MountInto<UI::Controllers::LoseController>(_popupContainer);
    _settingsMenuController = MountInto<UI::Controllers::SettingsMenuController>(_popupContainer);
}

// Subscribes only to the sources that exist when OnCreate runs; the static loot box events need no
// such test.
void UIManager::AddHandlers() {
    if (LevelManager* levels = LevelManager::Instance()) {
        levels->LevelLoaded.Subscribe({this, &UIManager::OnLevelLoaded});
    }
    if (GameManager* game = GameManager::Instance()) {
        game->GameOver.Subscribe({this, &UIManager::OnGameOver});
        game->InGameBonus.Subscribe({this, &UIManager::OnInGameBonus});
        MainMenuPopupClosed.Subscribe({game, &GameManager::OnLevelStarted});
    }
    if (auto* win = _winController.Get()) {
        win->Closed.Subscribe({this, &UIManager::OnGameEndPopupClosed});
    }
    if (auto* lose = _loseController.Get()) {
        // The lambda settles which GameEndPopupClosed is meant, as there is one with and one
        // without the flag.
        lose->Closed.Subscribe({this, [this](bool replay) { GameEndPopupClosed(replay); }});
        lose->Opened.Subscribe({this, &UIManager::FailPopupOpened});
    }
    if (auto* map = _mapController.Get()) {
        map->Closed.Subscribe({this, &UIManager::OnMainMenuClosed});
    }
    UI::Controllers::LootBoxClaimedController::Closed().Subscribe({this, &UIManager::OnGameEndPopupClosed});
    UI::Controllers::LootBoxClaimController::ClosedWithContinue().Subscribe({this, &UIManager::OnGameEndPopupClosed});
    if (ShopSceneManager* room = ShopSceneManager::Instance()) {
        room->ShopReady.Subscribe({this, &UIManager::ShopRoomReadyToShow});
    }
}

void UIManager::RemoveHandlers() {
    if (LevelManager* levels = LevelManager::Instance()) {
        levels->LevelLoaded.Unsubscribe({this, &UIManager::OnLevelLoaded});
    }
    if (GameManager* game = GameManager::Instance()) {
        game->GameOver.Unsubscribe({this, &UIManager::OnGameOver});
        game->InGameBonus.Unsubscribe({this, &UIManager::OnInGameBonus});
    }
    if (auto* win = _winController.Get()) {
        win->Closed.Unsubscribe({this, &UIManager::OnGameEndPopupClosed});
    }
    if (auto* lose = _loseController.Get()) {
        lose->Opened.Unsubscribe({this, &UIManager::FailPopupOpened});
    }
    if (auto* map = _mapController.Get()) {
        map->Closed.Unsubscribe({this, &UIManager::OnMainMenuClosed});
    }
    UI::Controllers::LootBoxClaimedController::Closed().Unsubscribe({this, &UIManager::OnGameEndPopupClosed});
    UI::Controllers::LootBoxClaimController::ClosedWithContinue().Unsubscribe({this, &UIManager::OnGameEndPopupClosed});
    if (ShopSceneManager* room = ShopSceneManager::Instance()) {
        room->ShopReady.Unsubscribe({this, &UIManager::ShopRoomReadyToShow});
    }
}

void UIManager::OnDestroy() {
    RemoveHandlers();
    SingletonBehaviour::OnDestroy();
}

void UIManager::OnLevelLoaded() {
    UI::SetShown(_overlayContainer.Get(), false);
    if (Behaviours::LevelBehaviour* level = LevelManager::CurrentLevel()) {
        // The level does not start on loading. It waits for MainMenuPopupClosed, which
        // LevelLoadingRoutine raises once the loading image is gone.
        MainMenuPopupClosed.Subscribe({level, &Behaviours::LevelBehaviour::LevelStarted});
    }
    if (auto* hud = _inGameUIController.Get()) {
        hud->OnLevelLoaded();
    }
}

// The result is stored before anything opens, because the popup may come only after the rating
// request and by then the argument is gone.
void UIManager::OnGameOver(bool win) {
    _win = win;
    // The rating is asked for at the level after the configured one, on a win or a loss: a setting
    // of 3 matches level 4. A negative setting counts as 0 and matches level 1; cast unclamped, -2
    // would wrap round to a huge number.
    const auto rateUsLevel = static_cast<std::uint64_t>(std::max(UI::Config()->OpenRateUsLevel, 0)) + 1;
    if (TarnwickGames::GameUtilities::Models::PlayerData::Level() == rateUsLevel) {
        OpenRateUs();
        return;
    }
    OpenLevelEndPopup();
}

void UIManager::NativeRateDone() {
    StartRoutine(RateDoneRoutine());
}

// Leaves half a second between the end of the rating request and the popup, whose kind still comes
// from the stored _win.
Engine::Routine UIManager::RateDoneRoutine() {
    co_await Engine::WaitForSeconds{0.5};
    OpenLevelEndPopup();
}

// This class opens the counter once, in OnCreate, and afterwards switches its visibility instead
// of closing it.
void UIManager::SetCoinCounterShown(bool shown) {
    if (auto* coins = _coinController.Get()) {
        if (shown) {
            coins->MakeVisible();
        } else {
            coins->MakeUnvisible();
        }
    }
}

// Clears the level's overlay and tutorial hints and brings the coins back before either popup
// appears. The lose popup opens within this call, the win popup slightly later through its
// routine.
void UIManager::OpenLevelEndPopup() {
    UI::SetShown(_overlayContainer.Get(), false);
    SetCoinCounterShown(true);
    CloseTutorialUI();
    if (_win) {
        StartRoutine(OpenWinRoutine());
    } else {
        OpenScreen(_loseController);
    }
}

Engine::Routine UIManager::OpenWinRoutine() {
    co_await Engine::WaitForSeconds{0.01};
    OpenScreen(_winController);
}

void UIManager::OnInGameBonus(BonusType bonusType) {
    if (auto* bonus = _inGameBonusController.Get()) {
        bonus->Open();
        bonus->SetModelData(bonusType);
    }
}

// Runs on the lose popup's Opened event, whichever method opened it, so the interstitial belongs
// to a loss; the win popup has no such subscription here.
void UIManager::FailPopupOpened() {
    TarnwickGames::MarloModule::Marlo::Interstitial().Show({});
}

// Pass true only when the shop page opens next: the 3D room then stays active. With false the room
// is switched off along with the pages. The shop page itself is closed in both cases, so the
// caller has to open it again.
void UIManager::CloseAllMenuPages(bool isShopPageWillOpen) {
    if (ShopSceneManager* room = ShopSceneManager::Instance(); room && !isShopPageWillOpen) {
        room->DeactivateSceneObjects();
    }
    CloseScreen(_shopController);
    CloseScreen(_missionController);
    CloseScreen(_mapController);
    CloseScreen(_inventoryController);
    CloseScreen(_teamLeaderController);
    CloseScreen(_dailyRewardController);
}

// The menu pages replace one another: all six are closed first, this one included, and then the
// wanted one opens. Popups and the coin counter are left alone.
void UIManager::OpenMapPage() {
    CloseAllMenuPages(false);
    OpenScreen(_mapController);
}

void UIManager::OpenDailyRewardPage() {
    CloseAllMenuPages(false);
    OpenScreen(_dailyRewardController);
}

void UIManager::OpenMissionPage() {
    CloseAllMenuPages(false);
    OpenScreen(_missionController);
}

void UIManager::OpenInventoryPage() {
    CloseAllMenuPages(false);
    OpenScreen(_inventoryController);
}

void UIManager::OpenLeaderBoardPage() {
    CloseAllMenuPages(false);
    OpenScreen(_teamLeaderController);
}

void UIManager::OpenShopPage() {
    // The room answers with ShopReady; without one the page opens at once.
    ShopSceneManager* room = ShopSceneManager::Instance();
    // The page now on screen stays open while the room gets ready, since the closing is left to
    // ShopRoomReadyToShow. A room without a shopHandler is treated like no room.
    if (room && room->shopHandler) {
        room->ActivateSceneObjects();
    } else {
        ShopRoomReadyToShow();
    }
}

void UIManager::ShopRoomReadyToShow() {
    // Passing false here would deactivate the room that OpenShopPage has just activated.
    CloseAllMenuPages(true);
    OpenScreen(_shopController);
}

// Closes the page without deactivating the room's objects here, unlike CloseAllMenuPages(false).
void UIManager::CloseShopPage() {
    CloseScreen(_shopController);
}
void UIManager::CloseMissionPage() {
    CloseScreen(_missionController);
}
void UIManager::CloseMapPage() {
    CloseScreen(_mapController);
}
void UIManager::CloseInventoryPage() {
    CloseScreen(_inventoryController);
}
void UIManager::CloseLeaderBoardPage() {
    CloseScreen(_teamLeaderController);
}
void UIManager::CloseDailyRewardPage() {
    CloseScreen(_dailyRewardController);
}
// Opens the page directly: it neither activates the room nor closes the other menu pages, as
// OpenShopPage does.
void UIManager::OpenShop() {
    OpenScreen(_shopController);
}
void UIManager::CloseShop() {
    CloseScreen(_shopController);
}

void UIManager::MapButtonClicked() {
    if (auto* menu = _mainMenuController.Get()) {
        menu->MapButtonClicked(false);
    }
}

void UIManager::OpenInGameSettingsMenu() {
    OpenScreen(_inGameSettingsMenuController);
}
void UIManager::OpenSettingsMenu() {
    OpenScreen(_settingsMenuController);
}
void UIManager::CloseInGameBonusUI() {
    CloseScreen(_inGameBonusController);
}
void UIManager::OpenTutorial() {
    OpenScreen(_tutorialController);
}
void UIManager::CloseTutorialUI() {
    CloseScreen(_tutorialController);
}
void UIManager::OpenLootBoxClaim() {
    OpenScreen(_lootBoxClaimController);
}

void UIManager::OpenLootBoxClaimed() {
    // Raised before the screen opens, so that subscribers hear of the preview first.
    ShowGunPreview.Raise();
    OpenScreen(_lootBoxClaimedController);
}

void UIManager::OpenMainMenu() {
    OpenScreen(_mainMenuController);
}

void UIManager::UpdateCoinModel() {
    if (auto* coins = _coinController.Get()) {
        coins->UpdateCoinModel();
    }
}

// Leaving the map is what sets the level going: the routine hides the loading image, shows the
// overlay and raises MainMenuPopupClosed.
void UIManager::OnMainMenuClosed() {
    StartRoutine(LevelLoadingRoutine(false));
}

// The two directions are not mirror images. Showing takes effect within the call and notes the
// time; hiding may wait, and also brings up the overlay and raises MainMenuPopupClosed.
void UIManager::SetLevelLoadingObjectActive(bool active) {
    if (active) {
        // Shown at once: the routine's first step runs within the call.
        loadingStartTime = Engine::Time::UtcNow();
        UI::SetShown(LevelLoadingObject(), true);
        return;
    }
    StartRoutine(LevelLoadingRoutine(false));
}

Engine::Routine UIManager::LevelLoadingRoutine(bool active) {
    if (!active) {
        // Keeps the image up for at least one second counted from loadingStartTime: after 0.3
        // seconds the routine waits another 0.7, after 2.5 it goes on at once.
        const double elapsed = Engine::Time::UtcNow() - loadingStartTime;
        if (elapsed < 1) {
            co_await Engine::WaitForSeconds{1 - elapsed};
        }
        UI::SetShown(LevelLoadingObject(), false);
        UI::SetShown(_overlayContainer.Get(), true);
        // The level's own bar holds the bullets where the coins stand between levels.
        SetCoinCounterShown(false);
        // Raised last, so subscribers such as GameManager::OnLevelStarted run with the image
        // hidden and the overlay already shown.
        MainMenuPopupClosed.Raise();
    }
    // With active true this single frame is all the routine does; showing the image is left to
    // SetLevelLoadingObjectActive.
    co_await Engine::NextFrame{};
}

void UIManager::OnMainMenuOpened() {
    MainMenuPopupOpened.Raise();
}

// Subscribers of GameOverPopupClosed run before the main menu is opened, so what they change is in
// place by then.
void UIManager::GameEndPopupClosed() {
    SetCoinCounterShown(true);
    GameOverPopupClosed.Raise();
    OpenScreen(_mainMenuController);
}

// The lose popup's replay flag has no effect here: both answers lead back to the main menu.
void UIManager::GameEndPopupClosed(bool) {
    GameEndPopupClosed();
}

// OnGameOver returns without a popup after this call, so the level's end goes on only when the
// request reports back to NativeRateDone.
void UIManager::OpenRateUs() {
    TarnwickGames::QuilletModule::Quillet::RequestJudgement({this, &UIManager::NativeRateDone});
}

// Goes on to the popup at once, without the half second of RateDoneRoutine; the argument is not
// used.
void UIManager::RateUsControllerClosed(int) {
    OpenLevelEndPopup();
}

void UIManager::Lootbox() {
    OpenScreen(_lootBoxClaimController);
}
// Opens the popup alone. Unlike OpenLevelEndPopup it ignores _win and leaves the overlay, the coin
// counter and the tutorial as they are.
void UIManager::LosePopup() {
    OpenScreen(_loseController);
}
// Skips the short delay of OpenWinRoutine as well as the preparations of OpenLevelEndPopup.
void UIManager::WinPopup() {
    OpenScreen(_winController);
}

} // namespace Game::Managers
