#pragma once

#include "core/lifecycle/ModuleConfig.h"
#include "core/lifecycle/Service.h"
#include "sdk/appsuite/AppSuite.h"

#include <optional>

namespace TarnwickGames::FirebaseBridge {

/// Starts the suite of app analytics, crash reporting and remote config, then its crash reporter.
class TWFirebaseBridge final : public Orrin::SDKBridge<TWFirebaseBridge> {
public:
    static constexpr std::string_view CRASHLYTICS_TEMPLATE_ID = "cE0B0wy4Z";

    Utilities::Logger& Logger() override;
    /// The suite after a successful start, otherwise null.
    Sdk::IAppSuite* FirebaseApp() const { return _firebaseApp; }

private:
    void OnInitialize(Orrin::SetResult setResult) override;
    void OnDependencies(Sdk::DependencyStatus status);
    void SetUpCrashReporter();
    void ApplyCrashConsent();

    Orrin::SetResult _setResult;
    Sdk::IAppSuite* _firebaseApp = nullptr;
    bool _consentSubscribed = false;
};

} // namespace TarnwickGames::FirebaseBridge

namespace TarnwickGames::AdmostBridge {

/// The second ad-mediation SDK's settings.
class AdmostConfig final : public Engine::Asset {
public:
    void Describe(Engine::Fields& fields) override;

    std::string IosAppId;
    std::string AndroidAppId;
    bool IsHuaweiApp = false;
    bool IsApiHttps = true;
};

/// Starts the second ad-mediation SDK once consent has been decided, with the consent read at that moment.
class TWAdmostBridge final : public Orrin::SDKBridge<TWAdmostBridge> {
public:
    static constexpr std::string_view ADMOST_TEMPLATE_ID = "Dw8tBVuw1-ixeG";

    Utilities::Logger& Logger() override;

    /// The game may set it before the start.
    bool IsChildApp = false;

private:
    void OnInitialize(Orrin::SetResult setResult) override;
    void Start();
    void OnStarted(bool initialized, const std::string& errorMessage);

    Orrin::SetResult _setResult;
    std::shared_ptr<AdmostConfig> _config;
};

} // namespace TarnwickGames::AdmostBridge

namespace TarnwickGames::FacebookBridge {

/// Starts the social-platform SDK and passes it the tracking consent, again on every change.
class TWFacebookBridge final : public Orrin::SDKBridge<TWFacebookBridge> {
public:
    static constexpr std::string_view FACEBOOK_TEMPLATE_ID = "ocv9HNX_g";

    Utilities::Logger& Logger() override;

private:
    void OnInitialize(Orrin::SetResult setResult) override;
    void Start();
    void Finish(bool initialized);
    void ApplyConsent();

    Orrin::SetResult _setResult;
    std::optional<bool> _consent;
    bool _consentSubscribed = false;
};

} // namespace TarnwickGames::FacebookBridge
