#pragma once

#include "analytics/Models.h"
#include "analytics/Vistrel.h"
#include "engine/base/DateTime.h"

#include <memory>

namespace TarnwickGames::VistrelModule {

/// Where the install came from.
class IAttributionInfo {
public:
    virtual ~IAttributionInfo() = default;

    virtual std::string network() const = 0;
    virtual std::string adgroup() const = 0;
    virtual std::string campaign() const = 0;
    virtual std::string creative() const = 0;
    virtual std::string clickLabel() const = 0;
    virtual std::string trackerName() const = 0;
    virtual std::string trackerToken() const = 0;
    virtual std::string costType() const = 0;
    virtual std::optional<double> costAmount() const = 0;
    virtual std::string costCurrency() const = 0;
    virtual std::string fbInstallReferrer() const = 0;
};

using AttributionChangedDelegate = Engine::Action<std::shared_ptr<const IAttributionInfo>>;

/// The attribution service's contract.
class IAdjustAnalyticsService : public IAnalyticsService {
public:
    /// The revenue of one impression, in `currency`; held until the service has started.
    virtual void SendAdRevenue(double revenue, const std::string& networkName, const std::string& adUnitId,
                               const std::string& placement, const std::string& sdkSource,
                               const std::string& currency) = 0;
    virtual void SendECPMEvent(const std::string& eventName, double ecpm, const std::string& currency) = 0;
    virtual void SendInAppPurchaseRevenueEvent(const std::string& eventName, double price,
                                               const std::string& currency) = 0;
    /// Sent at once, not held. `purchaseDate` is not sent.
    virtual void SendInAppPurchaseRevenueEvent(const std::string& eventName, const std::string& productId,
                                               const std::string& transactionId, const std::string& purchaseToken,
                                               double price, const std::string& currency,
                                               std::optional<Engine::DateTime> purchaseDate) = 0;
    /// No effect on Android.
    virtual void UpdateConversion(const Models::ConversionValue& conversionValue) = 0;
    /// Calls back, on the main thread, once an attribution is known; it waits for one as long as it takes.
    virtual void GetAttribution(Engine::Action<std::shared_ptr<const IAttributionInfo>> callback) = 0;
    /// An empty callback clears the one given before.
    virtual void SetAttributionChangeCallback(AttributionChangedDelegate callback) = 0;
};

/// The app-analytics service's contract. Each send is tried at once and held for the start only when it fails.
class IFirebaseAnalyticsService : public IAnalyticsService {
public:
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetUserProperty(const std::string& property, const std::string& value) = 0;
    virtual void SendAppOpen(const OptionalParameters& extraParameters = std::nullopt) = 0;
    virtual void SendAdImpression(double revenue, const std::string& networkName, const std::string& adUnitId,
                                  const std::string& adFormat, const std::string& sdkSource,
                                  const std::string& currency,
                                  const OptionalParameters& extraParameters = std::nullopt) = 0;
    virtual void SendCustomInAppPurchase(const std::string& token, const std::string& itemId,
                                         const std::string& currencyCode, float price,
                                         const OptionalParameters& extraParameters = std::nullopt) = 0;
    virtual void SendEarnVirtualCurrency(const std::string& currency, std::int64_t amount,
                                         const OptionalParameters& extraParameters = std::nullopt) = 0;
    virtual void SendEarnVirtualCurrency(const std::string& currency, double amount,
                                         const OptionalParameters& extraParameters = std::nullopt) = 0;
    virtual void SendLevelStart(const std::string& levelName,
                                const OptionalParameters& extraParameters = std::nullopt) = 0;
    virtual void SendLevelEnd(const std::string& levelName, bool success,
                              const OptionalParameters& extraParameters = std::nullopt) = 0;
    virtual void SendLevelUp(std::int64_t level, const OptionalParameters& extraParameters = std::nullopt) = 0;
    virtual void SendLevelUp(std::int64_t level, const std::string& character,
                             const OptionalParameters& extraParameters = std::nullopt) = 0;
    virtual void SendScreenView(const std::string& screenClass, const std::string& screenName,
                                const OptionalParameters& extraParameters = std::nullopt) = 0;
    virtual void SendSpendVirtualCurrency(const std::string& currency, const std::string& itemName, std::int64_t amount,
                                          const OptionalParameters& extraParameters = std::nullopt) = 0;
    virtual void SendSpendVirtualCurrency(const std::string& currency, const std::string& itemName, double amount,
                                          const OptionalParameters& extraParameters = std::nullopt) = 0;
    virtual void SendTutorialBegin(const OptionalParameters& extraParameters = std::nullopt) = 0;
    virtual void SendTutorialEnd(const OptionalParameters& extraParameters = std::nullopt) = 0;
};

/// A store purchase as the second ad-mediation SDK takes it.
struct AdmostIapEventArgs {
    std::string identifier;
    std::string receipt;
    std::string transactionId;
    std::string isoCurrencyCode;
    float localPrice = 0;
    std::vector<std::string> tags;
};

/// The mediation-analytics service's contract.
class IAdmostAnalyticsService : public IAnalyticsService {
public:
    /// Held until the service has started.
    virtual void SendIapEvent(const AdmostIapEventArgs& args) = 0;
    /// `adFormat` is "BANNER", "INTER", "REWARDED", "MREC", "APPOPEN" or "LEADER".
    virtual void TrackAdmobRevenue(const std::string& adFormat, double revenue, const std::string& placementId,
                                   const std::string& adUnitId) = 0;
};

} // namespace TarnwickGames::VistrelModule
