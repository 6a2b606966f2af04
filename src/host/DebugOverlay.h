#pragma once

#include "host/Window.h"

#include <SDL.h>

namespace Host {

/// The testers' debug options panel, drawn over the game.
class DebugOverlay {
public:
    /// Check IsReady() afterwards.
    explicit DebugOverlay(const Window& window);
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    bool IsReady() const { return _ready; }
    /// Shows it the event; returns true.
    bool Take(const SDL_Event& event);
    /// Whether the pointer is over the panel, so that the game should not see it.
    bool WantsPointer() const;
    bool WantsKeys() const;
    /// Draws the options of the current run's DebugPanel into the bound framebuffer.
    void Draw();

private:
    bool _ready = false;
};

} // namespace Host
