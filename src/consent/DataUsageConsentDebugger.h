#pragma once

#include "core/debug/ModuleDebugger.h"

namespace TarnwickGames::DataUsageConsent {

class DataUsageConsentManager;
class DataUsageConsentConfig;

/// The consent manager's page: the region and the platform's state, buttons that reset the stored answer and open
/// the platform's layers, and, once the start has reported, the stored consents and the decoded strings.
class DataUsageConsentDebugger final
    : public Orrin::ModuleDebugger<DataUsageConsentDebugger, DataUsageConsentManager, DataUsageConsentConfig> {
protected:
    void InitializeRequiredParameters() override;

private:
    void InitializeOptionalParameters() override;
    void AddDecodedViews();
};

} // namespace TarnwickGames::DataUsageConsent
