#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Sdk {

/// The SDK's switches that the app's attribution settings hold under the same names and pass on as they are.
struct AttributionOptions {
    bool sendInBackground = false;
    bool launchDeferredDeeplink = true;
    bool needsCost = false;
    bool coppaCompliant = false;
    bool linkMe = false;
    std::optional<std::string> defaultTracker;
    bool preinstallTracking = false;
    std::optional<std::string> preinstallFilePath;
    bool playStoreKidsApp = false;
    bool adServicesInfoReading = true;
    bool idfaInfoReading = true;
    bool skAdNetworkHandling = true;
};

/// What the attribution SDK is started with. Levels and environments are the SDK's own numbers.
struct AttributionConfig {
    std::string appToken;
    int environment = 1;
    bool allowSuppressLogLevel = false;
    int logLevel = 7;
    AttributionOptions options;
    /// The social platform's id of the app, so that the SDK can match its installs; empty for none.
    std::string fbAppId;
};

/// One tracked event: the app's token for it and what goes with it.
struct AttributionEvent {
    std::string token;
    std::optional<double> revenue;
    std::string currency;
    std::vector<std::pair<std::string, std::string>> callbackParameters;
    std::string productId;
    std::string transactionId;
    std::string purchaseToken;
};

/// The revenue of one ad impression.
struct AttributionAdRevenue {
    std::string source;
    double revenue = 0;
    std::string currency;
    std::string network;
    std::string adUnit;
    std::string placement;
};

/// What the user lets the SDK share with a partner.
struct ThirdPartySharing {
    struct Option {
        std::string partner;
        std::string key;
        std::string value;
    };
    struct Setting {
        std::string partner;
        std::string key;
        bool value = false;
    };

    std::vector<Option> granularOptions;
    std::vector<Setting> partnerSharingSettings;
};

/// Where the install came from.
struct Attribution {
    std::string network;
    std::string adgroup;
    std::string campaign;
    std::string creative;
    std::string clickLabel;
    std::string trackerName;
    std::string trackerToken;
    std::string costType;
    std::optional<double> costAmount;
    std::string costCurrency;
    std::string fbInstallReferrer;
};

/// What the SDK says about a session or an event it sent, or failed to.
struct AttributionReport {
    std::optional<std::string> message;
    std::optional<std::string> timestamp;
    std::optional<std::string> adid;
    std::optional<std::string> eventToken;
    std::optional<std::string> callbackId;
    std::optional<std::string> jsonResponse;
    bool willRetry = false;
};

struct AttributionCallbacks {
    std::function<void(AttributionReport)> eventTracked;
    std::function<void(AttributionReport)> eventFailed;
    std::function<void(AttributionReport)> sessionTracked;
    std::function<void(AttributionReport)> sessionFailed;
    std::function<void(std::string url)> deferredDeeplink;
    std::function<void(Attribution)> attributionChanged;
};

/// A mobile attribution SDK. Its callbacks may come on any thread.
class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;

    virtual void Start(AttributionConfig config, AttributionCallbacks callbacks) = 0;
    virtual void ProcessDeeplink(std::string url) = 0;
    virtual void TrackEvent(AttributionEvent event) = 0;
    virtual void TrackAdRevenue(AttributionAdRevenue revenue) = 0;
    virtual void TrackMeasurementConsent(bool consent) = 0;
    virtual void TrackThirdPartySharing(ThirdPartySharing sharing) = 0;
    virtual void SwitchToOfflineMode() = 0;
    virtual void SwitchBackToOnlineMode() = 0;
    virtual void OnPause() = 0;
    virtual void OnResume() = 0;
    virtual void GetAttribution(std::function<void(Attribution)> callback) = 0;
    /// The SDK's id of the device.
    virtual void GetAdid(std::function<void(std::string)> callback) = 0;
};

} // namespace Sdk
