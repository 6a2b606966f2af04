#include "app/Types.h"

namespace App {

void RegisterScreenTypes(Engine::TypeRegistry&) {}

} // namespace App
