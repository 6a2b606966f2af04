/*
 * Provides the privacy policy and the terms, as popups in the game or as web pages, depending on
 * the configured mode. In popup mode OnInitialize fills empty texts from the shipped files and
 * starts FetchTexts, which replaces them in the config with the web's answers unless OnTimeout
 * ends it early. Show later puts a text from the config into a PrivacyPolicyView, whose links lead
 * back here through OpenPrivacyLink. The start, the routine and the timeout share _setResult, and
 * whichever reports first empties it.
 */
#include "consent/privacy/PrivacyPolicy.h"

#include "core/logging/Logger.h"
#include "core/managers/RoutineManager.h"
#include "core/managers/TimeoutManager.h"
#include "engine/base/Strings.h"
#include "engine/platform/AddressOpener.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneObject.h"

namespace TarnwickGames::PrivacyPolicyPopup {
namespace {

using Orrin::InitializationResult;
using Orrin::Managers::TimeoutManager;

constexpr std::string_view OfflinePrivacyText =
    "WARNING: YOU ARE IN OFFLINE MODE AND\nNO PRIVACY POLICY TEXT FOUND IN CONFIG\nPLEASE ENTER PP TEXT";
constexpr std::string_view OfflineTermsText =
    "WARNING: YOU ARE IN OFFLINE MODE AND\nNO TERMS AND CONDITIONS TEXT FOUND IN CONFIG\nPLEASE ENTER TC TEXT";

// Removes spaces and the control characters from tab to carriage return at both ends and keeps
// those in between: " a b\n" becomes "a b". A text of blanks alone becomes empty, which StartFetch
// takes as no address.
std::string Trimmed(std::string_view text) {
    const auto blank = [](char letter) { return letter == ' ' || (letter >= '\t' && letter <= '\r'); };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

constexpr std::string_view ShippedPrivacyText = "StreamingAssets/PrivacyPolicy.md";
constexpr std::string_view ShippedTermsText = "StreamingAssets/TermsAndConditions.md";

/// A text left empty in the configuration shows the one shipped with the game, when there is one.
void FillShippedTexts(PrivacyPolicyConfig& config) {
    if (config.privacyPolicyText.empty()) {
        config.privacyPolicyText = Engine::Resources::LoadBytes(ShippedPrivacyText).value_or("");
    }
    if (config.termsAndConditionsText.empty()) {
        config.termsAndConditionsText = Engine::Resources::LoadBytes(ShippedTermsText).value_or("");
    }
}

} // namespace

void PrivacyPolicyView::Describe(Engine::Fields& fields) {
    fields.Add("title", title);
    fields.Add("markdownRenderer", markdownRenderer);
    fields.Add("closeButton", closeButton);
    fields.Add("animator", animator);
}

// The flag is set even when the template has no button, so that Close still works when something
// else calls it.
void PrivacyPolicyView::OnCreate() {
    _closeButtonHooked = true;
    if (Engine::Button* button = closeButton.Get()) {
        button->OnClick().Subscribe({this, &PrivacyPolicyView::Close});
    }
}

// The title is kept in the view even when the template has no label to show it.
void PrivacyPolicyView::SetTitle(std::string text) {
    _title = std::move(text);
    if (Engine::Text* label = title.Get()) {
        label->SetText(_title);
    }
}

void PrivacyPolicyView::SetText(std::string text) {
    _text = std::move(text);
    if (MarkdownText* renderer = markdownRenderer.Get()) {
        renderer->SetSource(_text);
    }
}

// Goes from the renderer to the text component it fills, because that one knows which link lies
// under the tap. A missing part or a tap beside the links does nothing.
void PrivacyPolicyView::OnPointerClick(Engine::PointerEventData& data) {
    const MarkdownText* renderer = markdownRenderer.Get();
    const Engine::Text* text = renderer ? renderer->Target() : nullptr;
    if (const auto link = text ? text->FindLink(data.position) : std::nullopt) {
        OpenPrivacyLink(*link);
    }
}

// "privacy" and "terms" are reserved ids, so a link in one document can open the other. Any other
// value is taken as a page address and trimmed first.
void OpenPrivacyLink(std::string_view address) {
    if (address == "privacy") {
        PrivacyPolicy::DisplayPrivacyPolicy();
    } else if (address == "terms") {
        PrivacyPolicy::DisplayTermsAndConditions();
    } else {
        PrivacyPolicy::OpenPage(Trimmed(address));
    }
}

// An animated template has to fire an event of this name at the end of its closing animation;
// Close leaves the destruction of the popup to it.
void PrivacyPolicyView::DescribeAnimationEvents(Engine::AnimationEvents& events) {
    events.Add("OnClosed", this, &PrivacyPolicyView::OnClosed);
}

// Works once for each view. The flag is cleared and the button released before the animation
// starts, so a second tap during the animation does not trigger it again.
void PrivacyPolicyView::Close() {
    if (!_closeButtonHooked) {
        return;
    }
    _closeButtonHooked = false;
    if (Engine::Button* button = closeButton.Get()) {
        button->OnClick().Unsubscribe({this, &PrivacyPolicyView::Close});
    }
    if (Engine::Animator* closing = animator.Get()) {
        closing->SetTrigger("close");
    } else {
        OnClosed(); // a template without an animation closes at once
    }
}

// Destroys the scene object that holds the view. Nothing is reported to PrivacyPolicy, which looks
// through its handles for views that are gone.
void PrivacyPolicyView::OnClosed() {
    Engine::Destroy(Owner());
}

void PrivacyPolicyConfig::Describe(Engine::Fields& fields) {
    ModuleConfig::Describe(fields);
    fields.Add("Enabled", enabled);
    fields.Add("Mode", Mode);
    fields.Add("fetchRequestTimeout", fetchRequestTimeout);
    fields.Add("portraitTemplate", portraitTemplate);
    fields.Add("wideScreenTemplate", wideScreenTemplate);
    fields.Add("privacyPolicyTextFetchURL", privacyPolicyTextFetchURL);
    fields.Add("termsAndConditionsTextFetchURL", termsAndConditionsTextFetchURL);
    fields.Add("privacyPolicyURL", privacyPolicyURL);
    fields.Add("termsAndConditionsURL", termsAndConditionsURL);
    fields.Add("privacyPolicyText", privacyPolicyText);
    fields.Add("termsAndConditionsText", termsAndConditionsText);
}

void PrivacyPolicyDebugger::InitializeOptionalParameters() {
    AddOptionalButton("DisplayPrivacyPolicy", [] { PrivacyPolicy::DisplayPrivacyPolicy(); }, 0);
    AddOptionalButton("DisplayTermsAndConditions", [] { PrivacyPolicy::DisplayTermsAndConditions(); }, 0);
}

Utilities::Logger& PrivacyPolicy::Logger() {
    return Utilities::LogManager::GetLogger("PrivacyPolicy");
}

// Takes over the callback for the result and uses it at most once, either here or at the end of
// the fetch. The mode for web pages needs no request, so it reports success at once.
void PrivacyPolicy::OnInitialize(Orrin::SetResult setResult) {
    _setResult = std::move(setResult);
    const auto config = Config();
    if (config->Mode == RedirectMode::OpenWebpage) {
        Logger().Info("Using Offline mode");
        if (config->privacyPolicyText.empty()) {
            config->privacyPolicyText = OfflinePrivacyText;
        }
        if (config->termsAndConditionsText.empty()) {
            config->termsAndConditionsText = OfflineTermsText;
        }
        std::exchange(_setResult, nullptr)(InitializationResult::Initialized);
        return;
    }
    // Done before the fetch, so that a failed request or a timeout leaves the shipped text in
    // place.
    FillShippedTexts(*config);
    if (auto* timeouts = TimeoutManager::Instance()) {
        // The context has to exist before FetchTexts listens to it.
        timeouts->CreateContext(std::string(TimeoutContext), config->fetchRequestTimeout);
    }
    _fetchRoutine = Orrin::Routines::Extensions::Start(FetchTexts());
}

namespace {

/// A policy is a few pages of text; a longer answer is not one.
constexpr std::size_t MaxTextBytes = 512 * 1024;

} // namespace

// Returns null for a blank address, which FetchTexts tells apart from a request that failed. The
// callback and the waiting routine share the Fetch, so it stays alive for a late answer even when
// the routine has been stopped.
std::shared_ptr<PrivacyPolicy::Fetch> PrivacyPolicy::StartFetch(const std::string& url) {
    if (Trimmed(url).empty()) {
        return nullptr;
    }
    auto fetch = std::make_shared<Fetch>();
    Engine::Network::Send({.url = Trimmed(url), .headers = {}, .timeout = 60, .maxBytes = MaxTextBytes},
                          {this, [fetch](const Engine::WebResponse& response) {
                               fetch->response = response;
                               fetch->done = true;
                           }});
    return fetch;
}

// Loads both texts and reports the result. A text is replaced only by a successful answer;
// otherwise the config keeps what it had.
Engine::Routine PrivacyPolicy::FetchTexts() {
    if (auto* timeouts = TimeoutManager::Instance()) {
        timeouts->StartListeningForTimeout(TimeoutContext, {this, &PrivacyPolicy::OnTimeout});
    }
    const auto config = Config();
    // Both requests are sent before the first wait, so they run side by side. With answers after 2
    // and 3 seconds, the routine waits about 3 seconds, not 5.
    const std::shared_ptr<Fetch> privacy = StartFetch(config->privacyPolicyTextFetchURL);
    const std::shared_ptr<Fetch> terms = StartFetch(config->termsAndConditionsTextFetchURL);

    if (privacy) {
        co_await Engine::WaitUntil{[privacy] { return privacy->done; }};
        if (privacy->response.Succeeded()) {
            config->privacyPolicyText = privacy->response.body;
        } else {
            Logger().Error("Privacy Policy couldn't be fetched");
        }
    } else if (config->privacyPolicyText.empty()) {
        Logger().Error("Privacy Policy URL is invalid");
    } else {
        Logger().Warn("Privacy Policy URL is invalid, using default text");
    }

    if (terms) {
        co_await Engine::WaitUntil{[terms] { return terms->done; }};
        if (terms->response.Succeeded()) {
            config->termsAndConditionsText = terms->response.body;
        } else {
            Logger().Error("Terms and conditions couldn't be fetched");
        }
    } else if (config->termsAndConditionsText.empty()) {
        Logger().Error("Terms and conditions URL is invalid");
    } else {
        Logger().Warn("Terms and conditions URL is invalid, using default text");
    }

    // Ends the listening before success is reported; a later timeout would otherwise still set a
    // failure reason.
    if (auto* timeouts = TimeoutManager::Instance()) {
        timeouts->StopListeningForTimeout(TimeoutContext, {this, &PrivacyPolicy::OnTimeout});
    }
    // Failed requests and blank addresses are logged but still end in Initialized. Only a timeout
    // makes the start fail.
    if (_setResult) {
        std::exchange(_setResult, nullptr)(InitializationResult::Initialized);
    }
}

// Stops the routine first, so it cannot go on to report success. A privacy text that had already
// arrived stays in the config, even when the terms did not make it.
void PrivacyPolicy::OnTimeout() {
    _fetchRoutine.Stop();
    if (auto* timeouts = TimeoutManager::Instance()) {
        timeouts->StopListeningForTimeout(TimeoutContext, {this, &PrivacyPolicy::OnTimeout});
    }
    // Set before the callback runs, so the reason is already in place when the failure is
    // reported.
    SetFailureReason(Orrin::FailureReason::Timeout);
    if (_setResult) {
        std::exchange(_setResult, nullptr)(InitializationResult::FailedToInitialize);
    }
}

// Without a config this takes the path to Show, which then returns without opening anything.
void PrivacyPolicy::DisplayPrivacyPolicy() {
    const auto config = Config();
    if (config && config->Mode == RedirectMode::OpenWebpage) {
        OpenPage(PrivacyPolicyURL());
    } else {
        Show("Privacy Policy", &PrivacyPolicyConfig::privacyPolicyText);
    }
}

void PrivacyPolicy::DisplayTermsAndConditions() {
    const auto config = Config();
    if (config && config->Mode == RedirectMode::OpenWebpage) {
        OpenPage(TermsAndConditionsURL());
    } else {
        Show("Terms & Conditions", &PrivacyPolicyConfig::termsAndConditionsText);
    }
}

// Returns the text as it stands now: until the fetch has finished, that may still be the
// configured or shipped one. Without a config it is empty.
std::string PrivacyPolicy::PrivacyPolicyText() {
    const auto config = Config();
    return config ? config->privacyPolicyText : std::string();
}

std::string PrivacyPolicy::TermsAndConditionsText() {
    const auto config = Config();
    return config ? config->termsAndConditionsText : std::string();
}

std::string PrivacyPolicy::PrivacyPolicyURL() {
    const auto config = Config();
    return config ? Trimmed(config->privacyPolicyURL) : std::string();
}

std::string PrivacyPolicy::TermsAndConditionsURL() {
    const auto config = Config();
    return config ? Trimmed(config->termsAndConditionsURL) : std::string();
}

// Lists the popups from the oldest to the newest and leaves out the closed ones. The pointers do
// not keep the views alive, so they are for immediate use and not for storing.
std::vector<PrivacyPolicyView*> PrivacyPolicy::OpenPopups() {
    std::vector<PrivacyPolicyView*> open;
    for (const auto& popup : Instance()._popups) {
        if (PrivacyPolicyView* view = popup.Get()) {
            open.push_back(view);
        }
    }
    return open;
}

// Takes a pointer to the config's member instead of the text itself, because the text may only be
// filled in by FillShippedTexts below. Each call opens a new popup, even when one with the same
// title is still open.
void PrivacyPolicy::Show(const std::string& title, std::string PrivacyPolicyConfig::* text) {
    PrivacyPolicy& module = Instance();
    const auto config = Config();
    if (!config) {
        return;
    }
    FillShippedTexts(*config); // a start that failed offline has not read them
    const Engine::Vec2 screen = Engine::Screen::Instance().size;
    // A square screen counts as portrait: 1920 by 1080 takes the wide template, 1000 by 1000 the
    // portrait one.
    const bool wide = screen.x > screen.y;
    const PrivacyPolicyView* original = (wide ? config->wideScreenTemplate : config->portraitTemplate).Get();
    if (!original) {
        module.Logger().Error(fmt::format("{} has no template to show", title));
        return;
    }
    PrivacyPolicyView& popup = Engine::Instantiate(*original);
    popup.SetTitle(title);
    popup.SetText((*config).*text);
    // Drops the handles of closed popups before the new one is added, so the list does not grow
    // with each popup that was ever opened.
    std::erase_if(module._popups, [](const Engine::Handle<PrivacyPolicyView>& handle) { return !handle.Get(); });
    module._popups.emplace_back(&popup);
}

void PrivacyPolicy::OpenPage(const std::string& url) {
    PrivacyPolicy& module = Instance();
    module.Logger().Info(fmt::format("Opening {}", url));
    Engine::OpenAddress(url);
}

} // namespace TarnwickGames::PrivacyPolicyPopup
