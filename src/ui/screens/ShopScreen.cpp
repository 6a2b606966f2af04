/*
 * Drives the shop page from two model keys, the selected category and the selected item. A toggle
 * sets the category, which reloads the list and, a frame later, jumps to the equipped item; a
 * snap, an arrow or that jump sets the item. A new item rebuilds the buy buttons, is announced
 * through ItemSelected and is equipped at once if nothing is left to pay. Buy buttons call
 * ShopManager, whose Equipped and PurchaseFailed events come back to rebuild the buttons. The
 * controller is also the scroller's delegate and hands it the entries of the selected category.
 */
#include "ui/screens/ShopScreen.h"

#include "economy/dailyrewards/DailyRewardManager.h"
#include "economy/inventory/Hollin.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/PlayerDataManager.h"
#include "game/flow/ServiceManagers.h"
#include "ui/screens/MainMenu.h"
#include "ui/screens/UIManager.h"

#include <algorithm>

namespace Game::UI::Behaviours {

void ShopItemCellMarks::Describe(Engine::Fields& fields) {
    fields.Add("cell", cell);
    fields.Add("equippedMark", equippedMark);
    fields.Add("ownedMark", ownedMark);
}

void ShopItemCellMarks::LateUpdate() {
    // The list refreshes its cells by itself, so the marks follow the cell rather than being told.
    const Shop::ShopItemCellView* shown = cell.Get();
    // A cell that holds no item shows neither mark, and its Equipped and Bought are not asked.
    SetShown(equippedMark.Get(), shown && shown->GetGameItem() && shown->Equipped());
    SetShown(ownedMark.Get(), shown && shown->GetGameItem() && shown->Bought());
}

} // namespace Game::UI::Behaviours

namespace Game::UI {

using Managers::ShopManager;
using Managers::UIManager;
using Models::ShopSelection;
using Shop::ItemCategory;
using TarnwickGames::HollinModule::Hollin;
using TarnwickGames::PellamCore::Boxed;
namespace PlayerData = TarnwickGames::GameUtilities::Models::PlayerData;

namespace {

constexpr std::string_view SelectedCategoryKey = "SelectedCategory";
constexpr std::string_view SelectedItemKey = "SelectedItem";

/// Listens to one buy button for one payment.
void Offer(Engine::Button* button, Engine::Text* text, const std::shared_ptr<GameItem>& item,
           const std::shared_ptr<Shop::PaymentBase>& payment, bool interactable) {
    if (!button) {
        return;
    }
    // The lambda holds the item and the payment by shared pointer, so both stay alive while the
    // button offers them. Subscribing only adds a listener, so Withdraw must have cleared the
    // button first, or one click would also buy the item shown before.
    button->OnClick().Subscribe([button, item, payment] {
        PlayClick();
        if (ShopManager* shop = ShopManager::Instance()) {
            shop->BuyItem(item, payment, true);
            // Inactive until the payment ends, which offers the item again or shows it owned.
            button->SetInteractable(button->Interactable() && !shop->IsPaying(*payment));
        }
    });
    const ShopManager* shop = ShopManager::Instance();
    // A payment that is still running keeps the button inactive even if the page is rebuilt
    // meanwhile, so a second click can't start it again.
    button->SetInteractable(interactable && !(shop && shop->IsPaying(*payment)));
    button->Owner().SetActive(true);
    SetText(text, payment->PriceText());
    if (auto* rect =
            button->Owner().Parent() ? button->Owner().Parent()->GetComponent<Engine::RectTransform>() : nullptr) {
        Engine::RebuildLayout(*rect);
    }
}

/// Whether the item is the player's without paying: owned, or free because the catalogue asks nothing for it.
bool NothingToPay(const std::optional<Shop::PaymentList>& payments) {
    return !payments || payments->empty();
}

void Withdraw(Engine::Button* button) {
    if (button) {
        button->OnClick().Clear();
        button->Owner().SetActive(false);
    }
}

} // namespace

namespace Models {

void ShopModel::Initialize() {
    // Stored as std::int32_t because SelectedCategory and OnCategorySelected test for exactly that
    // type; a boxed enum would be read as None by the one and ignored by the other.
    Set(std::string(SelectedCategoryKey), static_cast<std::int32_t>(ItemCategory::Gun));
    Set(std::string(SelectedItemKey),
        ShopSelection{ShopManager::GetEquippedGameItem(ItemCategory::Gun), Shop::PaymentList{}});
}

} // namespace Models

namespace Views {

void ShopView::Describe(Engine::Fields& fields) {
    EmptyView::Describe(fields);
    fields.Add("PurchasingContainer", PurchasingContainer);
    fields.Add("PurchasingItemName", PurchasingItemName);
    fields.Add("CoinBuyButton", CoinBuyButton);
    fields.Add("RewardedVideoBuyButton", RewardedVideoBuyButton);
    fields.Add("RealBuyButton", RealBuyButton);
    fields.Add("CoinBuyButtonText", CoinBuyButtonText);
    fields.Add("RewardedVideoBuyButtonText", RewardedVideoBuyButtonText);
    fields.Add("RealBuyButtonText", RealBuyButtonText);
    fields.Add("ShopItemCellTemplate", ShopItemCellTemplate);
    fields.Add("Scroller", Scroller);
    fields.Add("PrevButton", PrevButton);
    fields.Add("NextButton", NextButton);
    fields.Add("CategoryToggleGroup", CategoryToggleGroup);
    fields.Add("RequiredLevelWarningText", RequiredLevelWarningText);
    fields.Add("EquipedText", EquipedText);
}

void ShopView::AddHandlers() {
    if (auto* group = CategoryToggleGroup.Get()) {
        group->OnChanged().Subscribe({this, &ShopView::OnToggleChanged});
    }
}

void ShopView::RemoveHandlers() {
    if (auto* group = CategoryToggleGroup.Get()) {
        group->OnChanged().Unsubscribe({this, &ShopView::OnToggleChanged});
    }
}

// The category comes from the toggle's place in the hierarchy alone: sibling index 0 gives 1,
// index 2 gives 3. An object put before the toggles would shift them all.
void ShopView::OnToggleChanged(Engine::Toggle* toggle) {
    if (!toggle) {
        return;
    }
    // The toggles stand in the order of the categories, from the first after None.
    Model()->Set(std::string(SelectedCategoryKey), static_cast<std::int32_t>(toggle->Owner().SiblingIndex() + 1));
}

} // namespace Views

namespace Controllers {

// The locally declared type gives this event a per-run slot of its own; the Slot in
// CategorySelected is another type despite its name.
Engine::Event<const std::shared_ptr<GameItem>&>& ShopController::ItemSelected() {
    struct Slot : Engine::Event<const std::shared_ptr<GameItem>&> {};
    return Engine::PerRun<Slot>();
}

Engine::Event<ItemCategory>& ShopController::CategorySelected() {
    struct Slot : Engine::Event<ItemCategory> {};
    return Engine::PerRun<Slot>();
}

void ShopController::Open() {
    ScreenController::Open(); // activates, raises the blocker, opens the view
    ReloadScroller();
}

void ShopController::Initialize() {
    Base::Initialize();
    if (Engine::CellScroller* scroller = View().Scroller.Get()) {
        // The scroller asks its delegate for the count, sizes and cells, so it has to be set
        // before ReloadScroller first fills the list.
        scroller->SetDelegate(this);
        scroller->Snapped().Subscribe({this, &ShopController::ScrollerSnapped});
    }
}

void ShopController::AddHandlers() {
    Model()->Subscribe(std::string(SelectedCategoryKey), {this, &ShopController::OnCategorySelected});
    Model()->Subscribe(std::string(SelectedItemKey), {this, &ShopController::OnItemSelected});
    if (ShopManager* shop = ShopManager::Instance()) {
        shop->PurchaseFailed.Subscribe({this, &ShopController::OnPurchaseFailed});
        shop->Equipped.Subscribe({this, &ShopController::OnEquipped});
    }
    if (Engine::Button* prev = View().PrevButton.Get()) {
        prev->OnClick().Subscribe({this, &ShopController::OnPrevButtonClick});
    }
    if (Engine::Button* next = View().NextButton.Get()) {
        next->OnClick().Subscribe({this, &ShopController::OnNextButtonClick});
    }
    View().OnCloseBegin().Subscribe({this, &ShopController::DropBgLock});
    View().OnOpenBegin().Subscribe({this, &ShopController::OnOpenBegin});
}

void ShopController::RemoveHandlers() {
    if (ShopManager* shop = ShopManager::Instance()) {
        shop->PurchaseFailed.Unsubscribe({this, &ShopController::OnPurchaseFailed});
        shop->Equipped.Unsubscribe({this, &ShopController::OnEquipped});
    }
}

void ShopController::DescribeUiMethods(Engine::UiMethods& methods) {
    methods.Add("ExitButtonClicked", this, &ShopController::ExitButtonClicked);
}

void ShopController::ExitButtonClicked() {
    // Through the menu's map tab where there is a menu, so that its bar and its settings button follow the page.
    if (auto* menu = Engine::Scenes::FindComponent<MainMenuController>()) {
        menu->MapButtonClicked(false);
    } else if (UIManager* hub = UIManager::Instance()) {
        hub->OpenMapPage();
    }
}

void ShopController::OnOpenBegin() {
    Managers::AnalyticsManager::FireBaseSendCustom("shop_visit");
}

ItemCategory ShopController::SelectedCategory() {
    const Boxed& value = Model()->Get(std::string(SelectedCategoryKey));
    return value.Is<std::int32_t>() ? static_cast<ItemCategory>(value.As<std::int32_t>()) : ItemCategory::None;
}

ShopSelection ShopController::SelectedItem() {
    const Boxed& value = Model()->Get(std::string(SelectedItemKey));
    return value.Is<ShopSelection>() ? value.As<ShopSelection>() : ShopSelection{};
}

// Returns the shop's own list by reference, or a static empty one, which outlives the call, when
// there is no shop or no list for the category. Callers thus meet a size of 0 instead of a null.
const Shop::ShopList& ShopController::CategoryList() {
    static const Shop::ShopList none;
    const ShopManager* shop = ShopManager::Instance();
    if (!shop) {
        return none;
    }
    const Shop::ShopList* list = shop->Items().Find(SelectedCategory());
    return list ? *list : none;
}

// Compares by pointer, not by id, so an item is found only as the very object the catalogue holds.
// The result is -1 when it is not in the selected category, as for an item of another one.
int ShopController::IndexOf(const GameItem* item) {
    const Shop::ShopList& list = CategoryList();
    const auto found =
        std::ranges::find_if(list, [item](const Shop::ShopEntry& entry) { return entry.item.get() == item; });
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

int ShopController::GetNumberOfCells(Engine::CellScroller&) {
    return static_cast<int>(CategoryList().size());
}

float ShopController::GetCellViewSize(Engine::CellScroller&, int) {
    return 430;
}

// The cell is made from the view's template, so the template must be a ShopItemCellView for the
// cast to hold. An index outside the list makes at() throw instead of reading past the end; valid
// ones lie below GetNumberOfCells.
Engine::CellScrollerCellView& ShopController::GetCellView(Engine::CellScroller& scroller, int dataIndex, int) {
    auto& cell = static_cast<Shop::ShopItemCellView&>(scroller.GetCellView(*View().ShopItemCellTemplate));
    const Shop::ShopEntry& entry = CategoryList().at(static_cast<std::size_t>(dataIndex));
    cell.Owner().SetName(entry.item->Id());
    cell.SetData(entry.item, entry.payments);
    return cell;
}

void ShopController::ReloadScroller() {
    if (Engine::CellScroller* scroller = View().Scroller.Get()) {
        scroller->ReloadData(0);
    }
    // A jump still waiting from an earlier reload is stopped, so that only the latest one runs.
    // The flag stays raised until then, and ScrollerSnapped ignores snaps meanwhile.
    StopAllRoutines();
    _jumpPending = true;
    StartRoutine(JumpToEquipped());
}

Engine::Routine ShopController::JumpToEquipped() {
    // Waits one frame after the reload and lowers the flag before any exit, or a category without
    // an equipped item would ignore the player's snaps from then on.
    co_await Engine::NextFrame{};
    _jumpPending = false;
    const std::optional<std::string> id = ShopManager::GetEquippedID(SelectedCategory());
    std::shared_ptr<GameItem> item;
    if (!id || !ShopManager::TryGetGameItem(*id, item)) {
        co_return; // an equipped item outside the catalogue leaves the list at its start
    }
    const int index = IndexOf(item.get());
    if (index < 0) {
        co_return;
    }
    Select(index, false);
}

// Moves the list and then the model to an entry. The jump uses the scroller's own snap settings,
// so the cell comes to rest where a snap would leave it; without the tween the time is 0. An index
// outside the list changes nothing.
void ShopController::Select(int index, bool tween) {
    const Shop::ShopList& list = CategoryList();
    if (index < 0 || index >= static_cast<int>(list.size())) {
        return;
    }
    if (Engine::CellScroller* scroller = View().Scroller.Get()) {
        scroller->JumpToDataIndex(index, scroller->SnapJumpToOffset(), scroller->SnapCellCenterOffset(),
                                  scroller->SnapUseCellSpacing(), scroller->SnapTweenType(),
                                  tween ? scroller->SnapTweenTime() : 0);
    }
    const Shop::ShopEntry& entry = list[static_cast<std::size_t>(index)];
    ShopSelection selection{entry.item, entry.payments};
    if (SelectedItem() == selection) {
        // The model stays silent for an unchanged value, yet the page and the room must show the item again, as
        // on an opening that lands on the item the model was created with.
        OnItemSelected(false, Boxed(std::move(selection)));
        return;
    }
    Model()->Set(std::string(SelectedItemKey), std::move(selection));
}

void ShopController::OnCategorySelected(bool, const Boxed& value) {
    if (!value.Is<std::int32_t>()) {
        return;
    }
    CategorySelected().Raise(static_cast<ItemCategory>(value.As<std::int32_t>()));
    ReloadScroller();
}

void ShopController::OnItemSelected(bool init, const Boxed& value) {
    // A call with init set neither equips nor announces anything; Select passes false to get the
    // full effect.
    if (init || !value.Is<ShopSelection>()) {
        return;
    }
    const ShopSelection& selection = value.As<ShopSelection>();
    if (!selection.item) {
        return;
    }
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the handlers below may set the key again
    const ShopSelection kept = selection;
    // The order matters: HandlePurchasingContainer hides the equipped text and OnEquipped shows
    // it, so equipping first could leave an equipped item without its text.
    HandlePurchasingContainer(kept.item, kept.payments);
    ItemSelected().Raise(kept.item);
    if (NothingToPay(kept.payments)) {
        if (ShopManager* shop = ShopManager::Instance()) {
            shop->Equip(kept.item);
        }
    }
}

void ShopController::ScrollerSnapped(Engine::CellScroller&, int dataIndex, Engine::CellScrollerCellView&) {
    if (_jumpPending) {
        return; // the list's first cell, not the player's choice: selecting it would equip it
    }
    const Shop::ShopList& list = CategoryList();
    if (dataIndex >= 0 && dataIndex < static_cast<int>(list.size())) {
        const Shop::ShopEntry& entry = list[static_cast<std::size_t>(dataIndex)];
        // When Select moved the list, the model already holds this entry and the snap at the end
        // changes nothing.
        Model()->Set(std::string(SelectedItemKey), ShopSelection{entry.item, entry.payments});
    }
}

void ShopController::OnPrevButtonClick() {
    const int count = static_cast<int>(CategoryList().size());
    if (count == 0) {
        return;
    }
    // With five items, index 0 gives -1 and wraps to 4. If the selected item is not in the list,
    // IndexOf gives -1, this becomes -2, and the last item is chosen too.
    const int index = IndexOf(SelectedItem().item.get()) - 1;
    Select(index < 0 ? count - 1 : index, true);
}

void ShopController::OnNextButtonClick() {
    const int count = static_cast<int>(CategoryList().size());
    if (count == 0) {
        return;
    }
    // With five items, index 4 gives 5 and wraps to 0. An item that is not in the list gives -1 +
    // 1 = 0, so the first one is chosen.
    const int index = IndexOf(SelectedItem().item.get()) + 1;
    Select(index >= count ? 0 : index, true);
}

void ShopController::OnEquipped(ItemCategory, const std::shared_ptr<GameItem>& item) {
    if (Engine::CellScroller* scroller = View().Scroller.Get()) {
        scroller->RefreshActiveCellViews();
    }
    const int index = IndexOf(item.get());
    HandlePurchasingContainer(item,
                              index < 0 ? std::nullopt : CategoryList()[static_cast<std::size_t>(index)].payments);
    // Comes last, because HandlePurchasingContainer has just hidden the text.
    SetShown(View().EquipedText.Get(), true);
}

// Rebuilding offers the buttons anew, which makes the one that the click had switched off
// interactable again once the payment has ended.
void ShopController::OnPurchaseFailed(const std::shared_ptr<GameItem>& item) {
    if (Engine::CellScroller* scroller = View().Scroller.Get()) {
        scroller->RefreshActiveCellViews();
    }
    const int index = IndexOf(item.get());
    HandlePurchasingContainer(item,
                              index < 0 ? std::nullopt : CategoryList()[static_cast<std::size_t>(index)].payments);
}

// Starts from a blank state: the texts, the warning and all three buttons are reset before any
// early return, so nothing of the previous item stays on offer when this one is owned, locked or a
// daily reward.
void ShopController::HandlePurchasingContainer(const std::shared_ptr<GameItem>& item,
                                               const std::optional<Shop::PaymentList>& payments) {
    Views::ShopView& view = View();
    SetText(view.PurchasingItemName.Get(), item ? item->Title() : std::string());
    SetShown(view.EquipedText.Get(), false);
    ShowWarning(std::nullopt);
    Withdraw(view.CoinBuyButton.Get());
    Withdraw(view.RewardedVideoBuyButton.Get());
    Withdraw(view.RealBuyButton.Get());
    // The checks must stop at the first failure: the daily reward check clears the warning when it
    // passes, which would wipe out the message of the lootbox check.
    if (!item || NothingToPay(payments) || !ConditionCheckForLootbox(*item) || !ConditionCheckForDailyReward(*item)) {
        return;
    }
    for (const std::shared_ptr<Shop::PaymentBase>& payment : *payments) {
        if (!payment) {
            continue;
        }
        if (dynamic_cast<const Shop::CoinPayment*>(payment.get())) {
            // Too few coins still show the button with its price, but inactive: at a price of 150,
            // 149 coins leave it off and 150 turn it on.
            Offer(view.CoinBuyButton.Get(), view.CoinBuyButtonText.Get(), item, payment,
                  Hollin::GetOwnedQuantity("coin") >= payment->Price());
        } else if (dynamic_cast<const Shop::RewardedVideoPayment*>(payment.get())) {
            Offer(view.RewardedVideoBuyButton.Get(), view.RewardedVideoBuyButtonText.Get(), item, payment, true);
        } else if (dynamic_cast<const Shop::RealPayment*>(payment.get()) && !payment->PriceText().empty()) {
            // Without the store's price the player would not know what the button costs.
            Offer(view.RealBuyButton.Get(), view.RealBuyButtonText.Get(), item, payment, true);
        }
    }
    SetShown(view.PurchasingContainer.Get(), true);
}

bool ShopController::ConditionCheckForLootbox(const GameItem& item) {
    const auto& table = ShopManager::LootBoxDatabase();
    if (table) {
        for (const auto& [level, id] : table->LootBoxItems) {
            if (id == item.Id() && PlayerData::Level() <= level) {
                ShowWarning("Unlocks at Level " + std::to_string(level));
                return false;
            }
        }
    }
    ShowWarning(std::nullopt);
    return true;
}

bool ShopController::ConditionCheckForDailyReward(const GameItem& item) {
    const auto& rewards = TarnwickGames::DailyRewardSystem::Managers::DailyRewardManager::Instance().Rewards();
    if (std::ranges::any_of(rewards, [&item](const auto& entry) { return entry.reward.itemId == item.Id(); })) {
        ShowWarning("You can get from Daily Reward");
        return false;
    }
    ShowWarning(std::nullopt);
    return true;
}

void ShopController::ShowWarning(std::optional<std::string> warning) {
    Engine::Text* text = View().RequiredLevelWarningText.Get();
    if (!text) {
        return;
    }
    // The parent is switched rather than the text, so whatever else lies under it comes and goes
    // with the message.
    SetShown(text->Owner().Parent(), warning.has_value());
    if (warning) {
        text->SetText(std::move(*warning));
    }
}

} // namespace Controllers
} // namespace Game::UI
