#pragma once

#include "ads/core/AdInterfaces.h"
#include "core/lifecycle/Initialization.h"

#include <string>
#include <string_view>

namespace TarnwickGames::MarloModule {

namespace AdConfigs {

/// Marks a format's configuration: the ad-unit id of that format.
class IAdConfig {
public:
    virtual ~IAdConfig() = default;
};

class IBannerAdConfig : public virtual IAdConfig {
public:
    virtual std::string BannerID() const = 0;
};

class IInterstitialAdConfig : public virtual IAdConfig {
public:
    virtual std::string InterstitialID() const = 0;
};

class IRewardedVideoAdConfig : public virtual IAdConfig {
public:
    virtual std::string RewardedVideoID() const = 0;
};

class IAppOpenAdConfig : public virtual IAdConfig {
public:
    virtual std::string AppOpenID() const = 0;
};

class IMrecAdConfig : public virtual IAdConfig {
public:
    virtual std::string MrecID() const = 0;
};

} // namespace AdConfigs

/// A mediation service's configuration: the SDK's key and the default unit of the three main formats.
class IMediationServiceConfig : public AdConfigs::IBannerAdConfig,
                                public AdConfigs::IInterstitialAdConfig,
                                public AdConfigs::IRewardedVideoAdConfig {
public:
    /// The SDK key or application id.
    virtual std::string ApplicationID() const = 0;
    /// The app is directed at children.
    virtual bool IsChildApp() const = 0;
};

template <class TMediationConfig = IMediationServiceConfig>
class IMediationService;

/// What the ads module holds of every mediation service. The app-open and MREC formats are offered by also
/// implementing IAppOpenAdHandler or IMrecAdHandler; the ads module finds them by a type test.
template <>
class IMediationService<IMediationServiceConfig> : public Orrin::IAsyncInitialize,
                                                   public IBannerAdHandler,
                                                   public IInterstitialAdHandler,
                                                   public IRewardedVideoAdHandler {
public:
    /// The service started successfully.
    virtual bool Ready() const = 0;
    virtual std::string SDKVersion() const = 0;
    virtual const IMediationServiceConfig* ServiceConfig() const = 0;
    /// The result comes through WhenReady, Initialized or FailedToInitialize.
    virtual void Initialize() = 0;
    /// Opens the SDK's own debugging screen.
    virtual void OpenDebugMenu() = 0;
    /// The class name, for the log and the debug page.
    virtual std::string_view ServiceName() const = 0;
};

/// A service with its own configuration type.
template <class TMediationConfig>
class IMediationService : public IMediationService<IMediationServiceConfig> {
public:
    const TMediationConfig* ServiceConfig() const override = 0;
};

} // namespace TarnwickGames::MarloModule
