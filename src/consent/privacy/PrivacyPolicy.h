#pragma once

#include "consent/privacy/MarkdownText.h"
#include "core/debug/ModuleDebugger.h"
#include "core/lifecycle/Module.h"
#include "engine/animation/Animator.h"
#include "engine/platform/Network.h"
#include "engine/ui/Selectable.h"

namespace TarnwickGames::PrivacyPolicyPopup {

/// How the texts are shown.
enum class RedirectMode : std::int32_t { InGamePopup, OpenWebpage };
constexpr auto NamesOf(RedirectMode) {
    return Engine::SequentialNames<RedirectMode>("InGamePopup", "OpenWebpage");
}

/// A popup that shows one markdown text under a title, and closes with an animation. A tap on a link of the text
/// goes to the link handler.
class PrivacyPolicyView final : public Engine::Component,
                                public Engine::AnimationEventReceiver,
                                public Engine::IPointerClickHandler {
public:
    void Describe(Engine::Fields& fields) override;
    void DescribeAnimationEvents(Engine::AnimationEvents& events) override;

    const std::string& Title() const { return _title; }
    /// Also shown by the title label.
    void SetTitle(std::string title);
    /// The markdown source.
    const std::string& Text() const { return _text; }
    /// Also rendered by the markdown renderer.
    void SetText(std::string text);

    /// What the close button does; a second press does nothing.
    void Close();
    /// The event at the end of the closing animation: destroys the popup.
    void OnClosed();
    bool CloseButtonHooked() const { return _closeButtonHooked; }
    /// Finds the link of the rendered text under the tap.
    void OnPointerClick(Engine::PointerEventData& data) override;

    Engine::Handle<Engine::Text> title;
    Engine::Handle<MarkdownText> markdownRenderer;
    Engine::Handle<Engine::Button> closeButton;
    Engine::Handle<Engine::Animator> animator;

protected:
    void OnCreate() override;

private:
    std::string _title;
    std::string _text;
    bool _closeButtonHooked = false;
};

/// What a tap on a link of the privacy texts does: "privacy" and "terms" show those texts, any other address opens
/// as a web page.
void OpenPrivacyLink(std::string_view address);

class PrivacyPolicyConfig final : public Orrin::SwitchedModuleConfig {
public:
    void Describe(Engine::Fields& fields) override;

    /// Only the popup fetches its texts.
    bool InternetRequired() const override { return Mode == RedirectMode::InGamePopup; }
    bool ShouldShowInGamePopupConfig() const { return Mode == RedirectMode::InGamePopup; }
    bool ShouldShowWebpageConfig() const { return Mode == RedirectMode::OpenWebpage; }

    RedirectMode Mode = RedirectMode::InGamePopup;
    /// Seconds that the start-up fetch of both texts may take.
    float fetchRequestTimeout = 2.5f;
    Engine::Handle<PrivacyPolicyView> portraitTemplate;
    Engine::Handle<PrivacyPolicyView> wideScreenTemplate;
    std::string privacyPolicyTextFetchURL;
    std::string termsAndConditionsTextFetchURL;
    std::string privacyPolicyURL;
    std::string termsAndConditionsURL;
    std::string privacyPolicyText;
    std::string termsAndConditionsText;
};

class PrivacyPolicy;

class PrivacyPolicyDebugger final
    : public Orrin::ModuleDebugger<PrivacyPolicyDebugger, PrivacyPolicy, PrivacyPolicyConfig> {
private:
    void InitializeOptionalParameters() override;
};

/// Shows the privacy policy and the terms, in a popup that renders their markdown or as web pages. In popup mode the
/// start fetches both texts once, within `fetchRequestTimeout`.
class PrivacyPolicy final : public Orrin::Module<PrivacyPolicy, PrivacyPolicyConfig, PrivacyPolicyDebugger> {
public:
    static constexpr std::string_view TimeoutContext = "PrivacyPolicy";

    Utilities::Logger& Logger() override;

    static void DisplayPrivacyPolicy();
    static void DisplayTermsAndConditions();
    static std::string PrivacyPolicyText();
    static std::string TermsAndConditionsText();
    /// The page addresses, trimmed.
    static std::string PrivacyPolicyURL();
    static std::string TermsAndConditionsURL();
    /// Opens a web page with the page opener.
    static void OpenPage(const std::string& url);
    /// The popups shown so far that still exist.
    static std::vector<PrivacyPolicyView*> OpenPopups();

private:
    struct Fetch {
        bool done = false;
        Engine::WebResponse response;
    };

    void OnInitialize(Orrin::SetResult setResult) override;
    Engine::Routine FetchTexts();
    /// Nothing for a blank address.
    std::shared_ptr<Fetch> StartFetch(const std::string& url);
    void OnTimeout();
    /// Shows the text that the member of the configuration holds.
    static void Show(const std::string& title, std::string PrivacyPolicyConfig::* text);

    Orrin::SetResult _setResult;
    Engine::RoutineHandle _fetchRoutine;
    std::vector<Engine::Handle<PrivacyPolicyView>> _popups;
};

} // namespace TarnwickGames::PrivacyPolicyPopup
