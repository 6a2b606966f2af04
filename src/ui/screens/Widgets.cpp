/*
 * Connects widgets to engine and ad events: a toggle group forwards its children's changes, a
 * button follows the loaded state of the rewarded video, and a click listener triggers haptics.
 * Each component subscribes in a lifecycle hook and does its work in the callback.
 */
#include "ui/screens/Widgets.h"

#include "ads/core/Marlo.h"
#include "engagement/haptics/Vibrator.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"

namespace Game::UI::Behaviours {

void BetterToggleGroup::OnStart() {
    ToggleGroup::OnStart();
    InitializeToggles(true);
}

void BetterToggleGroup::InitializeToggles(bool registerListeners) {
    bool found = false;
    for (Engine::SceneObject* child : Owner().Children()) {
        Engine::Toggle* toggle = child->GetComponent<Engine::Toggle>();
        if (!toggle) {
            continue;
        }
        found = true;
        // Both branches use the same object and method pair, so Unsubscribe names exactly the
        // listener that Subscribe added.
        const Engine::Action<bool> listener{this, &BetterToggleGroup::OnToggleValueChanged};
        if (registerListeners) {
            toggle->OnValueChanged().Subscribe(listener);
        } else {
            toggle->OnValueChanged().Unsubscribe(listener);
        }
    }
    if (!found && registerListeners) {
        Engine::Log::Warning("No Toggles found in Children. Is your scene set up correctly ?");
    }
}

void BetterToggleGroup::OnToggleValueChanged(bool isSelected) {
    if (isSelected) {
        _onChanged.Raise(FirstActiveToggle());
    }
}

Engine::Toggle* BetterToggleGroup::FirstActiveToggle() const {
    const std::vector<Engine::Toggle*> on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void RewardedVideoButton::OnEnable() {
    Button::OnEnable();
    auto& video = TarnwickGames::MarloModule::Marlo::RewardedVideo();
    video.LoadedStatusChanged().Subscribe({this, &RewardedVideoButton::OnLoadedStatusChanged});
    // The event reports later changes only, so the current state is read once here; a video that
    // loaded while the button was disabled would otherwise go unnoticed.
    OnLoadedStatusChanged();
}

void RewardedVideoButton::OnDisable() {
    TarnwickGames::MarloModule::Marlo::RewardedVideo().LoadedStatusChanged().Unsubscribe(
        {this, &RewardedVideoButton::OnLoadedStatusChanged});
    Button::OnDisable();
}

void RewardedVideoButton::OnLoadedStatusChanged() {
    SetInteractable(TarnwickGames::MarloModule::Marlo::RewardedVideo().IsLoaded());
}

void VibrateOnButtonClick::OnCreate() {
    // std::exchange sets the flag and returns its old value, so a repeated OnCreate cannot
    // subscribe twice and double the haptics.
    if (std::exchange(_initialized, true)) {
        return;
    }
    if (auto* button = Owner().GetComponent<Engine::Button>()) {
        button->OnClick().Subscribe({this, &VibrateOnButtonClick::OnClick});
    }
}

void VibrateOnButtonClick::OnClick() {
    TarnwickGames::VibrationModule::Vibrator::Vibrate(TarnwickGames::VibrationModule::VibrationType::Selection);
}

} // namespace Game::UI::Behaviours
