/*
 * Runs full-screen ads in three layers, with traits choosing what differs between formats. The
 * bottom layer drives one ad unit: callbacks of the SDK are queued to the main thread and there
 * turned into state changes and events. The middle layer holds several units, loads one ahead of
 * the rest and picks the unit to show by revenue and time in use. The top layer picks the
 * multi-unit or the single-unit object from the configuration, passes calls down to it and events
 * up from it. Initialize comes before Load, because it makes the subscriptions through which the
 * answers arrive.
 */
#include "ads/mediation/FullScreenAds.h"

#include "ads/core/Marlo.h"
#include "core/managers/TimeoutManager.h"
#include "engine/base/Strings.h"

#include <algorithm>

namespace TarnwickGames::MarloModule::Services::Applovin {
namespace {

using Utilities::LogLevel;

std::string Flag(bool value) {
    return value ? "True" : "False";
}

// May be null, and callers test for it: without a manager the first unit simply has no time limit.
Orrin::Managers::TimeoutManager* Timeouts() {
    return Orrin::Managers::TimeoutManager::Instance();
}

} // namespace

// Read at each close rather than kept, so a changed setting counts from the next close on. Without
// a configuration nothing is loaded automatically.
bool MultiInterstitialTraits::AutoLoadAfterClose() {
    const auto config = Marlo::Config();
    return config && config->AutoLoadInterstitialAfterClose;
}

bool MultiRewardedVideoTraits::AutoLoadAfterClose() {
    const auto config = Marlo::Config();
    return config && config->AutoLoadRewardedVideoAfterClose;
}

// The module's own controller, which UnblockLoad of the business layer asks about before it
// carries out a load that had to wait.
const IAd& BusinessInterstitialTraits::Controller() {
    return Marlo::Interstitial();
}

const IAd& BusinessRewardedVideoTraits::Controller() {
    return Marlo::RewardedVideo();
}

// One unit.

template <class Traits>
FullScreenUnitAd<Traits>::FullScreenUnitAd(std::string_view adUnitId)
    : State(Traits::Label), _adUnitId(Engine::Trim(adUnitId)) {}

// The branch is taken at compile time, so traits with their own unit need no ConfiguredId. For the
// others the id is read from the configuration on each call, and two calls may differ if the
// configuration changes between them.
template <class Traits>
std::string FullScreenUnitAd<Traits>::UnitId() const {
    if constexpr (Traits::OwnUnit) {
        return _adUnitId;
    } else {
        return Traits::ConfiguredId(Support::Config());
    }
}

// Nothing is cached: the SDK is asked on each call, so the answer can change without any event
// from this object. An empty id, a missing SDK or one not yet initialised all count as not loaded,
// and the order of the tests keeps the SDK from being asked in those cases.
template <class Traits>
bool FullScreenUnitAd<Traits>::IsLoaded() const {
    const std::string id = UnitId();
    const auto* sdk = Support::MediationSdk();
    return !id.empty() && sdk && sdk->IsInitialized() && sdk->IsAdReady(Traits::Format, id);
}

template <class Traits>
void FullScreenUnitAd<Traits>::Initialize() {
    auto& logger = Support::Logger();
    const std::string unitPart = Traits::InitLinesNameUnit ? _adUnitId : std::string();
    if (!Traits::InitAttempt.empty()) {
        logger.Info(fmt::format("{}{}", Traits::InitAttempt, unitPart));
    }
    // Traits that initialise once stop here on a second call, after the attempt has been logged
    // but before anything is subscribed again.
    if (Traits::InitializesOnce && _initialized) {
        return;
    }
    _initialized = true;
    if (!Traits::InitDoing.empty()) {
        logger.Info(fmt::format("{}{}", Traits::InitDoing, unitPart));
    }
    auto* sdk = Support::MediationSdk();
    if (!sdk) {
        return;
    }
    auto& callbacks = sdk->Callbacks(Traits::Format);
    // Each handler runs on the SDK's thread, where it reads nothing of this object, which may be gone by then: it
    // tests the unit against a copy of the id and queues the work, with what it was given, on a way taken here.
    const auto queue = [post = Support::HandOver(*this), unit = _adUnitId](const std::string& id,
                                                                           std::function<void()> work) {
        if (!Traits::OwnUnit || id == unit) { // a unit object drops another unit's callbacks
            post(std::move(work));
        }
    };
    // The id and the info are taken by value and copied into the queued work, since that work runs
    // after this callback has returned to the SDK.
    callbacks.loaded.Subscribe({this, [this, queue](std::string id, Sdk::AdInfo info) {
                                    queue(id, [this, id, info] { OnLoaded(id, info); });
                                }});
    callbacks.loadFailed.Subscribe({this, [this, queue](std::string id, Sdk::ErrorInfo error) {
                                        queue(id, [this, id, error] { OnLoadFailed(id, error); });
                                    }});
    callbacks.displayed.Subscribe(
        {this, [this, queue](std::string id, Sdk::AdInfo) { queue(id, [this, id] { OnDisplayed(id); }); }});
    callbacks.clicked.Subscribe(
        {this, [this, queue](std::string id, Sdk::AdInfo) { queue(id, [this, id] { OnClicked(id); }); }});
    callbacks.hidden.Subscribe(
        {this, [this, queue](std::string id, Sdk::AdInfo) { queue(id, [this, id] { OnHidden(id); }); }});
    callbacks.displayFailed.Subscribe({this, [this, queue](std::string id, Sdk::ErrorInfo error, Sdk::AdInfo) {
                                           queue(id, [this, id, error] { OnDisplayFailed(id, error); });
                                       }});
    callbacks.revenuePaid.Subscribe({this, [this, queue](std::string id, Sdk::AdInfo info) {
                                         queue(id, [this, id, info] { OnRevenuePaid(id, info); });
                                     }});
    // Only rewarded formats listen for the reward. The others never set _watched, which is why
    // OnHidden does not consult it for them.
    if constexpr (Traits::Rewarded) {
        callbacks.receivedReward.Subscribe({this, [this, queue](std::string id, Sdk::Reward reward, Sdk::AdInfo) {
                                                queue(id, [this, id, reward] { OnReceivedReward(id, reward); });
                                            }});
    }
}

// Asks for an ad unless one is held or on its way. The hold is tested first, so a request made
// during a hold is remembered even if an ad is ready at that moment; when ReleaseLoads calls back
// in, the remaining tests are made afresh. An empty id is logged as an error and starts nothing.
template <class Traits>
void FullScreenUnitAd<Traits>::Load() {
    auto& logger = Support::Logger();
    const bool talks = !Traits::Tag.empty();
    const std::string id = UnitId();
    if (talks) {
        logger.Debug(fmt::format("{}Load requested for {}", Traits::Tag, id));
    }
    // Only traits with HoldsLoads obey the hold; for the others HoldLoads sets the flag and this
    // test ignores it.
    if (Traits::HoldsLoads && _blockLoad) {
        if (talks) {
            logger.Debug(fmt::format("{}Load blocked for {}", Traits::Tag, id));
        }
        _loadRequested = true;
        return;
    }
    if (IsLoaded() || this->IsLoading()) {
        if (talks) {
            logger.DebugFormat(fmt::format("{}IsLoading: {{0}}, IsLoaded: {{1}} {{2}}", Traits::Tag),
                               Flag(this->IsLoading()), Flag(IsLoaded()), id);
        }
        return;
    }
    if (id.empty()) {
        logger.Error(Traits::InvalidId);
        return;
    }
    if (talks) {
        logger.Debug(fmt::format("{}Starting load for {}", Traits::Tag, id));
    }
    this->StartRecords(id);
    // The test for a bidding service is needed here, because PreBid uses it without a check of its
    // own. If either condition fails, the ad is requested at once with no bid.
    if (Traits::PreBids(Support::Config(), id) && Support::HeaderBidding()) {
        PreBid();
    } else {
        LoadInternal();
    }
    _loadedStatusChanged.Raise();
    _isLoading = true;
}

template <class Traits>
void FullScreenUnitAd<Traits>::LoadInternal() {
    if (auto* sdk = Support::MediationSdk()) {
        sdk->LoadAd(Traits::Format, UnitId());
    }
}

// Asks for a bid, hands the answer to the SDK and only then loads the ad. The request object also
// marks that the bid has been made: nothing here clears it, so a later call finds it and goes
// straight to LoadInternal.
template <class Traits>
void FullScreenUnitAd<Traits>::PreBid() {
    if (_amazonRequest) {
        LoadInternal(); // a unit asks for a bid on its first load only
        return;
    }
    const auto& config = Support::Config();
    _amazonRequest = Support::HeaderBidding()->MakeVideoRequest(config.AmazonVideoSize.width,
                                                                config.AmazonVideoSize.height, Traits::Slot(config));
    // The answers come on any thread, also after this object is gone; the way to the main thread is taken here, and
    // there the SDK is told, the bid first and then the load.
    const auto handOn = [this, post = Support::HandOver(*this)](std::string key, std::any value) {
        // Both steps run in one queued piece of work, so no other main-thread work can slip
        // between the parameter and the load that is meant to use it.
        post([this, key = std::move(key), value = std::move(value)] {
            if (auto* sdk = Support::MediationSdk()) {
                sdk->SetLocalExtraParameter(Traits::Format, UnitId(), key, value);
            }
            LoadInternal();
        });
    };
    // The handlers are set before the request starts, so that a quick answer finds them. A failed
    // bid takes the same path as a good one, only under another key: the ad is loaded either way.
    _amazonRequest->SetHandlers(
        [handOn](Sdk::BidResponse response) { handOn("amazon_ad_response", std::move(response.nativeResponse)); },
        [handOn](Sdk::BidError error) { handOn("amazon_ad_error", std::move(error.nativeError)); });
    _amazonRequest->Load();
}

// Hands the show to the SDK without testing for a loaded ad; the outcome comes back later as
// OnDisplayed or OnDisplayFailed. Until OnDisplayed has run, IsShowing does not yet report this
// show.
template <class Traits>
void FullScreenUnitAd<Traits>::Show(const std::string& adTag) {
    if constexpr (Traits::Rewarded) {
        // Cleared at the start as well as at the close, so that a reward left over from an earlier
        // show cannot make this one count as watched.
        _watched = false;
    }
    if (!Traits::ShowLine.empty()) {
        Support::Logger().Debug(fmt::format("{}{}", Traits::ShowLine, UnitId()));
    }
    if (auto* sdk = Support::MediationSdk()) {
        sdk->ShowAd(Traits::Format, UnitId(), adTag, _extraParameters);
    }
}

template <class Traits>
void FullScreenUnitAd<Traits>::HoldLoads() {
    _blockLoad = true;
    if (!Traits::Tag.empty()) {
        Support::Logger().Debug(fmt::format("{}Block loading {}", Traits::Tag, UnitId()));
    }
}

// Lifts the hold and carries out at most one load, however many were asked for meanwhile, since
// the requests are kept as a single flag.
template <class Traits>
void FullScreenUnitAd<Traits>::ReleaseLoads() {
    _blockLoad = false;
    if (!Traits::Tag.empty()) {
        Support::Logger().Debug(fmt::format("{}Unblock loading {}", Traits::Tag, UnitId()));
    }
    if (_loadRequested) {
        // Cleared before Load, not after it: Load raises an event, and if a listener holds loads
        // again and asks for one, that new request must not be wiped out here.
        _loadRequested = false;
        Load();
    }
}

// Writes the handler's name with the unit id, then a second line at the same level only when there
// is some text to add.
template <class Traits>
void FullScreenUnitAd<Traits>::LogCallback(LogLevel level, std::string_view handler, const std::string& adUnitId,
                                           const std::string& text) {
    auto& logger = Support::Logger();
    logger.Log(level, fmt::format("{}{}: {}", Traits::CallbackTag, handler, adUnitId));
    if (!text.empty()) {
        logger.Log(level, fmt::format("{}{}", Traits::CallbackTag, text));
    }
}

template <class Traits>
void FullScreenUnitAd<Traits>::OnLoaded(const std::string& adUnitId, const Sdk::AdInfo& info) {
    LogCallback(LogLevel::Debug, Traits::Handlers.loaded, adUnitId, info.ToString());
    // The figure the multi-unit object ranks by, kept until the next loaded ad replaces it. It is
    // set before the record is made, so that whatever the recording sets off already reads the new
    // value.
    _revenue = info.revenue;
    this->RecordLoaded(info, Traits::FillsNetworkPlacement);
}

template <class Traits>
void FullScreenUnitAd<Traits>::OnLoadFailed(const std::string& adUnitId, const Sdk::ErrorInfo& error) {
    LogCallback(LogLevel::Error, Traits::Handlers.loadFailed, adUnitId, error.ToString());
    this->RecordLoadFailed(error);
}

template <class Traits>
void FullScreenUnitAd<Traits>::OnDisplayed(const std::string& adUnitId) {
    LogCallback(LogLevel::Debug, Traits::Handlers.displayed, adUnitId, {});
    _isShowing = true;
    _shown.Raise(_data);
}

// Ends a show that never came up. The failed-to-show event goes out before the error is recorded,
// so its listeners run ahead of the recording. No close is raised on this path, and a listener
// that waits only for the close would not hear of it.
template <class Traits>
void FullScreenUnitAd<Traits>::OnDisplayFailed(const std::string& adUnitId, const Sdk::ErrorInfo& error) {
    LogCallback(LogLevel::Error, Traits::Handlers.displayFailed, adUnitId, error.ToString());
    _isShowing = false;
    _failedToShow.Raise();
    this->RecordError(AdOpError::Display, error);
}

template <class Traits>
void FullScreenUnitAd<Traits>::OnClicked(const std::string& adUnitId) {
    LogCallback(LogLevel::Debug, Traits::Handlers.clicked, adUnitId, {});
    _clicked.Raise();
}

// Reports the close together with whether it was completed. For a rewarded format, show, reward,
// hidden gives true, while show, hidden gives false; for the other formats the close is true in
// either case.
template <class Traits>
void FullScreenUnitAd<Traits>::OnHidden(const std::string& adUnitId) {
    LogCallback(LogLevel::Debug, Traits::Handlers.hidden, adUnitId, {});
    _isShowing = false;
    // A reward that reaches the main thread after the close counts as not watched.
    const bool completed = Traits::Rewarded ? _watched : true;
    _watched = false;
    _closed.Raise(completed);
}

template <class Traits>
void FullScreenUnitAd<Traits>::OnRevenuePaid(const std::string& adUnitId, const Sdk::AdInfo& info) {
    LogCallback(LogLevel::Debug, Traits::Handlers.revenuePaid, adUnitId, {});
    this->RecordRevenue(info);
}

template <class Traits>
void FullScreenUnitAd<Traits>::OnReceivedReward(const std::string& adUnitId, const Sdk::Reward& reward) {
    LogCallback(LogLevel::Debug, Traits::Handlers.receivedReward, adUnitId, reward.ToString());
    _watched = true;
}

// Several units.

template <class Traits>
MultiFullScreenAd<Traits>::MultiFullScreenAd(const std::vector<std::string>& ads) {
    // The order of the ids matters: the unit at the front is the first selected, and an earlier
    // unit wins when scores are equal. Empty ids get a unit too, which Enabled then leaves out of
    // account. An empty list leaves nothing selected, and the later methods allow for that.
    for (const std::string& id : ads) {
        _adList.push_back(std::make_unique<Unit>(id));
    }
    _selectedAd = _adList.empty() ? nullptr : _adList.front().get();
}

template <class Traits>
void MultiFullScreenAd<Traits>::Log(std::string_view text) {
    Support::Logger().Debug(fmt::format("{}{}", Traits::Tag, text));
}

template <class Traits>
bool MultiFullScreenAd<Traits>::Enabled() const {
    return std::ranges::any_of(_adList, [](const auto& unit) { return !unit->AdUnitId().empty(); });
}

// True as soon as one unit holds an ad, not necessarily the selected one. Show therefore chooses
// again before it shows, so that the unit it uses is one of those that made this true.
template <class Traits>
bool MultiFullScreenAd<Traits>::IsLoaded() const {
    return std::ranges::any_of(_adList, [](const auto& unit) { return unit->IsLoaded(); });
}

template <class Traits>
bool MultiFullScreenAd<Traits>::IsLoading() const {
    return std::ranges::any_of(_adList, [](const auto& unit) { return unit->IsLoading(); });
}

template <class Traits>
bool MultiFullScreenAd<Traits>::IsShowing() const {
    return std::ranges::any_of(_adList, [](const auto& unit) { return unit->IsShowing(); });
}

// Starts the units and loads just one of them at first; the rest follow in ContinueAfterFirstAd.
// The units' events are connected before that load, so its outcome already reaches the listeners
// of this object. A second call only logs.
template <class Traits>
void MultiFullScreenAd<Traits>::Initialize() {
    if (_init) {
        Log("Attempt to initialize already initialized ad instance");
        return;
    }
    _init = true;
    Support::Logger().Debug(Traits::InitLine);
    for (const auto& unit : _adList) {
        // Talkative traits skip a unit that is already initialised; the others pass the call on
        // and leave that test to the unit itself.
        if (!Traits::Talkative || !unit->Initialized()) {
            unit->Initialize();
        }
        RegisterEvents(unit.get());
    }
    _firstAd = Traits::Talkative ? _selectedAd : (_adList.empty() ? nullptr : _adList.front().get());
    if (!_firstAd) {
        return;
    }
    // Loaded, failed or timed out, whichever comes first, ends the wait. The first two are
    // subscribed before the load starts, so that its answer cannot be missed.
    _firstAd->Loaded().Subscribe({this, &MultiFullScreenAd::ContinueAfterFirstAd});
    _firstAd->FailedToLoad().Subscribe({this, &MultiFullScreenAd::ContinueAfterFirstAd});
    if (Traits::Talkative) {
        Log(fmt::format("Load request to {} as first ad!", _firstAd->AdUnitId()));
    }
    _firstAd->Load();
    const auto& config = Support::Config();
    // Without a manager, or with the timeout switched off by the traits, the other units wait
    // until the first one has loaded or failed.
    if (auto* timeouts = Timeouts(); timeouts && Traits::UseFirstTimeout(config)) {
        const std::string context(Traits::TimeoutContext);
        timeouts->CreateContext(context, Traits::FirstTimeout(config));
        timeouts->StartListeningForTimeout(context, {this, &MultiFullScreenAd::FirstAdTimeout});
    }
}

// A method apart from ContinueAfterFirstAd, so that the log tells a timeout from an answer and the
// timeout can be taken off by its own handler.
template <class Traits>
void MultiFullScreenAd<Traits>::FirstAdTimeout() {
    Support::Logger().Debug(Traits::TimeoutLine);
    ContinueAfterFirstAd();
}

// Leaves the first-unit phase and loads the whole list. Each subscription is removed with the same
// object and method it was made with. The first unit is asked again along with the others, but its
// own Load turns the request away if it is loaded or still loading, as it can be after a timeout.
template <class Traits>
void MultiFullScreenAd<Traits>::ContinueAfterFirstAd() {
    Log("Continue after first ad...");
    if (!_firstAd) {
        return;
    }
    _firstAd->Loaded().Unsubscribe({this, &MultiFullScreenAd::ContinueAfterFirstAd});
    _firstAd->FailedToLoad().Unsubscribe({this, &MultiFullScreenAd::ContinueAfterFirstAd});
    if (auto* timeouts = Timeouts()) {
        timeouts->StopListeningForTimeout(Traits::TimeoutContext, {this, &MultiFullScreenAd::FirstAdTimeout});
    }
    _firstAd = nullptr; // the first-unit phase is over: the other two triggers find nothing to do
    Load();
}

// Asks each unit in turn; those already loaded or loading turn the request away themselves, so
// calling this often is harmless. During a hold the request is only noted, for UnblockLoad to
// carry out.
template <class Traits>
void MultiFullScreenAd<Traits>::Load() {
    if (_blockLoad) {
        if (Traits::Talkative) {
            Log("Loading is blocked, will load once unblocked");
        }
        _loadRequested = true;
        return;
    }
    for (const auto& unit : _adList) {
        if (Traits::Talkative) {
            Log(fmt::format("Load request made to {}", unit->AdUnitId()));
        }
        unit->Load();
    }
}

// The choice is made anew right before the show, because revenues, loaded ads and elapsed time may
// have changed since the last one. With an empty list nothing is selected and nothing happens.
template <class Traits>
void MultiFullScreenAd<Traits>::Show(const std::string& adTag) {
    SelectAdByRevenue();
    if (_selectedAd) {
        if (Traits::Talkative) {
            Log(fmt::format("Show request made to {}", _selectedAd->AdUnitId()));
        }
        _selectedAd->Show(adTag);
    }
}

// Stops this object from passing on new loads. The units are not held themselves, so a load
// already under way goes on and its events still arrive.
template <class Traits>
void MultiFullScreenAd<Traits>::BlockLoad() {
    _blockLoad = true;
    if (Traits::Talkative) {
        Log("Block loading");
    }
}

// Several requests made during the hold come out as one Load, since only a flag was kept. It is
// cleared before the call, so that a request noted while Load runs is not lost.
template <class Traits>
void MultiFullScreenAd<Traits>::UnblockLoad() {
    _blockLoad = false;
    if (Traits::Talkative) {
        Log("Unblock loading");
    }
    if (_loadRequested) {
        if (Traits::Talkative) {
            Log("Load was requested while blocked, loading now...");
        }
        _loadRequested = false;
        Load();
    }
}

template <class Traits>
double MultiFullScreenAd<Traits>::Score(const Unit& unit, Engine::DateTime now) {
    const double revenue = unit.Revenue();
    const auto since = _adSwitchDates.find(unit.AdUnitId());
    // A unit that has not been switched to yet has no date and counts as zero seconds in use.
    const double elapsed = since == _adSwitchDates.end() ? 0 : now - since->second;
    const std::string current =
        Traits::ScoresLastSwitched ? _lastSwitchedAd : (_selectedAd ? _selectedAd->AdUnitId() : std::string());
    const auto& config = Support::Config();
    double score = revenue;
    if (Traits::ForceSwitchEnabled(config) && unit.AdUnitId() == current &&
        elapsed >= Traits::ForceSwitchInterval(config)) {
        score = revenue - elapsed;
    }
    Support::Logger().DebugFormat(fmt::format("{}{{0}} - rev: {{1}} - time passed: {{2}} - score: {{3}}", Traits::Tag),
                                  unit.AdUnitId(), revenue, fmt::format("{:.3f}s", elapsed), score);
    return score;
}

// Ranks the units and makes the best one the selected ad. Suppose A has revenue 0.05, B has 0.01,
// both are loaded and A has just passed a force-switch interval of 60 at 70 seconds: A scores
// -69.95, B wins and gets the date. At the next choice A is no longer current and scores its full
// 0.05 again, so it wins back its place with a new date.
template <class Traits>
void MultiFullScreenAd<Traits>::SelectAdByRevenue() {
    auto& logger = Support::Logger();
    if (_selectedAd) {
        logger.DebugFormat(fmt::format("{}Current {} ad unit is {{0}}, ecpm: {{1}}", Traits::Tag, Traits::Title),
                           _selectedAd->AdUnitId(), _selectedAd->Revenue());
    } else {
        Log(fmt::format("No current {}!", Traits::Title));
    }
    for (const auto& unit : _adList) {
        logger.DebugFormat(fmt::format("{}{} {{0}}, ecpm: {{1}}", Traits::Tag, Traits::Title), unit->AdUnitId(),
                           unit->Revenue());
    }
    // One time for the whole ranking, so that units are compared at the same moment and the date
    // stored below is the one the scores were worked out with.
    const Engine::DateTime now = Support::DeviceNow();
    struct Ranked {
        double score;
        bool loaded; ///< Asked of the SDK once a unit.
        Unit* unit;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(_adList.size());
    for (const auto& unit : _adList) {
        ranked.push_back({Score(*unit, now), unit->IsLoaded(), unit.get()});
    }
    // A unit without an ad would only fail to show, while the button that asked said an ad was ready: while any
    // unit holds one, the others step aside. With none loaded, every unit ranks, and the choice asks the SDK anyway.
    if (std::ranges::any_of(ranked, &Ranked::loaded)) {
        std::erase_if(ranked, [](const Ranked& entry) { return !entry.loaded; });
    }
    // Highest score first, and equal scores keep the order of the list: with A at 0.01, B at 0.05
    // and C at 0.05, B is chosen.
    std::ranges::stable_sort(ranked, std::greater<>(), &Ranked::score);
    if (ranked.empty()) {
        Log("Empty selection, skip");
        return;
    }
    Unit* choice = ranked.front().unit;
    // The date moves only when the choice changes. If it were renewed on each choice, a unit
    // chosen again and again would never reach the force-switch interval.
    if (choice->AdUnitId() != _lastSwitchedAd) {
        _lastSwitchedAd = choice->AdUnitId();
        _adSwitchDates[choice->AdUnitId()] = now;
        logger.DebugFormat(fmt::format("{}{{0}} switched to at: {{1}}", Traits::Tag), choice->AdUnitId(),
                           now.ToString());
    }
    _selectedAd = choice;
    Log(fmt::format("Current {} switched to \"{}\"", Traits::Lower, choice->AdUnitId()));
}

// Connects the unit's events to the handlers below, which raise them again as this object's own.
// Initialize does this for each unit, whether selected or not, so three units that load raise the
// loaded event here three times.
template <class Traits>
void MultiFullScreenAd<Traits>::RegisterEvents(IAdFullScreen* ad) {
    if (ad) {
        Relay(true, this, *ad);
    }
}

template <class Traits>
void MultiFullScreenAd<Traits>::UnregisterEvents(IAdFullScreen* ad) {
    if (ad) {
        Relay(false, this, *ad);
    }
}

template <class Traits>
void MultiFullScreenAd<Traits>::LogHandler(std::string_view name) {
    Log(name);
}

template <class Traits>
void MultiFullScreenAd<Traits>::OnFailedToLoad() {
    LogHandler("OnFailedToLoad");
    _failedToLoad.Raise();
}

template <class Traits>
void MultiFullScreenAd<Traits>::OnLoaded() {
    LogHandler("OnLoaded");
    _loaded.Raise();
}

template <class Traits>
void MultiFullScreenAd<Traits>::OnLoadedStatusChanged() {
    LogHandler("OnLoadedStatusChanged");
    _loadedStatusChanged.Raise();
}

// Passes on this object's own Data() instead of the record that came with the unit's event.
template <class Traits>
void MultiFullScreenAd<Traits>::OnShown(AdRecord) {
    LogHandler("OnShown");
    _shown.Raise(Data());
}

template <class Traits>
void MultiFullScreenAd<Traits>::OnClicked() {
    LogHandler("OnClicked");
    _clicked.Raise();
}

template <class Traits>
void MultiFullScreenAd<Traits>::OnFailedToShow() {
    LogHandler("OnFailedToShow");
    _failedToShow.Raise();
}

// The next load is requested before the close is passed on, so listeners of the close find it
// already asked for. It goes through this object's Load and so respects a hold.
template <class Traits>
void MultiFullScreenAd<Traits>::OnClosed(bool completed) {
    LogHandler("OnClosed");
    if (Traits::AutoLoadAfterClose()) {
        Load();
    }
    _closed.Raise(completed);
}

template <class Traits>
void MultiFullScreenAd<Traits>::OnAdDataObtained(AdRecord record) {
    LogHandler("OnAdDataObtained");
    _adDataObtained.Raise(std::move(record));
}

template <class Traits>
void MultiFullScreenAd<Traits>::OnRevenueDataObtained(AdRecord record, AdRevenueRecord revenue) {
    LogHandler("OnRevenueDataObtained");
    _revenueDataObtained.Raise(std::move(record), std::move(revenue));
}

template <class Traits>
void MultiFullScreenAd<Traits>::OnErrorDataObtained(AdRecord record, AdErrorRecord error) {
    LogHandler("OnErrorDataObtained");
    _errorDataObtained.Raise(std::move(record), std::move(error));
}

// The business rule layer.

template <class Traits>
BusinessFullScreenAd<Traits>::BusinessFullScreenAd() {
    // The configuration decides here, once: _current points to one of the two owned objects and is
    // not changed by the methods below. For interstitials only the chosen object is built and the
    // other pointer stays null.
    const auto& config = Support::Config();
    auto& logger = Support::Logger();
    if constexpr (Traits::Interstitial) {
        if (config.UseInterstitialRevenueOptimization()) {
            logger.Debug("[INTERBUSINESS] Select multi ad");
            _multiAd =
                std::make_unique<MultiFullScreenAd<typename Traits::MultiTraits>>(config.InterstitialAdUnitIds());
            _current = _multiAd.get();
        } else {
            logger.Debug("[INTERBUSINESS] Select default ad");
            _defaultAd =
                std::make_unique<FullScreenUnitAd<typename Traits::MultiTraits::UnitTraits>>(config.InterstitialID());
            _current = _defaultAd.get();
        }
    } else {
        // Both are built; the one not chosen is never initialised nor loaded.
        _multiAd = std::make_unique<MultiFullScreenAd<typename Traits::MultiTraits>>(config.RewardedVideoAdUnitIds());
        _defaultAd =
            std::make_unique<FullScreenUnitAd<typename Traits::MultiTraits::UnitTraits>>(config.RewardedVideoID());
        // The cast gives both branches a common type, since the two classes are related only
        // through the interface.
        _current = config.UseRewardedVideoRevenueOptimization() ? static_cast<IAdFullScreen*>(_multiAd.get())
                                                                : _defaultAd.get();
    }
    // Only the chosen object is connected, so listeners of this layer hear nothing from the other
    // one.
    RegisterEvents(_current);
}

// Compares pointers to find which object is in use. When only the single-unit object was built,
// _multiAd is null and cannot equal _current, so the call falls through to _defaultAd.
template <class Traits>
std::string BusinessFullScreenAd<Traits>::CurrentName() const {
    if (_current == _multiAd.get()) {
        return _multiAd->ToString();
    }
    return _defaultAd->ToString();
}

template <class Traits>
void BusinessFullScreenAd<Traits>::Initialize() {
    if constexpr (Traits::Interstitial) {
        Support::Logger().Debug("[INTERBUSINESS] Initialize current");
    } else {
        Support::Logger().DebugFormat("[REWARDEDBUSINESS] Init request for ad {0}", CurrentName());
    }
    _current->Initialize();
}

// This hold is separate from those of the layers below: a load that gets past it can still be held
// back by the multi-unit object or by a unit.
template <class Traits>
void BusinessFullScreenAd<Traits>::Load() {
    auto& logger = Support::Logger();
    if (_blockLoad) {
        if (Traits::Interstitial) {
            logger.Debug("[INTERBUSINESS] Load is blocked, will load once unblocked...");
        }
        _loadRequested = true;
        return;
    }
    if constexpr (Traits::Interstitial) {
        logger.Debug("[INTERBUSINESS] Load current");
    } else {
        logger.DebugFormat("[REWARDEDBUSINESS] Load request for ad {0}", CurrentName());
    }
    _current->Load();
}

template <class Traits>
void BusinessFullScreenAd<Traits>::Show(const std::string& adTag) {
    if constexpr (Traits::Interstitial) {
        Support::Logger().Debug("[INTERBUSINESS] Show current");
    } else {
        Support::Logger().DebugFormat("[REWARDEDBUSINESS] Show request for ad {0}", CurrentName());
    }
    _current->Show(adTag);
}

// Holds back loads only; Show still goes through to the current object.
template <class Traits>
void BusinessFullScreenAd<Traits>::BlockLoad() {
    _blockLoad = true;
    Support::Logger().Debug(Traits::Interstitial ? "[INTERBUSINESS] Block loading"
                                                 : "[REWARDEDBUSINESS] Loading is blocked! Any load request will be "
                                                   "carried out when unblocked");
}

// Lifts the hold and carries out one noted load, if the module still wants it. The module is asked
// now because its answer may have changed since the request was made.
template <class Traits>
void BusinessFullScreenAd<Traits>::UnblockLoad() {
    _blockLoad = false;
    auto& logger = Support::Logger();
    logger.Debug(Traits::Interstitial ? "[INTERBUSINESS] Unblock loading"
                                      : "[REWARDEDBUSINESS] Loading is no longer blocked!");
    if (!_loadRequested) {
        return;
    }
    // Cleared before the module is asked, so a refused request is gone for good and does not come
    // back at the next release.
    _loadRequested = false;
    if (Support::ModuleRefuses(Traits::Controller())) {
        logger.Debug(Traits::Interstitial ? "[INTERBUSINESS] The load requested while blocked is dropped: ads are off"
                                          : "[REWARDEDBUSINESS] The load requested while blocked is dropped");
        return;
    }
    logger.Debug(Traits::Interstitial ? "[INTERBUSINESS] Load was requested while blocked, will load now..."
                                      : "[REWARDEDBUSINESS] Load was requested while blocked, load now...");
    Load();
}

template <class Traits>
void BusinessFullScreenAd<Traits>::OnFailedToLoad() {
    if (Traits::Interstitial) {
        Support::Logger().Debug("[INTERBUSINESS] OnFailedToLoad");
    }
    _failedToLoad.Raise();
}

template <class Traits>
void BusinessFullScreenAd<Traits>::OnLoaded() {
    if (Traits::Interstitial) {
        Support::Logger().Debug("[INTERBUSINESS] OnLoaded");
    }
    _loaded.Raise();
}

template <class Traits>
void BusinessFullScreenAd<Traits>::RegisterEvents(IAdFullScreen* ad) {
    if (ad) {
        Relay(true, this, *ad);
    }
}

template <class Traits>
void BusinessFullScreenAd<Traits>::UnregisterEvents(IAdFullScreen* ad) {
    if (ad) {
        Relay(false, this, *ad);
    }
}

// The template bodies are in this source file, so other sources can link only against the
// combinations instantiated here. New traits need their own line below, for each layer they are
// used in.
template class FullScreenUnitAd<UnitInterstitialTraits>;
template class FullScreenUnitAd<UnitRewardedVideoTraits>;
template class FullScreenUnitAd<AppOpenTraits>;
template class FullScreenUnitAd<SingleInterstitialTraits>;
template class FullScreenUnitAd<SingleRewardedVideoTraits>;
template class MultiFullScreenAd<MultiInterstitialTraits>;
template class MultiFullScreenAd<MultiRewardedVideoTraits>;
template class BusinessFullScreenAd<BusinessInterstitialTraits>;
template class BusinessFullScreenAd<BusinessRewardedVideoTraits>;

} // namespace TarnwickGames::MarloModule::Services::Applovin
