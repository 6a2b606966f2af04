#pragma once

#include "core/lifecycle/ModuleConfig.h"
#include "engagement/localization/DataStores.h"

#include <string>

namespace TarnwickGames::DataUsageConsent {

class ConsentPromptViewBase;

/// Which web service the region lookup asks.
enum class GeoLocationDetectionURL : std::int32_t { Google, UserLookup };
constexpr auto NamesOf(GeoLocationDetectionURL) {
    return Engine::SequentialNames<GeoLocationDetectionURL>("Google", "UserLookup");
}

/// The consent manager's configuration. The module never needs the internet to start.
class DataUsageConsentConfig final : public Orrin::SwitchedModuleConfig {
public:
    void Describe(Engine::Fields& fields) override;

    bool InternetRequired() const override { return false; }

    GeoLocationDetectionURL GeoLocationDetectionMethod = GeoLocationDetectionURL::Google;
    /// The template of the built-in popup, whose root carries a consent prompt.
    Engine::Handle<Engine::SceneObject> DefaultPopupTemplate;
    /// The age written into the built-in popup's text.
    int AgeRestriction = 16;
    /// The language data of the built-in popup's texts, kept beside the popup for the translators; the popup's
    /// template names its own.
    std::shared_ptr<Localization::BaseDataStore> LocalizationDataStore;
    /// The popup shows the short native notice and an "OK" button.
    bool UseNativeTexts = true;
    /// Shown on the debug page only.
    bool PreATTPopupEnabled = true;
    std::string UsageDescription = "Your data will only be used to deliver personalized ads and content to you";
    /// Scheme and host of the vendor-configuration service, such as "https://example.org"; none is shipped.
    std::string PubVendorsHost;
    /// Scheme and host of the user-lookup service; none is shipped.
    std::string UserLookupHost;
};

} // namespace TarnwickGames::DataUsageConsent
