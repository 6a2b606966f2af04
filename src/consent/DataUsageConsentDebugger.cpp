/*
 * Fills the debug page of the consent module. The required views show the manager's current
 * answers, and the optional ones add buttons that set consent, print the decoded strings or open
 * the forms. The views of the stored and decoded consent are added only once the module reports
 * that it is ready. Entries that need the consent service are left out when there is none.
 */
#include "consent/DataUsageConsentDebugger.h"

#include "consent/DataUsageConsentManager.h"

namespace TarnwickGames::DataUsageConsent {
namespace {

using Manager = DataUsageConsentManager;

/// Every id followed by ";".
template <class Ids>
std::string Listed(const Ids& ids) {
    // Ids 2 and 7 give "2;7;", and an empty set gives an empty text.
    std::string text;
    for (const auto id : ids) {
        text += fmt::format("{};", id);
    }
    return text;
}

} // namespace

void DataUsageConsentDebugger::InitializeRequiredParameters() {
    ModuleDebugger::InitializeRequiredParameters();
    if (IDataUsageConsentService* service = Manager::Service()) {
        // The label is read once, here, but the getter asks the manager for its service at each
        // reading, so the value stays current.
        AddRequiredView<bool>(
            std::string(service->Name()), [] { return Manager::Service()->Ready(); }, nullptr, Smallest + 5);
    }
    AddRequiredView<std::string>(
        "UserAdTracking", [] { return std::string(Engine::NameOf(Manager::UserAdTracking())); }, nullptr,
        Smallest + 11);
    AddRequiredView<std::string>(
        "CurrentArea", [] { return std::string(Engine::NameOf(Manager::CurrentArea())); }, nullptr, Smallest + 12);
    AddRequiredView<bool>(
        "GeoLocationFetchingFailed", [] { return Manager::GeoLocationFetchingFailed(); }, nullptr, Smallest + 14);
    AddRequiredView<bool>(
        "IsConsentRequiredInThisLocationFromCmp", [] { return Manager::IsConsentRequiredInThisLocationFromCmp(); },
        nullptr, Smallest + 15);
    AddRequiredView<bool>(
        "ShouldCollectConsentFromCmp", [] { return Manager::ShouldCollectConsentFromCmp(); }, nullptr, Smallest + 16);
    // The consent maps are read when this callback runs, not while the page is being set up. The
    // callback ignores the result it is given.
    Module().WhenReady({this, [this](Orrin::InitializationResult) { AddDecodedViews(); }});
}

void DataUsageConsentDebugger::InitializeOptionalParameters() {
    AddOptionalButton("SetUserConsentToYes", [] { Manager::SetUserConsent(UserResponse::Yes); }, 0);
    AddOptionalButton("SetUserConsentToNo", [] { Manager::SetUserConsent(UserResponse::No); }, 0);
    AddOptionalButton("SetUserConsentToUnknown", [] { Manager::SetUserConsent(UserResponse::Unknown); }, 0);
    AddOptionalView<std::string>(
        "GeoLocationDetectionMethod",
        [] {
            // Without a configuration the view shows an empty text.
            const auto config = ModuleConfig();
            return config ? std::string(Engine::NameOf(config->GeoLocationDetectionMethod)) : std::string();
        },
        nullptr, Smallest + 100);
    // False can mean that the popup is switched off or that there is no configuration.
    AddOptionalView<bool>(
        "PreATTPopupEnabled", [] { return ModuleConfig() && ModuleConfig()->PreATTPopupEnabled; }, nullptr,
        Smallest + 101);
    // The check is made once, while the page is built. An unknown country or region shows as an
    // empty text.
    if (Manager::Service()) {
        AddOptionalView<std::string>(
            "CountryCode", [] { return Manager::CountryCode().value_or(""); }, nullptr, Smallest + 17);
        AddOptionalView<std::string>(
            "RegionCode", [] { return Manager::RegionCode().value_or(""); }, nullptr, Smallest + 18);
        AddOptionalButton("LogTCFData", [] { Manager::Service()->LogTCFData(); }, Smallest + 300);
        AddOptionalButton("LogACData", [] { Manager::Service()->LogACData(); }, Smallest + 301);
        AddOptionalButton("ShowBasicConsentForm", [] { Manager::ShowBasicConsentForm(); }, Smallest + 302);
        AddOptionalButton("ShowAdvancedConsentForm", [] { Manager::ShowAdvancedConsentForm(); }, Smallest + 303);
    }
}

void DataUsageConsentDebugger::AddDecodedViews() {
    // Each stored entry takes the next key, so 100 entries use Smallest + 300 to Smallest + 399,
    // just below the views of the decoded strings.
    int key = Smallest + 300;
    for (const auto& [templateId, granted] : Manager::StoredConsentMap()) {
        // The getter keeps its own copy of the answer, so it doesn't depend on the map later, and
        // it shows the state at the time the view was added.
        AddRequiredView<bool>(templateId, [granted] { return granted; }, nullptr, key++);
    }
    if (const auto& tcf = Manager::TcfMap()) {
        const Tcf::CoreSegment& core = tcf->core;
        // Turns a finished text into a getter that owns it, so the views keep nothing of the
        // decoded string. When there is no decoded string, none of these four views appear.
        const auto fixed = [](std::string text) { return [text] { return text; }; };
        AddRequiredView<std::string>("VendorConsents", fixed(Listed(core.vendorConsents.Ids())), nullptr,
                                     Smallest + 400);
        AddRequiredView<std::string>("VendorLegitimateInterests", fixed(Listed(core.vendorLegitimateInterests.Ids())),
                                     nullptr, Smallest + 401);
        AddRequiredView<std::string>("PurposeConsents", fixed(Listed(core.purposesConsent.Ids())), nullptr,
                                     Smallest + 402);
        AddRequiredView<std::string>("PurposeLegitimateInterests", fixed(Listed(core.purposesLITransparency.Ids())),
                                     nullptr, Smallest + 403);
    }
    if (const auto& atp = Manager::AtpMap()) {
        AddRequiredView<std::string>("ATPs", [text = Listed(*atp)] { return text; }, nullptr, Smallest + 404);
    }
}

} // namespace TarnwickGames::DataUsageConsent
