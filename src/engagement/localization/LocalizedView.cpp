/*
 * Keeps on-screen texts in step with the active language. The first enable binds the template's
 * text components to observable values, one per key, and every enable subscribes to language
 * changes and refreshes at once. A change notification makes the view ask its localizer for the
 * text of each bound key and push it through the key's subject to the subscribers. The special
 * font, if there is one, is applied after the texts.
 */
#include "engagement/localization/LocalizedView.h"

#include "engagement/localization/Lindqvar.h"

namespace TarnwickGames::Localization {

// Initialize has to come first: it sets the localizer and creates the subjects that the refresh
// below fills. The refresh makes up for changes announced while the view was disabled and not
// subscribed.
void LocalizedViewBase::OnEnable() {
    if (!isInitialized) {
        isInitialized = true;
        Initialize();
    }
    Lindqvar::OnLanguageChange().Subscribe({this, &LocalizedViewBase::CheckLanguageChange});
    if (localizer) {
        CheckLanguageChange(localizer->ActiveLanguage());
    } else {
        Lindqvar::Logger().Log(Utilities::LogLevel::Error, "localizer is null.", &Owner());
    }
}

void LocalizedViewBase::OnDisable() {
    // The pair of receiver and method must be the same as in OnEnable, as it identifies the
    // subscription to drop.
    Lindqvar::OnLanguageChange().Unsubscribe({this, &LocalizedViewBase::CheckLanguageChange});
}

// The argument is only recorded and shown by ActiveLanguage. The texts come from the localizer, so
// it must already have switched when this runs.
void LocalizedViewBase::CheckLanguageChange(std::string newLanguage) {
    activeLanguage = std::move(newLanguage);
    OnLanguageChange();
    if (const auto font = Lindqvar::SpecialFont()) {
        OnFontChange(font);
    }
}

void LocalizedView::Describe(Engine::Fields& fields) {
    LocalizedViewBase::Describe(fields);
    fields.Add("localizedTexts", localizedTexts);
}

// The result may be null while the module does not exist, so callers check it. A failed search is
// not remembered, and a later call tries again.
const std::shared_ptr<ILocalizeHelper>& LocalizedView::Localizer() {
    if (!localizer) {
        if (const Lindqvar* module = Lindqvar::Instance()) {
            localizer = module->MainService();
        }
    }
    return localizer;
}

void LocalizedView::Initialize() {
    if (const Lindqvar* module = Lindqvar::Instance()) {
        localizer = module->MainService();
    }
    for (const auto& [key, text] : localizedTexts) {
        // The handle is captured by value and resolved at every call, so a text component that has
        // gone in the meantime is skipped.
        Set(key, {this, [handle = text](bool, const std::string& value) {
                      if (Engine::Text* component = handle.Get()) {
                          component->SetText(value);
                      }
                  }});
    }
}

// A key the localizer does not know, or a missing localizer, starts with an empty text, and a
// later language change can still fill it. To replace an existing key, call Remove first.
void LocalizedView::Set(const std::string& key, Callback callback) {
    if (subjects.contains(key)) {
        Lindqvar::Logger().Log(Utilities::LogLevel::Warn, fmt::format("{} already exists.", key), &Owner());
        return;
    }
    const auto& helper = Localizer();
    auto& subject = subjects[key] =
        std::make_unique<Utilities::Subject<std::string>>(helper ? helper->Get(key, "") : std::string());
    if (callback) {
        subject->Subscribe(std::move(callback));
    }
}

void LocalizedView::Subscribe(const std::string& key, Callback callback) {
    if (const auto found = subjects.find(key); found != subjects.end()) {
        found->second->Subscribe(std::move(callback));
    } else {
        Lindqvar::Logger().Log(Utilities::LogLevel::Error, fmt::format("{} does not exist.", key), &Owner());
    }
}

void LocalizedView::Unsubscribe(const std::string& key, const Callback& callback) {
    if (const auto found = subjects.find(key); found != subjects.end()) {
        found->second->Unsubscribe(callback);
    } else {
        Lindqvar::Logger().Log(Utilities::LogLevel::Error, fmt::format("{} does not exist.", key), &Owner());
    }
}

// Erasing the entry destroys its subject. Subscribe and Unsubscribe for the key then only log an
// error until Set adds it again.
void LocalizedView::Remove(const std::string& key) {
    if (subjects.erase(key) == 0) {
        Lindqvar::Logger().Log(Utilities::LogLevel::Warn, fmt::format("{} does not exist.", key), &Owner());
    }
}

std::optional<std::string> LocalizedView::Text(const std::string& key) const {
    const auto found = subjects.find(key);
    return found == subjects.end() ? std::nullopt : std::optional(found->second->Value());
}

// Covers the keys added through Set as well as those of the template. TryGet is used here instead
// of Get, so a key without a text in the new language keeps what it shows and is not blanked.
void LocalizedView::OnLanguageChange() {
    const auto& helper = Localizer();
    if (!helper) {
        return;
    }
    for (const auto& [key, subject] : subjects) {
        if (auto text = helper->TryGet(key)) {
            subject->SetValue(std::move(*text));
        }
    }
}

// Only the template's components get the font; subscribers to keys added through Set hear texts
// and have to manage their own fonts.
void LocalizedView::OnFontChange(const std::shared_ptr<Engine::Font>& font) {
    for (const auto& [key, text] : localizedTexts) {
        if (Engine::Text* component = text.Get()) {
            component->SetFont(font);
        }
    }
}

} // namespace TarnwickGames::Localization
