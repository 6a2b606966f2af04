#pragma once

#include "tools/playtest/driver/Session.h"

#include <string>

namespace Playtest {

/// The one line of JSON that ends the tool's output.
std::string Summary(const Session& session);

} // namespace Playtest
