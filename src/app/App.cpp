/*
 * Puts the program together from five type lists and the table of start-up hooks, for a Runtime to
 * run.
 */
#include "app/App.h"

#include "app/Types.h"

namespace App {

using namespace Engine;

void RegisterTypes(TypeRegistry& types) {
    RegisterWorldTypes(types);
    RegisterCanvasTypes(types);
    RegisterModuleTypes(types);
    RegisterGameTypes(types);
    RegisterScreenTypes(types);
}

Program Game() {
    return {.registerTypes = RegisterTypes, .hooks = LoadHooks()};
}

} // namespace App
