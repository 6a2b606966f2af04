#include "tools/playtest/driver/LootBoxes.h"

#include "economy/shop/ShopScene.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Text.h"
#include "sdk/admediation/AdMediationSdk.h"
#include "standins/mediation/AdMediationStandIn.h"
#include "tools/playtest/driver/Look.h"
#include "ui/screens/LootBoxScreens.h"
#include "ui/screens/WinPopup.h"

#include <algorithm>

namespace Playtest {
namespace {

using namespace Engine;
using Game::UI::Controllers::LootBoxClaimController;
using Game::UI::Controllers::LootBoxClaimedController;
using Game::UI::Controllers::WinController;

StandIns::AdMediationStandIn* Ads(const Session& session) {
    return dynamic_cast<StandIns::AdMediationStandIn*>(session.Runtime().Find<Sdk::IAdMediationSdk>());
}

} // namespace

bool LootBoxes::ClaimPanelIsOpen() {
    // An open view is not enough: the button must also be reachable, as it may appear later than
    // the panel.
    return Showing(Scenes::FindComponent<LootBoxClaimController>()) && FindTappable("ClaimButton").has_value();
}

bool LootBoxes::ClaimedPanelIsOpen() {
    return Showing(Scenes::FindComponent<LootBoxClaimedController>()) && FindTappable("ContinueButton").has_value();
}

bool LootBoxes::PlayToClaimPanel(Player& player, int levels) {
    // With 3 levels won and 2 more allowed, this is 5, and the search gives up on the sixth win.
    const int most = _session.LevelsWon() + levels;
    const double patience = Player::StuckAfter * 3;
    double since = _session.Now();
    int won = _session.LevelsWon();
    while (!ClaimPanelIsOpen()) {
        if (_session.LevelsWon() != won) {
            won = _session.LevelsWon();
            // Each win restarts the clock, so the patience is for one level and not for the whole
            // run.
            since = _session.Now();
        }
        if (won > most || _session.Now() - since > patience) {
            return false;
        }
        if (Showing(Scenes::FindComponent<WinController>())) {
            PassWinPopup();
        } else {
            player.Step();
        }
    }
    return true;
}

void LootBoxes::PassWinPopup() {
    // Without its video: the box's claim plays one of its own.
    const StandIns::AdMediationStandIn* ads = Ads(_session);
    if (ads && ads->Showing() && ads->Showing()->format != Sdk::FullScreenFormat::Rewarded) {
        _session.TapControl("Close", 0.25); // the popup's interstitial
    } else if (!_session.TapControl("NextLevelButton", 0.25)) {
        // Nothing could be tapped, so one frame passes before the caller's loop looks again.
        _session.Frame();
    }
}

bool LootBoxes::PressClaim() {
    const StandIns::AdMediationStandIn* ads = Ads(_session);
    return ads && _session.TapControl("ClaimButton", 0.1) &&
           _session.RunUntil([ads] { return ads->Showing().has_value(); }, Patience);
}

bool LootBoxes::WatchVideo() {
    const StandIns::AdMediationStandIn* ads = Ads(_session);
    if (!ads || !ads->Showing()) {
        return false;
    }
    const auto paid = [ads] {
        const std::vector<std::string> texts = ads->Texts();
        return std::ranges::any_of(
            texts, [](const std::string& text) { return text.find("Reward earned.") != std::string::npos; });
    };
    // The wait covers the ad's own countdown and Patience on top: a countdown of 10 allows 15.
    if (!_session.RunUntil(paid, ads->Showing()->countdown + Patience)) {
        return false;
    }
    _session.Run(0.5); // a look at the card
    return _session.TapControl("Close") && _session.RunUntil([ads] { return !ads->Showing(); }, Patience);
}

bool LootBoxes::Claim() {
    // The steps run in this order and stop at the first that fails.
    return PressClaim() && WatchVideo() && _session.RunUntil([] { return ClaimedPanelIsOpen(); }, Patience);
}

bool LootBoxes::Continue() {
    // The claim panel's button shows only after a while.
    const auto menu = [] { return !ClaimPanelIsOpen() && !ClaimedPanelIsOpen() && FindTappable("MapButton"); };
    // ContinueButton may belong to either panel. The menu counts as reached once both are gone and
    // MapButton can be tapped, within 20 seconds.
    return _session.RunUntil([] { return FindTappable("ContinueButton").has_value(); }, Patience) &&
           _session.TapControl("ContinueButton") && _session.RunUntil(menu, Patience * 4);
}

std::string LootBoxes::GiftName() {
    const auto* panel = Scenes::FindComponent<LootBoxClaimedController>();
    const Text* text = Showing(panel) ? panel->View().giftNameText.Get() : nullptr;
    // Empty when the claimed panel is not showing or has no text.
    return text ? text->GetText() : std::string();
}

const SceneObject* LootBoxes::Gift() {
    const auto* preview = Scenes::FindComponent<Game::Shop::LootBox::LootBoxPreviewBehaviour>();
    const SceneObject* holder = preview ? preview->gunModelHolder.Get() : nullptr;
    if (!holder || !holder->ActiveInHierarchy()) {
        return nullptr;
    }
    for (const SceneObject* child : holder->Children()) {
        // The first child whose name ends in "Gift" is the model on show. The scene keeps it, so
        // the pointer is only for a look.
        if (child->Name().ends_with("Gift")) {
            return child;
        }
    }
    return nullptr;
}

} // namespace Playtest
