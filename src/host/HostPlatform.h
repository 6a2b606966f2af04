#pragma once

#include "engine/platform/Platform.h"
#include "host/Options.h"

namespace Engine {
class ILogSink;
}

namespace Host {

/// Everything that the Runtime gets from the desktop: clock, log, network, and the facts about the machine.
Engine::Platform MakePlatform(const Options& options, const std::string& assets, const std::string& data,
                              std::shared_ptr<Engine::ILogSink> log);

} // namespace Host
