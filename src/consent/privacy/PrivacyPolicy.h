#pragma once

#include "core/debug/ModuleDebugger.h"
#include "core/lifecycle/Module.h"
#include "engine/animation/Animator.h"
#include "engine/platform/Network.h"

namespace TarnwickGames::PrivacyPolicyPopup {

/// How the texts are shown.
enum class RedirectMode : std::int32_t { InGamePopup, OpenWebpage };
constexpr auto NamesOf(RedirectMode) {
    return Engine::SequentialNames<RedirectMode>("InGamePopup", "OpenWebpage");
}

/// A popup that shows one markdown text under a title, and closes with an animation.
class PrivacyPolicyView final : public Engine::Component, public Engine::AnimationEventReceiver {
public:
    void Describe(Engine::Fields& fields) override;
    void DescribeAnimationEvents(Engine::AnimationEvents& events) override;

    const std::string& Title() const { return _title; }
    void SetTitle(std::string title) { _title = std::move(title); }
    /// The markdown source.
    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    /// What the close button does; a second press does nothing.
    void Close();
    /// The event at the end of the closing animation: destroys the popup.
    void OnClosed();
    bool CloseButtonHooked() const { return _closeButtonHooked; }

    Engine::Handle<Engine::Animator> animator;

protected:
    void OnCreate() override { _closeButtonHooked = true; }

private:
    std::string _title;
    std::string _text;
    bool _closeButtonHooked = false;
};

class PrivacyPolicyConfig final : public Orrin::ModuleConfig {
public:
    void Describe(Engine::Fields& fields) override;

    bool Enabled() const override { return enabled; }
    void SetEnabled(bool value) override { enabled = value; }
    /// Only the popup fetches its texts.
    bool InternetRequired() const override { return Mode == RedirectMode::InGamePopup; }
    bool ShouldShowInGamePopupConfig() const { return Mode == RedirectMode::InGamePopup; }
    bool ShouldShowWebpageConfig() const { return Mode == RedirectMode::OpenWebpage; }

    bool enabled = true;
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

    /// Where web pages open; the host sets it. Without one, the address is only logged.
    static void SetPageOpener(Engine::Action<const std::string&> opener);
    /// The size of the screen in points, which picks the popup's template.
    static void SetScreenSize(int width, int height);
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
    static void Show(const std::string& title, const std::string& text);
    static void OpenPage(const std::string& url);

    Orrin::SetResult _setResult;
    Engine::RoutineHandle _fetchRoutine;
    Engine::Action<const std::string&> _pageOpener;
    int _screenWidth = 0;
    int _screenHeight = 0;
    std::vector<Engine::Handle<PrivacyPolicyView>> _popups;
};

} // namespace TarnwickGames::PrivacyPolicyPopup
