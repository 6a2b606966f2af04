#pragma once

#include "engine/base/Action.h"

#include <optional>
#include <string>

namespace TarnwickGames::Orrin::AdIdUtility {

/// Calls back with the device's advertising identifier, or with nothing when the platform cannot tell it.
/// Once fetched, it is cached for the run and the callback runs at once; otherwise the fetch runs on the main thread
/// at the next drain.
void FetchAndDo(Engine::Action<const std::optional<std::string>&> callback);

} // namespace TarnwickGames::Orrin::AdIdUtility
