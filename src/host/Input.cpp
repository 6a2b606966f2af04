/*
 * Drains SDL's event queue and turns it into reports to the engine's shared touchscreen, keyboard
 * and gamepad, and into focus and pause changes on the runtime. Poll offers an event to the
 * overlay first and then passes it to Handle, along with what the overlay claims. Mouse, wheel,
 * keys and focus are handled as events arrive, while the gamepad's state is read once after the
 * queue is empty.
 */
#include "host/Input.h"

#include "engine/platform/Keyboard.h"
#include "engine/platform/Touchscreen.h"
#include "engine/runtime/Runtime.h"
#include "host/DebugOverlay.h"

#include <optional>

namespace Host {
namespace {

using Engine::Gamepad;
using Engine::Key;

// Several SDL keys may share one engine key, such as the Android back button with Escape. Keys not
// listed give nothing and are dropped by Handle.
std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_w:
        return Key::W;
    case SDLK_a:
        return Key::A;
    case SDLK_s:
        return Key::S;
    case SDLK_d:
        return Key::D;
    case SDLK_UP:
        return Key::UpArrow;
    case SDLK_LEFT:
        return Key::LeftArrow;
    case SDLK_DOWN:
        return Key::DownArrow;
    case SDLK_RIGHT:
        return Key::RightArrow;
    default:
        return std::nullopt;
    }
}

// Scales SDL's 16-bit reading so that 32767 becomes 1 and 16384 about 0.5. Sticks run to both
// sides of 0, triggers only from 0 upwards.
float Axis(SDL_GameController* controller, SDL_GameControllerAxis axis) {
    return static_cast<float>(SDL_GameControllerGetAxis(controller, axis)) / 32767.f;
}

} // namespace

Input::~Input() {
    if (_controller) {
        SDL_GameControllerClose(_controller);
    }
}

bool Input::Poll(Engine::Runtime& runtime, DebugOverlay* overlay) {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            open = false;
            // The rest of the queue is still handled after a quit, and the gamepad is still
            // reported.
            continue;
        }
        // Take comes first in the condition so that the overlay sees the event even when it does
        // not want the pointer. The pointer counts as taken only if both calls say so.
        const bool pointerTaken = overlay && overlay->Take(event) && overlay->WantsPointer();
        const bool keysTaken = overlay && overlay->WantsKeys();
        Handle(event, runtime, pointerTaken, keysTaken);
    }
    // Reporting after the queue means that a controller added or removed in this call is already
    // taken into account.
    ReportGamepad();
    return open;
}

// Turns window points, counted down from the top, into drawable pixels, counted up from the
// bottom. With 2 pixels per point and a drawable 1200 high, (10, 100) becomes (20, 1000).
Engine::Vec2 Input::ScreenPoint(int x, int y) const {
    const Engine::Vec2 scale = _window.PixelsPerPoint();
    const float height = static_cast<float>(_window.DrawableSize().y);
    return {static_cast<float>(x) * scale.x, height - static_cast<float>(y) * scale.y};
}

void Input::Handle(const SDL_Event& event, Engine::Runtime& runtime, bool pointerTaken, bool keysTaken) {
    auto& touches = Engine::Touchscreen::Instance();
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL also sends mouse events made from touches; those presses are skipped here. Only an
        // accepted press sets _mouseDown, and moves and releases depend on it.
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID && !pointerTaken) {
            _mouseDown = true;
            touches.Report(0, ScreenPoint(event.button.x, event.button.y), true);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        // The overlay's claim is not asked about here: a press that began in the game must also
        // end there, even with the pointer over the overlay by then, or finger 0 would stay down.
        if (event.button.button == SDL_BUTTON_LEFT && _mouseDown) {
            _mouseDown = false;
            touches.Report(0, ScreenPoint(event.button.x, event.button.y), false);
        }
        break;
    case SDL_MOUSEMOTION:
        // A finger has no position while it is up, so moves without a press are not reported.
        if (_mouseDown) {
            touches.Report(0, ScreenPoint(event.motion.x, event.motion.y), true);
        }
        break;
    case SDL_MOUSEWHEEL:
        if (!pointerTaken) {
            touches.ReportScroll({event.wheel.preciseX, event.wheel.preciseY});
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is dropped, so holding a key down reports a single press.
        if (const auto key = KeyOf(event.key.keysym.sym); key && !event.key.repeat && !keysTaken) {
            Engine::Keyboard::Instance().Report(*key, event.type == SDL_KEYDOWN);
        }
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // The first controller is kept until it is removed; others added meanwhile are ignored. In
        // this event, "which" is a device index, as the open call expects.
        if (!_controller) {
            _controller = SDL_GameControllerOpen(event.cdevice.which);
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        // On removal, "which" is an instance id and not an index, so it is compared with the id of
        // the open controller. Removing some other controller changes nothing.
        if (_controller && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_controller)) == event.cdevice.which) {
            SDL_GameControllerClose(_controller);
            _controller = nullptr;
        }
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // The release may go to another window and never arrive here, so the finger is lifted
            // now, at the mouse's last known position. Clearing _mouseDown keeps a late release
            // from being reported twice.
            if (_mouseDown) {
                _mouseDown = false;
                int x = 0;
                int y = 0;
                SDL_GetMouseState(&x, &y);
                touches.Report(0, ScreenPoint(x, y), false);
            }
            runtime.SetFocused(false);
            runtime.SetPaused(true);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            runtime.SetFocused(true);
            runtime.SetPaused(false);
        }
        break;
    default:
        break;
    }
}

void Input::ReportGamepad() const {
    auto& pad = Gamepad::Instance();
    // The connection is reported even without a controller, so that the engine learns of a
    // removal. Buttons, sticks and triggers are then left alone, since there is nothing to read
    // them from.
    pad.ReportConnected(_controller != nullptr);
    if (!_controller) {
        return;
    }
    constexpr std::pair<SDL_GameControllerButton, Gamepad::Button> Buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, Gamepad::Button::South},
        {SDL_CONTROLLER_BUTTON_B, Gamepad::Button::East},
        {SDL_CONTROLLER_BUTTON_X, Gamepad::Button::West},
        {SDL_CONTROLLER_BUTTON_Y, Gamepad::Button::North},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Gamepad::Button::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Gamepad::Button::RightShoulder},
        {SDL_CONTROLLER_BUTTON_START, Gamepad::Button::Start},
        {SDL_CONTROLLER_BUTTON_BACK, Gamepad::Button::Select},
    };
    for (const auto& [button, ours] : Buttons) {
        pad.ReportButton(ours, SDL_GameControllerGetButton(_controller, button) != 0);
    }
    // The controller counts down as positive; the game counts up.
    pad.ReportStick(Gamepad::Stick::Left,
                    {Axis(_controller, SDL_CONTROLLER_AXIS_LEFTX), -Axis(_controller, SDL_CONTROLLER_AXIS_LEFTY)});
    pad.ReportStick(Gamepad::Stick::Right,
                    {Axis(_controller, SDL_CONTROLLER_AXIS_RIGHTX), -Axis(_controller, SDL_CONTROLLER_AXIS_RIGHTY)});
    pad.ReportTriggers(Axis(_controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT),
                       Axis(_controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
}

} // namespace Host
