#pragma once

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/base/Names.h"

#include <any>
#include <cstdint>
#include <optional>
#include <string>

namespace Sdk {

/// The SDK's answer on whether the user must be asked for consent where they are.
enum class ConsentDialogState { Unknown, Applies, DoesNotApply };
constexpr auto NamesOf(ConsentDialogState) {
    return Engine::SequentialNames<ConsentDialogState>("Unknown", "Applies", "DoesNotApply");
}

/// What the SDK tells of itself once it has started.
struct MediationSdkConfiguration {
    bool isSuccessfullyInitialized = false;
    ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
    std::string countryCode;
};

/// Where an ad view sits on the screen, the SDK's nine positions.
enum class AdViewPosition : std::int32_t {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};
constexpr auto NamesOf(AdViewPosition) {
    return Engine::SequentialNames<AdViewPosition>("TopLeft", "TopCenter", "TopRight", "Centered", "CenterLeft",
                                                   "CenterRight", "BottomLeft", "BottomCenter", "BottomRight");
}

/// What the SDK tells of one ad it has loaded or shown.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    std::string creativeIdentifier;
    /// US dollars for one impression.
    double revenue = 0;
    /// How long the mediation waterfall took.
    std::int64_t waterfallLatencyMillis = 0;

    std::string ToString() const;
};

/// Why a load or a display failed. The codes are the SDK's own numbers.
struct ErrorInfo {
    int code = 0;
    std::string message;

    std::string ToString() const;
};

/// What a rewarded ad granted.
struct Reward {
    std::string label;
    int amount = 0;

    std::string ToString() const;
};

/// An ad view's place, in density-independent pixels from the top left.
struct AdViewLayout {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

/// The full-screen formats, which load, wait and then show once.
enum class FullScreenFormat { Interstitial, Rewarded, AppOpen };
/// The view formats, which stay on screen beside the game and refresh by themselves.
enum class ViewFormat { Banner, Mrec };

/// The callbacks of one full-screen format. Each passes the ad unit id first; every one may come on any thread.
struct FullScreenCallbacks {
    Engine::Event<std::string, AdInfo> loaded;
    Engine::Event<std::string, ErrorInfo> loadFailed;
    Engine::Event<std::string, AdInfo> displayed;
    Engine::Event<std::string, ErrorInfo, AdInfo> displayFailed;
    Engine::Event<std::string, AdInfo> clicked;
    Engine::Event<std::string, AdInfo> hidden;
    Engine::Event<std::string, AdInfo> revenuePaid;
    /// Rewarded ads only.
    Engine::Event<std::string, Reward, AdInfo> receivedReward;
};

/// The callbacks of one view format. A view raises `loaded` for its first ad and for every refresh.
struct ViewCallbacks {
    Engine::Event<std::string, AdInfo> loaded;
    Engine::Event<std::string, ErrorInfo> loadFailed;
    Engine::Event<std::string, AdInfo> clicked;
    Engine::Event<std::string, AdInfo> revenuePaid;
    Engine::Event<std::string, AdInfo> expanded;
    Engine::Event<std::string, AdInfo> collapsed;
};

/// An ad-mediation SDK: it starts with a key, loads and shows the ads of its units through the networks it mediates,
/// and reports what they earn. Calls come on the main thread; callbacks on any thread.
class IAdMediationSdk {
public:
    virtual ~IAdMediationSdk();

    // Start and settings.
    /// Raised once when the SDK has started. Unlike the ad callbacks it comes on the main thread, as the SDK promises.
    virtual Engine::Event<MediationSdkConfiguration>& SdkInitialized() = 0;
    virtual void SetVerboseLogging(bool enabled) = 0;
    /// Must come before the start.
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    /// The configuration of the start; empty before it.
    virtual MediationSdkConfiguration Configuration() const = 0;
    virtual void SetMuted(bool muted) = 0;
    virtual void SetCreativeDebuggerEnabled(bool enabled) = 0;
    virtual void ShowMediationDebugger() = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual std::string Version() const = 0;

    // Full-screen formats.
    virtual FullScreenCallbacks& Callbacks(FullScreenFormat format) = 0;
    /// Answered by the loaded or load-failed callback of the unit.
    virtual void LoadAd(FullScreenFormat format, const std::string& adUnitId) = 0;
    /// Whether a loaded ad of the unit waits to be shown.
    virtual bool IsAdReady(FullScreenFormat format, const std::string& adUnitId) const = 0;
    /// Answered by displayed and later hidden, or by display failed.
    virtual void ShowAd(FullScreenFormat format, const std::string& adUnitId,
                        const std::optional<std::string>& placement, const std::string& customData) = 0;
    /// The value goes with the unit's next loads.
    virtual void SetLocalExtraParameter(FullScreenFormat format, const std::string& adUnitId, const std::string& key,
                                        std::any value) = 0;

    // View formats. Creating a view starts its loading; it stays hidden until shown.
    virtual ViewCallbacks& Callbacks(ViewFormat format) = 0;
    virtual void CreateView(ViewFormat format, const std::string& adUnitId, AdViewPosition position) = 0;
    /// At x, y in density-independent pixels from the top left.
    virtual void CreateView(ViewFormat format, const std::string& adUnitId, float x, float y) = 0;
    virtual void SetViewWidth(ViewFormat format, const std::string& adUnitId, float width) = 0;
    virtual void SetViewExtraParameter(ViewFormat format, const std::string& adUnitId, const std::string& key,
                                       const std::string& value) = 0;
    virtual void SetViewLocalExtraParameter(ViewFormat format, const std::string& adUnitId, const std::string& key,
                                            std::any value) = 0;
    virtual void SetViewBackgroundColor(ViewFormat format, const std::string& adUnitId, Engine::Color color) = 0;
    virtual void SetViewCustomData(ViewFormat format, const std::string& adUnitId, const std::string& customData) = 0;
    virtual void SetViewPlacement(ViewFormat format, const std::string& adUnitId, const std::string& placement) = 0;
    virtual void ShowView(ViewFormat format, const std::string& adUnitId) = 0;
    virtual void HideView(ViewFormat format, const std::string& adUnitId) = 0;
    virtual void DestroyView(ViewFormat format, const std::string& adUnitId) = 0;
    virtual AdViewLayout ViewLayout(ViewFormat format, const std::string& adUnitId) const = 0;
    /// Screen pixels for one density-independent pixel.
    virtual float ScreenDensity() const = 0;
    /// The height of an adaptive banner of that width, in density-independent pixels.
    virtual float AdaptiveBannerHeight(float width) const = 0;
};

} // namespace Sdk
