/*
 * Plays the shop, the purchase sheet and the daily rewards by finding controls in the live scenes,
 * tapping them through the session and running frames until the screen shows the result or a time
 * limit passes. The static methods only read the screen and look everything up anew on each call,
 * so no pointer is kept from one frame to a later one. A purchase goes from OpenShop through
 * Choose and Show to Press, then to an answer on the sheet where one comes up, and ends with
 * CloseShop.
 */
#include "tools/playtest/driver/Shopper.h"

#include "economy/shop/ShopScene.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/PlayerModelBehaviour.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "standins/purchasing/StorePurchasingStandIn.h"
#include "tools/playtest/driver/Look.h"
#include "ui/screens/DailyRewardScreen.h"
#include "ui/screens/MainMenu.h"
#include "ui/screens/ShopScreen.h"

#include <algorithm>

namespace Playtest {
namespace {

using namespace Engine;
using Game::Shop::ItemCategory;
using Game::UI::Controllers::ShopController;

// Null when no scene holds the page. A controller that is found may still belong to a closed page,
// which is why the readers also ask ShopIsOpen.
ShopController* Shop() {
    return Scenes::FindComponent<ShopController>();
}

/// The buy button of a way to pay, and the label on it that shows the price.
struct BuyControls {
    // Both stay null without a page. Use them at once and do not keep them while frames run, as
    // the page may go away with its scene.
    Button* button = nullptr;
    Text* text = nullptr;
};

BuyControls BuyControlsOf(Pay pay) {
    ShopController* shop = Shop();
    if (!shop) {
        return {};
    }
    auto& view = shop->View();
    switch (pay) {
    case Pay::Coins:
        return {view.CoinBuyButton.Get(), view.CoinBuyButtonText.Get()};
    case Pay::Video:
        return {view.RewardedVideoBuyButton.Get(), view.RewardedVideoBuyButtonText.Get()};
    case Pay::RealMoney:
        return {view.RealBuyButton.Get(), view.RealBuyButtonText.Get()};
    }
    return {};
}

Button* BuyButton(Pay pay) {
    return BuyControlsOf(pay).button;
}

std::string_view ToggleOf(ItemCategory category) {
    switch (category) {
    case ItemCategory::Bottom:
        return "BottomToggle";
    case ItemCategory::Gun:
        return "GunToggle";
    case ItemCategory::Top:
        return "TopToggle";
    case ItemCategory::Helmet:
        return "HelmetToggle";
    case ItemCategory::Bullet:
        return "BulletToggle";
    case ItemCategory::None:
        break;
    }
    return {};
}

} // namespace

bool Shopper::OpenShop() {
    // The tab may not be within reach yet, while the menu is loading for instance, so it is waited
    // for before the tap.
    if (!_session.RunUntil([] { return FindTappable("ShopButton").has_value(); }, Patience)) {
        return false;
    }
    return _session.TapControl("ShopButton") && _session.RunUntil([] { return ShopIsOpen(); }, Patience);
}

bool Shopper::ShopIsOpen() {
    return Showing(Shop());
}

bool Shopper::CloseShop() {
    // Nothing is waited for here: when the cross cannot be tapped now, the answer is false at
    // once.
    if (!_session.TapControl("ExitButton")) {
        return false;
    }
    // The page being gone is not enough. The map's start button must be within reach too, so that
    // the caller can go on from there.
    return _session.RunUntil([] { return !ShopIsOpen() && FindTappable("StartLevelButton").has_value(); }, Patience);
}

bool Shopper::Choose(ItemCategory category) {
    if (Category() == category) {
        return true;
    }
    if (!_session.TapControl(ToggleOf(category))) {
        return false;
    }
    // The category alone would not do: Show needs a selected item to start from, so both are
    // awaited.
    return _session.RunUntil([category] { return Category() == category && !Selected().empty(); }, Patience);
}

bool Shopper::Show(std::string_view itemId) {
    ShopController* shop = Shop();
    if (!shop) {
        return false;
    }
    const int count = shop->GetNumberOfCells(*shop->View().Scroller);
    // There is one look more than there are cells: for 5 cells the item is compared six times,
    // enough to come round to the first one again before giving up.
    for (int tried = 0; tried <= count; ++tried) {
        if (Selected() == itemId) {
            _session.Run(0.5); // the list comes to rest on it
            return true;
        }
        const std::string before = Selected();
        // The short answer of six frames is enough because the wait that follows watches for the
        // selection to change. If it stays the same, the search ends with false.
        if (!_session.TapControl("NextButton", 0.1) ||
            !_session.RunUntil([&before] { return Selected() != before; }, Patience)) {
            return false;
        }
    }
    return false;
}

std::string Shopper::Selected() {
    ShopController* shop = Shop();
    // The page can be there before its model is, and the selection is asked for only once both
    // are.
    if (!shop || !shop->Model()) {
        return {};
    }
    const auto selection = shop->SelectedItem();
    return selection.item ? selection.item->Id() : std::string();
}

ItemCategory Shopper::Category() {
    ShopController* shop = Shop();
    return shop && shop->Model() ? shop->SelectedCategory() : ItemCategory::None;
}

bool Shopper::Offers(Pay pay) {
    const Button* button = BuyButton(pay);
    return ShopIsOpen() && button && button->Owner().ActiveInHierarchy();
}

bool Shopper::CanPay(Pay pay) {
    const Button* button = BuyButton(pay);
    // Offers runs first and fails on a null button, so the lambda can use the pointer. The slash
    // makes the whole last part of the path match: "/BuyButton" does not accept
    // ".../CoinBuyButton".
    return Offers(pay) && std::ranges::any_of(Tappables(), [button](const Tappable& tappable) {
               return tappable.path.ends_with("/" + button->Owner().Name());
           });
}

std::string Shopper::PriceOf(Pay pay) {
    const Text* text = BuyControlsOf(pay).text;
    return Offers(pay) && text ? text->GetText() : std::string();
}

bool Shopper::Press(Pay pay) {
    if (!Offers(pay)) {
        return false;
    }
    // Corners 0 and 2 lie opposite each other, so half their sum is the middle: (100, 200) and
    // (300, 260) give (200, 230). The tap goes to the point and not through TapControl, which
    // would refuse a button that takes no touch. True therefore does not mean that anything was
    // bought.
    const auto corners = BuyButton(pay)->Owner().GetComponent<RectTransform>()->ScreenCorners();
    _session.Tap((corners[0] + corners[2]) * 0.5f);
    _session.Run(1);
    return true;
}

bool Shopper::SaysEquipped() {
    ShopController* shop = Shop();
    const SceneObject* mark = shop ? shop->View().EquipedText.Get() : nullptr;
    return ShopIsOpen() && mark && mark->ActiveInHierarchy();
}

std::string Shopper::Warning() {
    ShopController* shop = Shop();
    const Text* text = shop ? shop->View().RequiredLevelWarningText.Get() : nullptr;
    return ShopIsOpen() && text && text->Owner().ActiveInHierarchy() ? text->GetText() : std::string();
}

bool Shopper::SheetIsUp() {
    return FindTappable(StandIns::PurchaseSheet::ConfirmLabel).has_value();
}

bool Shopper::ConfirmSheet() {
    // The 1.5 seconds, 90 frames, give the store's answer time to reach the game before the caller
    // looks at the result.
    return _session.TapControl(StandIns::PurchaseSheet::ConfirmLabel, 1.5);
}

bool Shopper::CancelSheet() {
    return _session.TapControl(StandIns::PurchaseSheet::CancelLabel, 1.5);
}

bool Shopper::DailyPageIsOpen() {
    return Showing(Scenes::FindComponent<Game::UI::Controllers::DailyRewardController>());
}

std::string Shopper::DailyClaimText() {
    const auto* page = Scenes::FindComponent<Game::UI::Controllers::DailyRewardController>();
    const Text* text = page ? page->View().claimButtonText.Get() : nullptr;
    return DailyPageIsOpen() && text ? text->GetText() : std::string();
}

bool Shopper::ClaimDailyRewards() {
    // The page can be open before its button takes a touch, so both are awaited before the tap.
    if (!_session.RunUntil([] { return DailyPageIsOpen() && FindTappable("ClaimButton").has_value(); }, Patience) ||
        !_session.TapControl("ClaimButton")) {
        return false;
    }
    // One reward a second, then two seconds before the map.
    return _session.RunUntil([] { return FindTappable("StartLevelButton").has_value(); }, 30);
}

std::vector<std::string> Shopper::Worn(const Game::Behaviours::PlayerModelBehaviour& model) {
    std::vector<std::string> worn;
    // Only direct children of the three mounts are looked at, in the order body, head, hand, and a
    // mount that is not set is skipped.
    for (const SceneObject* parent :
         {model.playerTransform.Get(), model.playerHeadTransform.Get(), model.rightHand.Get()}) {
        if (!parent) {
            continue;
        }
        for (const SceneObject* child : parent->Children()) {
            // The tag tells worn items from the other children of the mount, such as parts of the
            // model itself.
            if (child->Tag().starts_with("Shop_") || child->Tag() == Game::Behaviours::PlayerModelBehaviour::GunTag) {
                worn.push_back(child->Name() + " " + child->Tag());
            }
        }
    }
    return worn;
}

std::vector<std::string> Shopper::WornInTheRoom() {
    // Inactive objects are included, so the room's model can be read while the room is switched
    // off.
    const auto* handler = Scenes::FindComponent<Game::Shop::ShopHandler>(Inactive::Include);
    const auto* model = handler ? handler->playerModel.Get() : nullptr;
    return model ? Worn(*model) : std::vector<std::string>{};
}

std::vector<std::string> Shopper::WornInTheLevel() {
    // Between levels there may be no level, player or model; each step passes the null on, and the
    // list comes out empty.
    const auto* level = Game::Managers::LevelManager::CurrentLevel();
    const auto* player = level ? level->ActivePlayerBehaviour() : nullptr;
    const auto* model =
        player ? player->Owner().GetComponentInChildren<Game::Behaviours::PlayerModelBehaviour>() : nullptr;
    return model ? Worn(*model) : std::vector<std::string>{};
}

std::string Shopper::ChosenTab() {
    for (const auto* tab : Scenes::FindComponents<Game::UI::Behaviours::MainMenuButtonBehaviour>()) {
        const SceneObject* selected = tab->Owner().FindChild("Selected");
        // The mark's own switch decides, whatever the state of its parents. The first tab with its
        // mark on is returned, and the name is empty when none has it.
        if (selected && selected->ActiveSelf()) {
            return tab->Owner().Name();
        }
    }
    return {};
}

} // namespace Playtest
