/*
 * Derives one per-run paused value from the focus and pause callbacks. Losing focus or pausing
 * asks the getter, while the opposite signals set false without asking it.
 */
#include "core/managers/PauseStateManager.h"

#include <stdexcept>

namespace TarnwickGames::Orrin::Managers {
namespace {

struct Shared {
    TarnwickGames::Utilities::Subject<bool> paused{false};
};

} // namespace

TarnwickGames::Utilities::Subject<bool>& PauseStateManager::Paused() {
    return Engine::PerRun<Shared>().paused;
}

void PauseStateManager::SetExternalPauseStateGetter(std::function<bool()> externalPauseStateGetter) {
    // Calling an empty std::function throws, so it is refused here and not discovered at the next
    // lost focus.
    if (!externalPauseStateGetter) {
        throw std::invalid_argument(
            "You cannot set a null external pause state getter (Parameter 'externalPauseStateGetter')");
    }
    _externalPauseStateGetter = std::move(externalPauseStateGetter);
}

void PauseStateManager::Inject() {
    if (auto* manager = Instance()) {
        manager->SetExternalPauseStateGetter([] { return true; });
    }
}

void PauseStateManager::OnApplicationFocus(bool focused) {
    // The latest callback decides: a gained focus clears a pause that OnApplicationPause has set.
    Paused().SetValue(focused ? false : _externalPauseStateGetter());
}

void PauseStateManager::OnApplicationPause(bool paused) {
    Paused().SetValue(paused ? _externalPauseStateGetter() : false);
}

} // namespace TarnwickGames::Orrin::Managers
