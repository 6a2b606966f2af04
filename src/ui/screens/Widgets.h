#pragma once

#include "engine/ui/Selectable.h"

// Small components that the screen templates put on their widgets.
namespace Game::UI::Behaviours {

/// A toggle group that tells which of its toggles came on: it listens to every direct child that carries a toggle.
class BetterToggleGroup final : public Engine::ToggleGroup {
public:
    /// Raised as a toggle comes on, with the group's first toggle that is on; a toggle going off raises nothing.
    Engine::Event<Engine::Toggle*>& OnChanged() { return _onChanged; }

    /// Adds (or, with false, removes) the group's listener on every direct child that carries a toggle.
    void InitializeToggles(bool registerListeners);
    void OnToggleValueChanged(bool isSelected);
    /// The first toggle of the group that is on, or none.
    Engine::Toggle* FirstActiveToggle() const;

protected:
    void OnStart() override;

private:
    Engine::Event<Engine::Toggle*> _onChanged;
};

/// A button that can be pressed only while a rewarded video is loaded, so that a press always has a video to show.
class RewardedVideoButton final : public Engine::Button {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLoadedStatusChanged();
};

/// Plays the selection tick of the haptics on every click of the button on its object.
class VibrateOnButtonClick final : public Engine::Component {
protected:
    void OnCreate() override;

private:
    void OnClick();

    bool _initialized = false;
};

} // namespace Game::UI::Behaviours
