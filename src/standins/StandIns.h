#pragma once

#include "engine/platform/Platform.h"
#include "sdk/consent/ConsentPlatform.h"

namespace StandIns {

struct StandInOptions {
    /// Where the stand-ins keep what they would have sent or stored on a server.
    std::string dataFolder;
    /// The legal region that the consent platform's stand-in finds the user in.
    Sdk::ConsentVariant consentRegion = Sdk::ConsentVariant::TCF;
};

/// Hands the platform a local stand-in for every outside SDK of the game, as the desktop program and the headless
/// tools run it. Their screens show once MountStandInScreens has run.
void ProvideStandIns(Engine::Platform& platform, const StandInOptions& options);

} // namespace StandIns
