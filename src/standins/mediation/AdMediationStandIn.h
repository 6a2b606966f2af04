#pragma once

#include "sdk/admediation/AdMediationSdk.h"
#include "standins/AnswerThread.h"
#include "standins/mediation/TestAdCanvas.h"

#include <map>
#include <optional>

namespace StandIns {

/// What one ad unit of the stand-in serves.
struct AdUnitScript {
    /// Loads succeed; otherwise they fail with `loadErrorCode`.
    bool fill = true;
    int loadErrorCode = 204;
    /// Shows fail with this code.
    std::optional<int> displayErrorCode;
    /// US dollars for one impression.
    double revenue = 0.0012;
    std::string network = "Test Network";
    /// Seconds of real time that a load takes; the script's own when not set.
    std::optional<double> loadDelay;
};

/// What a test makes the stand-in do.
struct AdMediationScript {
    /// Ad callbacks come on a thread of the stand-in's own, in order. The start's answer always comes on the main
    /// thread, as the SDK promises.
    bool answerOnOtherThread = false;
    bool failStart = false;
    std::string countryCode = "US";
    /// Seconds of real time.
    double startDelay = 0.5;
    double loadDelay = 1;
    double viewRefreshInterval = 15;
    double rewardCountdown = 5;
    /// The reward callback comes after the hidden one, as a slow network's may.
    bool rewardAfterHidden = false;
    AdUnitScript defaults;
    /// By ad unit id.
    std::map<std::string, AdUnitScript> units;
};

/// The units of the shipped mediation settings: the fast units fill sooner and earn less than the default ones.
AdMediationScript ShippedAdUnits();

/// A working ad-mediation SDK for the desktop and the tests: it starts after a short delay, fills its units after
/// another, refreshes its views, pays revenue, and draws plainly marked test ads: a strip, a rectangle, a card that can
/// be closed, a rewarded card that pays only when its countdown has run out, and a debugger page.
class AdMediationStandIn final : public Sdk::IAdMediationSdk, public Engine::Receiver {
public:
    static constexpr std::string_view SdkVersion = "1.0.0-standin";

    explicit AdMediationStandIn(AdMediationScript script = {});
    ~AdMediationStandIn() override;

    Engine::Event<Sdk::MediationSdkConfiguration>& SdkInitialized() override { return _sdkInitialized; }
    void SetVerboseLogging(bool enabled) override { _verbose = enabled; }
    void SetSdkKey(const std::string& key) override { _sdkKey = key; }
    void SetUserId(const std::string& userId) override { _userId = userId; }
    void InitializeSdk() override;
    bool IsInitialized() const override { return _initialized; }
    Sdk::MediationSdkConfiguration Configuration() const override { return _configuration; }
    void SetMuted(bool muted) override { _muted = muted; }
    void SetCreativeDebuggerEnabled(bool enabled) override { _creativeDebugger = enabled; }
    void ShowMediationDebugger() override;
    void SetHasUserConsent(bool consent) override { _consent = consent; }
    std::string Version() const override { return std::string(SdkVersion); }

    Sdk::FullScreenCallbacks& Callbacks(Sdk::FullScreenFormat format) override;
    void LoadAd(Sdk::FullScreenFormat format, const std::string& adUnitId) override;
    bool IsAdReady(Sdk::FullScreenFormat format, const std::string& adUnitId) const override;
    void ShowAd(Sdk::FullScreenFormat format, const std::string& adUnitId, const std::optional<std::string>& placement,
                const std::string& customData) override;
    void SetLocalExtraParameter(Sdk::FullScreenFormat format, const std::string& adUnitId, const std::string& key,
                                std::any value) override;

    Sdk::ViewCallbacks& Callbacks(Sdk::ViewFormat format) override;
    void CreateView(Sdk::ViewFormat format, const std::string& adUnitId, Sdk::AdViewPosition position) override;
    void CreateView(Sdk::ViewFormat format, const std::string& adUnitId, float x, float y) override;
    void SetViewWidth(Sdk::ViewFormat format, const std::string& adUnitId, float width) override;
    void SetViewExtraParameter(Sdk::ViewFormat format, const std::string& adUnitId, const std::string& key,
                               const std::string& value) override;
    void SetViewLocalExtraParameter(Sdk::ViewFormat format, const std::string& adUnitId, const std::string& key,
                                    std::any value) override;
    void SetViewBackgroundColor(Sdk::ViewFormat format, const std::string& adUnitId, Engine::Color color) override;
    void SetViewCustomData(Sdk::ViewFormat format, const std::string& adUnitId, const std::string& customData) override;
    void SetViewPlacement(Sdk::ViewFormat format, const std::string& adUnitId, const std::string& placement) override;
    void ShowView(Sdk::ViewFormat format, const std::string& adUnitId) override;
    void HideView(Sdk::ViewFormat format, const std::string& adUnitId) override;
    void DestroyView(Sdk::ViewFormat format, const std::string& adUnitId) override;
    Sdk::AdViewLayout ViewLayout(Sdk::ViewFormat format, const std::string& adUnitId) const override;
    float ScreenDensity() const override { return TestAdCanvas::Density(); }
    float AdaptiveBannerHeight(float width) const override;

    // The player's side.
    /// The full-screen ad on screen: its format and unit.
    struct Presented {
        Sdk::FullScreenFormat format;
        std::string adUnitId;
        /// Rewarded ads: seconds of the countdown still to run.
        double countdown = 0;
    };
    std::optional<Presented> Showing() const;
    /// Touches the close button of the card on screen.
    void Close();
    /// Touches the ad on screen: the card, or else the first visible view.
    void Click();
    bool DebuggerShown() const { return _debuggerShown; }
    void CloseDebugger();
    /// The ids of the views on screen, in the order they were created.
    std::vector<std::string> VisibleViews(Sdk::ViewFormat format) const;
    /// What the ads say on screen now.
    std::vector<std::string> Texts() const { return _canvas.Texts(); }
    /// What the ads draw, by name: "Close" is the card's or the debugger's button.
    Engine::SceneObject* FindDrawn(std::string_view name) const { return _canvas.FindDrawn(name); }

    // What a test reads of the application's side.
    bool Muted() const { return _muted; }
    bool CreativeDebuggerEnabled() const { return _creativeDebugger; }
    std::optional<bool> UserConsent() const { return _consent; }
    const std::string& SdkKey() const { return _sdkKey; }
    const std::string& UserId() const { return _userId; }
    bool VerboseLogging() const { return _verbose; }
    int Loads(const std::string& adUnitId) const;
    /// The keys of the local extra parameters given to the unit, in order.
    std::vector<std::string> LocalExtraKeys(const std::string& adUnitId) const;
    /// Custom data and placement of the last show of a full-screen unit, or of the view.
    std::string CustomData(const std::string& adUnitId) const;

    AdMediationScript script;

private:
    struct FullScreenUnit {
        bool loading = false;
        bool ready = false;
        int generation = 0;
        Sdk::AdInfo ad;
    };

    struct View {
        Sdk::ViewFormat format = Sdk::ViewFormat::Banner;
        std::string adUnitId;
        std::optional<Sdk::AdViewPosition> position;
        Engine::Vec2 placeDp{0};
        std::optional<float> width;
        Engine::Color background{1, 1, 1, 1};
        std::string placement;
        bool visible = false;
        bool loaded = false;
        bool paid = false;
        int generation = 0;
        Sdk::AdInfo ad;
    };

    struct Show {
        Sdk::FullScreenFormat format;
        std::string adUnitId;
        Sdk::AdInfo ad;
        double countdown = 0;
        bool earned = false;
        int generation = 0;
    };

    using ViewKey = std::pair<Sdk::ViewFormat, std::string>;

    const AdUnitScript& UnitScript(const std::string& adUnitId) const;
    double LoadDelay(const std::string& adUnitId) const;
    Sdk::AdInfo MakeAd(const std::string& adUnitId, std::string_view format, const std::string& placement);
    void Deliver(std::function<void()> call);
    void CompleteLoad(Sdk::FullScreenFormat format, std::string adUnitId, int generation);
    void CreateView(Sdk::ViewFormat format, const std::string& adUnitId, std::optional<Sdk::AdViewPosition> position,
                    Engine::Vec2 placeDp);
    void LoadView(ViewKey key, int generation);
    void PayView(View& view);
    void DrawView(const View& view);
    Engine::Rect PlaceOf(const View& view) const;
    View* FindView(Sdk::ViewFormat format, const std::string& adUnitId);
    const View* FindView(Sdk::ViewFormat format, const std::string& adUnitId) const;
    void Tick(int generation);
    std::string CardDetail() const;

    Engine::Event<Sdk::MediationSdkConfiguration> _sdkInitialized;
    std::map<Sdk::FullScreenFormat, Sdk::FullScreenCallbacks> _fullScreenCallbacks;
    std::map<Sdk::ViewFormat, Sdk::ViewCallbacks> _viewCallbacks;
    Sdk::MediationSdkConfiguration _configuration;
    std::string _sdkKey;
    std::string _userId;
    std::optional<bool> _consent;
    bool _verbose = false;
    bool _initialized = false;
    bool _starting = false;
    bool _muted = false;
    bool _creativeDebugger = false;
    bool _debuggerShown = false;
    std::map<std::pair<Sdk::FullScreenFormat, std::string>, FullScreenUnit> _fullScreen;
    std::map<ViewKey, View> _views;
    std::vector<ViewKey> _viewOrder;
    std::optional<Show> _showing;
    int _generation = 0;
    int _creative = 0;
    std::map<std::string, int, std::less<>> _loads;
    std::map<std::string, std::vector<std::string>, std::less<>> _localExtras;
    std::map<std::string, std::string, std::less<>> _customData;
    TestAdCanvas _canvas;

    AnswerThread _answerThread; // last, so that it stops before the state its answers use goes
};

} // namespace StandIns
