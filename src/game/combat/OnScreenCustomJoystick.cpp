/*
 * Turns a finger's drag into values for one input control. The pointer handlers record positions,
 * and the release also sends zero; Update then sends, once a frame while pressed, the movement
 * since the position it last used. A finger at rest in the edge band adds pushes, which are kept
 * until the next Update so that TakeEdgePush can tell them from drag pixels.
 */
#include "game/combat/OnScreenCustomJoystick.h"

#include "core/lifecycle/ModuleConfig.h"
#include "engagement/haptics/Vibrator.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Time.h"

#include <algorithm>
#include <cmath>

namespace Game::Utilities {

using namespace Engine;
using TarnwickGames::GameUtilities::Models::GameConfig;

void OnScreenCustomJoystick::Describe(Fields& fields) {
    fields.Add("_joystickControlPath", _joystickControlPath);
    fields.Add("_boundsYFactor", _boundsYFactor);
}

void OnScreenCustomJoystick::OnCreate() {
    _camera = Camera::Main();
    _config = TarnwickGames::Orrin::TWUtility::LoadConfig<GameConfig>();
    // EdgePush reads the divider from this config without a null check, so a default one stands in
    // when loading yields nothing.
    if (!_config) {
        _config = std::make_shared<GameConfig>();
    }
}

void OnScreenCustomJoystick::OnPointerDown(PointerEventData& data) {
    _pressed = true;
    // Both positions start at the touch point, so the first Update measures no jump from where the
    // previous touch ended.
    _currentPosition = _previousPosition = data.position;
}

void OnScreenCustomJoystick::OnDrag(PointerEventData& data) {
    _currentPosition = data.position;
}

void OnScreenCustomJoystick::OnPointerUp(PointerEventData& data) {
    _pressed = false;
    SendValueToControl(Vec2(0));
    _currentPosition = _previousPosition = data.position;
}

float OnScreenCustomJoystick::Bounds() const {
    // Ten pixels are fixed and the rest scales with the screen's height: with a factor of 100, a
    // height of 960 gives 90 * 0.5 + 10 = 55.
    return (static_cast<float>(_boundsYFactor) - 10) * (Screen::Instance().size.y / DEFAULT_HEIGHT) + 10;
}

bool OnScreenCustomJoystick::OutOfBoundsX(Vec2 position) const {
    const float bounds = Bounds();
    return position.x < bounds || position.x > Screen::Instance().size.x - bounds;
}

bool OnScreenCustomJoystick::OutOfBoundsY(Vec2 position) const {
    const float bounds = Bounds();
    return position.y < bounds || position.y > Screen::Instance().size.y - bounds;
}

Vec2 OnScreenCustomJoystick::GetNormalizedDelta(const Camera* camera, Vec2 screenStartPosition,
                                                Vec2 screenFinalPosition) {
    const Vec2 screen = Screen::Instance().size;
    const Vec4 rect = camera ? camera->PixelRect() : Vec4(0, 0, screen.x, screen.y);
    const auto toViewport = [&](Vec2 point) { return (point - Vec2(rect.x, rect.y)) / Vec2(rect.z, rect.w); };
    const Vec2 a = toViewport(screenStartPosition);
    const Vec2 b = toViewport(screenFinalPosition);
    // Scaling y by height over width lets Update multiply both axes by the width to get pixels: on
    // a full 1080 by 1920 view, 192 pixels up become 0.1 * 1920 / 1080, and times 1080 that is 192
    // again.
    return {b.x - a.x, (b.y - a.y) * screen.y / screen.x};
}

float OnScreenCustomJoystick::EdgePush(float position, float middle) const {
    const float difference = position - middle;
    const float side = std::abs(difference) <= 1e-5f ? 0.0f : (difference < 0 ? -1.0f : 1.0f);
    return side * InputSystem::Instance().Settings().defaultDeadzoneMax / _config->edgeInputDivider;
}

void OnScreenCustomJoystick::VibrateAtMostOncePerSecond() {
    const double now = Time::Now();
    if (now >= nextVibrationGap) {
        // The gate is the next whole second of the clock: a tick at 3.7 sets it to 4, so another
        // can follow at 4.0.
        nextVibrationGap = static_cast<int>(std::floor(now)) + 1;
        TarnwickGames::VibrationModule::Vibrator::Vibrate(TarnwickGames::VibrationModule::VibrationType::Selection);
    }
}

bool OnScreenCustomJoystick::TakeEdgePush(Vec2 value) {
    const auto sent = std::ranges::find(_sentPushes, value);
    if (sent == _sentPushes.end()) {
        return false;
    }
    _sentPushes.erase(sent);
    return true;
}

void OnScreenCustomJoystick::Update() {
    // What was sent in the last frame has reached the actions in this frame's input phase.
    _sentPushes.clear();
    if (!_pressed) {
        return;
    }
    const Vec2 screen = Screen::Instance().size;
    _delta = GetNormalizedDelta(_camera.Get(), _previousPosition, _currentPosition) * screen.x;
    const bool resting = _delta == Vec2(0);
    const auto pushBy = [this](Vec2 push) {
        SendValueToControl(push);
        if (push != Vec2(0)) {
            _sentPushes.push_back(push);
        }
        VibrateAtMostOncePerSecond();
    };
    // In a corner both pushes go out, one per axis, and the zero delta follows them below.
    if (OutOfBoundsX(_currentPosition) && resting) {
        pushBy(Vec2(EdgePush(_currentPosition.x, screen.x * 0.5f), 0));
    }
    if (OutOfBoundsY(_currentPosition) && resting) {
        pushBy(Vec2(0, EdgePush(_currentPosition.y, screen.y * 0.5f)));
    }
    _previousPosition = _currentPosition;
    SendValueToControl(_delta);
}

} // namespace Game::Utilities
