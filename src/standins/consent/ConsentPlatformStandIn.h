#pragma once

#include "sdk/consent/ConsentPlatform.h"

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace StandIns {

/// A service that the stand-in asks consent for: its template id, and the vendor of the global vendor list and the
/// additional-consent provider that it stands for (0 for none).
struct StandInService {
    std::string templateId;
    /// What the layers call it.
    std::string name;
    int vendorId = 0;
    std::uint64_t providerId = 0;
};

struct ConsentPlatformStandInSettings {
    /// The region: TCF and CCPA ask for a banner, Default does not.
    Sdk::ConsentVariant variant = Sdk::ConsentVariant::TCF;
    std::string countryCode = "DE";
    std::string regionCode;
    std::vector<StandInService> services;
    /// The purposes that accepting grants.
    std::vector<int> purposes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    int cmpId = 300;
    int vendorListVersion = 1;
    /// The preferences key under which the choice is remembered.
    std::string storeKey = "ConsentPlatformStandIn";
};

/// What a test makes the platform do wrong.
struct ConsentPlatformScript {
    /// Every callback comes on a thread of the stand-in's own.
    bool answerOnOtherThread = false;
    /// The start reports an error.
    bool failStart = false;
    /// The start throws.
    bool throwOnStart = false;
    /// The start succeeds, but reading its data throws.
    bool failPartWay = false;
    /// The TCF data never comes.
    bool neverDeliverTcfData = false;
};

/// Which layer is up.
enum class ConsentLayer { None, First, Second };

/// A working consent platform: it keeps the user's choice in the preferences, shows a first and a second layer as
/// models that the host draws and the player answers, and produces TC and AC strings for the choice.
class ConsentPlatformStandIn final : public Sdk::IConsentPlatform {
public:
    explicit ConsentPlatformStandIn(ConsentPlatformStandInSettings settings, ConsentPlatformScript script = {});
    ~ConsentPlatformStandIn() override;

    void Configure(std::string rulesetId, std::string settingsId, Sdk::ConsentPlatformOptions options) override;
    void Start(std::function<void(Sdk::ConsentReadyStatus)> onReady, std::function<void(std::string)> onError) override;
    std::optional<Sdk::CmpData> GetCmpData() override;
    void RequestTcfData(std::function<void(std::string)> onData) override;
    std::optional<std::string> GetAdditionalConsentString() override;
    std::optional<std::string> GetUsPrivacyString() override;
    void OnConsentUpdated(std::function<void(Sdk::ConsentUpdatedEvent)> callback) override;
    void OnConsentMediation(std::function<void(Sdk::ConsentMediationEvent)> callback) override;
    void ShowFirstLayer(std::function<void()> onDismissed) override;
    void ShowSecondLayer(Sdk::BannerSettings settings, std::function<void()> onDismissed) override;

    // The player's side of the layers.
    ConsentLayer Layer() const;
    /// Goes from the first layer to the second, which is dismissed as the first would have been.
    void OpenSettings();
    /// Grants every service and purpose, and closes the layer.
    void AcceptAll();
    /// Refuses everything, and closes the layer.
    void DenyAll();
    /// Keeps these choices, by template id (a service left out is refused), and closes the layer.
    void Save(const std::map<std::string, bool>& choices);
    /// The services that the layers list.
    const std::vector<StandInService>& Services() const { return _settings.services; }

    /// The remembered choice, by template id; empty before the first.
    std::map<std::string, bool> Choice() const;
    /// Whether an answer sent from a thread of its own has yet to be handed over. Any thread.
    bool Answering() const { return _answering > 0; }
    ConsentPlatformScript script;

private:
    void Choose(const std::map<std::string, bool>& choices);
    void Remember() const;
    void Recall();
    void Answer(std::function<void()> call);
    std::vector<Sdk::ServiceConsent> Consents() const;

    ConsentPlatformStandInSettings _settings;
    mutable std::mutex _mutex;
    std::map<std::string, bool> _choice;
    std::string _tcString;
    std::string _acString;
    bool _chosen = false;
    ConsentLayer _layer = ConsentLayer::None;
    std::function<void()> _onDismissed;
    std::vector<std::function<void(Sdk::ConsentUpdatedEvent)>> _updated;
    std::vector<std::thread> _threads;
    std::atomic<int> _answering = 0;
};

/// The TC string of a choice: the core segment with the purposes and vendors given, in bit fields.
std::string EncodeTcString(int cmpId, int vendorListVersion, std::int64_t deciseconds, const std::vector<int>& purposes,
                           const std::vector<int>& vendors);

} // namespace StandIns
