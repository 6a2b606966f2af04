#pragma once

#include "core/lifecycle/Service.h"
#include "remoteconfig/Skarn.h"
#include "sdk/appsuite/AppSuite.h"

namespace TarnwickGames::SkarnModule {

/// The service base of the providers: a service of Skarn that answers the provider contract through its lifecycle.
template <class TService>
class RemoteSettingsService : public Orrin::Service<TService, Skarn, SkarnConfig, SkarnDebugger>,
                              public IRemoteSettingsService {
public:
    void WhenReady(Engine::Action<Orrin::InitializationResult> callback) override {
        Orrin::ServiceLifecycle::WhenReady(std::move(callback));
    }
    void Initialize() override { Orrin::ServiceLifecycle::Initialize(); }
    bool Ready() const override { return Orrin::ServiceLifecycle::Ready(); }

protected:
    void RegisterToModule() override {
        Skarn::RegisterService(std::string(Engine::TypeName<TService>()), static_cast<TService&>(*this));
    }
};

} // namespace TarnwickGames::SkarnModule

namespace TarnwickGames::SkarnModule::Services::Firebase {

/// How the remote-config part of the app-analytics suite is asked.
class FirebaseRemoteConfigServiceConfig final : public Engine::Asset {
public:
    void Describe(Engine::Fields& fields) override;

    bool CustomConfigSettings = true;
    std::uint64_t fetchTimeout = 5000;       ///< Milliseconds.
    std::uint64_t minimumFetchInterval = 42; ///< Milliseconds.
    bool CustomFetchCacheDuration = true;
    std::uint64_t fetchCacheDuration = 5000; ///< Milliseconds.
    bool CustomInitializationTimeoutContext = false;
    bool StartTimeoutBeforeFirebaseSdkReady = false;
    bool StopTimeoutAfterFetchingComplete = false;
};

/// Remote settings from the app-analytics suite, once its bridge is up: its defaults are remote configuration's,
/// then it fetches and activates.
class FirebaseRemoteConfigService final : public RemoteSettingsService<FirebaseRemoteConfigService> {
public:
    Utilities::Logger& Logger() override;
    RemoteValue GetValue(RemoteValueType type, const std::string& key) override;

private:
    void OnInitialize(Orrin::SetResult setResult) override;
    std::string Context() const;
    void StartTimer();
    void StopTimer();
    void OnBridgeReady(Orrin::InitializationResult result);
    void Configure();
    void SetDefaults();
    void Fetch();
    void AfterFetch();
    void Abort(Orrin::FailureReason reason);
    /// Logs a failed step and aborts; the next step still runs.
    void StepFailed(std::string_view step, const std::optional<Sdk::SuiteError>& error,
                    const std::exception* exception);
    Sdk::IAppSuite& Suite() const;

    std::shared_ptr<FirebaseRemoteConfigServiceConfig> _config;
    Orrin::SetResult _setResult;
    bool _timeoutStarted = false;
    bool _aborted = false;
    bool _defaultsSet = false;
};

} // namespace TarnwickGames::SkarnModule::Services::Firebase

namespace TarnwickGames::SkarnModule::Services::Admost {

/// Remote settings from the second ad-mediation SDK, once its bridge is up.
class AdmostRemoteConfigService final : public RemoteSettingsService<AdmostRemoteConfigService> {
public:
    Utilities::Logger& Logger() override;
    RemoteValue GetValue(RemoteValueType type, const std::string& key) override;

private:
    void OnInitialize(Orrin::SetResult setResult) override;

    Orrin::SetResult _setResult;
};

} // namespace TarnwickGames::SkarnModule::Services::Admost

namespace TarnwickGames::SkarnModule {

/// A configuration asset whose remote settings come from the provider TService. No asset of the game derives from it:
/// the assets that remote configuration syncs are listed in its configuration or registered by their owners.
template <class TService>
class RemoteConfigAsset : public Engine::Asset {
public:
    /// Would point the asset's keys at TService in remote configuration's map; the map is kept by hand, so it does
    /// nothing.
    virtual void UpdateProviderMap() {}
};

/// A configuration asset answered by the second ad-mediation SDK's remote settings.
class AdmostRemoteConfigAsset : public RemoteConfigAsset<Services::Admost::AdmostRemoteConfigService> {};

} // namespace TarnwickGames::SkarnModule
