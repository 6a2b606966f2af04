#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

#include <optional>
#include <string>
#include <vector>

// What the driver sees of the game to decide where to touch. Nothing here changes the game.
namespace Playtest {

/// How long a player gives a screen to answer a touch before deciding that it does not.
inline constexpr double Patience = 5;

/// Whether the screen's content shows and its view has finished opening.
template <class TScreen>
bool Showing(const TScreen* screen) {
    if (!screen || !screen->Owner().ActiveInHierarchy()) {
        return false;
    }
    const Engine::SceneObject* root = screen->Owner().FindChild("Root");
    return root && root->ActiveInHierarchy() && screen->View().IsOpen();
}

/// A button or toggle that a touch at `point` would reach now.
struct Tappable {
    std::string name;
    std::string path; ///< From its canvas down, as "Win/Root/Card/ClaimButton".
    Engine::Vec2 point{0};
};

/// Every control that can be used and that lies topmost under its own centre, in the order of the scenes.
std::vector<Tappable> Tappables();
std::optional<Tappable> FindTappable(std::string_view name);

/// A short name for what the screen shows: the scene, the open screens and popups, and the level and stage.
std::string ScreenName();

/// Something to shoot at: a body part of a standing character.
struct Target {
    Engine::Handle<Engine::SceneObject> part;
    Engine::Handle<Engine::SceneObject> character;
    Engine::Vec3 point{0};
    bool head = false;
    bool teammate = false;
};

/// The parts of the standing enemies of the active stage (heads first), or of its teammates.
std::vector<Target> Targets(bool teammates = false);
/// Where the part is now, in the world.
std::optional<Engine::Vec3> WhereIs(const Target& target);
/// The line that the player's next bullet would fly along if the scope's dot were at that screen point: from the
/// bottom of the view, parallel to the ray through the dot.
std::optional<Engine::Ray> BulletPath(Engine::Vec2 aimPoint);
/// Whether the first thing on the line, but for the player's own parts and triggers, is the target's part or, with
/// `partOnly` false, any part of its character.
bool PathMeets(const Engine::Ray& path, const Target& target, bool partOnly);
/// Whether a bullet from the bottom of the view could reach the target's part now, nothing standing in the way.
bool InTheOpen(const Target& target);
/// What a bullet from the bottom of the view would strike first on its way to the target's part.
std::string WhatHides(const Target& target);
/// The screen point of a world point, if it lies in front of the main camera.
std::optional<Engine::Vec2> OnScreen(Engine::Vec3 point);

} // namespace Playtest

namespace Playtest {

/// Whether a press at the point lands on the on-screen stick that aims and fires.
bool ReachesStick(Engine::Vec2 point);
/// The width of the band along the screen's edges in which the stick pushes on by itself.
float StickEdgeBand();

} // namespace Playtest
