#pragma once

#include "engine/base/Names.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Sdk {

/// One service of the consent platform and whether the user granted it.
struct ServiceConsent {
    std::string templateId;
    bool status = false;
};

/// What the consent platform knows once it has started.
struct ConsentReadyStatus {
    bool shouldCollectConsent = false;
    std::string countryCode;
    std::string regionCode;
    /// Whether the rules of the user's location ask for a consent banner.
    bool bannerRequiredAtLocation = false;
    std::vector<ServiceConsent> consents;
};

/// The legal framework that the platform applies where the user is.
enum class ConsentVariant { Default, CCPA, TCF };
constexpr auto NamesOf(ConsentVariant) {
    return Engine::SequentialNames<ConsentVariant>("Default", "CCPA", "TCF");
}

struct CmpData {
    ConsentVariant activeVariant = ConsentVariant::Default;
};

/// Sent after every change of the user's choices.
struct ConsentUpdatedEvent {
    std::string controllerId;
    std::optional<std::string> tcString;
    std::optional<std::string> acString;
    std::optional<std::string> uspString;
    std::vector<ServiceConsent> consents;
};

struct ConsentMediationEvent {
    bool applied = false;
};

/// How the second layer looks.
struct BannerSettings {
    bool windowFullscreen = false;
    std::string statusBarColor;
    bool disableSystemBackButton = false;
    bool showCloseButton = false;
};

/// What is passed to the platform before it starts. The platform's own options are opaque to the library.
struct ConsentPlatformOptions {
    std::string defaultLanguage;
    std::string version;
    bool debugMode = false;
    int timeoutMillis = 10000;
    int startTimeoutMillis = 0;
    /// "World" or "EU".
    std::string networkMode = "World";
    bool consentMediation = false;
    std::string statusBarColor;
    bool disableSystemBackButton = false;
};

/// A consent-management platform with two layers of consent forms. Every callback may come on any thread, and
/// later than the call that asked for it.
class IConsentPlatform {
public:
    virtual ~IConsentPlatform() = default;

    virtual void Configure(std::string rulesetId, std::string settingsId, ConsentPlatformOptions options) = 0;
    /// Calls exactly one of the two. May throw.
    virtual void Start(std::function<void(ConsentReadyStatus)> onReady, std::function<void(std::string)> onError) = 0;

    virtual std::optional<CmpData> GetCmpData() = 0;
    /// Calls back with the TC string, possibly much later.
    virtual void RequestTcfData(std::function<void(std::string tcString)> onData) = 0;
    virtual std::optional<std::string> GetAdditionalConsentString() = 0;
    virtual std::optional<std::string> GetUsPrivacyString() = 0;

    virtual void OnConsentUpdated(std::function<void(ConsentUpdatedEvent)> callback) = 0;
    virtual void OnConsentMediation(std::function<void(ConsentMediationEvent)> callback) = 0;

    /// Shows the first layer; the callback comes when it closes.
    virtual void ShowFirstLayer(std::function<void()> onDismissed) = 0;
    virtual void ShowSecondLayer(BannerSettings settings, std::function<void()> onDismissed) = 0;
};

/// Indented JSON, for the log.
std::string ToJson(const ServiceConsent& consent);
std::string ToJson(const ConsentMediationEvent& event);

} // namespace Sdk
