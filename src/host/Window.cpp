/*
 * Starts SDL, opens a double-buffered window and makes an OpenGL ES 3.0 context for it. A
 * constructor step that fails writes `_problem` and returns, leaving the later handles null, which
 * `IsOpen` reports and the destructor checks.
 */
#include "host/Window.h"

#include <SDL.h>

#include <utility>

namespace Host {

Window::Window(const std::string& title, int width, int height) {
    // Both hints come before the video driver and the context are set up, which is when SDL reads
    // them.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        _problem = std::string("no display: ") + SDL_GetError();
        return;
    }
    // Attributes shape only what is created after them, so they precede the window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // the scene is drawn off screen, with its own depth
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        _problem = std::string("no window: ") + SDL_GetError();
        return;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        _problem = std::string("no OpenGL ES 3 context: ") + SDL_GetError();
        return;
    }
    SDL_GL_MakeCurrent(_window, _context);
    SDL_SetWindowMinimumSize(_window, 180, 320);
}

Window::~Window() {
    if (_context) {
        SDL_GL_DeleteContext(_context);
    }
    if (_window) {
        SDL_DestroyWindow(_window);
    }
    // SDL allows this after a failed `SDL_Init` too.
    SDL_Quit();
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 size;
    SDL_GL_GetDrawableSize(_window, &size.x, &size.y);
    return size;
}

Engine::Vec2 Window::PixelsPerPoint() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    const glm::ivec2 pixels = DrawableSize();
    // A window 540 points wide with 1080 pixels gives 2; a size of 0 gives 1 instead of a division
    // by zero.
    return {width > 0 ? static_cast<float>(pixels.x) / static_cast<float>(width) : 1.f,
            height > 0 ? static_cast<float>(pixels.y) / static_cast<float>(height) : 1.f};
}

void Window::SetVSync(int count) {
    // Only a changed count reaches SDL, so this can be called every frame. `_vSync` starts at -1,
    // which lets a first count of 0 through.
    if (std::exchange(_vSync, count) != count) {
        SDL_GL_SetSwapInterval(count > 0 ? 1 : 0);
    }
}

void Window::Swap() {
    SDL_GL_SwapWindow(_window);
}

} // namespace Host
