/*
 * Runs the built-in consent notice from its localized texts to its dismissal.
 * DataConsentLocalizedView reads the language data, and BuildConsentTexts turns it into a
 * greeting, a button label and a notice whose links carry ids. DetailedConsentView looks up the id
 * under a tap and opens the matching page. The button leads to Confirm, which stores Yes, and from
 * there to OnClose, which notifies the listener once. Initialize has to run first, because Confirm
 * does nothing until the button counts as hooked.
 */
#include "consent/popups/ConsentPrompt.h"

#include "consent/DataUsageConsentManager.h"
#include "consent/privacy/PrivacyPolicy.h"
#include "core/logging/Logger.h"
#include "engagement/localization/LocalizeHelpers.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Runtime.h"

namespace TarnwickGames::DataUsageConsent {

using PrivacyPolicyPopup::PrivacyPolicy;

void ConsentPromptViewBase::NotifyPromptDismissed() {
    OnPromptDismissed();
}

void DetailedConsentView::Describe(Engine::Fields& fields) {
    fields.Add("popupAnimator", popupAnimator);
    fields.Add("thanksForDownloadingText", thanksForDownloadingText);
    fields.Add("consentText", consentText);
    fields.Add("okButton", okButton);
}

// The closing animation has to fire an event of exactly this name. When there is an animator,
// Confirm leaves the dismissal to that event, so without it the prompt would stay open.
void DetailedConsentView::DescribeAnimationEvents(Engine::AnimationEvents& events) {
    events.Add("OnClose", this, &DetailedConsentView::OnClose);
}

void DetailedConsentView::DescribeUiMethods(Engine::UiMethods& methods) {
    methods.Add("OpenPrivacyPolicy", this, &DetailedConsentView::OpenPrivacyPolicy);
    methods.Add("OpenTermsAndConditions", this, &DetailedConsentView::OpenTermsAndConditions);
}

void DetailedConsentView::OnValidate() const {
    if (!thanksForDownloadingText) {
        Engine::Log::Warning("thanksForDownloadingText is null, is there a missing reference?");
    }
    if (!consentText) {
        Engine::Log::Error("consentText cannot be null.");
    }
    if (!okButton) {
        Engine::Log::Error("okButton; 'Confirm Button' cannot be null.");
    }
    if (!popupAnimator) {
        Engine::Log::Error("popupAnimator component is missing.");
    }
}

// Uses the greeting's present text as the pattern for the product name, so it has to run while the
// placeholder is still there. A second call does not subscribe the button again, because
// _buttonHooked is already set.
void DetailedConsentView::Initialize() {
    if (Engine::Text* greeting = thanksForDownloadingText.Get()) {
        greeting->SetText(
            Utilities::FormatText(greeting->GetText(), Engine::Runtime::Current().Host().application.productName));
    }
    if (Engine::Button* button = okButton.Get(); button && !_buttonHooked) {
        button->OnClick().Subscribe({this, &DetailedConsentView::Confirm});
    }
    // Set even when the template has no button, so that Confirm still works when something else
    // calls it.
    _buttonHooked = true;
}

// Undoes the subscription of Initialize. Afterwards Confirm ignores calls until Initialize has run
// again.
void DetailedConsentView::OnDisable() {
    if (Engine::Button* button = okButton.Get(); button && _buttonHooked) {
        button->OnClick().Unsubscribe({this, &DetailedConsentView::Confirm});
    }
    _buttonHooked = false;
}

void DetailedConsentView::OnPointerClick(Engine::PointerEventData& data) {
    const Engine::Text* notice = consentText.Get();
    if (const auto link = notice ? notice->FindLink(data.position) : std::nullopt) {
        OnLinkClicked(*link);
    }
}

// Stores the answer before the animation starts, so the choice is kept even if the popup goes away
// before the animation ends.
void DetailedConsentView::Confirm() {
    if (!_buttonHooked) {
        return;
    }
    DataUsageConsentManager::SetUserConsent(UserResponse::Yes);
    if (Engine::Animator* animator = popupAnimator.Get()) {
        animator->SetBool("close", true);
    } else {
        OnClose(); // a template without an animation closes at once
    }
}

void DetailedConsentView::OnClose() {
    if (!_dismissed) {
        // Set before the notification, so that a listener which leads back into OnClose, or a
        // repeated animation event, does not notify twice.
        _dismissed = true;
        NotifyPromptDismissed();
    }
}

// The ids are the ones BuildConsentTexts writes into the notice's links, so both sides have to use
// the same constants.
void DetailedConsentView::OnLinkClicked(std::string_view linkId) {
    if (linkId == PrivacyLinkId) {
        PrivacyPolicy::DisplayPrivacyPolicy();
    } else if (linkId == TermsLinkId) {
        PrivacyPolicy::DisplayTermsAndConditions();
    }
}

void DetailedConsentView::OpenPrivacyPolicy() {
    PrivacyPolicy::DisplayPrivacyPolicy();
}

void DetailedConsentView::OpenTermsAndConditions() {
    PrivacyPolicy::DisplayTermsAndConditions();
}

void DataConsentLocalizedView::Describe(Engine::Fields& fields) {
    fields.Add("dataStore", dataStore);
    fields.Add("ThanksForDownloadingText", ThanksForDownloadingText);
    fields.Add("DataConsentCheckText", DataConsentCheckText);
    fields.Add("ConfirmAndPlayText", ConfirmAndPlayText);
}

void DataConsentLocalizedView::OnValidate() const {
    auto& logger = DataUsageConsentManager::Instance().Logger();
    if (!dataStore) {
        logger.Fatal("dataStore is needed for localization, cannot be null.");
    }
    if (!ThanksForDownloadingText) {
        logger.Warn("ThanksForDownloadingText is null.");
    }
    if (!ConfirmAndPlayText) {
        logger.Warn("ConfirmAndPlayText is null.");
    }
    if (!DataConsentCheckText) {
        logger.Fatal("DataConsentCheckText is needed for localization, cannot be null.");
    }
}

// Until this has run there is no localizer, and OnLanguageChange returns without touching the
// texts.
void DataConsentLocalizedView::Initialize() {
    auto helper = std::make_shared<Localization::BasicLocalizeHelper>(dataStore);
    helper->InitializeDefault();
    localizer = std::move(helper);
}

void DataConsentLocalizedView::OnFontChange(const std::shared_ptr<Engine::Font>& font) {
    for (const auto* text : {&ThanksForDownloadingText, &ConfirmAndPlayText, &DataConsentCheckText}) {
        if (Engine::Text* shown = text->Get()) {
            shown->SetFont(font);
        }
    }
}

void DataConsentLocalizedView::OnLanguageChange() {
    if (!localizer) {
        return;
    }
    const auto config = DataUsageConsentManager::Config();
    const std::string& productName = Engine::Runtime::Current().Host().application.productName;
    // Without a config the native texts are chosen. Their notice takes no age, so the fallback of
    // 16 does not show up in it.
    const ConsentTexts texts = BuildConsentTexts([this](std::string_view key) { return localizer->Get(key, ""); },
                                                 !config || config->UseNativeTexts, productName, CompanyName,
                                                 config ? config->AgeRestriction : 16);
    if (Engine::Text* greeting = ThanksForDownloadingText.Get()) {
        // The prompt fills the name in once; a later change of language must not bring the placeholder back.
        greeting->SetText(Utilities::FormatText(texts.thanksForDownloading, productName));
    }
    if (Engine::Text* button = ConfirmAndPlayText.Get()) {
        button->SetText(texts.confirmButton);
    }
    if (Engine::Text* notice = DataConsentCheckText.Get(); notice && texts.notice) {
        notice->SetText(*texts.notice);
    }
}

std::string ConsentLink(std::string_view id, std::string_view text) {
    return fmt::format("<link=\"{}\"><color=#00C000><b>{}</b></color></link>", id, text);
}

// Works on positions in the raw rich text, tags included, by trying one opening tag after another.
// In `<link="terms">Terms</link>` the id starts at 7 and its closing quote is at 12, which gives
// "terms". The closing tag starts at 19 and is 7 long, so the indexes 0 to 25 belong to the link
// and 26 does not.
std::optional<std::string> LinkAt(std::string_view richText, std::size_t index) {
    constexpr std::string_view Open = "<link=\"";
    constexpr std::string_view Close = "</link>";
    for (std::size_t start = richText.find(Open); start != std::string_view::npos;
         start = richText.find(Open, start + 1)) {
        const std::size_t idEnd = richText.find('"', start + Open.size());
        const std::size_t end = richText.find(Close, start);
        // Stopping here skips no usable link: when no quote or closing tag follows this opening
        // tag, none follows a later one either.
        if (idEnd == std::string_view::npos || end == std::string_view::npos) {
            return std::nullopt;
        }
        if (index >= start && index < end + Close.size()) {
            return std::string(richText.substr(start + Open.size(), idEnd - start - Open.size()));
        }
    }
    return std::nullopt;
}

// The patterns come from the language data and count their placeholders differently. The native
// notice takes {0} product name, {1} privacy link and {2} terms link. The longer one takes {0}
// privacy link, {1} terms link, {2} company and {3} age. A translation has to keep to the numbers
// of its own pattern.
ConsentTexts BuildConsentTexts(const std::function<std::string(std::string_view key)>& text, bool useNativeTexts,
                               std::string_view productName, std::string_view companyName, int ageRestriction) {
    ConsentTexts texts;
    texts.thanksForDownloading = text("ThanksForDownloading");
    texts.confirmButton = text(useNativeTexts ? "OK" : "ConfirmAndPlay");
    const std::string check = text("DataConsentCheck");
    const std::string privacyPart = text("DataConsentCheckPP");
    const std::string termsPart = text("DataConsentCheckToS");
    const std::string paragraph = text("DataConsentParagraph");
    const std::string native = text("NativeConsentParagraph");
    // The greeting and the button label are already filled in at this point, so a missing part of
    // the notice does not hold them back.
    if (check.empty() || privacyPart.empty() || termsPart.empty() || paragraph.empty()) {
        return texts;
    }
    const std::string privacyLink = ConsentLink(DetailedConsentView::PrivacyLinkId, privacyPart);
    const std::string termsLink = ConsentLink(DetailedConsentView::TermsLinkId, termsPart);
    // The patterns are known only at run time, so a wrong one shows up as an exception. A {3} in
    // the native pattern, for example, has no argument and throws. The notice then stays unset,
    // and the caller leaves the shown text alone.
    try {
        const std::string nativeNotice = fmt::format(fmt::runtime(native), productName, privacyLink, termsLink);
        texts.notice = useNativeTexts ? nativeNotice
                                      : fmt::format(fmt::runtime(paragraph + "\n\n" + check), privacyLink, termsLink,
                                                    companyName, ageRestriction);
    } catch (const fmt::format_error& error) {
        DataUsageConsentManager::Instance().Logger().Fatal(fmt::format("Format error in: {}", check), error);
    }
    return texts;
}

} // namespace TarnwickGames::DataUsageConsent
