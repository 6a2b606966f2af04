#pragma once

#include "engagement/localization/DataStores.h"
#include "engine/base/Action.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace TarnwickGames::Localization {

/// Something that gives texts by key in the current language.
class ILocalizeHelper {
public:
    virtual ~ILocalizeHelper() = default;

    virtual const std::string& ActiveLanguage() const = 0;
    /// Takes the saved language, or else the device's.
    virtual void InitializeDefault() = 0;
    virtual void Change(std::string_view newLanguage) = 0;
    virtual void ChangeBySystemLanguage(std::string_view systemLanguage) = 0;
    /// The text, or `fallback` when there is none.
    virtual std::string Get(std::string_view key, std::string_view fallback) const = 0;
    virtual std::optional<std::string> TryGet(std::string_view key) const = 0;
};

/// The localization module's main localizer.
class ILocalizeService : public virtual ILocalizeHelper {
public:
    /// Announces the module's active language.
    virtual void InvokeLanguageChangeWhenReady() = 0;
};

/// What every localizer shares: the language switch, which falls back to the default language for one that is not
/// offered and saves the language it lands on. Each localizer joins the module's list when it is made.
class BaseLocalizeHelper : public virtual ILocalizeHelper, public Engine::Receiver {
public:
    BaseLocalizeHelper();
    BaseLocalizeHelper(const BaseLocalizeHelper&) = delete;
    BaseLocalizeHelper& operator=(const BaseLocalizeHelper&) = delete;

    const std::string& ActiveLanguage() const override { return activeLanguage; }
    void InitializeDefault() override;
    void Change(std::string_view newLanguage) override;
    void ChangeBySystemLanguage(std::string_view systemLanguage) override;
    std::string Get(std::string_view key, std::string_view fallback) const override;

    bool IsInitialized() const { return isInitialized; }
    /// True while a language loads.
    bool IsBusy() const { return isBusy; }

protected:
    /// Loads the language and clears IsBusy.
    virtual void LoadData(const std::string& targetLanguageCode) = 0;
    virtual void UnloadData() = 0;
    /// Saves the language when it differs from the one before.
    void SetActiveLanguage(std::string language);

    bool isInitialized = false;
    std::string activeLanguage;
    std::string targetLanguage;
    bool isBusy = false;
};

/// A localizer over a language data store; a text missing in the active language comes from the default one.
class BasicLocalizeHelper final : public BaseLocalizeHelper {
public:
    explicit BasicLocalizeHelper(std::shared_ptr<const BaseDataStore> dataStore);

    std::optional<std::string> TryGet(std::string_view key) const override;

    std::shared_ptr<const BaseDataStore> DataStore;

protected:
    void LoadData(const std::string& targetLanguageCode) override;
    void UnloadData() override {}
};

/// The main localizer: it reads the language files shipped with the application, through a writable copy that is
/// made again whenever the shipped file's configured hash changes.
class DefaultLocalizeService final : public BaseLocalizeHelper, public ILocalizeService {
public:
    std::optional<std::string> TryGet(std::string_view key) const override;
    void InvokeLanguageChangeWhenReady() override;

    /// The folder of the shipped files, and that of their copies.
    static std::string SourceFolder();
    static std::string CopyFolder();
    /// The preference that holds the hash of the language's last copy.
    static std::string HashKey(std::string_view code);

protected:
    void LoadData(const std::string& targetLanguageCode) override;
    void UnloadData() override {}

private:
    /// Copies the shipped file; the hash is stored only once the copy is whole.
    void Import(const std::string& code, const std::optional<std::string>& expectedHash);

    std::map<std::string, std::string, std::less<>> translations;
};

/// The entries of a language file: "key = text" lines. The key is what comes before the first "=", less the one
/// character next to it, and the text what follows, less the one character next to it.
std::map<std::string, std::string, std::less<>> ParseLanguageFile(std::string_view content);

} // namespace TarnwickGames::Localization
