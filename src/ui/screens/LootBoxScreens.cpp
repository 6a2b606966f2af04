/*
 * Runs the two panels that follow a won level with a loot box. The claim panel looks up the box's
 * item and buys it with rewarded videos, then waits for the shop's events. Success closes it and
 * opens the claimed panel; failure or the continue button closes it and raises ClosedWithContinue.
 * It listens to the shop only from the beginning of its opening to the beginning of its closing.
 * The claimed panel names the item, and its continue button sends the analytics event and raises
 * Closed.
 */
#include "ui/screens/LootBoxScreens.h"

#include "economy/shop/ShopManager.h"
#include "engine/runtime/Runtime.h"
#include "game/flow/PlayerDataManager.h"
#include "game/flow/ServiceManagers.h"
#include "ui/screens/UIManager.h"

namespace Game::UI {

using Managers::ShopManager;
using Managers::UIManager;
namespace PlayerData = TarnwickGames::GameUtilities::Models::PlayerData;

namespace {

/// The loot box of the level just won: the player's level has already moved past it.
std::shared_ptr<GameItem> WonLootBoxItem() {
    std::shared_ptr<GameItem> item;
    const std::uint64_t level = PlayerData::Level();
    // When the player's level reads 6, the box of level 5 is looked up. Zero is tested first
    // because the number is unsigned: 0 - 1 would wrap round to the largest value.
    if (level == 0 || !ShopManager::TryGetLootBoxItem(level - 1, item)) {
        return nullptr;
    }
    return item;
}

} // namespace

namespace Views {

void LootBoxClaimView::Describe(Engine::Fields& fields) {
    PageView::Describe(fields);
    fields.Add("lateAppearButton", lateAppearButton);
}

void LootBoxClaimedView::Describe(Engine::Fields& fields) {
    PageView::Describe(fields);
    fields.Add("giftNameText", giftNameText);
}

} // namespace Views

namespace Controllers {

// The claim panel

Engine::Event<>& LootBoxClaimController::ClosedWithContinue() {
    struct Slot : Engine::Event<> {};
    return Engine::PerRun<Slot>();
}

void LootBoxClaimController::AddHandlers() {
    View().OnCloseBegin().Subscribe({this, &LootBoxClaimController::OnCloseBegin});
    View().OnOpenBegin().Subscribe({this, &LootBoxClaimController::OnOpenBegin});
    View().OnOpenEnd().Subscribe({this, &LootBoxClaimController::OnOpenEnd});
}

void LootBoxClaimController::DescribeUiMethods(Engine::UiMethods& methods) {
    methods.Add("ClaimClicked", this, &LootBoxClaimController::ClaimClicked);
    methods.Add("ContinueClicked", this, &LootBoxClaimController::ContinueClicked);
}

void LootBoxClaimController::OnOpenBegin() {
    // Hidden at every opening, since ShowLateButton left it visible the last time.
    SetShown(View().lateAppearButton.Get(), false);
    if (UIManager* hub = UIManager::Instance()) {
        hub->CloseCoinUI();
    }
    if (ShopManager* shop = ShopManager::Instance()) {
        // Held only while the panel is open; otherwise purchases made on other screens would close
        // it and open the claimed panel.
        shop->PurchaseSuccessful.Subscribe({this, &LootBoxClaimController::PurchaseSuccessful});
        shop->PurchaseFailed.Subscribe({this, &LootBoxClaimController::PurchaseFailed});
    }
}

void LootBoxClaimController::OnOpenEnd() {
    StartRoutine(ShowLateButton());
}

Engine::Routine LootBoxClaimController::ShowLateButton() {
    // The wait starts once the panel has fully opened, and runs in real time, so a paused game
    // does not hold the button back.
    co_await Engine::WaitForSecondsRealtime{Config()->UIButtonAppear};
    SetShown(View().lateAppearButton.Get(), true);
}

void LootBoxClaimController::ClaimClicked() {
    PlayClick();
    ShopManager* shop = ShopManager::Instance();
    const std::shared_ptr<GameItem> item = WonLootBoxItem();
    std::optional<Shop::PaymentList> payments;
    // The lookup can succeed and still leave the optional empty, so both are tested. On any miss
    // the click does nothing and the panel stays open.
    if (!shop || !item || !shop->TryGetPayment(*item, payments) || !payments) {
        return;
    }
    // Copied: a purchase that ends at once changes the item's list.
    const Shop::PaymentList videos = *payments;
    for (const std::shared_ptr<Shop::PaymentBase>& payment : videos) {
        // Only rewarded videos are used here; a payment of another kind in the item's list is
        // passed over.
        if (dynamic_cast<const Shop::RewardedVideoPayment*>(payment.get())) {
            shop->BuyItem(item, payment, true);
        }
    }
}

void LootBoxClaimController::PurchaseSuccessful(const std::shared_ptr<GameItem>&) {
    // ClosedWithContinue is not raised on this path, because the sequence goes on in the claimed
    // panel.
    Close();
    if (UIManager* hub = UIManager::Instance()) {
        hub->OpenLootBoxClaimed();
    }
}

void LootBoxClaimController::PurchaseFailed(const std::shared_ptr<GameItem>&) {
    // A failed purchase counts as going on without the box, so listeners to ClosedWithContinue
    // still hear that the panel is done.
    ContinueClicked();
}

void LootBoxClaimController::ContinueClicked() {
    Close();
    ClosedWithContinue().Raise();
}

void LootBoxClaimController::OnCloseBegin() {
    DropBgLock();
    if (ShopManager* shop = ShopManager::Instance()) {
        shop->PurchaseSuccessful.Unsubscribe({this, &LootBoxClaimController::PurchaseSuccessful});
        shop->PurchaseFailed.Unsubscribe({this, &LootBoxClaimController::PurchaseFailed});
    }
}

// The claimed panel

Engine::Event<>& LootBoxClaimedController::Closed() {
    // Named like the type in ClosedWithContinue but local to this function, so it is a distinct
    // type and PerRun gives each event its own instantiation.
    struct Slot : Engine::Event<> {};
    return Engine::PerRun<Slot>();
}

void LootBoxClaimedController::AddHandlers() {
    View().OnOpenBegin().Subscribe({this, &LootBoxClaimedController::OnOpenBegin});
    View().OnCloseBegin().Subscribe({this, &LootBoxClaimedController::DropBgLock});
    View().OnCloseEnd().Subscribe({this, &LootBoxClaimedController::OnCloseEnd});
}

void LootBoxClaimedController::DescribeUiMethods(Engine::UiMethods& methods) {
    methods.Add("ContinueClicked", this, &LootBoxClaimedController::ContinueClicked);
}

void LootBoxClaimedController::OnOpenBegin() {
    // If no item is found the text is left as it was.
    if (const std::shared_ptr<GameItem> item = WonLootBoxItem()) {
        SetText(View().giftNameText.Get(), item->Title());
    }
}

void LootBoxClaimedController::OnCloseEnd() {
    if (UIManager* hub = UIManager::Instance()) {
        // Brings back the coin display that the claim panel closed when it began to open.
        hub->OpenCoinUI();
    }
}

void LootBoxClaimedController::ContinueClicked() {
    PlayClick();
    // In place of whatever another screen left pending. The item's name is always "gun", whatever was won: the
    // analytics dashboards expect it so.
    Managers::AnalyticsManager::FirebaseParams() = Managers::AnalyticsManager::Parameters{
        {"item_name", "gun"},
        {"level_index", std::to_string(PlayerData::Level())},
        {"claim_rewarded", "true"},
        {"claimed_from", "complete_panel"},
    };
    // Only the event's name is passed, so the parameters have to be in place before this call.
    Managers::AnalyticsManager::FireBaseSendCustom("lootbox_claim");
    // Raised before the panel starts to close, the reverse of the claim panel's ContinueClicked.
    Closed().Raise();
    Close();
}

} // namespace Controllers
} // namespace Game::UI
