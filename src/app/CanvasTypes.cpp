#include "app/Types.h"

namespace App {

void RegisterCanvasTypes(Engine::TypeRegistry&) {}

} // namespace App
