#pragma once

#include "engine/base/Math.h"

#include <string>

struct SDL_Window;

namespace Host {

/// A resizable portrait window with an OpenGL ES 3 context, current on the calling thread.
class Window {
public:
    /// Check Problem() afterwards: a machine without a display or GL gets no window.
    Window(const std::string& title, int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool IsOpen() const { return _context != nullptr; }
    const std::string& Problem() const { return _problem; }
    SDL_Window* Handle() const { return _window; }
    void* Context() const { return _context; }

    /// In pixels, which may be more than the window's size in points.
    glm::ivec2 DrawableSize() const;
    /// How many pixels of the drawable there are to one point of the window, across and up.
    Engine::Vec2 PixelsPerPoint() const;
    /// Whether the display paces the swaps; 0 asks it not to.
    void SetVSync(int count);
    void Swap();

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    int _vSync = -1;
    std::string _problem;
};

} // namespace Host
