#pragma once

#include "core/utilities/NumberAnimator.h"
#include "economy/purchases/IPurchasingService.h"
#include "engine/ui/MethodCalls.h"
#include "ui/framework/BaseModel.h"
#include "ui/screens/ScreenBases.h"

#include <array>
#include <optional>

namespace Game::Behaviours {
class PlayerBehaviour;
}

namespace Game::UI::Behaviours {

/// The two looks of a tab of the main menu.
class MainMenuButtonBehaviour final : public Engine::Component {
public:
    void Describe(Engine::Fields& fields) override;
    void ButtonSelected();
    void ButtonDeselected();

private:
    Engine::Handle<Engine::SceneObject> selected;
    Engine::Handle<Engine::SceneObject> deselected;
};

/// The remove-ads button: shown only while the inventory lacks the item "noads", checked again after every outcome
/// of a purchase of its product.
class NoadsButtonBehaviour final : public Engine::Component, public Engine::UiMethodReceiver {
public:
    static constexpr std::string_view NoAdsId = "com.vantari.blitz.arena.noads";

    /// Offers NoAdsButtonClicked to the template's buttons.
    void DescribeUiMethods(Engine::UiMethods& methods) override;
    /// Asks the purchase module for the product, tagged "noads" and with the player's level.
    void NoAdsButtonClicked();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
    void OnPurchased(const TarnwickGames::TessitModule::Models::PurchaseInfo& info, bool notifyUser, bool isRenewal);
    void OnFailed(const TarnwickGames::TessitModule::ProductPointer& product,
                  TarnwickGames::TessitModule::PurchaseFailReason reason, bool notifyUser);
};

} // namespace Game::UI::Behaviours

namespace Game::UI::Views {

/// The bar of tabs over the menu pages, with the settings button.
class MainMenuView final : public TarnwickGames::PellamCore::EmptyView<> {
public:
    void Describe(Engine::Fields& fields) override;

    Engine::Handle<Engine::SceneObject> TopBackground;
    Engine::Handle<Engine::Button> SettingsButton;
    Engine::Handle<Engine::Button> ShopButton;
    Engine::Handle<Engine::Button> MissionButton;
    Engine::Handle<Engine::Button> MapButton;
    Engine::Handle<Engine::Button> InventoryButton;
    Engine::Handle<Engine::Button> LeaderBoardButton;
    Engine::Handle<Engine::Button> DailyRewardButton;
    Engine::Handle<Behaviours::MainMenuButtonBehaviour> ShopButtonBehaviour;
    Engine::Handle<Behaviours::MainMenuButtonBehaviour> MissionButtonBehaviour;
    Engine::Handle<Behaviours::MainMenuButtonBehaviour> MapButtonBehaviour;
    Engine::Handle<Behaviours::MainMenuButtonBehaviour> InventoryButtonBehaviour;
    Engine::Handle<Behaviours::MainMenuButtonBehaviour> LeaderBoardButtonBehaviour;
    Engine::Handle<Behaviours::MainMenuButtonBehaviour> DailyRewardButtonBehaviour;

protected:
    void AddHandlers() override {}
    void RemoveHandlers() override {}
};

/// One stone of the map: a level number of the page shown, done, next or to come.
class MapStoneView final : public TarnwickGames::PellamCore::EmptyView<> {
public:
    void Describe(Engine::Fields& fields) override;
    /// Lays the stone out for the player's level; the marker of the next level moves at once on the first layout.
    void InitializeComponents(bool firstInitial);
    /// The level number shown, as of the last layout.
    std::uint64_t Number() const { return _number; }

    Engine::Handle<Engine::SceneObject> ThisPanel;
    Engine::Handle<Engine::Text> LevelText;
    Engine::Handle<Engine::SceneObject> NextImage;
    Engine::Handle<Engine::SceneObject> DoneImage;
    /// Shared by the stones of a page.
    Engine::Handle<Engine::SceneObject> ActivePanel;
    /// The stone's place on its page, 1 to 10.
    int order = 1;
    Engine::Handle<Engine::SceneObject> greenPath;
    Engine::Handle<Engine::SceneObject> _lootboxIcon;

protected:
    void AddHandlers() override {}
    void RemoveHandlers() override {}

private:
    std::uint64_t _number = 0;
};

/// The map page: ten stones of the player's page of levels, the start button and the environment's picture.
class MapView final : public TarnwickGames::PellamCore::EmptyView<> {
public:
    void Describe(Engine::Fields& fields) override;

    Engine::Handle<Engine::Button> StartLevelButton;
    Engine::Handle<Engine::Text> LevelText;
    Engine::Handle<Engine::Image> LootBoxBar;
    Engine::Handle<Engine::Image> mapImage;
    std::array<std::shared_ptr<Engine::Sprite>, 7> mapSprites;
    Engine::Handle<Engine::Text> titleText;
    Engine::Handle<Engine::SceneObject> _crossPromoSmallCard;

protected:
    void AddHandlers() override {}
    void RemoveHandlers() override {}
};

} // namespace Game::UI::Views

namespace Game::UI::Models {

/// "Value": the player's level number.
class LevelModel : public TarnwickGames::PellamCore::BaseModel {
protected:
    void Initialize() override;
};

/// "Value": the coins owned.
class CoinModel : public TarnwickGames::PellamCore::BaseModel {
protected:
    void Initialize() override;
};

} // namespace Game::UI::Models

namespace Game::UI::Views {

/// A label "LEVEL" and the player's level number.
class LevelView final : public TarnwickGames::PellamCore::EmptyView<Models::LevelModel> {
public:
    void Describe(Engine::Fields& fields) override;

protected:
    void AddHandlers() override;
    void RemoveHandlers() override;

private:
    void OnValue(bool init, const TarnwickGames::PellamCore::Boxed& value);

    Engine::Handle<Engine::Text> _levelText;
};

/// The coin counter: counts from the coins shown to the coins owned over CoinAnimationDuration of game time.
class CoinView final : public TarnwickGames::PellamCore::EmptyView<Models::CoinModel> {
public:
    void Describe(Engine::Fields& fields) override;
    void Initialize() override;

    Engine::Text* CoinText() const { return _coinText.Get(); }
    /// Null before the view is created.
    TarnwickGames::Utilities::NumberAnimator* CoinAnimator() const { return _coinAnimator.get(); }

    float CoinAnimationDuration = 2;

protected:
    void AddHandlers() override;
    void RemoveHandlers() override;
    void LateUpdate() override;

private:
    void OnValue(bool init, const TarnwickGames::PellamCore::Boxed& value);

    Engine::Handle<Engine::Text> _coinText;
    std::unique_ptr<TarnwickGames::Utilities::NumberAnimator> _coinAnimator;
};

} // namespace Game::UI::Views

namespace Game::UI::Controllers {

/// The main menu: the tabs that switch the menu pages, over which the map is the first page.
class MainMenuController final : public ScreenController<Views::MainMenuView> {
public:
    Engine::Event<> Closed;
    Engine::Event<> Opened;

    void Open() override;
    void AddHandlers() override;

    void ShopButtonClicked();
    void MissionButtonClicked();
    void MapButtonClicked(bool playSound);
    void InventoryButtonClicked();
    void LeaderBoardButtonClicked();
    void DailyRewardButtonClicked(bool playSound);
    void SettingsButtonClicked();
    void StartLevel();

private:
    enum class Tab { Shop, Mission, Map, Inventory, LeaderBoard, DailyReward };
    void SwitchTab(Tab tab, bool playSound);
    void MapTabClicked() { MapButtonClicked(true); }
    void DailyRewardTabClicked() { DailyRewardButtonClicked(true); }
    void OnOpenBegin() { Opened.Raise(); }
};

/// A stone of the map, laid out by the map.
class MapStoneController final : public TarnwickGames::PellamCore::Controller<Views::MapStoneView> {
public:
    void AddHandlers() override {}
};

/// The map page. Its start button shows the loading screen and raises Closed once the level's player is ready.
class MapController final : public ScreenController<Views::MapView> {
public:
    void Describe(Engine::Fields& fields) override;

    /// The start was pressed and the level's player is ready: the hub starts the level.
    Engine::Event<> Closed;

    void Open() override;
    void AddHandlers() override;
    void StartLevel();
    void ShopButtonClicked();
    void InitializeComponents();
    void OnLevelLoaded();

    const std::vector<Engine::Handle<MapStoneController>>& MapStones() const { return mapStones; }
    bool IsStartButtonClicked() const { return _isStartButtonClicked; }

private:
    void OnOpenBegin();
    void OnCloseBegin();
    void OnCloseEnd() { _isStartButtonClicked = false; }
    void ChangeMapImage();
    void OnPlayerReady();
    void ListenToPlayer(Game::Behaviours::PlayerBehaviour& player);
    /// With more than the game scene and the current level's loaded, unloads every level scene but the current one.
    void UnloadStrayLevelScenes();

    std::vector<Engine::Handle<MapStoneController>> mapStones;
    bool _firstInitial = true;
    bool _isStartButtonClicked = false;
    Engine::Handle<Game::Behaviours::PlayerBehaviour> _awaitedPlayer;
};

/// A level label inside a screen. Nothing mounts it: it opens itself when its screen is made, and shows the player's
/// level from then on.
class LevelController final : public TarnwickGames::PellamCore::Controller<Views::LevelView, Models::LevelModel> {
public:
    void Open() override;
    void AddHandlers() override;

protected:
    void OnCreate() override;

private:
    void OnLevelLoaded();
};

/// The coin counter above the menu pages.
class CoinController final : public TarnwickGames::PellamCore::Controller<Views::CoinView, Models::CoinModel> {
public:
    /// Moves the counter last among its siblings, so that it is drawn over them, and opens it.
    void Open() override;
    void AddHandlers() override {}
    /// Counts to the coins owned now.
    void UpdateCoinModel();
    void MakeVisible() { Owner().SetActive(true); }
    void MakeUnvisible() { Owner().SetActive(false); }
};

} // namespace Game::UI::Controllers

namespace Game::UI {

/// The player of the current level, if one is loaded.
Game::Behaviours::PlayerBehaviour* CurrentPlayer();

} // namespace Game::UI
