/*
 * Shows a banner picture for each bonus earned. The controller sets a bool key named after the
 * bonus in the model, and the view's handler for that key shows or hides the matching picture.
 * Opening clears the keys, so a bonus has to be set after Open for its picture to stay. Once the
 * view has finished opening, a routine waits, raises the closed event and closes the banner; a
 * close from outside stops that routine first.
 */
#include "ui/screens/InGameBonus.h"

#include "engine/runtime/Runtime.h"
#include "ui/screens/UIManager.h"

namespace Game::UI::Models {

void InGameBonusModel::Initialize() {
    // The keys are the enum's own names, so the strings in the view's AddHandlers must be spelled
    // exactly like them or the picture never hears its bonus.
    for (const auto& entry : NamesOf(BonusType{})) {
        Set(std::string(entry.name), false);
    }
}

} // namespace Game::UI::Models

namespace Game::UI::Views {

using TarnwickGames::PellamCore::Boxed;

namespace {

void ShowWhenSet(const Engine::Handle<Engine::SceneObject>& root, const Boxed& value) {
    // The type is tested before the value is read; a value that is not a bool hides the picture.
    SetShown(root.Get(), value.Is<bool>() && value.As<bool>());
}

} // namespace

void InGameBonusView::Describe(Engine::Fields& fields) {
    ScaleTweenView::Describe(fields);
    fields.Add("headShotRoot", headShotRoot);
    fields.Add("vandalismRoot", vandalismRoot);
    fields.Add("explosionRoot", explosionRoot);
    fields.Add("doubleKillRoot", doubleKillRoot);
    fields.Add("criticalHitRoot", criticalHitRoot);
}

void InGameBonusView::AddHandlers() {
    Model()->Subscribe("HeadShot", {this, &InGameBonusView::OnHeadShot});
    Model()->Subscribe("Vandalism", {this, &InGameBonusView::OnVandalism});
    Model()->Subscribe("Explosion", {this, &InGameBonusView::OnExplosion});
    Model()->Subscribe("DoubleKill", {this, &InGameBonusView::OnDoubleKill});
    Model()->Subscribe("CriticalHit", {this, &InGameBonusView::OnCriticalHit});
}

// Mirrors AddHandlers pair by pair: a key added there needs its line here too, or its handler
// stays subscribed.
void InGameBonusView::RemoveHandlers() {
    Model()->Unsubscribe("HeadShot", {this, &InGameBonusView::OnHeadShot});
    Model()->Unsubscribe("Vandalism", {this, &InGameBonusView::OnVandalism});
    Model()->Unsubscribe("Explosion", {this, &InGameBonusView::OnExplosion});
    Model()->Unsubscribe("DoubleKill", {this, &InGameBonusView::OnDoubleKill});
    Model()->Unsubscribe("CriticalHit", {this, &InGameBonusView::OnCriticalHit});
}

void InGameBonusView::OnHeadShot(bool, const Boxed& value) {
    ShowWhenSet(headShotRoot, value);
}
void InGameBonusView::OnVandalism(bool, const Boxed& value) {
    ShowWhenSet(vandalismRoot, value);
}
void InGameBonusView::OnExplosion(bool, const Boxed& value) {
    ShowWhenSet(explosionRoot, value);
}
void InGameBonusView::OnDoubleKill(bool, const Boxed& value) {
    ShowWhenSet(doubleKillRoot, value);
}
void InGameBonusView::OnCriticalHit(bool, const Boxed& value) {
    ShowWhenSet(criticalHitRoot, value);
}

} // namespace Game::UI::Views

namespace Game::UI::Controllers {

Engine::Event<BonusType>& InGameBonusController::BonusUIClosed() {
    struct Slot : Engine::Event<BonusType> {};
    return Engine::PerRun<Slot>();
}

void InGameBonusController::Open() {
    // Without this, a banner opened for DoubleKill could still show HeadShot from the opening
    // before.
    for (const auto& entry : NamesOf(BonusType{})) {
        Model()->Set(std::string(entry.name), false);
    }
    _opening = true; // the opening below starts the timer
    ActivateOwner();
    _opening = false;
    Base::Open(); // NOLINT(bugprone-parent-virtual-call): without the background blocker
}

void InGameBonusController::AddHandlers() {
    View().OnOpenEnd().Subscribe({this, &InGameBonusController::OnOpenEnd});
    if (Managers::UIManager* hub = Managers::UIManager::Instance()) {
        hub->GameOverPopupClosed.Subscribe({this, &InGameBonusController::Close});
    }
}

void InGameBonusController::SetModelData(BonusType bonusType) {
    // Keys add up while this field is overwritten: HeadShot and then DoubleKill after one Open
    // show both pictures, but the timer reports DoubleKill.
    _bonusType = bonusType;
    Model()->Set(std::string(Engine::NameOf(bonusType)), true);
}

void InGameBonusController::SetModelData(int bonusType) {
    // Relies on the enum counting up from 0 without gaps. With five names, 0 to 4 pass, and -1 or
    // 5 is ignored.
    if (bonusType >= 0 && bonusType < static_cast<int>(NamesOf(BonusType{}).size())) {
        SetModelData(static_cast<BonusType>(bonusType));
    }
}

void InGameBonusController::OnOpenEnd() {
    if (Owner().ActiveInHierarchy()) { // hidden, the timer starts when the banner shows again
        StartCloseTimer();
    }
}

void InGameBonusController::OnEnable() {
    Base::OnEnable();
    // Shown again open, its timer having never started or stopped with the banner: it times out afresh.
    if (!_opening && View().IsOpen() && !View().IsClosing()) {
        StartCloseTimer();
    }
}

void InGameBonusController::StartCloseTimer() {
    StartRoutine(CloseAfterDelay());
}

void InGameBonusController::Close() {
    // Stopped before the close, so that no waiting timer is left to raise BonusUIClosed for a
    // banner closed from outside.
    StopAllRoutines();
    Base::Close();
}

Engine::Routine InGameBonusController::CloseAfterDelay() {
    // Counted from the end of the opening tween: at normal speed the banner stands about 0.5 + 2 =
    // 2.5 s before it starts to close.
    co_await Engine::WaitForSeconds{2};
    BonusUIClosed().Raise(_bonusType);
    // The timers of later openings run on, and each reports in its turn.
    Base::Close(); // NOLINT(bugprone-parent-virtual-call): not the outside close, which stops them
}

} // namespace Game::UI::Controllers
