#pragma once

#include "engine/input/OnScreenControls.h"
#include "engine/render/Camera.h"
#include "game/flow/GameConfig.h"

#include <vector>

namespace Game::Utilities {

/// A drag stick over the whole touch area: each frame that a finger is down it sends the finger's movement since the
/// last frame, in pixels, and while the finger rests in the band along the screen's edges it first pushes towards
/// that edge, with at most one haptic tick a second of game time.
class OnScreenCustomJoystick final : public Engine::OnScreenControl,
                                     public Engine::IPointerDownHandler,
                                     public Engine::IDragHandler,
                                     public Engine::IPointerUpHandler {
public:
    /// The screen height at which the edge band is `_boundsYFactor` pixels wide.
    static constexpr float DEFAULT_HEIGHT = 1920;

    void Describe(Engine::Fields& fields) override;

    const std::string& ControlPath() const override { return _joystickControlPath; }
    void SetControlPath(std::string path) { _joystickControlPath = std::move(path); }

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    /// A finger is down on the stick.
    bool IsPressed() const { return _pressed; }
    /// Whether a value that reached the actions is one of the stick's edge pushes, which turn the view as a stick's
    /// deflection does, rather than a finger's pixels. Each push sent is answered true once.
    bool TakeEdgePush(Engine::Vec2 value);

    /// The width of the edge band in pixels for the present screen.
    float Bounds() const;
    bool OutOfBoundsX(Engine::Vec2 position) const;
    bool OutOfBoundsY(Engine::Vec2 position) const;
    bool OutOfBounds(Engine::Vec2 position) const { return OutOfBoundsX(position) || OutOfBoundsY(position); }
    /// The move between two screen points in the camera's viewport, its y in shares of the screen's width.
    static Engine::Vec2 GetNormalizedDelta(const Engine::Camera* camera, Engine::Vec2 screenStartPosition,
                                           Engine::Vec2 screenFinalPosition);

protected:
    void OnCreate() override;
    void Update() override;

private:
    /// The push towards the edge: the default dead-zone maximum over the configured divider, signed by the side.
    float EdgePush(float position, float middle) const;
    void VibrateAtMostOncePerSecond();

    bool _pressed = false;
    Engine::Vec2 _delta{0};
    Engine::Vec2 _currentPosition{0};
    Engine::Vec2 _previousPosition{0};
    std::string _joystickControlPath = "<Gamepad>/leftStick";
    Engine::Handle<Engine::Camera> _camera;
    int _boundsYFactor = 100;
    int nextVibrationGap = 1;
    /// The pushes sent in the last frame, which the actions see in the next input phase.
    std::vector<Engine::Vec2> _sentPushes;
    std::shared_ptr<TarnwickGames::GameUtilities::Models::GameConfig> _config;
};

} // namespace Game::Utilities
