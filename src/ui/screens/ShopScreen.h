#pragma once

#include "economy/shop/ShopManager.h"
#include "economy/shop/ShopScene.h"
#include "engine/ui/CellScroller.h"
#include "engine/ui/MethodCalls.h"
#include "ui/screens/Pages.h"
#include "ui/screens/Widgets.h"

namespace Game::UI::Behaviours {

/// Shows the marks of a shop list's cell as the cell's item is owned and equipped.
class ShopItemCellMarks final : public Engine::Component {
public:
    void Describe(Engine::Fields& fields) override;

    Engine::Handle<Shop::ShopItemCellView> cell;
    Engine::Handle<Engine::SceneObject> equippedMark;
    Engine::Handle<Engine::SceneObject> ownedMark;

protected:
    void LateUpdate() override;
};

} // namespace Game::UI::Behaviours

namespace Game::UI::Models {

/// The shop page's category ("SelectedCategory", an ItemCategory as a 32-bit integer) and its selected item
/// ("SelectedItem", a ShopSelection).
class ShopModel final : public TarnwickGames::PellamCore::BaseModel {
protected:
    /// The guns, with the equipped gun.
    void Initialize() override;
};

/// The item that the shop page shows, with its ways to pay; none once owned.
struct ShopSelection {
    std::shared_ptr<GameItem> item;
    std::optional<Shop::PaymentList> payments;

    bool operator==(const ShopSelection&) const = default;
};

} // namespace Game::UI::Models

namespace Game::UI::Views {

/// The shop page: the list of one category, its arrows and category toggles, and the buy buttons of the selected
/// item with the reason when it cannot be bought.
class ShopView final : public TarnwickGames::PellamCore::EmptyView<Models::ShopModel> {
public:
    void Describe(Engine::Fields& fields) override;

    Engine::Handle<Engine::SceneObject> PurchasingContainer;
    Engine::Handle<Engine::Text> PurchasingItemName;
    Engine::Handle<Engine::Button> CoinBuyButton;
    Engine::Handle<Engine::Button> RewardedVideoBuyButton;
    Engine::Handle<Engine::Button> RealBuyButton;
    Engine::Handle<Engine::Text> CoinBuyButtonText;
    Engine::Handle<Engine::Text> RewardedVideoBuyButtonText;
    Engine::Handle<Engine::Text> RealBuyButtonText;
    Engine::Handle<Shop::ShopItemCellView> ShopItemCellTemplate;
    Engine::Handle<Engine::CellScroller> Scroller;
    Engine::Handle<Engine::Button> PrevButton;
    Engine::Handle<Engine::Button> NextButton;
    Engine::Handle<Behaviours::BetterToggleGroup> CategoryToggleGroup;
    /// Shown and hidden with its parent.
    Engine::Handle<Engine::Text> RequiredLevelWarningText;
    Engine::Handle<Engine::SceneObject> EquipedText;

protected:
    void AddHandlers() override;
    void RemoveHandlers() override;

private:
    void OnToggleChanged(Engine::Toggle* toggle);
};

} // namespace Game::UI::Views

namespace Game::UI::Controllers {

/// The shop page. It lists the items of the chosen category, selects the equipped one on opening, equips an owned
/// item as soon as it is selected, and offers each way to pay for the others. The 3D room follows its two events.
class ShopController final : public ScreenController<Views::ShopView, Models::ShopModel>,
                             public Engine::ICellScrollerDelegate,
                             public Engine::UiMethodReceiver {
public:
    static Engine::Event<const std::shared_ptr<GameItem>&>& ItemSelected();
    static Engine::Event<Shop::ItemCategory>& CategorySelected();

    void Open() override;
    void Initialize() override;
    void AddHandlers() override;
    void RemoveHandlers() override;
    void DescribeUiMethods(Engine::UiMethods& methods) override;
    /// Back to the map page.
    void ExitButtonClicked();

    int GetNumberOfCells(Engine::CellScroller& scroller) override;
    float GetCellViewSize(Engine::CellScroller& scroller, int dataIndex) override;
    Engine::CellScrollerCellView& GetCellView(Engine::CellScroller& scroller, int dataIndex, int cellIndex) override;

    Shop::ItemCategory SelectedCategory();
    Models::ShopSelection SelectedItem();

    void OnPrevButtonClick();
    void OnNextButtonClick();

private:
    const Shop::ShopList& CategoryList();
    int IndexOf(const GameItem* item);
    void Select(int index, bool tween);
    void ReloadScroller();
    Engine::Routine JumpToEquipped();
    void OnCategorySelected(bool init, const TarnwickGames::PellamCore::Boxed& value);
    void OnItemSelected(bool init, const TarnwickGames::PellamCore::Boxed& value);
    void ScrollerSnapped(Engine::CellScroller& scroller, int dataIndex, Engine::CellScrollerCellView& view);
    void OnEquipped(Shop::ItemCategory category, const std::shared_ptr<GameItem>& item);
    void OnPurchaseFailed(const std::shared_ptr<GameItem>& item);
    void OnOpenBegin();
    void HandlePurchasingContainer(const std::shared_ptr<GameItem>& item,
                                   const std::optional<Shop::PaymentList>& payments);
    bool ConditionCheckForLootbox(const GameItem& item);
    bool ConditionCheckForDailyReward(const GameItem& item);
    void ShowWarning(std::optional<std::string> warning);

    /// A reload leaves the list at its start until the jump to the equipped item: a snap meanwhile selects nothing.
    bool _jumpPending = false;
};

} // namespace Game::UI::Controllers
