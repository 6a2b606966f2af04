#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace StandIns {

/// Draws the stand-ins' own screens over the game: the consent platform's two layers, the store's test purchase
/// sheet and the review dialog. A real SDK draws these itself; here they are plain canvas panels, so that they show in
/// the desktop program and in a headless run alike, and a touch answers them.
/// At most one is up at a time, the consent layer first; what it shows follows the stand-ins' state every frame.
class StandInScreens final : public Engine::Component {
public:
    /// The canvas's sorting order: above every screen of the game.
    static constexpr int SortingOrder = 1000;

    /// Which screen is up, as "consent-first", "consent-second", "purchase:" and the product id, or "review"; empty
    /// for none.
    const std::string& Showing() const { return _showing; }

protected:
    void Update() override;

private:
    std::string Wanted() const;
    void Build(const std::string& screen);
    void BuildConsent(bool second);
    void BuildPurchase();
    void BuildReview();

    std::string _showing;
    Engine::Handle<Engine::SceneObject> _panel;
};

/// Puts the stand-ins' screens on a canvas of their own that outlives scene loads. Call once a run, after Start.
StandInScreens& MountStandInScreens();

} // namespace StandIns
