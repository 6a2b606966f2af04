#include "app/Types.h"

namespace App {

void RegisterGameTypes(Engine::TypeRegistry&) {}

} // namespace App
