/*
 * Drives the main menu: the tab bar, the map page with its stones and start button, the level and
 * coin labels, and the button that removes ads. A tab press changes the looks of the bar and then
 * asks the UIManager for the page, so the controllers here do not open one another. The map lays
 * its stones out from the player's level before it opens. A level starts when two things have
 * happened in either order, the press of the start button and the player's readiness, and the map
 * then raises Closed. The labels follow the "Value" entry of their models, so new numbers are
 * written to the model and not to the text.
 */
#include "ui/screens/MainMenu.h"

#include "economy/dailyrewards/DailyRewardManager.h"
#include "economy/inventory/Hollin.h"
#include "economy/purchases/Tessit.h"
#include "economy/shop/ShopManager.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Levels.h"
#include "game/flow/PlayerDataManager.h"
#include "ui/screens/UIManager.h"

#include <fmt/format.h>

#include <array>
#include <string_view>
#include <tuple>

namespace Game::UI {

using Game::Behaviours::LevelBehaviour;
using Game::Behaviours::PlayerBehaviour;
using Managers::LevelManager;
using Managers::UIManager;
using TarnwickGames::DailyRewardSystem::Managers::DailyRewardManager;
using TarnwickGames::GameUtilities::Models::TemplateWithSceneLevel;
using TarnwickGames::GameUtilities::Models::PlayerData::Level;
namespace LevelUtility = TarnwickGames::GameUtilities::Utilities::LevelUtility;
using TarnwickGames::HollinModule::Hollin;
using TarnwickGames::PellamCore::Boxed;
using TarnwickGames::TessitModule::Tessit;

// Searches the level's object tree at each call and stores nothing, so the result follows a change
// of level. It is null without a level or when the level holds no such component, and callers must
// test it.
PlayerBehaviour* CurrentPlayer() {
    LevelBehaviour* level = LevelManager::CurrentLevel();
    return level ? level->Owner().GetComponentInChildren<PlayerBehaviour>() : nullptr;
}

namespace {

UIManager* Hub() {
    return UIManager::Instance();
}

} // namespace

namespace Behaviours {

void MainMenuButtonBehaviour::Describe(Engine::Fields& fields) {
    fields.Add("selected", selected);
    fields.Add("deselected", deselected);
}

void MainMenuButtonBehaviour::ButtonSelected() {
    // The old look is hidden before the new one is shown, so the two are not on together.
    // ButtonDeselected mirrors this.
    SetShown(deselected.Get(), false);
    SetShown(selected.Get(), true);
}

void MainMenuButtonBehaviour::ButtonDeselected() {
    SetShown(selected.Get(), false);
    SetShown(deselected.Get(), true);
}

void NoadsButtonBehaviour::OnCreate() {
    Refresh();
}

void NoadsButtonBehaviour::OnEnable() {
    // OnDisable removes these same two object and method pairs. Keep the lists equal: a pair
    // missing there would stay subscribed and be added again at the next enable.
    Tessit::Purchased().Subscribe({this, &NoadsButtonBehaviour::OnPurchased});
    Tessit::Failed().Subscribe({this, &NoadsButtonBehaviour::OnFailed});
}

void NoadsButtonBehaviour::OnDisable() {
    Tessit::Purchased().Unsubscribe({this, &NoadsButtonBehaviour::OnPurchased});
    Tessit::Failed().Unsubscribe({this, &NoadsButtonBehaviour::OnFailed});
}

void NoadsButtonBehaviour::Refresh() {
    // The inventory decides, not the purchase event, so a failed purchase of an item already owned
    // also ends with the button hidden.
    Owner().SetActive(!Hollin::HasItem("noads"));
}

void NoadsButtonBehaviour::OnPurchased(const TarnwickGames::TessitModule::Models::PurchaseInfo& info, bool, bool) {
    // The events report purchases of other products too, and the product pointer may be null, so
    // it is tested before its id is read.
    if (info.PurchasedProduct && info.PurchasedProduct->id == NoAdsId) {
        Refresh();
    }
}

void NoadsButtonBehaviour::OnFailed(const TarnwickGames::TessitModule::ProductPointer& product,
                                    TarnwickGames::TessitModule::PurchaseFailReason, bool) {
    if (product && product->id == NoAdsId) {
        Refresh();
    }
}

void NoadsButtonBehaviour::DescribeUiMethods(Engine::UiMethods& methods) {
    methods.Add("NoAdsButtonClicked", this, &NoadsButtonBehaviour::NoAdsButtonClicked);
}

void NoadsButtonBehaviour::NoAdsButtonClicked() {
    Tessit::TryPurchase(std::string(NoAdsId), {"noads", fmt::format("LEVEL {}", Level())});
}

} // namespace Behaviours

namespace Views {

void MainMenuView::Describe(Engine::Fields& fields) {
    EmptyView::Describe(fields);
    fields.Add("TopBackground", TopBackground);
    fields.Add("SettingsButton", SettingsButton);
    fields.Add("ShopButton", ShopButton);
    fields.Add("MissionButton", MissionButton);
    fields.Add("MapButton", MapButton);
    fields.Add("InventoryButton", InventoryButton);
    fields.Add("LeaderBoardButton", LeaderBoardButton);
    fields.Add("DailyRewardButton", DailyRewardButton);
    fields.Add("ShopButtonBehaviour", ShopButtonBehaviour);
    fields.Add("MissionButtonBehaviour", MissionButtonBehaviour);
    fields.Add("MapButtonBehaviour", MapButtonBehaviour);
    fields.Add("InventoryButtonBehaviour", InventoryButtonBehaviour);
    fields.Add("LeaderBoardButtonBehaviour", LeaderBoardButtonBehaviour);
    fields.Add("DailyRewardButtonBehaviour", DailyRewardButtonBehaviour);
}

void MapStoneView::Describe(Engine::Fields& fields) {
    EmptyView::Describe(fields);
    fields.Add("ThisPanel", ThisPanel);
    fields.Add("LevelText", LevelText);
    fields.Add("NextImage", NextImage);
    fields.Add("DoneImage", DoneImage);
    fields.Add("ActivePanel", ActivePanel);
    fields.Add("order", order);
    fields.Add("greenPath", greenPath);
    fields.Add("_lootboxIcon", _lootboxIcon);
}

void MapStoneView::InitializeComponents(bool firstInitial) {
    const std::uint64_t level = Level();
    SetShown(greenPath.Get(), false);
    // Pages hold ten levels and begin at 1, 11, 21 and so on. Level 23 gives (23 - 1) / 10 = 2, so
    // the stones run from 21 to 30 and the one with order 3 shows 23. Level 20 gives page 1 and
    // still belongs to 11 to 20. Level 0 is handled apart because the subtraction would wrap
    // around in an unsigned type.
    const std::uint64_t page = level == 0 ? 0 : (level - 1) / 10;
    _number = page * 10 + static_cast<std::uint64_t>(order);
    SetText(LevelText.Get(), std::to_string(_number));
    const auto& lootBoxes = Game::Managers::ShopManager::LootBoxDatabase();
    SetShown(_lootboxIcon.Get(), lootBoxes && lootBoxes->LootBoxItems.Contains(_number));
    // On level 23, stones 21 and 22 count as done, while 23 and those after it show NextImage.
    const bool played = _number < level;
    SetShown(NextImage.Get(), !played);
    SetShown(DoneImage.Get(), played);
    // ActivePanel is one marker shared by the page, so just the stone whose number equals the
    // level may move it; otherwise the stones would pull it to different places. The number of
    // this stone is blanked below.
    if (_number == level) {
        auto* marker = ActivePanel ? ActivePanel->GetComponent<Engine::RectTransform>() : nullptr;
        auto* stone = ThisPanel ? ThisPanel->GetComponent<Engine::RectTransform>() : nullptr;
        if (marker && stone) {
            const Engine::Vec2 to = stone->AnchoredPosition();
            if (firstInitial || level % 10 == 0) {
                marker->SetAnchoredPosition(to);
            } else {
                const Engine::Handle<Engine::RectTransform> target(marker);
                Engine::Tweens::To<Engine::Vec2>(
                    *marker, [target] { return target->AnchoredPosition(); },
                    [target](const Engine::Vec2& at) { target->SetAnchoredPosition(at); }, to, 1.2f);
            }
        }
        SetText(LevelText.Get(), "");
    }
    // Unlike the done picture, the path includes the current stone: on level 23 it is shown on 21,
    // 22 and 23.
    if (level >= _number) {
        SetShown(greenPath.Get(), true);
    }
}

void MapView::Describe(Engine::Fields& fields) {
    EmptyView::Describe(fields);
    fields.Add("StartLevelButton", StartLevelButton);
    fields.Add("LevelText", LevelText);
    fields.Add("LootBoxBar", LootBoxBar);
    fields.Add("mapImage", mapImage);
    // Field names are kept as views, so they must outlive the description: literals, not formatted strings.
    static constexpr std::array<std::string_view, 7> spriteNames{"mapSprite0", "mapSprite1", "mapSprite2", "mapSprite3",
                                                                 "mapSprite4", "mapSprite5", "mapSprite6"};
    // Adding a picture to the array without a name here stops the build, where the loop would
    // otherwise read past the end of the names.
    static_assert(spriteNames.size() == std::tuple_size_v<decltype(mapSprites)>);
    for (std::size_t i = 0; i < mapSprites.size(); ++i) {
        fields.Add(spriteNames[i], mapSprites[i]);
    }
    fields.Add("titleText", titleText);
    fields.Add("_crossPromoSmallCard", _crossPromoSmallCard);
}

void LevelView::Describe(Engine::Fields& fields) {
    EmptyView::Describe(fields);
    fields.Add("_levelText", _levelText);
}

void LevelView::AddHandlers() {
    Model()->Subscribe("Value", {this, &LevelView::OnValue});
}

void LevelView::RemoveHandlers() {
    Model()->Unsubscribe("Value", {this, &LevelView::OnValue});
}

void LevelView::OnValue(bool, const Boxed& value) {
    // ToString is used instead of a typed read, so the label does not depend on the integer type
    // the model stores.
    SetText(_levelText.Get(), fmt::format("LEVEL {}", value.ToString()));
}

void CoinView::Describe(Engine::Fields& fields) {
    EmptyView::Describe(fields);
    fields.Add("_coinText", _coinText);
    fields.Add("CoinAnimationDuration", CoinAnimationDuration);
}

void CoinView::Initialize() {
    // The callbacks below capture this copy of the handle and not the view, and test it before
    // use, so an empty handle gives an empty string and ignores writes.
    const Engine::Handle<Engine::Text> text = _coinText;
    _coinAnimator = std::make_unique<TarnwickGames::Utilities::NumberAnimator>(
        [text] { return text ? text->GetText() : std::string(); },
        [text](const std::string& value) {
            if (text) {
                text->SetText(value);
            }
        },
        CoinAnimationDuration);
    // The counter starts at the coins already in the model, or at 0 when the value is not an int,
    // so it does not count up from nothing at first sight.
    if (Model()) {
        const Boxed& value = Model()->Get("Value");
        _coinAnimator->InitializeValue(value.Is<int>() ? value.As<int>() : 0);
    }
}

void CoinView::AddHandlers() {
    Model()->Subscribe("Value", {this, &CoinView::OnValue});
}

void CoinView::RemoveHandlers() {
    Model()->Unsubscribe("Value", {this, &CoinView::OnValue});
}

void CoinView::OnValue(bool init, const Boxed& value) {
    // A value can only be passed on once Initialize has made the animator, and As<int> needs an
    // int. Anything else is ignored and the shown number stays.
    if (!_coinAnimator || !value.Is<int>()) {
        return;
    }
    // The initial value is put in place at once; a later change is handed over as a new target
    // that LateUpdate counts towards.
    if (init) {
        _coinAnimator->InitializeValue(value.As<int>());
    } else {
        _coinAnimator->UpdateValue(value.As<int>());
    }
}

void CoinView::LateUpdate() {
    if (_coinAnimator) {
        _coinAnimator->Tick(Engine::Time::DeltaTime());
    }
}

} // namespace Views

namespace Models {

void LevelModel::Initialize() {
    Set("Value", Level());
}

void CoinModel::Initialize() {
    // CoinView accepts nothing but an int here, so a change of this type would leave the counter
    // still.
    Set("Value", Hollin::GetOwnedQuantity("coin"));
}

} // namespace Models

namespace Controllers {

void MainMenuController::Open() {
    ScreenController::Open();
    const std::uint64_t level = Level();
    // The setting is raised to at least 0 before the cast, since a negative number would become a
    // huge unsigned one. A setting of 3 gives 4 as the first level on which the menu may open on
    // the daily reward.
    const auto first = static_cast<std::uint64_t>(std::max(Config()->dailyRewardFirstLevel, 0)) + 1;
    const LevelManager* levels = LevelManager::Instance();
    // The daily reward opens by itself only while a day is ready that has not been rolled. With a
    // first level of 4, level 4 needs nothing more, but from level 5 on exactly one level must
    // have been played in this session, so the page does not come up after each level. In other
    // cases the map opens. The call passes false because no button was pressed and no click should
    // sound.
    if (DailyRewardManager::ReadyToClaimDayCount() > DailyRewardManager::RollCount() &&
        (level == first || (level > first && levels && levels->PlayedLevelInSession() == 1))) {
        DailyRewardButtonClicked(false);
    } else if (UIManager* hub = Hub()) {
        hub->OpenMapPage();
    }
}

void MainMenuController::AddHandlers() {
    Views::MainMenuView& view = View();
    view.ShopButton->OnClick().Subscribe({this, &MainMenuController::ShopButtonClicked});
    view.MissionButton->OnClick().Subscribe({this, &MainMenuController::MissionButtonClicked});
    view.MapButton->OnClick().Subscribe({this, &MainMenuController::MapTabClicked});
    view.InventoryButton->OnClick().Subscribe({this, &MainMenuController::InventoryButtonClicked});
    view.LeaderBoardButton->OnClick().Subscribe({this, &MainMenuController::LeaderBoardButtonClicked});
    view.DailyRewardButton->OnClick().Subscribe({this, &MainMenuController::DailyRewardTabClicked});
    view.SettingsButton->OnClick().Subscribe({this, &MainMenuController::SettingsButtonClicked});
    LevelBehaviour::LevelBegin().Subscribe({this, &MainMenuController::Close});
    view.OnOpenBegin().Subscribe({this, &MainMenuController::OnOpenBegin});
    view.OnCloseBegin().Subscribe({this, &MainMenuController::DropBgLock});
}

void MainMenuController::SwitchTab(Tab tab, bool playSound) {
    if (playSound) {
        PlayClick();
    }
    Views::MainMenuView& view = View();
    // The order must match the enum Tab, which is the index into this array below. A tab moved in
    // one list alone would light the wrong button.
    const std::array tabs{view.ShopButtonBehaviour,        view.MissionButtonBehaviour,
                          view.MapButtonBehaviour,         view.InventoryButtonBehaviour,
                          view.LeaderBoardButtonBehaviour, view.DailyRewardButtonBehaviour};
    // All the looks are reset first, so the previous tab need not be remembered and choosing the
    // same tab twice does no harm.
    for (const auto& look : tabs) {
        if (look) {
            look->ButtonDeselected();
        }
    }
    // The settings button and the top background belong to the map tab and are hidden on the other
    // five. The address of the owner is taken only when the button exists.
    SetShown(view.SettingsButton ? &view.SettingsButton->Owner() : nullptr, tab == Tab::Map);
    SetShown(view.TopBackground.Get(), tab == Tab::Map);
    if (const auto& chosen = tabs[static_cast<std::size_t>(tab)]) {
        chosen->ButtonSelected();
    }
    UIManager* hub = Hub();
    // Without a hub the bar has already changed its look, but no page is opened.
    if (!hub) {
        return;
    }
    switch (tab) {
    case Tab::Shop:
        hub->OpenShopPage();
        break;
    case Tab::Mission:
        hub->OpenMissionPage();
        break;
    case Tab::Map:
        hub->OpenMapPage();
        break;
    case Tab::Inventory:
        hub->OpenInventoryPage();
        break;
    case Tab::LeaderBoard:
        hub->OpenLeaderBoardPage();
        break;
    case Tab::DailyReward:
        hub->OpenDailyRewardPage();
        break;
    }
}

void MainMenuController::ShopButtonClicked() {
    SwitchTab(Tab::Shop, true);
}
void MainMenuController::MissionButtonClicked() {
    SwitchTab(Tab::Mission, true);
}
void MainMenuController::MapButtonClicked(bool playSound) {
    SwitchTab(Tab::Map, playSound);
}
void MainMenuController::InventoryButtonClicked() {
    SwitchTab(Tab::Inventory, true);
}
void MainMenuController::LeaderBoardButtonClicked() {
    SwitchTab(Tab::LeaderBoard, true);
}
void MainMenuController::DailyRewardButtonClicked(bool playSound) {
    SwitchTab(Tab::DailyReward, playSound);
}

void MainMenuController::SettingsButtonClicked() {
    if (UIManager* hub = Hub()) {
        hub->OpenSettingsMenu();
    }
}

void MainMenuController::StartLevel() {
    PlayClick();
    Closed.Raise();
}

void MapController::Describe(Engine::Fields& fields) {
    ScreenController::Describe(fields);
    fields.Add("mapStones", mapStones);
}

void MapController::Open() {
    ActivateOwner();
    View().SetBgLock(true);
    // The stones and the bar are laid out before the base opens the page, so the opening shows the
    // current level. The owner is made active ahead of that.
    InitializeComponents();
    // Cleared only after the layout, which passes it to the stones: the first layout sets the
    // marker in place, and later ones may let it glide.
    _firstInitial = false;
    Base::Open(); // NOLINT(bugprone-parent-virtual-call): the steps above stand for its own
}

void MapController::AddHandlers() {
    Views::MapView& view = View();
    view.StartLevelButton->OnClick().Subscribe({this, &MapController::StartLevel});
    LevelBehaviour::LevelBegin().Subscribe({this, &MapController::Close});
    view.OnOpenBegin().Subscribe({this, &MapController::OnOpenBegin});
    view.OnCloseBegin().Subscribe({this, &MapController::OnCloseBegin});
    view.OnCloseEnd().Subscribe({this, &MapController::OnCloseEnd});
    if (LevelManager* levels = LevelManager::Instance()) {
        levels->LevelLoaded.Subscribe({this, &MapController::OnLevelLoaded});
    }
}

void MapController::InitializeComponents() {
    // The progress is optional. Without one the bar is hidden and its fill is set to 0, so no old
    // fill is left in it.
    const auto progress = Game::Managers::ShopManager::GetLootBoxProgress(Level());
    if (Engine::Image* bar = View().LootBoxBar.Get()) {
        SetShown(&bar->Owner(), progress.has_value());
        bar->SetFillAmount(progress.value_or(0));
    }
    for (const auto& stone : mapStones) {
        if (stone) {
            stone->View().InitializeComponents(_firstInitial);
        }
    }
    SetText(View().LevelText.Get(), std::to_string(Level()));
}

void MapController::OnOpenBegin() {
    const auto& smallCards = Config()->crossPromoLevelList.mainSmall;
    // The place on the page counted from 0: level 1 gives 0, level 10 gives 9 and level 11 gives 0
    // again. The entries of mainSmall are compared with this digit, not with the level number, so
    // a card comes back on each page of ten.
    const auto digit = static_cast<int>((Level() - 1) % 10);
    SetShown(View()._crossPromoSmallCard.Get(), std::ranges::find(smallCards, digit) != smallCards.end());
    // A press from an earlier showing must not start the level by itself when the next player
    // becomes ready.
    _isStartButtonClicked = false;
}

void MapController::OnCloseBegin() {
    DropBgLock();
    ChangeMapImage();
}

void MapController::ChangeMapImage() {
    const auto& config = *Config();
    if (config.allLevelOrder.empty()) {
        return;
    }
    // An index outside the list falls back to the first order. The test for below 0 comes before
    // the cast, and the list is known not to be empty here.
    const auto index =
        config.levelOrderIndex >= 0 && config.levelOrderIndex < static_cast<int>(config.allLevelOrder.size())
            ? static_cast<std::size_t>(config.levelOrderIndex)
            : 0;
    const auto& orders = config.allLevelOrder[index].levelOrders;
    if (orders.empty()) {
        return; // no picture to choose: the one shown stays
    }
    // The levels repeat once the list is used up: with 30 entries, level 31 reads entry 0 again.
    // Ten orders share a picture: order 10 gives x = 1 and picture 0, order 11 gives 1.1, rounded
    // up to 2, and so picture 1.
    const double x = orders[(Level() - 1) % orders.size()].order / 10.0;
    std::size_t environment = x <= 1 ? 0 : static_cast<std::size_t>(std::ceil(x)) - 1;
    // The seven pictures cover orders up to 70. Order 71 would give 7, which is past the end, and
    // returns to picture 0.
    if (environment >= View().mapSprites.size()) {
        environment = 0;
    }
    if (Engine::Image* image = View().mapImage.Get(); image && View().mapSprites[environment]) {
        image->SetSprite(View().mapSprites[environment]);
    }
    // The titles come from the config and may be fewer than the pictures, so they have a bound of
    // their own. Without a title the old text stays.
    if (environment < config.environmentTitles.size()) {
        SetText(View().titleText.Get(), config.environmentTitles[environment]);
    }
}

void MapController::StartLevel() {
    // Set before the readiness test, so that a player who is not ready yet finds the press
    // recorded in OnPlayerReady, which then raises Closed in place of this method.
    _isStartButtonClicked = true;
    if (UIManager* hub = Hub()) {
        hub->SetLevelLoadingObjectActive(true);
    }
    PlayClick();
    // Covers the player who became ready before the press. With no player or one not ready, the
    // loading object stays up and the start waits for the event.
    if (PlayerBehaviour* player = CurrentPlayer(); player && player->IsPlayerReadyToPlay()) {
        Closed.Raise();
    }
}

void MapController::ShopButtonClicked() {
    if (UIManager* hub = Hub()) {
        hub->OpenShopPage();
    }
}

void MapController::OnLevelLoaded() {
    // Stray scenes are dealt with first, then the new level's player is awaited. A level without a
    // player leaves the earlier subscription as it is.
    UnloadStrayLevelScenes();
    if (PlayerBehaviour* player = CurrentPlayer()) {
        ListenToPlayer(*player);
    }
}

void MapController::UnloadStrayLevelScenes() {
    const std::vector<Engine::Scene*> loaded = Engine::Scenes::Loaded();
    if (loaded.size() <= 2) { // the game scene and the current level's
        return;
    }
    const auto* current = dynamic_cast<const TemplateWithSceneLevel*>(LevelUtility::CurrentLevel());
    // A current level that is not of the scene kind has no scene to spare, so NoBuildIndex stands
    // in for its index.
    const int own = current ? current->SceneIndex() : Engine::Scene::NoBuildIndex;
    std::vector<int> stray;
    for (const Engine::Scene* scene : loaded) {
        // Scenes with build index 0 and 1 are kept whatever the level. With 0, 1, 5 and 6 loaded
        // and 6 as the current level's, only 5 is unloaded.
        if (scene->BuildIndex() > 1 && scene->BuildIndex() != own) {
            stray.push_back(scene->BuildIndex());
        }
    }
    // Unloading waits until the indices are collected, so no scene pointer from the list is read
    // after an unload has been asked for.
    for (const int index : stray) {
        Engine::Scenes::UnloadAsync(index);
    }
}

void MapController::ListenToPlayer(PlayerBehaviour& player) {
    // The previous player is let go first, so one player at most is listened to. Being called
    // twice for the same player also leaves a single subscription.
    if (PlayerBehaviour* previous = _awaitedPlayer.Get()) {
        previous->PlayerReadyToPlay.Unsubscribe({this, &MapController::OnPlayerReady});
    }
    _awaitedPlayer = &player;
    player.PlayerReadyToPlay.Subscribe({this, &MapController::OnPlayerReady});
}

void MapController::OnPlayerReady() {
    // Each wait serves once: the subscription and the handle are dropped before Closed is raised,
    // so a listener that loads another level finds no old wait in place.
    if (PlayerBehaviour* player = _awaitedPlayer.Get()) {
        player->PlayerReadyToPlay.Unsubscribe({this, &MapController::OnPlayerReady});
    }
    _awaitedPlayer = nullptr;
    // A player who is ready before the press changes nothing here; StartLevel finds the readiness
    // itself.
    if (_isStartButtonClicked) {
        Closed.Raise();
    }
}

void LevelController::Open() {
    if (!Owner().ActiveSelf()) {
        Owner().SetActive(true);
    }
    Controller::Open();
}

void LevelController::OnCreate() {
    Controller::OnCreate();
    // The base creation comes first, since opening relies on what it sets up. Opening here is what
    // makes the label work without a caller.
    Open();
}

void LevelController::AddHandlers() {
    if (LevelManager* levels = LevelManager::Instance()) {
        levels->LevelLoaded.Subscribe({this, &LevelController::OnLevelLoaded});
    }
}

void LevelController::OnLevelLoaded() {
    // Writing to the model reaches the text through the "Value" subscription of LevelView.
    Model()->Set("Value", Level());
}

void CoinController::Open() {
    // The last place is the number of siblings minus one: 4 among five children. Without a parent
    // the count is taken as 1, which gives 0.
    Owner().SetSiblingIndex(static_cast<int>(Owner().Parent() ? Owner().Parent()->Children().size() : 1) - 1);
    if (!Owner().ActiveSelf()) {
        Owner().SetActive(true);
    }
    Controller::Open();
}

void CoinController::UpdateCoinModel() {
    // Call this after the owned quantity has changed: the model does not watch the inventory, and
    // the counter moves only when "Value" is written.
    Model()->Set("Value", Hollin::GetOwnedQuantity("coin"));
}

} // namespace Controllers
} // namespace Game::UI
