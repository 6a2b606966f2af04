#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Runtime.h"

// The lists behind App.h. Each has a file of its own, so that a change to one area rebuilds only its list.
namespace App {

void RegisterWorldTypes(Engine::TypeRegistry& types);
void RegisterCanvasTypes(Engine::TypeRegistry& types);
void RegisterModuleTypes(Engine::TypeRegistry& types);
void RegisterGameTypes(Engine::TypeRegistry& types);
void RegisterScreenTypes(Engine::TypeRegistry& types);

std::vector<Engine::LoadHook> LoadHooks();

} // namespace App
