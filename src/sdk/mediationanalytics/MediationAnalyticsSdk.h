#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Sdk {

/// What the second ad-mediation SDK is started with. The consent fields are "1" or "0", or left unset.
struct MediationAnalyticsConfig {
    std::string applicationId;
    std::string isUserChild = "0";
    std::optional<std::string> userConsent;
    std::string subjectToGdpr = "0";
    std::string subjectToCcpa = "0";
    bool isHuaweiApp = false;
    bool isApiHttps = true;
};

/// The second ad-mediation SDK, used here for purchase and ad-revenue analytics and for remote settings. The
/// completion of Start may come on any thread. A remote-setting read that cannot convert the value throws.
class IMediationAnalyticsSdk {
public:
    virtual ~IMediationAnalyticsSdk() = default;

    virtual void Start(MediationAnalyticsConfig config,
                       std::function<void(bool initialized, std::string errorMessage)> onCompleted) = 0;
    virtual void SetAttributionUserId(std::string userId) = 0;
    virtual void TrackIapAndroid(std::string receipt, double localPrice, std::string isoCurrencyCode,
                                 std::vector<std::string> tags) = 0;
    /// `format` is the SDK's number of the ad format.
    virtual void TrackAdmobRevenue(int format, double revenue, std::string placementId, std::string adUnitId) = 0;

    virtual std::int64_t GetRemoteInt64(const std::string& key, std::int64_t defaultValue) = 0;
    virtual bool GetRemoteBool(const std::string& key, bool defaultValue) = 0;
    virtual double GetRemoteDouble(const std::string& key, double defaultValue) = 0;
    virtual std::string GetRemoteString(const std::string& key, const std::string& defaultValue) = 0;
};

} // namespace Sdk
