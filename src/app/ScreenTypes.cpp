/*
 * Registers the controllers, views and small widgets of the game's screens, so that the screens'
 * assets can name them. Each controller is followed directly by its view, and a new screen needs
 * both. It is the last list that RegisterTypes runs.
 */
#include "app/Types.h"
#include "ui/screens/DailyRewardScreen.h"
#include "ui/screens/InGameBonus.h"
#include "ui/screens/InGameUI.h"
#include "ui/screens/LootBoxScreens.h"
#include "ui/screens/LosePopup.h"
#include "ui/screens/MainMenu.h"
#include "ui/screens/Pages.h"
#include "ui/screens/RateUs.h"
#include "ui/screens/SettingsMenus.h"
#include "ui/screens/ShopScreen.h"
#include "ui/screens/Tutorial.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/Widgets.h"
#include "ui/screens/WinPopup.h"

namespace App {

// All three directives are open at once, so a name that existed in two of these namespaces would
// be ambiguous and would not compile.
void RegisterScreenTypes(Engine::TypeRegistry& types) {
    using namespace Game::UI::Controllers;
    using namespace Game::UI::Views;
    using namespace Game::UI::Behaviours;
    types.Add<Game::Managers::UIManager>();
    types.Add<InGameUIController, InGameUIView, PlayerShotEffect, InGameBonusController, InGameBonusView>();
    types.Add<MainMenuController, MainMenuView, MainMenuButtonBehaviour, NoadsButtonBehaviour>();
    types.Add<MapController, MapView, MapStoneController, MapStoneView, LevelController, LevelView>();
    types.Add<CoinController, CoinView, WinController, WinView, RewardMultiplierBehaviour>();
    types.Add<LoseController, LoseView, InGameSettingsMenuController, InGameSettingsMenuView>();
    types.Add<SettingsMenuController, SettingsMenuView, ShopController, ShopView>();
    types.Add<LootBoxClaimController, LootBoxClaimView, LootBoxClaimedController, LootBoxClaimedView>();
    // The directives make the members of Game::UI::Views visible but not the name UI itself, so
    // UI::Views is looked up separately from them.
    types.Add<DailyRewardController, UI::Views::DailyRewardView, TutorialController, TutorialView>();
    types.Add<InventoryController, InventoryView, MissionController, MissionView>();
    types.Add<TeamLeaderController, TeamLeaderView>();
    types.Add<DailyRewardGiftBehaviour, BetterToggleGroup, VibrateOnButtonClick, RateUsBehaviour, RateUsStarButton>();
    types.Add<ShopItemCellMarks, RewardedVideoButton>();
}

} // namespace App
