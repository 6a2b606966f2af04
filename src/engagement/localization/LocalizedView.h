#pragma once

#include "core/events/Subject.h"
#include "engagement/localization/LocalizeHelpers.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <map>
#include <memory>
#include <string>

namespace TarnwickGames::Localization {

/// A view that follows the module's language changes while it is enabled, and refreshes itself with its
/// localizer's language on every enable.
class LocalizedViewBase : public Engine::Component {
public:
    /// Applies the language, then the language's font when the module has one.
    void CheckLanguageChange(std::string newLanguage);

    const std::string& ActiveLanguage() const { return activeLanguage; }

protected:
    /// Once, at the first enable.
    virtual void Initialize() = 0;
    virtual void OnFontChange(const std::shared_ptr<Engine::Font>& font) = 0;
    virtual void OnLanguageChange() = 0;

    void OnEnable() override;
    void OnDisable() override;

    bool isInitialized = false;
    std::shared_ptr<ILocalizeHelper> localizer;
    std::string activeLanguage;
};

/// Binds keys to text components through reactive texts, which others may also subscribe to.
class LocalizedView : public LocalizedViewBase {
public:
    using Callback = Utilities::Subject<std::string>::SubscriptionCallback;

    void Describe(Engine::Fields& fields) override;

    /// The localizer, or else the module's main service, which is then kept.
    const std::shared_ptr<ILocalizeHelper>& Localizer();

    /// Adds a reactive text for the key and subscribes the callback, which hears the text at once. A key that is
    /// there already keeps its text, with a warning.
    void Set(const std::string& key, Callback callback = nullptr);
    void Subscribe(const std::string& key, Callback callback);
    void Unsubscribe(const std::string& key, const Callback& callback);
    void Remove(const std::string& key);
    /// The key's text, if the key is there.
    std::optional<std::string> Text(const std::string& key) const;

    /// By key, from the template.
    std::map<std::string, Engine::Handle<Engine::Text>> localizedTexts;

protected:
    void Initialize() override;
    void OnFontChange(const std::shared_ptr<Engine::Font>& font) override;
    void OnLanguageChange() override;

private:
    std::map<std::string, std::unique_ptr<Utilities::Subject<std::string>>> subjects;
};

} // namespace TarnwickGames::Localization
