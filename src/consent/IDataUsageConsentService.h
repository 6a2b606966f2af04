#pragma once

#include "consent/Consent.h"
#include "core/events/GameEvent.h"
#include "core/lifecycle/Service.h"

#include <map>
#include <optional>
#include <string>

namespace TarnwickGames::DataUsageConsent {

/// Consent per consent-platform service template id.
using ConsentMap = std::map<std::string, bool, std::less<>>;

/// What a consent-platform service offers the consent manager. Everything is used on the main thread.
class IDataUsageConsentService {
public:
    virtual ~IDataUsageConsentService() = default;

    /// The service's own start, which the manager runs once and waits for.
    virtual Orrin::ServiceLifecycle& Lifecycle() = 0;
    /// The class name, for the log and the debug page.
    virtual std::string_view Name() const = 0;

    bool Ready() { return Lifecycle().Ready(); }
    virtual bool IsConsentRequiredInThisLocation() const = 0;
    virtual bool ShouldCollectConsent() const = 0;
    virtual Orrin::GameEvent<>& BasicConsentFormClosed() = 0;
    virtual Orrin::GameEvent<>& AdvancedConsentFormClosed() = 0;
    virtual Orrin::GameEvent<>& ConsentUpdated() = 0;
    /// Nothing while the service does not know the region.
    virtual std::optional<Area> CurrentArea() const = 0;
    /// Nothing while the service has no consents at all.
    virtual const std::optional<DataUsageConsent::ConsentMap>& ConsentMap() const = 0;
    virtual const std::optional<std::string>& TCString() const = 0;
    virtual const std::optional<std::string>& ACString() const = 0;
    virtual const std::optional<std::string>& CountryCode() const = 0;
    virtual const std::optional<std::string>& RegionCode() const = 0;

    virtual void ShowBasicConsentForm() = 0;
    virtual void ShowAdvancedConsentForm() = 0;
    virtual void LogTCFData() = 0;
    virtual void LogACData() = 0;
};

} // namespace TarnwickGames::DataUsageConsent
