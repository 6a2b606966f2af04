#include "app/Types.h"

namespace App {

void RegisterModuleTypes(Engine::TypeRegistry&) {}

} // namespace App
