#pragma once

#include "host/Window.h"

#include <SDL.h>

namespace Engine {
class Runtime;
}

namespace Host {

class DebugOverlay;

/// Hands the window's events to the game's devices: the mouse as finger 0, the wheel as scroll, keys, a gamepad,
/// focus, and the window's closing.
class Input {
public:
    explicit Input(const Window& window) : _window(window) {}
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    /// Takes every waiting event; the overlay, when there is one, sees them first. Returns false once the window
    /// is closed or the program is told to stop.
    bool Poll(Engine::Runtime& runtime, DebugOverlay* overlay);

private:
    void Handle(const SDL_Event& event, Engine::Runtime& runtime, bool pointerTaken, bool keysTaken);
    void ReportGamepad() const;
    Engine::Vec2 ScreenPoint(int x, int y) const;

    const Window& _window;
    SDL_GameController* _controller = nullptr;
    bool _mouseDown = false;
};

} // namespace Host
