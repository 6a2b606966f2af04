#include "app/Types.h"

namespace App {

std::vector<Engine::LoadHook> LoadHooks() {
    return {};
}

} // namespace App
