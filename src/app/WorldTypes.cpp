#include "app/Types.h"

namespace App {

void RegisterWorldTypes(Engine::TypeRegistry&) {}

} // namespace App
