#pragma once

#include "tools/playtest/driver/Play.h"
#include "tools/playtest/driver/Session.h"

#include <string>

namespace Engine {
class SceneObject;
} // namespace Engine

namespace Playtest {

/// Takes the loot box that a won level offers, by touches, as a player does: plays on until the claim panel shows,
/// presses its claim, watches the test video to its end and closes it. It reads the screens to know where to touch
/// and what they show; it changes nothing but by touching.
class LootBoxes {
public:
    explicit LootBoxes(Session& session) : _session(session) {}

    /// Plays with `player` until the claim panel shows and takes touches, passing the win popups without a video. False
    /// when the player got stuck or won `levels` levels without the panel showing.
    bool PlayToClaimPanel(Player& player, int levels);
    /// Whether the claim panel, or the claimed panel, is open and takes touches.
    static bool ClaimPanelIsOpen();
    static bool ClaimedPanelIsOpen();

    /// Presses the claim and waits for the test video. False when no video came.
    bool PressClaim();
    /// Waits until the video on screen has paid, then closes it. False without a video or when it never pays.
    bool WatchVideo();
    /// Presses the claim, watches the video and waits for the claimed panel. False when it does not open.
    bool Claim();
    /// Presses the open panel's continue button and waits for the main menu, on the map or on the daily rewards due.
    bool Continue();

    /// The name that the claimed panel gives the gift; empty when it is not open.
    static std::string GiftName();
    /// The gift model that the preview shows; none while there is none.
    static const Engine::SceneObject* Gift();

private:
    /// Goes on from the win popup with its next-level button, closing its interstitial first, and claims no coins.
    void PassWinPopup();

    Session& _session;
};

} // namespace Playtest
