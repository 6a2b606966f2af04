/*
 * Turns physics contacts into game events: a bullet striking a bonus object raises
 * BonusElementHit, and a tagged collider entering an exit point raises FlagCaptured. The base
 * class filters collisions by tag and hands them to OnHit, where the subclass raises its event on
 * the first hit only and gives feedback on every one. isHit holds that latch until LevelLoaded
 * clears it.
 */
#include "game/combat/BonusElements.h"

#include "engagement/audio/Rimsby.h"
#include "engagement/haptics/Vibrator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/runtime/Runtime.h"
#include "game/flow/LevelManager.h"
#include "ui/screens/InGameBonus.h"

namespace Game::Behaviours {
namespace {

using TarnwickGames::RimsbyModule::Rimsby;
using TarnwickGames::VibrationModule::VibrationType;
using TarnwickGames::VibrationModule::Vibrator;

struct StaticEvents {
    Engine::Event<BonusType> bonusElementHit;
    Engine::Event<> flagCaptured;
};

// Both events live in this one object held by the runtime, so a subscriber needs no bonus element
// or exit point at hand.
StaticEvents& TheEvents() {
    return Engine::PerRun<StaticEvents>();
}

} // namespace

Engine::Event<BonusType>& BonusElementBehaviour::BonusElementHit() {
    return TheEvents().bonusElementHit;
}

void BonusElementBehaviour::Describe(Engine::Fields& fields) {
    fields.Add("targetTag", targetTag);
}

// Paired with OnDisable: the level reset and the banner reach an element only between the two
// calls.
void BonusElementBehaviour::OnEnable() {
    if (auto* levelManager = Managers::LevelManager::Instance()) {
        levelManager->LevelLoaded.Subscribe({this, &BonusElementBehaviour::ClearHit});
    }
    UI::Controllers::InGameBonusController::BonusUIClosed().Subscribe({this, &BonusElementBehaviour::OnUIPopupClosed});
}

void BonusElementBehaviour::OnDisable() {
    if (auto* levelManager = Managers::LevelManager::Instance()) {
        levelManager->LevelLoaded.Unsubscribe({this, &BonusElementBehaviour::ClearHit});
    }
    UI::Controllers::InGameBonusController::BonusUIClosed().Unsubscribe(
        {this, &BonusElementBehaviour::OnUIPopupClosed});
}

void BonusElementBehaviour::OnCollisionEnter(const Engine::Collision& collision) {
    // The collider handle can be empty, so it is tested before its owner's tag is read.
    if (const Engine::Collider* other = collision.collider.Get(); other && other->Owner().Tag() == targetTag) {
        OnHit();
    }
}

void BonusElementBehaviour::DeactivateSelf(float deactivateStartTime) {
    StartRoutine(DeactivateAfter(deactivateStartTime));
}

Engine::Routine BonusElementBehaviour::DeactivateAfter(float seconds) {
    co_await Engine::WaitForSeconds{seconds};
    Owner().SetActive(false);
}

void ExplosionBehaviour::OnHit() {
    if (!isHit) {
        BonusElementHit().Raise(BonusType::Explosion);
    }
    isHit = true;
    Vibrator::Vibrate(VibrationType::Medium);
}

void ExplosionBehaviour::OnUIPopupClosed(BonusType bonusType) {
    // Banners of other bonus types are ignored, and an object already inactive starts no
    // countdown.
    if (bonusType == BonusType::Explosion && Owner().ActiveInHierarchy()) {
        DeactivateSelf(0.5f);
    }
}

void VandalismBehaviour::Describe(Engine::Fields& fields) {
    BonusElementBehaviour::Describe(fields);
    fields.Add("_showArrow", _showArrow);
    fields.Add("_arrow", _arrow);
}

void VandalismBehaviour::OnCreate() {
    // Set either way, so an arrow left on in the scene is hidden when _showArrow is false.
    if (Engine::SceneObject* arrow = _arrow.Get()) {
        arrow->SetActive(_showArrow);
    }
}

void VandalismBehaviour::OnHit() {
    if (!isHit) {
        BonusElementHit().Raise(BonusType::Vandalism);
    }
    isHit = true;
    Rimsby::PlaySingleAudio("Vandalism", nullptr);
    Vibrator::Vibrate(VibrationType::Medium);
    if (Owner().ActiveInHierarchy()) {
        DeactivateSelf(0.1f);
    }
}

// The hit has already started the 0.1 s countdown, so the banner changes nothing here.
void VandalismBehaviour::OnUIPopupClosed(BonusType /*bonusType*/) {}

Engine::Event<>& EnemyExitPointBehaviour::FlagCaptured() {
    return TheEvents().flagCaptured;
}

void EnemyExitPointBehaviour::Describe(Engine::Fields& fields) {
    fields.Add("targetTag", targetTag);
    fields.Add("_showArrow", _showArrow);
    fields.Add("_arrow", _arrow);
}

void EnemyExitPointBehaviour::OnCreate() {
    // Only switches the arrow on; with _showArrow false it stays as the scene has it.
    if (Engine::SceneObject* arrow = _arrow.Get(); arrow && _showArrow) {
        arrow->SetActive(true);
    }
}

void EnemyExitPointBehaviour::OnTriggerEnter(Engine::Collider& other) {
    if (other.Owner().Tag() == targetTag) {
        // There is no latch here: two matching colliders that enter raise the event twice.
        FlagCaptured().Raise();
    }
}

} // namespace Game::Behaviours
