#pragma once

#include "engine/runtime/Runtime.h"

/// The library's entry point.
namespace App {

/// The whole game: hand it to a Runtime together with a Platform.
Engine::Program Game();

/// Every type that assets may name.
void RegisterTypes(Engine::TypeRegistry& types);

} // namespace App
