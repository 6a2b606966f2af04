/*
 * Runs banner ads on three levels: a single unit and its view in the mediation SDK, a group of
 * units that moves to the best-paying loaded one, and a business layer that starts with a fast
 * banner and hands over to the group or the default banner. SDK callbacks come in through the
 * handlers subscribed in Initialize, are queued to the main thread and there change the unit's
 * flags and records; events then pass upwards through Relay. Units live in one registry keyed by
 * id, so the levels may hold the same object. Initialize has to come before Load, or the results
 * of the load go unheard.
 */
#include "ads/mediation/BannerAds.h"

#include "ads/core/Marlo.h"
#include "ads/mediation/ApplovinMediationService.h"
#include "core/managers/DateTimeUtility.h"
#include "core/managers/RoutineManager.h"
#include "core/managers/TimeoutManager.h"
#include "engine/base/Strings.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace TarnwickGames::MarloModule::Services::Applovin {
namespace {

using Orrin::DateTimeUtility::UtcNow;
using Sdk::ViewFormat;

std::string Flag(bool value) {
    return value ? "True" : "False";
}

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative char values,
    // which bytes outside ASCII can have.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// In effect a test for exact zero. A value of 0.5 is compared with 0.0000005 and fails; only 0 and
// values below eight times the smallest normal float, about 9.4e-38, pass.
bool ApproximatelyZero(float value) {
    return std::abs(value) < std::max(0.000001f * std::abs(value), std::numeric_limits<float>::min() * 8);
}

// Without a config the answer is false, so nothing is shown unasked.
bool AutoShowBannerAfterLoad() {
    const auto config = Marlo::Config();
    return config && config->AutoShowBannerAfterLoad;
}

// Callers test the result for null before they use it.
Orrin::Managers::TimeoutManager* Timeouts() {
    return Orrin::Managers::TimeoutManager::Instance();
}

} // namespace

// One unit.

template <class Traits>
BannerUnit<Traits>& BannerUnit<Traits>::New(std::string_view id)
    requires Traits::Registered
{
    // Owns the units, one map for each Traits type. The unique_ptr keeps a unit at the same
    // address while the map grows, so the references and plain pointers handed out stay usable.
    struct Registry {
        std::map<std::string, std::unique_ptr<BannerUnit>, std::less<>> ads;
    };
    auto& ads = Engine::PerRun<Registry>().ads;
    // Trimming comes before the lookup, so "abc" and " abc " give the same unit. A blank id is
    // accepted too and gets one unit of its own under the empty key.
    const std::string trimmed(Engine::Trim(id));
    // operator[] adds an empty slot for an unknown id, which is filled right below. A known id
    // returns the existing unit with its flags and records as they are.
    auto& ad = ads[trimmed];
    if (!ad) {
        ad = std::make_unique<BannerUnit>(trimmed);
    }
    return *ad;
}

// Only registered units keep the id they are given. For the other kind it is dropped, and UnitId
// reads the config instead.
template <class Traits>
BannerUnit<Traits>::BannerUnit(std::string id)
    : PartialScreenUnitState<BannerUnit>("BANNER", true),
      _bannerUnitId(Traits::Registered ? std::move(id) : std::string()) {}

// For an unregistered unit the config is asked on each call, so the answer can differ from the id
// of the last Load. That is why Show, Hide and Destroy prefer the id in _data and come here only
// while there is no record.
template <class Traits>
std::string BannerUnit<Traits>::UnitId() const {
    if constexpr (Traits::Registered) {
        return _bannerUnitId;
    } else {
        return Support::Config().BannerID();
    }
}

// The SDK raises its banner callbacks per format, not per unit, so a unit must pick out its own by
// id. This runs on the SDK's thread and therefore works only on its arguments, not on the object.
template <class Traits>
bool BannerUnit<Traits>::Hears(Heard& heard, const std::string& unit, const std::string& adUnitId) {
    if constexpr (Traits::Registered) {
        return adUnitId == unit;
    } else {
        // Load writes the id on another thread, hence the lock around both the empty test and the
        // comparison.
        const std::scoped_lock lock(heard.mutex);
        return !heard.id.empty() && adUnitId == heard.id; // nothing is heard before the first Load
    }
}

template <class Traits>
void BannerUnit<Traits>::Talk(const std::string& line) const {
    if constexpr (Traits::Talkative) {
        Support::Logger().Info(line);
    }
}

// Subscribes the unit to the SDK's banner callbacks once. Both the business layer and a group may
// call this on the same unit, and the _initialized test keeps a second call from subscribing the
// handlers twice.
template <class Traits>
void BannerUnit<Traits>::Initialize() {
    auto& logger = Support::Logger();
    const std::string unitPart = Traits::InitLinesNameUnit ? _bannerUnitId : std::string();
    logger.Info(std::string(Traits::InitAttempt) + unitPart);
    if (_initialized) {
        return;
    }
    _initialized = true;
    logger.Info(std::string(Traits::InitDoing) + unitPart);
    auto* sdk = Support::MediationSdk();
    if (!sdk) {
        return;
    }
    // On the SDK's thread the handlers read nothing of this object, which may be gone by then: they test the unit
    // and count the destructions on what they share with it, and queue the work, with what the callback passed, on
    // a way taken here.
    const auto queue = [post = Support::HandOver(*this), heard = _heard,
                        unit = _bannerUnitId](const std::string& id, std::function<void()> work) {
        if (!Hears(*heard, unit, id)) {
            return;
        }
        // The count is read when the callback arrives and again when the work runs. If it arrives
        // at 2 and Destroy raises it to 3 before the queue gets to it, 2 no longer matches and the
        // work is dropped. The work may use the unit, so it must only run through post.
        post([heard, destroys = heard->destroys.load(), work = std::move(work)] {
            if (destroys == heard->destroys.load()) {
                work(); // a callback that came before a later Destroy is stale
            }
        });
    };
    // The actions are kept in members because Connect needs the same ones again to unsubscribe
    // them in Dispose.
    _onLoaded = {
        this, [this, queue](std::string id, Sdk::AdInfo info) { queue(id, [this, id, info] { OnLoaded(id, info); }); }};
    _onLoadFailed = {this, [this, queue](std::string id, Sdk::ErrorInfo error) {
                         queue(id, [this, id, error] { OnLoadFailed(id, error); });
                     }};
    _onClicked = {this, [this, queue](std::string id, Sdk::AdInfo) { queue(id, [this, id] { OnClicked(id); }); }};
    _onRevenuePaid = {this, [this, queue](std::string id, Sdk::AdInfo info) {
                          queue(id, [this, id, info] { OnRevenuePaid(id, info); });
                      }};
    // The expanded and collapsed handlers only log, so their work captures the id alone and not
    // the unit.
    _onExpanded = {this, [queue](std::string id, Sdk::AdInfo) {
                       queue(id, [id] {
                           const std::string line = std::string(Traits::Tag) + "OnBannerAdExpanded: " + id;
                           if constexpr (Traits::ExpandedToConsole) {
                               Engine::Log::Info(line);
                           } else {
                               Support::Logger().Log(Traits::CallbackLevel, line);
                           }
                       });
                   }};
    _onCollapsed = {this, [queue](std::string id, Sdk::AdInfo) {
                        queue(id, [id] {
                            Support::Logger().Log(Traits::CallbackLevel,
                                                  std::string(Traits::Tag) + "OnBannerAdCollapsed: " + id);
                        });
                    }};
    Connect(true, sdk->Callbacks(ViewFormat::Banner));
}

// Holds the one list of event and handler pairs for both directions: Initialize passes true,
// Dispose false. A callback added here is thereby also removed again.
template <class Traits>
void BannerUnit<Traits>::Connect(bool on, Sdk::ViewCallbacks& callbacks) {
    const auto connect = [on]<class... Args>(Engine::Event<Args...>& event, const Engine::Action<Args...>& action) {
        if (on) {
            event.Subscribe(action);
        } else {
            event.Unsubscribe(action);
        }
    };
    connect(callbacks.loaded, _onLoaded);
    connect(callbacks.loadFailed, _onLoadFailed);
    connect(callbacks.clicked, _onClicked);
    connect(callbacks.revenuePaid, _onRevenuePaid);
    connect(callbacks.expanded, _onExpanded);
    connect(callbacks.collapsed, _onCollapsed);
}

// Starts one load, unless loads are held, one is running or done, or the id is empty. With header
// bidding the view is created only after the bid has been answered, otherwise at once.
template <class Traits>
void BannerUnit<Traits>::Load() {
    // However many requests come while loads are held, they leave one flag, and ReleaseLoads
    // carries out a single Load for them.
    if (_blockLoad) {
        _loadRequested = true;
        return;
    }
    // Destroy clears both flags, so a destroyed unit can be loaded again.
    if (_isLoaded || _isLoading) {
        return;
    }
    const std::string unitId = UnitId();
    if (unitId.empty()) {
        Support::Logger().Log(Traits::InvalidIdLevel, Traits::InvalidIdLine(unitId));
        return;
    }
    // Has to run before CreateView, which takes the unit id from _data without testing it.
    this->StartRecords(unitId);
    // The id is published before the view exists, so that the first callback for it already passes
    // Hears.
    if constexpr (!Traits::Registered) {
        const std::scoped_lock lock(_heard->mutex);
        _heard->id = unitId;
    }
    const auto markLoading = [this] {
        _isLoaded = false;
        _isLoading = true;
        _isShowing = false;
        _isDestroyed = false;
        _loadedStatusChanged.Raise();
    };
    // Numbers the view this Load is working towards. If Load makes it 1 and Destroy then 2, a bid
    // answer still carrying 1 is ignored and creates no view.
    const int view = ++_views;
    // The traits decide whether listeners of the status change are told before or after the view
    // is requested. Exactly one of the two markLoading calls is compiled in.
    if constexpr (Traits::FlagsBeforeView) {
        markLoading();
    }
    if (Traits::PreBids(Support::Config(), unitId) && Support::HeaderBidding()) {
        BidFirst(view);
    } else {
        CreateView(view);
    }
    if constexpr (!Traits::FlagsBeforeView) {
        markLoading();
    }
}

template <class Traits>
void BannerUnit<Traits>::BidFirst(int view) {
    // The old request is about to be replaced, and its refresh has to be stopped while there is
    // still a pointer to it.
    if (_amazonRequest) {
        _amazonRequest->StopAutoRefresh();
    }
    const auto& config = Support::Config();
    _amazonRequest = Support::HeaderBidding()->MakeBannerRequest(
        config.AmazonBannerSize.width, config.AmazonBannerSize.height, config.AmazonBannerId());
    // Either answer leads to the view; the SDK hears of the bid first. The answer comes on any thread, also after
    // this object is gone, so the way to the main thread is taken here. A Destroy meanwhile calls the view off.
    const auto handOn = [this, post = Support::HandOver(*this), view](std::string key, std::any value) {
        post([this, view, key = std::move(key), value = std::move(value)] {
            // Tested before the parameter is set, so an answer for an abandoned view leaves
            // nothing behind in the SDK.
            if (view != _views) {
                return;
            }
            if (auto* sdk = Support::MediationSdk()) {
                sdk->SetViewLocalExtraParameter(ViewFormat::Banner, Support::Config().BannerID(), key, value);
            }
            CreateView(view);
        });
    };
    // The handlers are set before the request starts, so that a quick answer finds them in place.
    // A bid and an error differ only in the key and value they pass on.
    _amazonRequest->SetHandlers(
        [handOn](Sdk::BidResponse response) { handOn("amazon_ad_response", std::move(response.nativeResponse)); },
        [handOn](Sdk::BidError error) { handOn("amazon_ad_error", std::move(error.nativeError)); });
    _amazonRequest->Load();
}

// Asks the SDK for the view and sets its position, width, colour and custom data. Both ways of
// Load end here, so the view number is tested here as well.
template <class Traits>
void BannerUnit<Traits>::CreateView(int view) {
    auto* sdk = Support::MediationSdk();
    if (!sdk || view != _views) {
        return;
    }
    const auto& config = Support::Config();
    const std::string unitId = _data->Id;
    Talk("[UNITBANNERAD] Will create and load banner: " + unitId);
    // Screen size comes in pixels, while the SDK is given widths and positions divided by density:
    // 1080 pixels at density 3 make 360. The width is kept for AdjustBannerSizeForNetwork.
    const float density = sdk->ScreenDensity();
    const Engine::Vec2 safeArea = Engine::Screen::Instance().size;
    _dpScreenWidth = safeArea.x / density;
    const auto offset = static_cast<float>(config.BannerVerticalOffset());
    // Without an offset the SDK places the banner by its named placement. With one, the position
    // has to be worked out as coordinates, and the width is then set to the whole screen.
    if (ApproximatelyZero(offset)) {
        sdk->CreateView(ViewFormat::Banner, unitId, config.BannerPlacement());
    } else {
        const int position = static_cast<int>(config.BannerPlacement());
        float y = 0;
        // Up to 2 the offset counts from the top: 90 pixels at density 3 give y = 30. From 6 on it
        // counts from the bottom and leaves room for the banner: a height of 2400, the same offset
        // and a banner 50 high give (2400 - 90) / 3 - 50 = 720.
        if (position <= 2) {
            y = offset / density;
        } else if (position >= 6) {
            y = (safeArea.y - offset) / density - sdk->AdaptiveBannerHeight(_dpScreenWidth);
        }
        sdk->CreateView(ViewFormat::Banner, unitId, 0, y);
        sdk->SetViewWidth(ViewFormat::Banner, unitId, _dpScreenWidth);
    }
    // Only the switched-off case is passed on; otherwise the SDK's own default applies.
    if (!config.AdaptiveBanner) {
        sdk->SetViewExtraParameter(ViewFormat::Banner, unitId, "adaptive_banner", "false");
    }
    sdk->SetViewBackgroundColor(ViewFormat::Banner, unitId, config.BannerBackgroundColor);
    sdk->SetViewCustomData(ViewFormat::Banner, unitId, _extraParameters);
    Talk("[UNITBANNERAD] Created banner, loading: " + unitId);
}

// Hides the view, sets the width that suits the network and shows it again. As it ends by showing
// the view, it is called only from Show and from a load that arrives while the banner is showing.
template <class Traits>
void BannerUnit<Traits>::AdjustBannerSizeForNetwork() {
    Support::Logger().Info(std::string(Traits::Tag) + "showed banner network name : " + _networkName);
    auto* sdk = Support::MediationSdk();
    if (!sdk) {
        return;
    }
    const std::string unitId = _data ? _data->Id : UnitId();
    sdk->HideView(ViewFormat::Banner, unitId);
    float width = _dpScreenWidth;
    // The comparison ignores case. Other networks get the full screen width.
    if (Lower(_networkName) == "google admob") {
        // The width is a share of the screen, but at least 320, or 780 on screens of 780 and
        // wider. With a share of 0.5, a width of 360 gives max(180, 320) = 320, and 800 gives
        // max(400, 780) = 780.
        width = std::max(Traits::AdMobMinShare * _dpScreenWidth, _dpScreenWidth >= 780 ? 780.0f : 320.0f);
    }
    sdk->SetViewWidth(ViewFormat::Banner, unitId, width);
    if constexpr (Traits::ShowsAfterDelay) {
        // Shown again 100 ms later, and the layout read 100 ms after that.
        Engine::DelayRealtime(0.1, {this, [this, unitId] {
                                        // The SDK is looked up again because time has passed since
                                        // the call, while the id is the one captured then, so the
                                        // view shown is the one that was hidden.
                                        if (auto* mediation = Support::MediationSdk()) {
                                            mediation->ShowView(ViewFormat::Banner, unitId);
                                        }
                                        Engine::DelayRealtime(0.1, {this, [this] { PrintBannerLayout(); }});
                                    }});
    } else {
        sdk->ShowView(ViewFormat::Banner, unitId);
        Engine::DelayRealtime(0.1, {this, [this] { PrintBannerLayout(); }});
    }
}

template <class Traits>
void BannerUnit<Traits>::PrintBannerLayout() {
    const auto* mediation = Support::MediationSdk();
    if (!mediation) {
        return;
    }
    const Sdk::AdViewLayout layout = mediation->ViewLayout(ViewFormat::Banner, _data ? _data->Id : UnitId());
    Support::Logger().Debug(fmt::format("{}Banner layout:   x: {}  y: {}  width: {}  height: {}", Traits::Tag, layout.x,
                                        layout.y, layout.width, layout.height));
}

// Shows the banner and tells listeners. The flag and the event follow even when there is no SDK.
// The event comes last, so handlers already find _isShowing set; the fast phase of
// BusinessBannerAd ends on it.
template <class Traits>
void BannerUnit<Traits>::Show(const std::string& adTag) {
    const std::string unitId = _data ? _data->Id : UnitId();
    Talk("[UNITBANNERAD] Attempt to show banner: " + unitId);
    // The placement is set before the view is shown. An empty tag leaves the earlier placement as
    // it was.
    if (auto* sdk = Support::MediationSdk(); sdk && !adTag.empty()) {
        sdk->SetViewPlacement(ViewFormat::Banner, unitId, adTag);
    }
    AdjustBannerSizeForNetwork();
    _isShowing = true;
    _shown.Raise(_data);
}

// Raises the hidden event on any call, also for a banner that was not showing. Callers that do not
// want this test IsShowing first.
template <class Traits>
void BannerUnit<Traits>::Hide() {
    const std::string unitId = _data ? _data->Id : UnitId();
    Talk("[UNITBANNERAD] Hide banner: " + unitId);
    if (auto* sdk = Support::MediationSdk()) {
        sdk->HideView(ViewFormat::Banner, unitId);
    }
    _isShowing = false;
    _hidden.Raise();
}

// Drops the view and resets the flags, but leaves the handlers subscribed, so a later Load is
// heard as before.
template <class Traits>
void BannerUnit<Traits>::Destroy() {
    const std::string unitId = _data ? _data->Id : UnitId();
    Talk("[UNITBANNERAD] Destroy banner: " + unitId);
    // The two counters go up first and call off what is still on its way: _views stops a pending
    // bid from creating a view, destroys makes queued SDK callbacks stale.
    ++_views;
    ++_heard->destroys;
    if (auto* sdk = Support::MediationSdk()) {
        sdk->DestroyView(ViewFormat::Banner, unitId);
    }
    _isShowing = false;
    _isLoaded = false;
    _isLoading = false;
    _isDestroyed = true;
    _destroyed.Raise();
}

// Hide comes first so that listeners get the hidden event before the destroyed one. The handlers
// are unsubscribed last.
template <class Traits>
void BannerUnit<Traits>::Dispose() {
    Hide();
    Destroy();
    if (auto* sdk = Support::MediationSdk()) {
        Connect(false, sdk->Callbacks(ViewFormat::Banner));
    }
}

template <class Traits>
void BannerUnit<Traits>::ReleaseLoads() {
    // Cleared before Load is called, as Load would otherwise only note the request again.
    _blockLoad = false;
    if (_loadRequested) {
        _loadRequested = false;
        Load();
    }
}

template <class Traits>
void BannerUnit<Traits>::OnLoaded(const std::string& adUnitId, const Sdk::AdInfo& info) {
    // Stored first because AdjustBannerSizeForNetwork picks the width by this name.
    _networkName = info.networkName;
    if (_isShowing) {
        AdjustBannerSizeForNetwork(); // a refresh by another network re-sizes a visible banner
    }
    Support::Logger().Log(Traits::CallbackLevel,
                          std::string(Traits::Tag) + "OnBannerAdLoaded: " + adUnitId + " " + info.ToString());
    _isLoaded = true;
    // The figure by which MultipleBannerAd ranks its units; a refresh replaces it.
    _revenue = info.revenue;
    this->RecordLoaded(info);
    // A refresh arrives without a new Load call, so the start time is set anew here, after
    // RecordLoaded has run with the earlier one.
    _data->StartLoadingTime = UtcNow();
}

template <class Traits>
void BannerUnit<Traits>::OnLoadFailed(const std::string& adUnitId, const Sdk::ErrorInfo& error) {
    Support::Logger().Log(Traits::FailureLevel,
                          std::string(Traits::Tag) + "OnBannerAdLoadFailed: " + adUnitId + " " + error.ToString());
    // A failed load takes the unit out of the group's candidates, while _isShowing is left as it
    // is.
    _isLoaded = false;
    this->RecordLoadFailed(error);
}

template <class Traits>
void BannerUnit<Traits>::OnClicked(const std::string& adUnitId) {
    Support::Logger().Log(Traits::CallbackLevel, std::string(Traits::Tag) + "OnBannerAdClicked: " + adUnitId);
    _clicked.Raise();
}

template <class Traits>
void BannerUnit<Traits>::OnRevenuePaid(const std::string& adUnitId, const Sdk::AdInfo& info) {
    Support::Logger().Log(Traits::CallbackLevel, std::string(Traits::Tag) + "OnBannerAdRevenuePaid: " + adUnitId);
    this->RecordRevenue(info);
}

// The template bodies are visible only here, so other code links against these two instances. A
// further traits type needs its own line.
template class BannerUnit<UnitBannerTraits>;
template class BannerUnit<SingleBannerTraits>;

// Several units.

MultipleBannerAd::MultipleBannerAd(const std::vector<std::string>& ids, const std::vector<UnitBannerAd*>& existing) {
    // Units start with the present moment as their last-shown date, so a unit never shown is
    // measured from here and not from some distant past.
    const Engine::DateTime now = Support::DeviceNow();
    for (const std::string& id : ids) {
        UnitBannerAd& unit = UnitBannerAd::New(id);
        // New returns the same unit for ids that differ only in outer spaces, so "a", " a" and "b"
        // give a list of two.
        if (std::ranges::find(_bannerList, &unit) == _bannerList.end()) {
            _bannerList.push_back(&unit);
            _lastShownDate[unit.BannerUnitId()] = now;
        }
    }
    // A banner already on screen becomes the selected one, even if it is not in the list; the
    // first match in the given order wins. Otherwise the first listed unit is taken, or null for
    // an empty list.
    const auto showing = std::ranges::find_if(existing, [](UnitBannerAd* unit) { return unit && unit->IsShowing(); });
    _selectedBanner = showing != existing.end() ? *showing : (_bannerList.empty() ? nullptr : _bannerList.front());
}

void MultipleBannerAd::Initialize() {
    Support::Logger().Debug("[MULTIBANNERAD] Initialize");
    const Engine::DateTime now = Support::DeviceNow();
    // Units set up earlier by the business layer pass through their own Initialize unharmed. The
    // last-shown dates start over, and the units' events are relayed as the group's own.
    for (UnitBannerAd* unit : _bannerList) {
        unit->Initialize();
        _lastShownDate[unit->BannerUnitId()] = now;
        Relay(true, this, *unit);
    }
    // The routine loops without end, so each call of Initialize adds another poller.
    Orrin::Routines::Extensions::Start(SelectRoutine());
}

Engine::Routine MultipleBannerAd::SelectRoutine() {
    auto& logger = Support::Logger();
    logger.DebugFormat("[MULTIBANNERAD] Start select banner routine with initial delay of {0} and poll interval of {1}",
                       Support::Config().BannerInitialPollDelay(), Support::Config().BannerRevenuePollInterval());
    co_await Engine::WaitForSecondsRealtime{Support::Config().BannerInitialPollDelay()};
    logger.Debug("[MULTIBANNERAD] Initial select ad call");
    SelectAdByRevenue();
    for (;;) {
        // Read anew in each round, so a changed interval takes effect with the next wait.
        const float interval = Support::Config().BannerRevenuePollInterval();
        logger.DebugFormat("[MULTIBANNERAD] Waiting {0} seconds...", interval);
        co_await Engine::WaitForSecondsRealtime{interval};
        logger.Debug("[MULTIBANNERAD] POLL!");
        SelectAdByRevenue();
    }
}

// A unit without a date counts as shown just now, which makes it the last choice in a forced
// switch.
double MultipleBannerAd::SecondsSinceShown(const UnitBannerAd& unit) const {
    const auto found = _lastShownDate.find(unit.BannerUnitId());
    return found == _lastShownDate.end() ? 0 : Support::DeviceNow() - found->second;
}

// Picks the loaded unit with the highest revenue. If that one is already selected, it stays until
// the force interval is over; then the loaded unit that has waited longest gets its turn. With an
// interval of 120, A selected at revenue 0.9 and shown 130 seconds ago, and B at 0.4 shown 300
// seconds ago, B is taken. The next poll finds A on top again and not selected, so it goes back to
// A.
void MultipleBannerAd::SelectAdByRevenue() {
    auto& logger = Support::Logger();
    std::vector<UnitBannerAd*> candidates;
    std::ranges::copy_if(_bannerList, std::back_inserter(candidates),
                         [](UnitBannerAd* unit) { return unit->IsLoaded(); });
    // The sort is stable, so units with equal revenue keep the order of the list and the earlier
    // one wins.
    std::ranges::stable_sort(candidates, std::greater<>(), &UnitBannerAd::Revenue);
    if (_selectedBanner) {
        logger.DebugFormat("[MULTIBANNERAD] Current banner ad unit is {0}, ecpm: {1}", _selectedBanner->BannerUnitId(),
                           _selectedBanner->Revenue());
    } else {
        logger.Debug("[MULTIBANNERAD] No current banner!");
    }
    for (UnitBannerAd* unit : candidates) {
        logger.DebugFormat("[MULTIBANNERAD] Banner {0}, ecpm: {1}, seconds since switch: {2}", unit->BannerUnitId(),
                           unit->Revenue(), SecondsSinceShown(*unit));
    }
    if (candidates.empty()) {
        logger.Debug("[MULTIBANNERAD] Empty selection, skip");
        return;
    }
    UnitBannerAd* choice = candidates.front();
    if (_selectedBanner && choice->BannerUnitId() == _selectedBanner->BannerUnitId()) {
        const float interval = Support::Config().BannerForceSwitchInterval();
        // A unit with a blank id is never switched out by force.
        if (Engine::Trim(choice->BannerUnitId()).empty() || SecondsSinceShown(*choice) < interval) {
            logger.Debug("[MULTIBANNERAD] Current banner selected, skipping...");
            return;
        }
        logger.DebugFormat(
            "[MULTIBANNERAD] Banner {0} has been shown for over {1}, forcing switch and selecting the ad "
            "that hasn't been shown for the longest time...",
            choice->BannerUnitId(), interval);
        // The strict comparison lets the earlier unit win a tie. If the selected unit is the only
        // one loaded, it is found again; SwitchTo then hides it, shows it and restarts its date.
        UnitBannerAd* longest = nullptr;
        for (UnitBannerAd* unit : _bannerList) {
            if (unit->IsLoaded() && (!longest || SecondsSinceShown(*unit) > SecondsSinceShown(*longest))) {
                longest = unit;
            }
        }
        if (!longest) {
            logger.Debug("[MULTIBANNERAD] Empty selection, skip");
            return;
        }
        logger.DebugFormat("[MULTIBANNERAD] Banner {0} was last shown {1} seconds ago. Selecting...",
                           longest->BannerUnitId(), SecondsSinceShown(*longest));
        choice = longest;
    }
    SwitchTo(*choice);
}

// Makes the choice the selected unit. Only if the old one is on screen does the display change;
// otherwise the choice merely waits for the next Show.
void MultipleBannerAd::SwitchTo(UnitBannerAd& choice) {
    auto& logger = Support::Logger();
    const bool wasShowing = _selectedBanner && _selectedBanner->IsShowing();
    const std::string selectedId = _selectedBanner ? _selectedBanner->BannerUnitId() : std::string();
    logger.DebugFormat("[MULTIBANNERAD] Banner \"{0}\" (was showing: {1}) will be switched with \"{2}\"", selectedId,
                       Flag(wasShowing), choice.BannerUnitId());
    if (wasShowing) {
        logger.Debug(fmt::format("[MULTIBANNERAD] Hide \"{}\" and show \"{}\"", selectedId, choice.BannerUnitId()));
        // The old banner is hidden before the new one is shown, so the two are not up together.
        // The new one gets the tag from the last Show.
        _selectedBanner->Hide();
        choice.Show(_currentAdTag);
        // Stamped only when the unit really went on screen, because the force interval measures
        // from this date.
        _lastShownDate[choice.BannerUnitId()] = Support::DeviceNow();
    }
    _selectedBanner = &choice;
    logger.Debug(fmt::format("[MULTIBANNERAD] Current banner switched to \"{}\"", choice.BannerUnitId()));
}

void MultipleBannerAd::Load() {
    if (_blockLoad) {
        _loadRequested = true;
        return;
    }
    // Loads the whole list, not just the selected unit, since the selection compares the revenue
    // of loaded units. Units already loading or loaded ignore the call.
    for (UnitBannerAd* unit : _bannerList) {
        unit->Load();
    }
}

void MultipleBannerAd::Show(const std::string& adTag) {
    if (_selectedBanner) {
        Support::Logger().Debug("[MULTIBANNERAD] Show selected banner: " + _selectedBanner->BannerUnitId());
    } else {
        Support::Logger().Debug("[MULTIBANNERAD] No banner selected");
    }
    // Kept even when no banner is selected, as SwitchTo passes it on later.
    _currentAdTag = adTag;
    if (_selectedBanner) {
        _selectedBanner->Show(adTag);
        _lastShownDate[_selectedBanner->BannerUnitId()] = Support::DeviceNow();
    }
}

void MultipleBannerAd::Hide() {
    for (UnitBannerAd* unit : _bannerList) {
        // Without this test, units that are not on screen would raise their hidden events too.
        if (unit->IsShowing()) {
            unit->Hide();
        }
    }
}

void MultipleBannerAd::Destroy() {
    for (UnitBannerAd* unit : _bannerList) {
        unit->Destroy();
    }
}

void MultipleBannerAd::Dispose() {
    for (UnitBannerAd* unit : _bannerList) {
        unit->Dispose();
    }
}

void MultipleBannerAd::ReleaseLoads() {
    _blockLoad = false;
    if (_loadRequested) {
        // Both flags are reset before Load, which would otherwise store the request again.
        _loadRequested = false;
        Load();
    }
}

// The business rule layer.

BusinessBannerAd::BusinessBannerAd() {
    // The units belong to the registry; only the group is owned here. Equal ids in the config give
    // one and the same object, so the fast banner can also be the default one or a member of the
    // group.
    const auto& config = Support::Config();
    _defaultBanner = &UnitBannerAd::New(config.BannerID());
    _fastBanner = &UnitBannerAd::New(config.FastBannerId());
    _multiBanner = std::make_unique<MultipleBannerAd>(config.BannerAdUnitIds(),
                                                      std::vector<UnitBannerAd*>{_fastBanner, _defaultBanner});
    if (config.UseFastBanner()) {
        _current = _fastBanner;
        Support::Logger().Debug("[BANNERBUSINESS] Set FAST BANNER as current banner");
    } else {
        _current = _defaultBanner;
        Support::Logger().Debug("[BANNERBUSINESS] Set DEFAULT BANNER as current banner");
    }
}

// More than one answer can be True, as the fast and default pointers may be equal.
std::string BusinessBannerAd::Which(IAdPartialScreen* banner) const {
    return fmt::format("fast: {}, multi: {}, default: {}", Flag(banner == _fastBanner),
                       Flag(banner == _multiBanner.get()), Flag(banner == _defaultBanner));
}

void BusinessBannerAd::Register(IAdPartialScreen* banner) {
    if (banner) {
        Relay(true, this, *banner);
    }
}

void BusinessBannerAd::Unregister(IAdPartialScreen* banner) {
    if (banner) {
        Relay(false, this, *banner);
    }
}

// Sets up the current banner only. The group and the default banner get their turn in
// EndFastPhase.
void BusinessBannerAd::Initialize() {
    Support::Logger().Debug("[BANNERBUSINESS] Initialize all banners");
    _current->Initialize();
    Register(_current);
    Support::Logger().Debug("[BANNERBUSINESS] Registered events to current banner");
}

void BusinessBannerAd::HoldOthers(bool hold) {
    auto& service = ApplovinMediationService::Instance();
    for (IAd* ad : std::initializer_list<IAd*>{service.Interstitial(), service.RewardedVideo(), service.AppOpen(),
                                               service.Mrec()}) {
        // dynamic_cast gives null for a null pointer as well as for an ad without this interface,
        // so both are passed over.
        if (auto* holdable = dynamic_cast<Abstraction::IApplovinAd*>(ad)) {
            hold ? holdable->BlockLoad() : holdable->UnblockLoad();
        }
    }
}

// With the fast banner as current, a load also opens the fast phase, in which the other ad formats
// are held. The phase ends when the banner is shown, when the timeout runs out or on Destroy.
void BusinessBannerAd::Load() {
    if (_blockLoad) {
        _loadRequested = true;
        return;
    }
    // Cleared even if the banner is already loading, so a request made after a Destroy lets
    // EndFastPhase load the next banner again.
    _destroyedSinceLoad = false;
    if (_current->IsLoading() || _current->IsLoaded()) {
        return;
    }
    auto& logger = Support::Logger();
    if (_current != _fastBanner) {
        logger.Debug("[BANNERBUSINESS] Load request made! Current banner is not fast banner");
        _current->Load();
        return;
    }
    logger.Debug("[BANNERBUSINESS] Load request made! Current banner is fast banner. Blocking loading of other ad "
                 "types");
    if (!_inFastPhase) { // a second Load in the phase, after a failed one, only loads and re-arms the timeout
        // Subscribed before the load starts, so that the show which ends the phase cannot be
        // missed.
        _fastBanner->Shown().Subscribe({this, &BusinessBannerAd::OnFastBannerShown});
    }
    _fastBanner->Load();
    HoldOthers(true);
    _inFastPhase = true;
    const auto& config = Support::Config();
    // Without a timeout manager, or with a timeout of 0 or less, nothing limits the phase in time;
    // it then lasts until the banner is shown or destroyed.
    if (auto* timeouts = Timeouts(); timeouts && config.FastBannerTimeout() > 0) {
        const std::string context(FastBannerTimeoutContext);
        timeouts->CreateContext(context, config.FastBannerTimeout());
        timeouts->StartListeningForTimeout(context, {this, &BusinessBannerAd::OnFastBannerTimeout});
    }
}

void BusinessBannerAd::OnFastBannerTimeout() {
    Support::Logger().Debug("[BANNERBUSINESS] Fast banner timeout! Continue normally");
    EndFastPhase();
}

// The record is not used; the parameter is there to fit the shown event.
void BusinessBannerAd::OnFastBannerShown(AdRecord) {
    EndFastPhase();
}

// Frees the other formats and moves on from the fast banner: to the group if revenue optimization
// is on, otherwise to the default banner.
void BusinessBannerAd::EndFastPhase() {
    auto& logger = Support::Logger();
    _inFastPhase = false;
    // Show and timeout both lead here, so both triggers are taken away before anything else
    // happens; whichever comes second finds no handler.
    _fastBanner->Shown().Unsubscribe({this, &BusinessBannerAd::OnFastBannerShown});
    if (auto* timeouts = Timeouts()) {
        timeouts->StopListeningForTimeout(FastBannerTimeoutContext, {this, &BusinessBannerAd::OnFastBannerTimeout});
    }
    HoldOthers(false);
    logger.Debug("[BANNERBUSINESS] Fast banner loaded or timed out, unblocking other ad types");
    // After a Destroy the banner moves on all the same, but loads and shows nothing until it is asked to load.
    const bool load = !_destroyedSinceLoad;
    if (Support::Config().UseBannerRevenueOptimization()) {
        // The old banner is taken off the relay before the group is put on it, so listeners follow
        // one source at a time.
        Unregister(_current);
        logger.Debug(fmt::format("[BANNERBUSINESS] Unregister current banner ({})", Which(_current)));
        _current = _multiBanner.get();
        logger.Debug("[BANNERBUSINESS] Switch to mutli banner");
        Register(_multiBanner.get());
        logger.Debug("[BANNERBUSINESS] Register multi banner");
        _multiBanner->Initialize();
        logger.Debug("[BANNERBUSINESS] Initialize multi banner");
        if (!load) {
            return;
        }
        // A group that is already loaded can be shown at once. Otherwise its first loaded event
        // decides, and the fast banner is remembered so that OnMultiLoaded can tell whether a
        // banner was on screen.
        if (_multiBanner->IsLoaded() && AutoShowBannerAfterLoad()) {
            _multiBanner->Show(_adTag);
        } else {
            _adObjectBeforeMultiBannerIsSetAsCurrent = _fastBanner;
            _multiBanner->Loaded().Subscribe({this, &BusinessBannerAd::OnMultiLoaded});
        }
        _multiBanner->Load();
        logger.Debug("[BANNERBUSINESS] Multi banner load request.");
        return;
    }
    // With one unit in both roles there is nothing to hand over; it stays current and registered.
    if (_fastBanner == _defaultBanner) {
        return;
    }
    // The fast banner stays current and visible until the default one has loaded, so for that time
    // the events of both are relayed.
    Register(_defaultBanner);
    logger.Debug("[BANNERBUSINESS] Register default banner");
    _defaultBanner->Initialize();
    logger.Debug("[BANNERBUSINESS] Initialize default banner");
    if (!load) {
        // With no load coming, OnDefaultLoaded would not run, so the switch is made here.
        Unregister(_current);
        _current = _defaultBanner;
        return;
    }
    // Subscribed before Load, so that the event which completes the handover finds its handler.
    _defaultBanner->Loaded().Subscribe({this, &BusinessBannerAd::OnDefaultLoaded});
    _defaultBanner->Load();
    logger.Debug("[BANNERBUSINESS] Default banner load request.");
}

void BusinessBannerAd::OnMultiLoaded() {
    // One shot: the group raises this event again for later loads and refreshes, which must not
    // show the banner anew.
    _multiBanner->Loaded().Unsubscribe({this, &BusinessBannerAd::OnMultiLoaded});
    const bool fastShowing =
        _adObjectBeforeMultiBannerIsSetAsCurrent && _adObjectBeforeMultiBannerIsSetAsCurrent->IsShowing();
    // The group replaces a fast banner that is on screen even if auto show is off. If neither
    // holds, nothing appears until Show is called.
    if (fastShowing || AutoShowBannerAfterLoad()) {
        _current->Show(_adTag);
        Support::Logger().Debug(fmt::format("[BANNERBUSINESS] Show current banner ({})", Which(_current)));
        _adObjectBeforeMultiBannerIsSetAsCurrent = nullptr;
    }
}

void BusinessBannerAd::OnDefaultLoaded() {
    auto& logger = Support::Logger();
    _defaultBanner->Loaded().Unsubscribe({this, &BusinessBannerAd::OnDefaultLoaded});
    // The fast banner is taken off the relay first, so the hidden and destroyed events of its
    // removal do not reach this layer's listeners.
    Unregister(_current);
    logger.Debug(fmt::format("[BANNERBUSINESS] Unregister current banner ({})", Which(_current)));
    // Read before Hide, which clears the flag; it decides below whether the default banner takes
    // the place on screen.
    const bool showing = _current->IsShowing();
    if (showing) {
        _current->Hide();
    }
    _fastBanner->Dispose();
    logger.Debug(fmt::format("[BANNERBUSINESS] Dispose current banner ({})", Which(_current)));
    _current = _defaultBanner;
    logger.Debug("[BANNERBUSINESS] Switch to default banner");
    if (showing) {
        _defaultBanner->Show(_adTag);
        logger.Debug(fmt::format("[BANNERBUSINESS] Show current banner ({})", Which(_current)));
    }
}

void BusinessBannerAd::Show(const std::string& adTag) {
    Support::Logger().Debug("[BANNERBUSINESS] Request to show current banner with tag " + adTag);
    // Kept for the handovers, so the banner that follows is shown with the same tag.
    _adTag = adTag;
    _current->Show(adTag);
}

void BusinessBannerAd::Hide() {
    Support::Logger().Debug("[BANNERBUSINESS] Request to hide current banner");
    _current->Hide();
}

// Destroys the three banners and ends a running fast phase, while keeping one current banner that
// can be loaded again.
void BusinessBannerAd::Destroy() {
    // Set before EndFastPhase runs, which reads it to move on without loading. The two handlers go
    // next, so a late load cannot start a handover.
    _destroyedSinceLoad = true;
    _multiBanner->Loaded().Unsubscribe({this, &BusinessBannerAd::OnMultiLoaded});
    _defaultBanner->Loaded().Unsubscribe({this, &BusinessBannerAd::OnDefaultLoaded});
    _fastBanner->Destroy();
    _defaultBanner->Destroy();
    _multiBanner->Destroy();
    if (_inFastPhase) {
        EndFastPhase(); // the other formats must not wait for a banner that will not come
    }
    // EndFastPhase may have changed the current banner, so the relays are cleared in full and only
    // the present one is put back. This comes after the destroy calls, so their events still go
    // out.
    Unregister(_fastBanner);
    Unregister(_multiBanner.get());
    Unregister(_defaultBanner);
    Register(_current); // the ads module still follows the current banner's events
}

// The banners are disposed while still on the relay, so their last hidden and destroyed events
// reach the listeners. The unit objects themselves stay in the registry.
void BusinessBannerAd::Dispose() {
    _fastBanner->Dispose();
    _defaultBanner->Dispose();
    _multiBanner->Dispose();
    Unregister(_fastBanner);
    Unregister(_multiBanner.get());
    Unregister(_defaultBanner);
}

// Holds back later calls of Load in this layer; a load already under way goes on.
void BusinessBannerAd::HoldLoads() {
    _blockLoad = true;
    Support::Logger().Debug("[BANNERBUSINESS] Loading is blocked! Any load request will be carried out when unblocked");
}

void BusinessBannerAd::ReleaseLoads() {
    _blockLoad = false;
    auto& logger = Support::Logger();
    logger.Debug("[BANNERBUSINESS] Loading is no longer blocked!");
    if (_loadRequested) {
        logger.Debug("[BANNERBUSINESS] Load was requested while blocked, load now...");
        // Reset before Load, so the request is carried out once however often it was made.
        _loadRequested = false;
        Load();
    }
}

} // namespace TarnwickGames::MarloModule::Services::Applovin
