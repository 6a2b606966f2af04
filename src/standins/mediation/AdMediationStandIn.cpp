/*
 * Plays an ad mediation SDK with test ads: loads finish after scripted delays, ads are drawn on
 * _canvas, and the outcome is raised on the callback list of the ad's format. Full-screen units go
 * from loading to ready to showing, with at most one on screen, while views load, refresh
 * themselves on a timer and are paid once per fill while visible. Timers carry a number from the
 * shared _generation, and one whose number no longer matches does nothing. Ad callbacks go through
 * Deliver, which may run them inline, so state is updated before it is called.
 */
#include "standins/mediation/AdMediationStandIn.h"

#include "engine/runtime/Routine.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace StandIns {
namespace {

using Sdk::FullScreenFormat;
using Sdk::ViewFormat;

// The SDK's own error codes.
constexpr int NotStartedCode = -1;
constexpr int AlreadyShowingCode = -2;
constexpr int NotReadyCode = -3;

// The fixed size of an MREC in dp; SetViewWidth can override the width but not the height.
constexpr float MrecWidth = 300;
constexpr float MrecHeight = 250;

// The name a format has in the ad info that callbacks receive; FormatTitle gives the wording for
// the card and the debugger.
std::string_view FormatLabel(FullScreenFormat format) {
    switch (format) {
    case FullScreenFormat::Interstitial:
        return "INTER";
    case FullScreenFormat::Rewarded:
        return "REWARDED";
    case FullScreenFormat::AppOpen:
        return "APPOPEN";
    }
    return "";
}

std::string_view FormatTitle(FullScreenFormat format) {
    switch (format) {
    case FullScreenFormat::Interstitial:
        return "Interstitial";
    case FullScreenFormat::Rewarded:
        return "Rewarded video";
    case FullScreenFormat::AppOpen:
        return "App open";
    }
    return "";
}

// Also the first half of the canvas key "Banner:<id>", so the calls that show and hide a view must
// all build it from here.
std::string_view ViewName(ViewFormat format) {
    return format == ViewFormat::Banner ? "Banner" : "MREC";
}

} // namespace

// Gives each of three formats a fast unit that pays little and a slower one that pays more, for
// instance "banner-fast" at 0.4 s and 0.0006 against "banner-default" at 1.5 s and 0.0015. Other
// ids fall back to the script's defaults.
AdMediationScript ShippedAdUnits() {
    AdMediationScript script;
    for (const std::string format : {"banner", "interstitial", "rewarded"}) {
        script.units[format + "-fast"] = {.revenue = 0.0006, .network = "Quick Test Network", .loadDelay = 0.4};
        script.units[format + "-default"] = {.revenue = 0.0015, .network = "Test Network", .loadDelay = 1.5};
    }
    return script;
}

AdMediationStandIn::AdMediationStandIn(AdMediationScript script) : script(std::move(script)) {
    // Every callback list exists from the start, so that answers from the other thread never change the maps.
    for (const auto format : {FullScreenFormat::Interstitial, FullScreenFormat::Rewarded, FullScreenFormat::AppOpen}) {
        // The bare index creates an empty entry. The rest of the class looks lists up with at(),
        // which needs the entry to exist, and hands references to them to delivered callbacks.
        _fullScreenCallbacks[format];
    }
    _viewCallbacks[ViewFormat::Banner];
    _viewCallbacks[ViewFormat::Mrec];
}

AdMediationStandIn::~AdMediationStandIn() = default;

// Without the other thread the handlers run before Deliver returns, and they may call back into
// this class. Callers therefore set their flags first and pass the data by value.
void AdMediationStandIn::Deliver(std::function<void()> call) {
    if (script.answerOnOtherThread) {
        _answerThread.Post(std::move(call));
    } else {
        call();
    }
}

// An id that the script does not name gets the defaults, so any unit id can be loaded.
const AdUnitScript& AdMediationStandIn::UnitScript(const std::string& adUnitId) const {
    const auto found = script.units.find(adUnitId);
    return found == script.units.end() ? script.defaults : found->second;
}

// The unit's own delay wins, and the script's general one fills in when it has none.
double AdMediationStandIn::LoadDelay(const std::string& adUnitId) const {
    return UnitScript(adUnitId).loadDelay.value_or(script.loadDelay);
}

// The creative number goes up with each ad made, so two fills of one unit can be told apart. The
// latency is the scripted delay in milliseconds: 0.4 s gives 400.
Sdk::AdInfo AdMediationStandIn::MakeAd(const std::string& adUnitId, std::string_view format,
                                       const std::string& placement) {
    const AdUnitScript& unit = UnitScript(adUnitId);
    ++_creative;
    return {.adUnitIdentifier = adUnitId,
            .adFormat = std::string(format),
            .networkName = unit.network,
            .networkPlacement = fmt::format("test-placement-{}", adUnitId),
            .placement = placement,
            .creativeIdentifier = fmt::format("test-creative-{}", _creative),
            .revenue = unit.revenue,
            .waterfallLatencyMillis = static_cast<std::int64_t>(std::lround(LoadDelay(adUnitId) * 1000))};
}

void AdMediationStandIn::InitializeSdk() {
    // A call during the start or after a successful one is ignored. After a failed start both
    // flags are false, so the start can be tried again.
    if (_starting || _initialized) {
        return;
    }
    _starting = true;
    Engine::DelayRealtime(script.startDelay,
                          {this, [this] {
                               _starting = false;
                               _initialized = !script.failStart;
                               _configuration = {.isSuccessfullyInitialized = _initialized,
                                                 .consentDialogState = Sdk::ConsentDialogState::DoesNotApply,
                                                 .countryCode = script.countryCode};
                               // Raised on failure too, with isSuccessfullyInitialized false. It
                               // does not go through Deliver, so answerOnOtherThread has no effect
                               // on it.
                               _sdkInitialized.Raise(_configuration);
                           }});
}

// Takes a snapshot: the lines are built once and do not follow later changes while the debugger is
// open.
void AdMediationStandIn::ShowMediationDebugger() {
    std::vector<std::string> lines{
        "Mediation debugger (test SDK, no real ads)",
        fmt::format("Version: {}", SdkVersion),
        fmt::format("Started: {}   Country: {}", _initialized ? "yes" : "no", _configuration.countryCode),
        fmt::format("SDK key: {}   User id: {}", _sdkKey.empty() ? "missing" : "set", _userId.empty() ? "-" : _userId),
        fmt::format("Consent: {}   Muted: {}   Creative debugger: {}",
                    _consent ? (*_consent ? "granted" : "denied") : "not given", _muted ? "yes" : "no",
                    _creativeDebugger ? "on" : "off"),
        "",
        "Units:"};
    for (const auto& [key, unit] : _fullScreen) {
        lines.push_back(fmt::format("  {} {}: {}, {} loads", FormatTitle(key.first), key.second,
                                    unit.ready     ? "ready"
                                    : unit.loading ? "loading"
                                                   : "empty",
                                    Loads(key.second)));
    }
    for (const ViewKey& key : _viewOrder) {
        // _viewOrder and _views hold the same keys, added together in CreateView and removed
        // together in DestroyView, so at() finds its entry.
        const View& view = _views.at(key);
        lines.push_back(fmt::format("  {} {}: {}{}", ViewName(key.first), key.second, view.loaded ? "filled" : "empty",
                                    view.visible ? ", on screen" : ""));
    }
    _debuggerShown = true;
    _canvas.ShowDebugger(lines, [this] { CloseDebugger(); });
}

void AdMediationStandIn::CloseDebugger() {
    _debuggerShown = false;
    _canvas.HideDebugger();
}

Sdk::FullScreenCallbacks& AdMediationStandIn::Callbacks(FullScreenFormat format) {
    return _fullScreenCallbacks.at(format);
}

Sdk::ViewCallbacks& AdMediationStandIn::Callbacks(ViewFormat format) {
    return _viewCallbacks.at(format);
}

void AdMediationStandIn::LoadAd(FullScreenFormat format, const std::string& adUnitId) {
    // Counts requests, not fills: calls before the start, or while the unit is loading or ready,
    // are included.
    ++_loads[adUnitId];
    auto& callbacks = _fullScreenCallbacks.at(format);
    if (!_initialized) {
        Deliver([&callbacks, adUnitId] { callbacks.loadFailed.Raise(adUnitId, {NotStartedCode, "SDK not started"}); });
        return;
    }
    FullScreenUnit& unit = _fullScreen[{format, adUnitId}];
    // Asking again for a unit that is loading or ready raises no callback. A unit on screen is
    // neither, so the next ad can be loaded while the current one shows.
    if (unit.loading || unit.ready) {
        return;
    }
    unit.loading = true;
    // The unit and its timer share this number, and CompleteLoad drops a timer whose number the
    // unit no longer carries.
    const int generation = ++_generation;
    unit.generation = generation;
    Engine::DelayRealtime(LoadDelay(adUnitId),
                          {this, [this, format, adUnitId, generation] { CompleteLoad(format, adUnitId, generation); }});
}

void AdMediationStandIn::CompleteLoad(FullScreenFormat format, std::string adUnitId, int generation) {
    FullScreenUnit& unit = _fullScreen[{format, adUnitId}];
    if (unit.generation != generation) {
        return;
    }
    // Cleared before the result is known, so that a loadFailed handler running inline can call
    // LoadAd again and is not turned away as still loading.
    unit.loading = false;
    auto& callbacks = _fullScreenCallbacks.at(format);
    const AdUnitScript& served = UnitScript(adUnitId);
    if (!served.fill) {
        Deliver([&callbacks, adUnitId, code = served.loadErrorCode] {
            callbacks.loadFailed.Raise(adUnitId, {code, "No Fill"});
        });
        return;
    }
    unit.ready = true;
    // The placement stays blank here, as it is not known until ShowAd fills it into its own copy.
    unit.ad = MakeAd(adUnitId, FormatLabel(format), "");
    Deliver([&callbacks, adUnitId, ad = unit.ad] { callbacks.loaded.Raise(adUnitId, ad); });
}

bool AdMediationStandIn::IsAdReady(FullScreenFormat format, const std::string& adUnitId) const {
    // Uses find rather than an index, so asking about an unknown unit does not create it.
    const auto found = _fullScreen.find({format, adUnitId});
    return _initialized && found != _fullScreen.end() && found->second.ready;
}

void AdMediationStandIn::ShowAd(FullScreenFormat format, const std::string& adUnitId,
                                const std::optional<std::string>& placement, const std::string& customData) {
    _customData[adUnitId] = customData;
    auto& callbacks = _fullScreenCallbacks.at(format);
    FullScreenUnit& unit = _fullScreen[{format, adUnitId}];
    // A failed show still reports an ad: the loaded one if there is one, otherwise an info with
    // the unit id and placement filled in.
    Sdk::AdInfo ad = unit.ready ? unit.ad : Sdk::AdInfo{.adUnitIdentifier = adUnitId};
    ad.placement = placement.value_or("");
    std::optional<Sdk::ErrorInfo> error;
    // The order decides what happens to a loaded ad. If another ad is showing, the error is -2 and
    // the ad stays ready for later; a scripted display error uses it up, and the unit has to be
    // loaded again.
    if (_showing) {
        error = Sdk::ErrorInfo{AlreadyShowingCode, "Another ad is showing"};
    } else if (!unit.ready) {
        error = Sdk::ErrorInfo{NotReadyCode, "Ad not ready"};
    } else if (const auto code = UnitScript(adUnitId).displayErrorCode) {
        unit.ready = false;
        error = Sdk::ErrorInfo{*code, "Display failed"};
    }
    if (error) {
        Deliver([&callbacks, adUnitId, error = *error, ad] { callbacks.displayFailed.Raise(adUnitId, error, ad); });
        return;
    }
    // An ad can be shown once: from here on IsAdReady is false until another load completes.
    unit.ready = false;
    const int generation = ++_generation;
    // Set before the card is drawn, because CardDetail reads its text from _showing.
    _showing = Show{.format = format,
                    .adUnitId = adUnitId,
                    .ad = ad,
                    .countdown = format == FullScreenFormat::Rewarded ? script.rewardCountdown : 0,
                    .generation = generation};
    _canvas.ShowCard(std::string(FormatTitle(format)), CardDetail(), [this] { Close(); }, [this] { Click(); });
    // Both events go in one delivery, so displayed comes before revenuePaid on either thread.
    Deliver([&callbacks, adUnitId, ad] {
        callbacks.displayed.Raise(adUnitId, ad);
        callbacks.revenuePaid.Raise(adUnitId, ad);
    });
    // A handler above may have closed the ad already; the number passed along lets Tick notice and
    // stop.
    if (format == FullScreenFormat::Rewarded) {
        Tick(generation);
    }
}

std::string AdMediationStandIn::CardDetail() const {
    // Tick can ask for the text after an inline reward handler has closed the ad, so having none
    // on screen must be allowed for.
    if (!_showing) {
        return {};
    }
    std::string detail = fmt::format("{}\n{}\n\n", _showing->ad.networkName, _showing->adUnitId);
    if (_showing->format != FullScreenFormat::Rewarded) {
        return detail + "Close when done.";
    }
    if (_showing->earned) {
        return detail + "Reward earned.\nClose to collect it.";
    }
    // Rounded up, so the last half second still reads 1 and not 0.
    return detail + fmt::format("Reward in {} s\nClosing now gives nothing.", std::ceil(_showing->countdown));
}

// Counts a rewarded ad down in steps of at most a second: 2.5 goes to 1.5, 0.5 and 0 with waits of
// 1, 1 and 0.5 s, and then the reward is earned. A countdown that starts at 0 earns it at once,
// still within ShowAd. The check on `earned` keeps the reward from being given twice.
void AdMediationStandIn::Tick(int generation) {
    if (!_showing || _showing->generation != generation || _showing->earned) {
        return;
    }
    if (_showing->countdown <= 0) {
        _showing->earned = true;
        // With rewardAfterHidden the reward is just noted here, and Close hands it out.
        if (!script.rewardAfterHidden) {
            auto& callbacks = _fullScreenCallbacks.at(FullScreenFormat::Rewarded);
            Deliver([&callbacks, adUnitId = _showing->adUnitId, ad = _showing->ad] {
                callbacks.receivedReward.Raise(adUnitId, {"coins", 1}, ad);
            });
        }
        _canvas.SetCardDetail(CardDetail());
        return;
    }
    const double step = std::min(1.0, _showing->countdown);
    _canvas.SetCardDetail(CardDetail());
    Engine::DelayRealtime(step, {this, [this, generation, step] {
                                     // The ad may have been closed, or another one opened, during
                                     // the wait; without this check an old timer would shorten the
                                     // new ad's countdown.
                                     if (_showing && _showing->generation == generation) {
                                         _showing->countdown = std::max(0.0, _showing->countdown - step);
                                         Tick(generation);
                                     }
                                 }});
}

void AdMediationStandIn::Close() {
    if (!_showing) {
        return;
    }
    // Copied and reset before the callbacks, so a hidden handler running inline can show the next
    // ad without the -2 error. The card is hidden first for the same reason: hiding it later would
    // take away the new one.
    const Show show = *_showing;
    _showing.reset();
    _canvas.HideCard();
    auto& callbacks = _fullScreenCallbacks.at(show.format);
    // A rewarded ad closed before its countdown ends has not earned anything, so hidden is then
    // the last event. When the reward is due, it follows hidden in the same delivery.
    const bool lateReward = show.earned && script.rewardAfterHidden;
    Deliver([&callbacks, show, lateReward] {
        callbacks.hidden.Raise(show.adUnitId, show.ad);
        if (lateReward) {
            callbacks.receivedReward.Raise(show.adUnitId, {"coins", 1}, show.ad);
        }
    });
}

// A full-screen ad takes the click before any view. Without one, the click goes to the first
// visible view in order of creation, and to no other.
void AdMediationStandIn::Click() {
    if (_showing) {
        auto& callbacks = _fullScreenCallbacks.at(_showing->format);
        Deliver(
            [&callbacks, adUnitId = _showing->adUnitId, ad = _showing->ad] { callbacks.clicked.Raise(adUnitId, ad); });
        return;
    }
    for (const ViewKey& key : _viewOrder) {
        const View& view = _views.at(key);
        if (view.visible) {
            auto& callbacks = _viewCallbacks.at(key.first);
            Deliver([&callbacks, adUnitId = key.second, ad = view.ad] { callbacks.clicked.Raise(adUnitId, ad); });
            return;
        }
    }
}

void AdMediationStandIn::SetLocalExtraParameter(FullScreenFormat, const std::string& adUnitId, const std::string& key,
                                                std::any) {
    // Records the key and drops the value. Keys are kept in call order, and one set twice is
    // listed twice.
    _localExtras[adUnitId].push_back(key);
}

std::optional<AdMediationStandIn::Presented> AdMediationStandIn::Showing() const {
    if (!_showing) {
        return std::nullopt;
    }
    return Presented{_showing->format, _showing->adUnitId, _showing->countdown};
}

// Covers both full-screen loads and created views, as they count under the unit id alone. The
// automatic refreshes of a view are not included.
int AdMediationStandIn::Loads(const std::string& adUnitId) const {
    const auto found = _loads.find(adUnitId);
    return found == _loads.end() ? 0 : found->second;
}

std::vector<std::string> AdMediationStandIn::LocalExtraKeys(const std::string& adUnitId) const {
    const auto found = _localExtras.find(adUnitId);
    return found == _localExtras.end() ? std::vector<std::string>() : found->second;
}

std::string AdMediationStandIn::CustomData(const std::string& adUnitId) const {
    const auto found = _customData.find(adUnitId);
    return found == _customData.end() ? std::string() : found->second;
}

// Views.

AdMediationStandIn::View* AdMediationStandIn::FindView(ViewFormat format, const std::string& adUnitId) {
    // The pointer leads into _views, so it must not be kept beyond a DestroyView of that view.
    const auto found = _views.find({format, adUnitId});
    return found == _views.end() ? nullptr : &found->second;
}

const AdMediationStandIn::View* AdMediationStandIn::FindView(ViewFormat format, const std::string& adUnitId) const {
    const auto found = _views.find({format, adUnitId});
    return found == _views.end() ? nullptr : &found->second;
}

void AdMediationStandIn::CreateView(ViewFormat format, const std::string& adUnitId, Sdk::AdViewPosition position) {
    // The zero point is not used: PlaceOf ignores it when a position is given.
    CreateView(format, adUnitId, position, Engine::Vec2(0));
}

void AdMediationStandIn::CreateView(ViewFormat format, const std::string& adUnitId, float x, float y) {
    // Without a position, x and y are the view's top left corner in dp.
    CreateView(format, adUnitId, std::nullopt, {x, y});
}

// Creating an existing view again starts it afresh: it is hidden, and its width, placement and
// background return to their defaults, while its place in _viewOrder stays. The new number makes
// the old view's refresh timer stop at its next run.
void AdMediationStandIn::CreateView(ViewFormat format, const std::string& adUnitId,
                                    std::optional<Sdk::AdViewPosition> position, Engine::Vec2 placeDp) {
    ++_loads[adUnitId];
    const ViewKey key{format, adUnitId};
    _canvas.HideView(fmt::format("{}:{}", ViewName(format), adUnitId));
    if (std::ranges::find(_viewOrder, key) == _viewOrder.end()) {
        _viewOrder.push_back(key);
    }
    const int generation = ++_generation;
    _views[key] = View{
        .format = format, .adUnitId = adUnitId, .position = position, .placeDp = placeDp, .generation = generation};
    Engine::DelayRealtime(LoadDelay(adUnitId), {this, [this, key, generation] { LoadView(key, generation); }});
}

// Loads the view's ad and then books its own next run, after a failure as well as a fill and
// whether or not the view is visible. The chain ends when the view is destroyed or created again.
void AdMediationStandIn::LoadView(ViewKey key, int generation) {
    View* view = FindView(key.first, key.second);
    if (!view || view->generation != generation) {
        return; // destroyed or made again since
    }
    auto& callbacks = _viewCallbacks.at(key.first);
    const AdUnitScript& served = UnitScript(key.second);
    if (!_initialized || !served.fill) {
        view->loaded = false;
        Deliver([&callbacks, adUnitId = key.second, code = _initialized ? served.loadErrorCode : NotStartedCode] {
            callbacks.loadFailed.Raise(adUnitId, {code, "No Fill"});
        });
    } else {
        view->loaded = true;
        // A new fill is a new ad that can earn again. On a hidden view the payment waits for
        // ShowView: three fills while hidden and then one show pay once, for the last ad.
        view->paid = false;
        view->ad = MakeAd(key.second, key.first == ViewFormat::Banner ? "BANNER" : "MREC", view->placement);
        Deliver([&callbacks, adUnitId = key.second, ad = view->ad] { callbacks.loaded.Raise(adUnitId, ad); });
        if (view->visible) {
            DrawView(*view);
            PayView(*view);
        }
    }
    Engine::DelayRealtime(script.viewRefreshInterval, {this, [this, key, generation] { LoadView(key, generation); }});
}

void AdMediationStandIn::PayView(View& view) {
    // Marks the current fill as paid, so hiding and showing the view again does not raise revenue
    // twice.
    view.paid = true;
    auto& callbacks = _viewCallbacks.at(view.format);
    Deliver([&callbacks, adUnitId = view.adUnitId, ad = view.ad] { callbacks.revenuePaid.Raise(adUnitId, ad); });
}

// A banner is as wide as the screen unless a width was set, and its height follows from the width;
// an MREC keeps its height. The result is used both for drawing and for ViewLayout, so the two
// agree.
Engine::Rect AdMediationStandIn::PlaceOf(const View& view) const {
    const bool banner = view.format == ViewFormat::Banner;
    const float screenWidth = TestAdCanvas::ScreenWidthDp;
    const float screenHeight = TestAdCanvas::ScreenHeightDp();
    const float width = view.width.value_or(banner ? screenWidth : MrecWidth);
    const float height = banner ? AdaptiveBannerHeight(width) : MrecHeight;
    if (!view.position) {
        return {view.placeDp, {width, height}};
    }
    const int position = static_cast<int>(*view.position);
    using P = Sdk::AdViewPosition;
    const bool left =
        *view.position == P::TopLeft || *view.position == P::CenterLeft || *view.position == P::BottomLeft;
    const bool right =
        *view.position == P::TopRight || *view.position == P::CenterRight || *view.position == P::BottomRight;
    const float x = left ? 0 : right ? screenWidth - width : (screenWidth - width) / 2;
    // The row comes from the enumerator's number: up to 2 is the top, 6 and above the bottom, and
    // those between are centred. AdViewPosition must therefore stay declared row by row. The
    // column is compared by name: a 300 dp view on a 400 dp screen starts at 0, 50 or 100.
    const float y = position <= 2 ? 0 : position >= 6 ? screenHeight - height : (screenHeight - height) / 2;
    return {{x, y}, {width, height}};
}

void AdMediationStandIn::DrawView(const View& view) {
    const std::string label = view.loaded ? fmt::format("Test ad - {} - {}", ViewName(view.format), view.ad.networkName)
                                          : fmt::format("Test ad - {} - loading", ViewName(view.format));
    auto& callbacks = _viewCallbacks.at(view.format);
    _canvas.ShowView(fmt::format("{}:{}", ViewName(view.format), view.adUnitId), PlaceOf(view), view.background, label,
                     view.format == ViewFormat::Banner,
                     [this, &callbacks, format = view.format, adUnitId = view.adUnitId] {
                         if (const View* shown = FindView(format, adUnitId)) {
                             Deliver([&callbacks, adUnitId, ad = shown->ad] { callbacks.clicked.Raise(adUnitId, ad); });
                         }
                     });
}

void AdMediationStandIn::SetViewWidth(ViewFormat format, const std::string& adUnitId, float width) {
    if (View* view = FindView(format, adUnitId)) {
        view->width = width;
        // A hidden view is not drawn here, as drawing would put it on screen; ShowView picks up
        // the new width.
        if (view->visible) {
            DrawView(*view);
        }
    }
}

void AdMediationStandIn::SetViewExtraParameter(ViewFormat, const std::string& adUnitId, const std::string& key,
                                               const std::string& value) {
    // Goes into the same list as the local extras, but as "key=value", so LocalExtraKeys returns
    // both forms.
    _localExtras[adUnitId].push_back(fmt::format("{}={}", key, value));
}

void AdMediationStandIn::SetViewLocalExtraParameter(ViewFormat, const std::string& adUnitId, const std::string& key,
                                                    std::any) {
    _localExtras[adUnitId].push_back(key);
}

void AdMediationStandIn::SetViewBackgroundColor(ViewFormat format, const std::string& adUnitId, Engine::Color color) {
    if (View* view = FindView(format, adUnitId)) {
        // Does not redraw: the colour appears the next time the view is drawn, by a show, a width
        // change or a fill.
        view->background = color;
    }
}

void AdMediationStandIn::SetViewCustomData(ViewFormat, const std::string& adUnitId, const std::string& customData) {
    _customData[adUnitId] = customData;
}

void AdMediationStandIn::SetViewPlacement(ViewFormat format, const std::string& adUnitId,
                                          const std::string& placement) {
    if (View* view = FindView(format, adUnitId)) {
        // Applies from the next fill, since the placement is copied into the ad when it is made;
        // the ad already loaded keeps the old one.
        view->placement = placement;
    }
}

// A view that has no ad yet is drawn with a loading label, and LoadView redraws and pays it once
// the fill arrives. A unit without a view is ignored, so CreateView has to come first.
void AdMediationStandIn::ShowView(ViewFormat format, const std::string& adUnitId) {
    View* view = FindView(format, adUnitId);
    if (!view) {
        return;
    }
    view->visible = true;
    DrawView(*view);
    if (view->loaded && !view->paid) {
        PayView(*view);
    }
}

void AdMediationStandIn::HideView(ViewFormat format, const std::string& adUnitId) {
    if (View* view = FindView(format, adUnitId)) {
        // The view keeps its ad and goes on refreshing while hidden; the flag stops LoadView from
        // drawing or paying it.
        view->visible = false;
    }
    _canvas.HideView(fmt::format("{}:{}", ViewName(format), adUnitId));
}

void AdMediationStandIn::DestroyView(ViewFormat format, const std::string& adUnitId) {
    // A pending timer needs no cancelling: LoadView finds no view under the key and books no
    // further run.
    _views.erase({format, adUnitId});
    std::erase(_viewOrder, ViewKey{format, adUnitId});
    _canvas.HideView(fmt::format("{}:{}", ViewName(format), adUnitId));
}

Sdk::AdViewLayout AdMediationStandIn::ViewLayout(ViewFormat format, const std::string& adUnitId) const {
    const View* view = FindView(format, adUnitId);
    if (!view) {
        // An unknown view gives a default layout rather than an error.
        return {};
    }
    const Engine::Rect place = PlaceOf(*view);
    return {place.min.x, place.min.y, place.size.x, place.size.y};
}

float AdMediationStandIn::AdaptiveBannerHeight(float width) const {
    // The taller size starts at exactly 728 dp: a width of 728 gives 90, and 727 gives 50.
    return width >= 728 ? 90 : 50;
}

// Lists the unit ids in order of creation, including views that are shown but still loading.
std::vector<std::string> AdMediationStandIn::VisibleViews(ViewFormat format) const {
    std::vector<std::string> ids;
    for (const ViewKey& key : _viewOrder) {
        if (key.first == format && _views.at(key).visible) {
            ids.push_back(key.second);
        }
    }
    return ids;
}

} // namespace StandIns
