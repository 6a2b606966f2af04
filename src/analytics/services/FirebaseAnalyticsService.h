#pragma once

#include "analytics/AnalyticsServices.h"
#include "sdk/appsuite/AppSuite.h"

namespace TarnwickGames::VistrelModule::Services::Firebase {

/// Connects analytics to the app-analytics SDK once its suite's bridge is up: the user id, the consent, and events
/// with typed parameters. Every send is tried at once; one that throws waits for the start and runs again then.
class FirebaseAnalyticsService final : public AnalyticsService<FirebaseAnalyticsService, IFirebaseAnalyticsService> {
public:
    static constexpr std::string_view GOOGLE_ANALYTICS_FOR_FIREBASE_TEMPLATE_ID = "diWdt4yLB";
    static constexpr int GOOGLE_ADVERSTING_PLATFORM_VENDOR_ID = 755;

    Utilities::Logger& Logger() override;

    void SetUserId(const std::string& userId) override;
    void SetUserProperty(const std::string& property, const std::string& value) override;
    void SendAppOpen(const OptionalParameters& extraParameters) override;
    void SendAdImpression(double revenue, const std::string& networkName, const std::string& adUnitId,
                          const std::string& adFormat, const std::string& sdkSource, const std::string& currency,
                          const OptionalParameters& extraParameters) override;
    void SendCustomInAppPurchase(const std::string& token, const std::string& itemId, const std::string& currencyCode,
                                 float price, const OptionalParameters& extraParameters) override;
    void SendEarnVirtualCurrency(const std::string& currency, std::int64_t amount,
                                 const OptionalParameters& extraParameters) override;
    void SendEarnVirtualCurrency(const std::string& currency, double amount,
                                 const OptionalParameters& extraParameters) override;
    void SendLevelStart(const std::string& levelName, const OptionalParameters& extraParameters) override;
    void SendLevelEnd(const std::string& levelName, bool success, const OptionalParameters& extraParameters) override;
    void SendLevelUp(std::int64_t level, const OptionalParameters& extraParameters) override;
    void SendLevelUp(std::int64_t level, const std::string& character,
                     const OptionalParameters& extraParameters) override;
    void SendScreenView(const std::string& screenClass, const std::string& screenName,
                        const OptionalParameters& extraParameters) override;
    void SendSpendVirtualCurrency(const std::string& currency, const std::string& itemName, std::int64_t amount,
                                  const OptionalParameters& extraParameters) override;
    void SendSpendVirtualCurrency(const std::string& currency, const std::string& itemName, double amount,
                                  const OptionalParameters& extraParameters) override;
    void SendTutorialBegin(const OptionalParameters& extraParameters) override;
    void SendTutorialEnd(const OptionalParameters& extraParameters) override;
    void SendCustom(const std::string& eventName, const OptionalParameters& parameters) override;

    /// The extras as SDK parameters, in their order; values of other types are left out with an error.
    std::vector<Sdk::EventParameter> ValidateExtraParameters(const OptionalParameters& extraParameters);

private:
    void OnInitialize(Orrin::SetResult setResult) override;
    void OnBridgeReady(Orrin::InitializationResult result);
    void InnerStart();
    void ApplyConsent();
    /// Tries the send at once; when it throws, warns and holds it for the start under `holdName`.
    void TryThenHold(std::string_view holdName, std::string warning, std::function<void()> send);
    /// The earn event of either kind of amount.
    template <class Amount>
    void SendEarn(const std::string& currency, Amount amount, const OptionalParameters& extraParameters);
    /// The spend event of either kind of amount.
    template <class Amount>
    void SendSpend(const std::string& currency, const std::string& itemName, Amount amount,
                   const OptionalParameters& extraParameters);
    void Send(std::string_view operation, std::string eventName, std::vector<Sdk::EventParameter> fixed,
              const OptionalParameters& extraParameters, bool bareWithoutExtras = false);
    Sdk::IAppSuite& Suite() const;

    Orrin::SetResult _resultCallback;
    bool _timeoutStarted = false;
    bool _consentSubscribed = false;
};

} // namespace TarnwickGames::VistrelModule::Services::Firebase
