#pragma once

#include "consent/AdditionalConsent.h"
#include "consent/Consent.h"
#include "consent/DataUsageConsentConfig.h"
#include "consent/DataUsageConsentDebugger.h"
#include "consent/IDataUsageConsentService.h"
#include "consent/RegionLookup.h"
#include "consent/tcf/TcString.h"
#include "core/lifecycle/Module.h"
#include "core/storage/Cordel.h"

#include <cstdint>
#include <vector>

namespace TarnwickGames::DataUsageConsent {

/// Decides at start-up how consent is asked: through the registered consent-platform service when it starts and
/// wants to ask, otherwise through the built-in popup. Holds the region, the consent strings and their decoded forms,
/// and answers what every outside-SDK adapter asks before it starts its SDK.
class DataUsageConsentManager final
    : public Orrin::Module<DataUsageConsentManager, DataUsageConsentConfig, DataUsageConsentDebugger>,
      public Orrin::IUserResponseHandler {
public:
    static constexpr std::string_view StoreId = "DataUsageConsentManager";
    static constexpr std::string_view TimeoutContext = "DataUsageConsentManager";

    DataUsageConsentManager();

    Utilities::Logger& Logger() override;
    /// Seconds the user spent on the platform's first layer and on the built-in popup.
    double UserResponseDuration() const override { return _userResponseDuration; }

    /// The first service registered stays; later ones are ignored.
    static void RegisterService(IDataUsageConsentService& service);
    static IDataUsageConsentService* Service();

    /// Consent for one consent-platform service template.
    static UserResponse GetConsent(std::string_view templateID);
    /// Consent of one vendor of the global vendor list for all of the purposes, in their order.
    static UserResponse GetConsent(int vendorID, const std::vector<int>& purposeIDs);
    /// Consent for one additional-consent provider.
    static UserResponse GetConsent(std::uint64_t providerID);

    /// The service's area when it knows one, otherwise the region lookup's (Safe until it finds another).
    static Area CurrentArea();
    static bool IsConsentRequiredInThisLocationFromCmp();
    static bool ShouldCollectConsentFromCmp();
    static std::optional<std::string> CountryCode();
    static std::optional<std::string> RegionCode();

    /// The answer stored in the preference "userConsent": set once the user has answered the built-in popup or
    /// closed the platform's first layer.
    static UserResponse UserConsent();
    static void SetUserConsentValue(UserResponse response);
    /// The same, with a line in the log.
    static void SetUserConsent(UserResponse response);

    static void ShowBasicConsentForm();
    static void ShowAdvancedConsentForm();
    static Orrin::GameEvent<>* BasicConsentFormClosed();
    static Orrin::GameEvent<>* AdvancedConsentFormClosed();
    /// Raised after new consents of the service were stored and decoded.
    static Orrin::GameEvent<>& ConsentUpdated();

    /// The stored copies, which last for the run.
    static DataUsageConsent::ConsentMap StoredConsentMap();
    static std::string TcString();
    static std::string AcString();
    static const std::optional<Tcf::TcString>& TcfMap();
    static const std::optional<std::vector<std::uint64_t>>& AtpMap();

    static bool GeoLocationFetchingFailed();
    static bool IsATTRequired();
    static UserAdTrackingState UserAdTracking();
    static bool PreATTPopupEnabled() { return false; }

private:
    void OnInitialize(Orrin::SetResult setResult) override;
    void StartService();
    void OnServiceReady(Orrin::InitializationResult result);
    void RunPlatformFlow();
    void OnBasicConsentFormClosed();
    void RunDefaultFlow();
    void OpenDefaultPopup(Engine::Action<> continuation);
    void ShowPopup(Engine::Action<> continuation);
    Engine::Routine RequestTracking(Engine::Action<> continuation);
    void Finish();

    /// The encrypted store of the strings, opened on first use. It is never saved: the platform fills it anew at
    /// every start.
    CordelModule::Cordel& Store();
    void OnServiceConsentUpdated();
    void DecodeTcString();
    void ParseAcString();

    IDataUsageConsentService* _service = nullptr;
    std::unique_ptr<CordelModule::CordelPreferences> _cordel;
    RegionLookup _regionLookup;
    double _userResponseDuration = 0;
    Orrin::SetResult _setResult;
    Engine::DateTime _formShownAt;
    bool _isATTRequired = false;
    UserAdTrackingState _userAdTracking = UserAdTrackingState::Unknown;
    std::optional<Tcf::TcString> _tcfMap;
    std::optional<std::vector<std::uint64_t>> _atpMap;
    Orrin::GameEvent<> _consentUpdated;
};

} // namespace TarnwickGames::DataUsageConsent
