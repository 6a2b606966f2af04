/*
 * Reads the running scenes to tell the driver what can be tapped, which screen is open and what
 * can be shot. Controls are tested by casting a ray at their centre, as a real touch would be.
 * Targets hold handles to a body part and its character, and WhereIs looks the place up afresh,
 * since characters move. BulletPath gives the start of a shot, and the questions about cover cast
 * from there and take the nearest solid hit.
 */
#include "tools/playtest/driver/Look.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/EnemyMBehaviour.h"
#include "game/combat/OnScreenCustomJoystick.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/combat/Ragdolls.h"
#include "game/combat/TeammateBehaviour.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"

#include <fmt/core.h>

#include <algorithm>

namespace Playtest {
namespace {

using namespace Engine;
using namespace Game::Behaviours;

// Climbs until it meets a canvas, which is left out. Each step puts a slash and then the parent's
// name in front, so ClaimButton under Card becomes Card/ClaimButton.
std::string PathOf(const SceneObject& object) {
    std::string path = object.Name();
    for (const SceneObject* at = object.Parent(); at && !at->GetComponent<Canvas>(); at = at->Parent()) {
        path.insert(0, "/").insert(0, at->Name());
    }
    return path;
}

bool OnTheScreen(Vec2 point) {
    const Vec2 size = Screen::Instance().size;
    return point.x >= 0 && point.y >= 0 && point.x <= size.x && point.y <= size.y;
}

/// Whether a touch at the point reaches the control on that object.
bool Reaches(Vec2 point, const SceneObject& control) {
    // The topmost object may be a part of the control, such as its label, so the click handler
    // found for it is compared and not the object itself. Another control lying on top gives
    // another handler, and so false.
    SceneObject* hit = EventSystem::Instance().RaycastAt(point);
    return hit && FindEventHandler<IPointerClickHandler>(hit) == &control;
}

template <class Control>
void AddTappables(std::vector<Tappable>& found) {
    for (Control* control : Scenes::FindComponents<Control>()) {
        const auto* rect = control->Owner().template GetComponent<RectTransform>();
        if (!rect || !control->IsInteractable()) {
            continue;
        }
        const auto corners = rect->ScreenCorners();
        // Corners 0 and 2 lie opposite each other, so their midpoint is the centre, also for a
        // turned control.
        const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
        if (OnTheScreen(centre) && Reaches(centre, control->Owner())) {
            found.push_back({control->Owner().Name(), PathOf(control->Owner()), centre});
        }
    }
}

bool IsHit(const SceneObject& character) {
    if (const auto* enemy = character.GetComponent<EnemyBehaviour>()) {
        return enemy->IsHit();
    }
    if (const auto* enemy = character.GetComponent<EnemyMBehaviour>()) {
        return enemy->IsHit();
    }
    if (const auto* teammate = character.GetComponent<TeammateBehaviour>()) {
        return teammate->IsHit();
    }
    // An object with none of the three behaviours counts as hit, so PathMeets does not take it for
    // a target.
    return true;
}

template <class Character>
void AddTargets(std::vector<Target>& found, bool teammate) {
    for (Character* character : Scenes::FindComponents<Character>()) {
        if (character->IsHit()) {
            continue;
        }
        for (auto* chunk : character->Owner().template GetComponentsInChildren<RagDollChunkBehaviour>()) {
            // The point is zero at first, because WhereIs needs the target's handles to find it.
            // The body part is a set of flags, so the head is tested by its bit. A part that
            // WhereIs cannot place is dropped.
            Target target{chunk->Owner(), character->Owner(), Vec3(0),
                          (static_cast<int>(chunk->BodyPart()) & static_cast<int>(BodyParts::Head)) != 0, teammate};
            if (auto point = WhereIs(target)) {
                target.point = *point;
                found.push_back(target);
            }
        }
    }
}

} // namespace

std::vector<Tappable> Tappables() {
    std::vector<Tappable> found;
    // Buttons come before toggles, so FindTappable gives the button when both have the same name.
    AddTappables<Button>(found);
    AddTappables<Toggle>(found);
    return found;
}

std::optional<Tappable> FindTappable(std::string_view name) {
    for (Tappable& tappable : Tappables()) {
        if (tappable.name == name) {
            return std::move(tappable);
        }
    }
    return std::nullopt;
}

std::string ScreenName() {
    std::vector<std::string> parts;
    if (Scenes::Active().BuildIndex() == 0) {
        parts.push_back(Scenes::Active().Name()); // the splash scene, before the game's
    }
    for (Canvas* canvas : Scenes::FindComponents<Canvas>()) {
        for (SceneObject* child : canvas->Owner().Children()) {
            if (!child->ActiveInHierarchy() || !child->GetComponent<RectTransform>()) {
                continue;
            }
            // A screen keeps its object and shows or hides the content under it.
            const SceneObject* content = child->FindChild("Root");
            if (content && !content->ActiveSelf()) {
                continue;
            }
            // A child with a visible Root counts as a screen even without controls. One without a
            // Root counts only if it holds something selectable, which keeps plain decoration out
            // of the name.
            if (!child->GetComponentsInChildren<Selectable>().empty() || content) {
                parts.push_back(child->Name());
            }
        }
    }
    // Stage 0 adds nothing, so a name without a stage means the first stage or no level.
    if (const LevelBehaviour* level = Game::Managers::LevelManager::CurrentLevel(); level && level->StageIndex() > 0) {
        parts.push_back(fmt::format("stage{}", level->StageIndex()));
    }
    std::string name;
    // Joins the parts with dashes: Hud and stage2 give Hud-stage2, and no parts give an empty
    // name.
    for (const std::string& part : parts) {
        name += (name.empty() ? "" : "-") + part;
    }
    return name;
}

std::vector<Target> Targets(bool teammates) {
    std::vector<Target> found;
    if (teammates) {
        AddTargets<TeammateBehaviour>(found, true);
    } else {
        AddTargets<EnemyBehaviour>(found, false);
        AddTargets<EnemyMBehaviour>(found, false);
    }
    // The partition is stable, so heads move to the front while both groups keep the order of the
    // scenes.
    std::ranges::stable_partition(found, [](const Target& target) { return target.head; });
    return found;
}

std::optional<Vec3> WhereIs(const Target& target) {
    // The handle may lead to nothing, or the part may have been switched off since the target was
    // listed, so callers must expect no answer.
    const SceneObject* part = target.part.Get();
    if (!part || !part->ActiveInHierarchy()) {
        return std::nullopt;
    }
    const auto* collider = part->GetComponent<Collider>();
    // The collider's centre is local to the part and is turned into a world point. Without a
    // collider the part's own origin serves.
    return part->TransformPoint(collider ? collider->Center() : Vec3(0));
}

std::optional<Ray> BulletPath(Vec2 aimPoint) {
    const Camera* camera = Camera::Main();
    if (!camera) {
        return std::nullopt;
    }
    // The middle of the lower edge: a screen 1000 wide gives x 500 and y 0. Only the direction
    // comes from the aim point, so the line runs beside the ray through the dot and not along it.
    const Vec3 origin = camera->ScreenToWorldPoint({Screen::Instance().size.x * 0.5f, 0, 0});
    return Ray{origin, camera->ScreenPointToRay(aimPoint).direction};
}

bool PathMeets(const Ray& path, const Target& target, bool partOnly) {
    const SceneObject* character = target.character.Get();
    if (!character || IsHit(*character)) {
        return false;
    }
    auto hits = Physics::RaycastAll(path);
    // The loop below takes the first solid hit as the nearest one, so the hits must be in order of
    // distance.
    std::ranges::sort(hits, {}, &RaycastHit::distance);
    for (const RaycastHit& hit : hits) {
        const Collider* collider = hit.collider.Get();
        if (!collider || collider->IsTrigger() || collider->Owner().GetComponentInParent<PlayerBehaviour>()) {
            continue;
        }
        const SceneObject* struck = &collider->Owner();
        if (partOnly) {
            // The first solid hit decides, whether it is the part or something else: nothing
            // behind it can be reached.
            return struck == target.part.Get();
        }
        // The collider may sit on a limb deep under the character, so its parents are searched up
        // to the root.
        for (const SceneObject* at = struck; at; at = at->Parent()) {
            if (at == character) {
                return true;
            }
        }
        return false;
    }
    return false;
}

bool InTheOpen(const Target& target) {
    // Only the origin of this path is used, and that does not depend on the aim point, so the
    // centre of the screen will do.
    const auto path = BulletPath(Screen::Instance().size * 0.5f);
    const auto where = WhereIs(target);
    // A part almost at the origin leaves no direction to normalize: a zero length would divide by
    // zero.
    if (!path || !where || glm::length(*where - path->origin) < 0.01f) {
        return false;
    }
    return PathMeets(Ray{path->origin, glm::normalize(*where - path->origin)}, target, true);
}

std::string WhatHides(const Target& target) {
    const auto path = BulletPath(Screen::Instance().size * 0.5f);
    const auto where = WhereIs(target);
    if (!path || !where || glm::length(*where - path->origin) < 0.01f) {
        return "nothing";
    }
    // Casts the same line as InTheOpen, with the same hits passed over, so the name given is what
    // blocked that test. It may be the target's own part when nothing is in the way.
    auto hits = Physics::RaycastAll(Ray{path->origin, glm::normalize(*where - path->origin)});
    std::ranges::sort(hits, {}, &RaycastHit::distance);
    for (const RaycastHit& hit : hits) {
        const Collider* collider = hit.collider.Get();
        if (collider && !collider->IsTrigger() && !collider->Owner().GetComponentInParent<PlayerBehaviour>()) {
            const SceneObject* parent = collider->Owner().Parent();
            return (parent ? parent->Name() + "/" : "") + collider->Owner().Name();
        }
    }
    return "nothing";
}

std::optional<Vec2> OnScreen(Vec3 point) {
    const Camera* camera = Camera::Main();
    if (!camera) {
        return std::nullopt;
    }
    const Vec3 screen = camera->WorldToScreenPoint(point);
    // A point behind the camera can still give x and y values, so the depth has to rule it out.
    if (screen.z <= 0) {
        return std::nullopt;
    }
    return Vec2(screen.x, screen.y);
}

} // namespace Playtest

namespace Playtest {

bool ReachesStick(Engine::Vec2 point) {
    using namespace Engine;
    // A press looks for a pointer-down handler, unlike the click handler of the buttons, and that
    // handler must carry the stick.
    SceneObject* hit = EventSystem::Instance().RaycastAt(point);
    SceneObject* handler = FindEventHandler<IPointerDownHandler>(hit);
    return handler && handler->GetComponent<Game::Utilities::OnScreenCustomJoystick>();
}

float StickEdgeBand() {
    const auto* stick = Engine::Scenes::FindComponent<Game::Utilities::OnScreenCustomJoystick>();
    // Without a stick in the scenes the band has no width.
    return stick ? stick->Bounds() : 0;
}

} // namespace Playtest
