#pragma once

#include "sdk/consent/ConsentPlatform.h"

#include <optional>
#include <string>

namespace Host {

/// What the command line asks for.
struct Options {
    std::string dataDir; ///< Empty for the user's data folder.
    bool offline = false;
    bool debugPanel = false;
    std::string screenshot; ///< Empty for none.
    int frames = 1;         ///< How many frames run before the screenshot is taken.
    /// The legal region that the consent platform's stand-in finds the player in.
    Sdk::ConsentVariant consentRegion = Sdk::ConsentVariant::TCF;
    /// The address that opens the game, as a link to it does; empty for none.
    std::string deepLink;

    /// Exits on --help and on a mistake, with the usage or the reason.
    static Options Parse(int argc, char** argv);
};

} // namespace Host
