#pragma once

#include "engagement/localization/DataStores.h"
#include "engagement/localization/LocalizedView.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/ui/MethodCalls.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace TarnwickGames::DataUsageConsent {

/// The root of a consent popup: it tells the consent manager when the user is done with it.
class ConsentPromptViewBase : public Engine::Component {
public:
    virtual void Initialize() = 0;
    /// Calls OnPromptDismissed when it is set.
    void NotifyPromptDismissed();

    Engine::Action<> OnPromptDismissed;
};

/// The built-in notice: a greeting, a text with links to the privacy policy and the terms, and one button that
/// confirms. Confirming stores Yes and plays the closing animation, whose last event dismisses the prompt.
class DetailedConsentView final : public ConsentPromptViewBase,
                                  public Engine::AnimationEventReceiver,
                                  public Engine::IPointerClickHandler,
                                  public Engine::UiMethodReceiver {
public:
    static constexpr std::string_view PrivacyLinkId = "privacy";
    static constexpr std::string_view TermsLinkId = "terms";

    void Describe(Engine::Fields& fields) override;
    void DescribeAnimationEvents(Engine::AnimationEvents& events) override;
    /// Offers OpenPrivacyPolicy and OpenTermsAndConditions to the template's buttons.
    void DescribeUiMethods(Engine::UiMethods& methods) override;
    /// The template's check when it is edited: logs what is missing.
    void OnValidate() const;

    /// Fills the product name into the greeting and hooks the button.
    void Initialize() override;
    /// What the OK button does.
    void Confirm();
    /// The event at the end of the closing animation.
    void OnClose();
    /// Finds the link of the notice under the tap.
    void OnPointerClick(Engine::PointerEventData& data) override;
    /// What a tap on a link of the notice does; any other id does nothing.
    static void OnLinkClicked(std::string_view linkId);
    void OpenPrivacyPolicy();
    void OpenTermsAndConditions();

    /// Whether the button answers taps.
    bool ButtonHooked() const { return _buttonHooked; }

    Engine::Handle<Engine::Animator> popupAnimator;
    Engine::Handle<Engine::Text> thanksForDownloadingText;
    /// Rich text; its links are "<link="id">...</link>".
    Engine::Handle<Engine::Text> consentText;
    Engine::Handle<Engine::Button> okButton;

protected:
    void OnDisable() override;

private:
    bool _buttonHooked = false;
    bool _dismissed = false;
};

/// Fills the texts of the built-in notice from the popup's own language data, and again on every change of language.
class DataConsentLocalizedView final : public Localization::LocalizedViewBase {
public:
    /// The company named by the notice's longer text.
    static constexpr std::string_view CompanyName = "Vantari";

    void Describe(Engine::Fields& fields) override;
    /// The template's check when it is edited: logs what is missing through the consent manager's logger.
    void OnValidate() const;

    std::shared_ptr<Localization::BaseDataStore> dataStore;
    Engine::Handle<Engine::Text> ThanksForDownloadingText;
    Engine::Handle<Engine::Text> DataConsentCheckText;
    Engine::Handle<Engine::Text> ConfirmAndPlayText;

protected:
    void Initialize() override;
    void OnFontChange(const std::shared_ptr<Engine::Font>& font) override;
    void OnLanguageChange() override;
};

/// The texts of the built-in notice in one language, from the eight keys of the popup's language data.
struct ConsentTexts {
    std::string thanksForDownloading;
    std::string confirmButton;
    /// Empty when a key that the notice needs is missing: the notice then keeps what it had.
    std::optional<std::string> notice;
};

/// Builds the texts. `text` reads a key, empty for one that is missing. A notice whose placeholders do not fit is
/// logged at Fatal and left out.
ConsentTexts BuildConsentTexts(const std::function<std::string(std::string_view key)>& text, bool useNativeTexts,
                               std::string_view productName, std::string_view companyName, int ageRestriction);

/// A link of the notice's rich text: green, bold, and known by its id.
std::string ConsentLink(std::string_view id, std::string_view text);

/// The id of the link that holds the character at `index` of the rich text, or nothing.
std::optional<std::string> LinkAt(std::string_view richText, std::size_t index);

} // namespace TarnwickGames::DataUsageConsent
