/*
 * Assembles the services and facts that the engine runs on: folders, deep link, language, seed,
 * clock, log, video, address opener and network. The options decide the network part: an offline
 * run reports that nothing is reachable and is given no HTTP client here.
 */
#include "host/HostPlatform.h"

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "host/AddressOpener.h"
#include "host/CurlHttpClient.h"
#include "host/DeferredVideoDecoder.h"
#include "standins/StandIns.h"

#include <cstdlib>
#include <random>

namespace Host {
namespace {

/// The ISO 639-1 code of the user's language, from the locale settings.
std::string Language() {
    // LC_ALL overrides LC_MESSAGES, which overrides LANG, as in POSIX. A variable that is unset or
    // names no language passes the choice on: with only LANG=de_DE.UTF-8 set, the result is "de".
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && std::string_view(value).size() >= 2 && std::string_view(value) != "C" &&
            std::string_view(value) != "POSIX") {
            return std::string(value, 2);
        }
    }
    return "en";
}

} // namespace

Engine::Platform MakePlatform(const Options& options, const std::string& assets, const std::string& data,
                              std::shared_ptr<Engine::ILogSink> log) {
    Engine::Platform platform;
    platform.assetsFolder = assets;
    platform.dataFolder = data;
    platform.application.absoluteURL = options.deepLink;
    platform.device.language = Language();
    platform.seed = std::random_device{}();
    platform.Provide<Engine::IClock>(std::make_shared<Engine::SystemClock>());
    platform.Provide<Engine::ILogSink>(log);
    // The outside SDKs of this build are the local stand-ins: they keep what they would send in the data folder.
    StandIns::ProvideStandIns(platform, {.dataFolder = data, .consentRegion = options.consentRegion});
    platform.Provide<Engine::IVideoDecoder>(std::make_shared<DeferredVideoDecoder>());
    platform.Provide<Engine::IAddressOpener>(std::make_shared<SpawningAddressOpener>());
    if (options.offline) {
        auto offline = std::make_shared<Engine::FixedReachability>();
        offline->value = Engine::NetworkReachability::NotReachable;
        platform.Provide<Engine::IReachability>(offline);
    } else {
        platform.Provide<Engine::IReachability>(std::make_shared<InterfaceReachability>());
        // A client that cannot be made is not fatal: the reason is logged and the platform goes on
        // without it. Reachability has already been provided by then, so it still reports the real
        // state of the network.
        try {
            platform.Provide<Engine::IHttpClient>(std::make_shared<CurlHttpClient>());
        } catch (const std::exception& error) {
            log->Write(Engine::LogChannel::Warning, "Host", error.what(), {});
        }
    }
    return platform;
}

} // namespace Host
