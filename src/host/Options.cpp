/*
 * Turns the command line into an Options value with CLI11: each option is bound to a field, and
 * one parse fills them in or ends the process.
 */
#include "host/Options.h"

#include "engine/platform/DeepLinks.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <map>

namespace Host {

Options Options::Parse(int argc, char** argv) {
    Options options;
    CLI::App app{"Vantari: aim through the scope, clear the stages, win the level."};
    app.add_option("--data-dir", options.dataDir, "Keep the player's data and the log in DIR")->type_name("DIR");
    app.add_flag("--offline", options.offline, "Play without the network");
    app.add_flag("--debug-panel", options.debugPanel, "Show the debug options panel");
    app.add_option("--screenshot", options.screenshot, "Write a PNG of the window to FILE, then quit")
        ->type_name("FILE");
    app.add_option("--frames", options.frames, "Frames to run before the screenshot (default 1, the first after load)")
        ->check(CLI::PositiveNumber);
    // CheckedTransformer swaps the typed name for its enum value and refuses others; with
    // ignore_case, "ccpa" gives Sdk::ConsentVariant::CCPA.
    const std::map<std::string, Sdk::ConsentVariant> regions{
        {"TCF", Sdk::ConsentVariant::TCF}, {"CCPA", Sdk::ConsentVariant::CCPA}, {"none", Sdk::ConsentVariant::Default}};
    app.add_option("--consent-region", options.consentRegion,
                   "The consent rules of the player's region: TCF (default), CCPA or none")
        ->transform(CLI::CheckedTransformer(regions, CLI::ignore_case))
        ->type_name("REGION");
    app.add_option("--deep-link", options.deepLink,
                   "Open the game with the address URL, as a link to it does; with the game already running on the "
                   "data folder, hand URL to it and quit")
        ->check([](const std::string& url) {
            // For CLI11 an empty string from a check means the value is accepted, and other text
            // is the reason for refusing it.
            return Engine::IsDeepLink(url) ? std::string()
                                           : "an address with a scheme, such as vantari://shop, without spaces, "
                                             "of 2048 characters at most";
        })
        ->type_name("URL");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // A request for help arrives here as a ParseError too; exit() prints the fitting text and
        // returns the process's code, zero for help.
        std::exit(app.exit(error));
    }
    return options;
}

} // namespace Host
