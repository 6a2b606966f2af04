#pragma once

#include "economy/shop/GameItem.h"
#include "tools/playtest/driver/Session.h"

#include <optional>
#include <string>
#include <vector>

namespace Game::Behaviours {
class PlayerModelBehaviour;
} // namespace Game::Behaviours

namespace Playtest {

/// The three buy buttons of the shop page.
enum class Pay { Coins, Video, RealMoney };

/// Goes through the shop, the store's purchase sheet and the daily rewards by touches, as a player does. It reads
/// the screens to know where to touch and what they show; it changes nothing but by touching.
class Shopper {
public:
    explicit Shopper(Session& session) : _session(session) {}

    /// Taps the menu's shop tab and waits until the page shows its list. False when there is no tab or no page.
    bool OpenShop();
    /// Whether the shop page is open and its list shows.
    static bool ShopIsOpen();
    /// Taps the page's cross and waits until the page has gone.
    bool CloseShop();
    /// Taps the category's toggle and waits until its list shows.
    bool Choose(Game::Shop::ItemCategory category);
    /// Taps the next arrow until the item is the selected one; false when a whole round does not reach it.
    bool Show(std::string_view itemId);
    /// The id of the page's selected item, empty without one.
    static std::string Selected();
    /// The category that the page shows.
    static Game::Shop::ItemCategory Category();
    /// Whether the page shows that buy button, and whether a touch on it would be taken.
    static bool Offers(Pay pay);
    static bool CanPay(Pay pay);
    /// The text on that buy button, empty when it is not shown.
    static std::string PriceOf(Pay pay);
    /// Touches the middle of that buy button, which is shown, whether or not it takes the touch, and lets the
    /// purchase run. False when the page does not show the button.
    bool Press(Pay pay);
    /// Whether the page says the selected item is worn, and the text of its warning (empty when none shows).
    static bool SaysEquipped();
    static std::string Warning();

    /// The store's test purchase sheet: whether it is up, and its two answers by touch.
    static bool SheetIsUp();
    bool ConfirmSheet();
    bool CancelSheet();

    /// Whether the menu shows the daily rewards page, and its claim button's text.
    static bool DailyPageIsOpen();
    static std::string DailyClaimText();
    /// Taps the page's claim button and waits until every due reward is claimed and the map shows again.
    bool ClaimDailyRewards();

    /// What a model wears, as "<id> <tag>": on the body, the head and in the hand.
    static std::vector<std::string> Worn(const Game::Behaviours::PlayerModelBehaviour& model);
    /// What the shop room's model and the level's player wear; empty when there is no such model.
    static std::vector<std::string> WornInTheRoom();
    static std::vector<std::string> WornInTheLevel();

    /// Which tab the menu's bar shows as chosen, by the tab's name ("ShopButton", "MapButton", ...).
    static std::string ChosenTab();

private:
    Session& _session;
};

} // namespace Playtest
