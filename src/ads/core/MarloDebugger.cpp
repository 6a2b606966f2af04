/*
 * Fills the ads module's debug page with live entries. The required step adds the service and
 * no-ads entries and subscribes to the events of the five formats, which keep each format's last
 * ad record and last revenue record in its slots. The optional step builds one section per format
 * from a shared template and sets the format's own switches, caps and buttons around it. Entries
 * are given getters instead of values, so they follow the controllers, slots and configuration as
 * these change. Priority numbers order the entries, with a block of one hundred for each format.
 */
#include "ads/core/Marlo.h"

#include <fmt/ranges.h>

namespace TarnwickGames::MarloModule {
namespace {

// Thresholds of 100, 500 and 1000 read as "100,500,1000"; an empty list gives empty text.
std::string Joined(const std::vector<int>& values) {
    return fmt::format("{}", fmt::join(values, ","));
}

// Applies the reader only when there is a record. Until the first event of a format its slot is
// null, and the entry then shows empty text instead of dereferencing nothing.
template <class T>
std::string TextOf(const std::shared_ptr<T>& record, auto read) {
    return record ? fmt::format("{}", read(*record)) : std::string();
}

} // namespace

// The subscriptions are made here and not with the optional entries, so records are kept even when
// the optional step returns early for lack of a configuration.
void MarloDebugger::InitializeRequiredParameters() {
    ModuleDebugger::InitializeRequiredParameters();
    // The getter keeps this pointer, so the service has to live as long as the entry. With no
    // service registered, a text entry takes the same priority and says so.
    if (auto* service = Marlo::Service()) {
        AddRequiredView<bool>(
            std::string(service->ServiceName()), [service] { return service->Ready(); }, nullptr, Smallest + 5);
    } else {
        AddRequiredView<std::string>("Service", [] { return std::string("none registered"); }, nullptr, Smallest + 5);
    }
    AddRequiredView<bool>("NoAds", [] { return Marlo::NoAds(); }, nullptr, Smallest + 6);
    // Makes the two handlers of one format: the first replaces its last ad record, the second its
    // last revenue record, ignoring the ad record that comes along. Both hold a reference to the
    // slots, so what is passed in must be a member of this debugger and not a local.
    const auto keep = [this](Slots& slots) {
        return std::pair(Engine::Action<AdRecord>(this, [&slots](AdRecord record) { slots.data = std::move(record); }),
                         Engine::Action<AdRecord, AdRevenueRecord>(this, [&slots](AdRecord, AdRevenueRecord revenue) {
                             slots.revenue = std::move(revenue);
                         }));
    };
    const auto [bannerData, bannerRevenue] = keep(_banner);
    const auto [interstitialData, interstitialRevenue] = keep(_interstitial);
    const auto [rewardedData, rewardedRevenue] = keep(_rewardedVideo);
    const auto [appOpenData, appOpenRevenue] = keep(_appOpen);
    const auto [mrecData, mrecRevenue] = keep(_mrec);
    // The handlers have the same types for each format, so pairing one with another format's event
    // would compile and show the record in the wrong section.
    Marlo::Banner().AdDataObtained().Subscribe(bannerData);
    Marlo::Interstitial().AdDataObtained().Subscribe(interstitialData);
    Marlo::RewardedVideo().AdDataObtained().Subscribe(rewardedData);
    Marlo::AppOpen().AdDataObtained().Subscribe(appOpenData);
    Marlo::Mrec().AdDataObtained().Subscribe(mrecData);
    Marlo::Banner().RevenueDataObtained().Subscribe(bannerRevenue);
    Marlo::Interstitial().RevenueDataObtained().Subscribe(interstitialRevenue);
    Marlo::RewardedVideo().RevenueDataObtained().Subscribe(rewardedRevenue);
    Marlo::AppOpen().RevenueDataObtained().Subscribe(appOpenRevenue);
    Marlo::Mrec().RevenueDataObtained().Subscribe(mrecRevenue);
}

// Adds the entries that the formats have in common, at fixed offsets from the base: the retry
// count at 0, the state from 3 or 6, the records from 40, the threshold lists at 49 and 50, the
// load button at 60. The caller fills the gaps: the interstitial, with base 200, puts its switches
// at 201 and 202 and its show button at 261. The getters refer to the controller and the slots, so
// both must outlive the entries.
template <class TTraits, class TController>
void MarloDebugger::AddFormat(TController& controller, Slots& slots, std::string_view prefix,
                              std::string_view formatName, int base) {
    const auto name = [prefix](std::string_view entry) { return fmt::format("{}{}", prefix, entry); };
    const auto text = [this](std::string label, int priority, std::function<std::string()> getter) {
        AddOptionalView<std::string>(std::move(label), std::move(getter), nullptr, priority);
    };
    // The retry count and the lists carry the format's name in every section, the app-open one too.
    AddOptionalView<int>(
        fmt::format("{}RetryAttempt", formatName), [&controller] { return controller.RetryAttempt(); }, nullptr, base);
    // The capped formats list their two caps before their state.
    const int state = base + (TTraits::Capped ? 6 : 3);
    // With a base of 200 these three land on 206 to 208 for a capped format and on 203 to 205 for
    // another.
    AddOptionalView<bool>(name("IsLoading"), [&controller] { return controller.IsLoading(); }, nullptr, state);
    AddOptionalView<bool>(name("IsLoaded"), [&controller] { return controller.IsLoaded(); }, nullptr, state + 1);
    AddOptionalView<bool>(name("IsShowing"), [&controller] { return controller.IsShowing(); }, nullptr, state + 2);
    // Decided at compile time, so a controller type without a cooldown or a next show time still
    // fits this template.
    if constexpr (TTraits::Capped) {
        // A cooldown of zero or less counts as not capped, and the entry after this one shows it
        // as 0: -3.5 reads as false and 0.
        AddOptionalView<bool>(name("IsCapped"), [&controller] { return controller.Cooldown() > 0; }, nullptr, base + 9);
        AddOptionalView<double>(
            name("Cooldown"), [&controller] { return std::max(0.0, controller.Cooldown()); }, nullptr, base + 10);
        text(name("NextShowTime"), base + 11, [&controller] { return controller.NextShowTime().ToString(); });
    }
    // The getters keep a pointer to the slots and not the records themselves, so a record replaced
    // by a later event shows up without adding the entries again.
    const Slots* kept = &slots;
    text(name("Source"), base + 40, [kept] { return TextOf(kept->data, [](const AdDTO& ad) { return ad.Source; }); });
    text(name("Revenue"), base + 41,
         [kept] { return TextOf(kept->revenue, [](const AdRevenueDTO& revenue) { return revenue.Revenue(); }); });
    text(name("LoadingDuration"), base + 42,
         [kept] { return TextOf(kept->data, [](const AdDTO& ad) { return ad.LoadingDuration(); }); });
    text(name("WaterfallLatency"), base + 43,
         [kept] { return TextOf(kept->data, [](const AdDTO& ad) { return ad.WaterfallLatency; }); });
    text(name("Id"), base + 44, [kept] { return TextOf(kept->data, [](const AdDTO& ad) { return ad.Id; }); });
    text(name("Tag"), base + 45, [kept] { return TextOf(kept->data, [](const AdDTO& ad) { return ad.Tag; }); });
    text(name("CreativeId"), base + 46,
         [kept] { return TextOf(kept->data, [](const AdDTO& ad) { return ad.CreativeId; }); });
    text(name("Ecpm"), base + 47,
         [kept] { return TextOf(kept->revenue, [](const AdRevenueDTO& revenue) { return revenue.Ecpm(); }); });
    text(name("EcpmInDollar"), base + 48,
         [kept] { return TextOf(kept->revenue, [](const AdRevenueDTO& revenue) { return revenue.EcpmInDollar(); }); });
    text(fmt::format("{}EcpmEventThresholds", formatName), base + 49, [] {
        const auto config = Marlo::Config();
        return config ? Joined(TTraits::RevenueEvents(*config).ecpmThresholds) : std::string();
    });
    text(fmt::format("{}CumulativeRevenueEventThresholds", formatName), base + 50, [] {
        const auto config = Marlo::Config();
        return config ? Joined(TTraits::RevenueEvents(*config).cumulativeRevenueThresholds) : std::string();
    });
    AddOptionalButton(name("Load"), {this, [&controller] { controller.Load(); }}, base + 60);
}

// Without a configuration no optional entry is added at all, not even the buttons that do not read
// it.
void MarloDebugger::InitializeOptionalParameters() {
    const auto config = Marlo::Config();
    if (!config) {
        return;
    }
    // The getters below keep this raw pointer after the local handle is gone, so the configuration
    // object must live as long as the entries.
    MarloConfig* settings = config.get();
    // The pointer to member lets one helper serve all the switches and read the field anew each
    // time. The null argument stands where the test tag passes its setter, so these entries only
    // show their value.
    const auto flag = [this, settings](std::string name, bool MarloConfig::* member, int priority) {
        AddOptionalView<bool>(std::move(name), [settings, member] { return settings->*member; }, nullptr, priority);
    };
    const auto number = [this, settings](std::string name, int MarloConfig::* member, int priority) {
        AddOptionalView<int>(std::move(name), [settings, member] { return settings->*member; }, nullptr, priority);
    };
    AddOptionalButton("OpenDebugMenu", [] { Marlo::OpenDebugMenu(); }, 1);

    AddFormat<BannerTraits>(Marlo::Banner(), _banner, "Banner", "Banner", 100);
    flag("AutoLoadBannerAfterInit", &MarloConfig::AutoLoadBannerAfterInit, 101);
    flag("AutoShowBannerAfterLoad", &MarloConfig::AutoShowBannerAfterLoad, 102);
    // The tag is read at the press of the button, not when the button is added, so a tag entered
    // later applies to the next show.
    AddOptionalButton("BannerShow", {this, [this] { Marlo::Banner().Show(_testTag.value_or("")); }}, 161);
    AddOptionalButton("BannerHide", [] { Marlo::Banner().Hide(); }, 162);
    AddOptionalButton("BannerDestroy", [] { Marlo::Banner().Destroy(); }, 163);

    AddFormat<InterstitialTraits>(Marlo::Interstitial(), _interstitial, "Interstitial", "Interstitial", 200);
    flag("AutoLoadInterstitialAfterInit", &MarloConfig::AutoLoadInterstitialAfterInit, 201);
    flag("AutoLoadInterstitialAfterClose", &MarloConfig::AutoLoadInterstitialAfterClose, 202);
    number("FirstInterstitialShowCap", &MarloConfig::FirstInterstitialShowCap, 203);
    number("InterstitialShowCap", &MarloConfig::InterstitialShowCap, 204);
    AddOptionalButton("InterstitialShow", {this, [this] { Marlo::Interstitial().Show(_testTag.value_or("")); }}, 261);

    AddFormat<RewardedVideoTraits>(Marlo::RewardedVideo(), _rewardedVideo, "RewardedVideo", "RewardedVideo", 300);
    flag("AutoLoadRewardedVideoAfterInit", &MarloConfig::AutoLoadRewardedVideoAfterInit, 301);
    flag("AutoLoadRewardedVideoAfterClose", &MarloConfig::AutoLoadRewardedVideoAfterClose, 302);
    AddOptionalButton("RewardedVideoShow",
                      {this,
                       [this] {
                           Marlo::RewardedVideo().Show(
                               [] { Marlo::Instance().Logger().Info("Rewarded Video watched"); },
                               [] { Marlo::Instance().Logger().Info("Rewarded Video aborted"); },
                               _testTag.value_or(""));
                       }},
                      361);

    // The app-open section carries no prefix on its state, records and buttons.
    AddFormat<AppOpenTraits>(Marlo::AppOpen(), _appOpen, "", "AppOpen", 400);
    // The switches and caps of this section fill 402 to 405, right below the state entries, which
    // start at 406 for a capped format.
    flag("AutoLoadAppOpenAfterInit", &MarloConfig::AutoLoadAppOpenAfterInit, 402);
    flag("AutoLoadAppOpenAfterClose", &MarloConfig::AutoLoadAppOpenAfterClose, 403);
    number("FirstAppOpenShowCap", &MarloConfig::FirstAppOpenShowCap, 404);
    number("AppOpenShowCap", &MarloConfig::AppOpenShowCap, 405);
    AddOptionalButton("Show", {this, [this] { Marlo::AppOpen().Show(_testTag.value_or("")); }}, 461);

    AddFormat<MrecTraits>(Marlo::Mrec(), _mrec, "Mrec", "Mrec", 500);
    flag("AutoLoadMrecAfterInit", &MarloConfig::AutoLoadMrecAfterInit, 501);
    AddOptionalButton("MrecShow", {this, [this] { Marlo::Mrec().Show(_testTag.value_or("")); }}, 561);
    AddOptionalButton("MrecHide", [] { Marlo::Mrec().Hide(); }, 562);
    AddOptionalButton("MrecDestroy", [] { Marlo::Mrec().Destroy(); }, 563);

    // This entry has a setter, so its value can be changed from the page. The one tag is shared by
    // the show buttons of all five formats.
    AddOptionalView<std::string>(
        "TestTag", [this] { return _testTag.value_or(""); }, [this](std::string tag) { _testTag = std::move(tag); },
        600);
    AddOptionalButton("ClearTestTag", {this, [this] { _testTag.reset(); }}, 601);
    AddOptionalView<bool>("FirstSession", [] { return Marlo::FirstSession(); }, nullptr, 602);
    flag("CumulativeEcpmEvents", &MarloConfig::CumulativeEcpmEvents, 608);
    number("MaxEcpmThreshold", &MarloConfig::MaxEcpmThreshold, 609);
    flag("SendEcpmEventsToAdjust", &MarloConfig::SendEcpmEventsToAdjust, 611);
    flag("SendAdRevenueEventsToAdjust", &MarloConfig::SendAdRevenueEventsToAdjust, 612);
    flag("SendEcpmEventsToFirebase", &MarloConfig::SendEcpmEventsToFirebase, 613);
    flag("SendAdRevenueEventsToFirebase", &MarloConfig::SendAdRevenueEventsToFirebase, 614);
    flag("OpenMediationDebuggerOnTestDevices", &MarloConfig::OpenMediationDebuggerOnTestDevices, 617);
}

} // namespace TarnwickGames::MarloModule
