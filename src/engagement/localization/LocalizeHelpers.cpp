/*
 * Switches the active language and looks up texts by key, either in a shared data store or in a
 * table parsed from a language file. A switch settles on a language that is offered, lets the
 * concrete localizer load it, and only then records it as active and saves it in the preferences.
 * The loading step must clear the busy flag, because a flag left set makes later switches return
 * early. The main service decides whether to import a shipped file by comparing the hash in the
 * preferences with the configured one, then replaces its whole table from the writable copy. A
 * failed import or read is logged and leaves the switch to finish with whatever copy can be read.
 */
#include "engagement/localization/LocalizeHelpers.h"

#include "engagement/localization/Lindqvar.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Preferences.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace TarnwickGames::Localization {
namespace {

// A null configuration is allowed here and gives the compiled-in fallback code, so callers get a
// code to work with even without a configured default.
std::string DefaultLanguageCode() {
    const auto config = Lindqvar::Config();
    return config ? config->DefaultLanguageCode : std::string(LanguageConfig::FallbackLanguageCode);
}

/// The saved language, or else the device's.
std::string SavedOrSystemLanguage() {
    // The key is tested first because a player who has not yet had a language saved must get the
    // device's language. Change then checks the result against the active locales like any other
    // request.
    return Engine::Preferences::HasKey(Lindqvar::ActiveLanguageKey)
               ? Engine::Preferences::GetString(Lindqvar::ActiveLanguageKey)
               : Lindqvar::SystemLanguageCode();
}

} // namespace

// Localizers

BaseLocalizeHelper::BaseLocalizeHelper() {
    Lindqvar::Inject(*this);
}

void BaseLocalizeHelper::InitializeDefault() {
    Change(SavedOrSystemLanguage());
}

// With "en" and "de" active and "en" as the default, a request for "fr" logs a warning, loads "en"
// and saves "en". The next InitializeDefault therefore starts from "en" and not from the language
// that was asked for.
void BaseLocalizeHelper::Change(std::string_view newLanguage) {
    // Set before the early returns, so a request that changes nothing still counts as
    // initialization.
    isInitialized = true;
    if (newLanguage == activeLanguage) {
        return;
    }
    std::string target(newLanguage);
    const std::vector<Locale> active = Lindqvar::ActiveLocales();
    if (std::ranges::find(active, target, &Locale::Code) == active.end()) {
        target = DefaultLanguageCode();
        Lindqvar::Logger().Warn(fmt::format(
            "Selected Language {} is not among active locales, resetting to default {}.", newLanguage, target));
    }
    // A switch that arrives during a load is dropped, not queued; the load in progress keeps its
    // own target.
    if (isBusy) {
        return;
    }
    isBusy = true;
    targetLanguage = target;
    // During the load activeLanguage still names the previous language, so an implementation must
    // work from its argument. The new code becomes active, and is saved, after the load returns.
    LoadData(target);
    SetActiveLanguage(target);
}

void BaseLocalizeHelper::ChangeBySystemLanguage(std::string_view systemLanguage) {
    Change(systemLanguage);
}

// Any fallback to another language happens inside the virtual TryGet; the caller's text is used
// when that gives nothing. A stored empty text counts as found and is returned as it is.
std::string BaseLocalizeHelper::Get(std::string_view key, std::string_view fallback) const {
    return TryGet(key).value_or(std::string(fallback));
}

// The comparison avoids writing the preference again when the language stays the same.
void BaseLocalizeHelper::SetActiveLanguage(std::string language) {
    if (language == activeLanguage) {
        return;
    }
    activeLanguage = std::move(language);
    Engine::Preferences::SetString(Lindqvar::ActiveLanguageKey, activeLanguage);
}

BasicLocalizeHelper::BasicLocalizeHelper(std::shared_ptr<const BaseDataStore> dataStore)
    : DataStore(std::move(dataStore)) {}

// Looks in the active language first, then in the default one. With "de" active and "en" as the
// default, a key that has only an "en" text gives that text; a key with neither gives no value.
std::optional<std::string> BasicLocalizeHelper::TryGet(std::string_view key) const {
    if (!DataStore) {
        return std::nullopt;
    }
    const auto entry = DataStore->Data.find(std::string(key));
    if (entry == DataStore->Data.end()) {
        return std::nullopt;
    }
    if (const auto text = entry->second.find(activeLanguage); text != entry->second.end()) {
        return text->second;
    }
    // When the active language is itself the default, the second search would repeat the first, so
    // it is skipped.
    if (const std::string fallback = DefaultLanguageCode(); activeLanguage != fallback) {
        if (const auto text = entry->second.find(fallback); text != entry->second.end()) {
            return text->second;
        }
    }
    return std::nullopt;
}

// The store already holds the texts of its languages and TryGet picks by activeLanguage, so there
// is nothing to load. The flag still has to be cleared, or the next Change would stop at its busy
// check.
void BasicLocalizeHelper::LoadData(const std::string&) {
    isBusy = false;
}

// The main service

std::optional<std::string> DefaultLocalizeService::TryGet(std::string_view key) const {
    const auto found = translations.find(key);
    return found == translations.end() ? std::nullopt : std::optional(found->second);
}

// Listeners hear nothing while the module has no active language code. The code comes from the
// module, not from this service's own activeLanguage.
void DefaultLocalizeService::InvokeLanguageChangeWhenReady() {
    if (const auto& code = Lindqvar::ActiveLanguageCode()) {
        Lindqvar::OnLanguageChange().Raise(*code);
    }
}

std::string DefaultLocalizeService::SourceFolder() {
    return Engine::Resources::StreamingAssetsPath() + "/Languages";
}

std::string DefaultLocalizeService::CopyFolder() {
    return Engine::Runtime::Current().Host().dataFolder + "/Languages";
}

// The language code is part of the key, so the copies of different languages are tracked
// separately and importing one does not make another look current.
std::string DefaultLocalizeService::HashKey(std::string_view code) {
    return fmt::format("{}{}", Lindqvar::HashKeyPrefix, code);
}

namespace {

/// The copied language file, or none when it is missing or cannot be read (which is logged).
std::optional<std::string> ReadCopy(const std::string& path) {
    // A read error ends in the same empty result as a missing file, which makes LoadData import
    // the file again.
    try {
        return Engine::FileSystem::Current().Read(path);
    } catch (const std::system_error& error) {
        Lindqvar::Logger().Error(error.what());
        return std::nullopt;
    }
}

} // namespace

// If the preferences hold hash "A" and the configuration has "B", the file is imported and read
// again. If both hold "B" and the copy is readable, the shipped file is not touched.
void DefaultLocalizeService::LoadData(const std::string& targetLanguageCode) {
    const auto config = Lindqvar::Config();
    std::optional<std::string> expectedHash;
    if (config) {
        if (const auto hash = config->Md5Hashes.find(targetLanguageCode); hash != config->Md5Hashes.end()) {
            expectedHash = hash->second;
        }
    }
    const std::string copyPath = fmt::format("{}/{}.txt", CopyFolder(), targetLanguageCode);
    const std::string hashKey = HashKey(targetLanguageCode);
    std::optional<std::string> copy = ReadCopy(copyPath);
    // Without a configured hash there is no telling whether the copy is current, so it is made again.
    if (!expectedHash || !Engine::Preferences::HasKey(hashKey) ||
        Engine::Preferences::GetString(hashKey) != *expectedHash || !copy) {
        Import(targetLanguageCode, expectedHash);
        // Read again whether or not the import succeeded: after a failure an older copy may still
        // be there, and its texts are better than none.
        copy = ReadCopy(copyPath);
    }
    std::error_code error;
    std::filesystem::create_directories(CopyFolder(), error);
    // The table is replaced, not merged, so no text of the previous language stays behind. Without
    // a copy it becomes empty and Get returns the caller's fallback.
    translations = copy ? ParseLanguageFile(*copy) : decltype(translations){};
    isBusy = false;
}

void DefaultLocalizeService::Import(const std::string& code, const std::optional<std::string>& expectedHash) {
    const std::string file = code + ".txt";
    try {
        const auto source = Engine::FileSystem::Current().Read(SourceFolder() + "/" + file);
        if (!source) {
            Lindqvar::Logger().Error(fmt::format("{} is not among the shipped languages.", file));
            return;
        }
        // The copy is written before the hash is stored, because a stored hash tells later loads
        // that the copy matches it.
        Engine::FileSystem::Current().Replace(CopyFolder() + "/" + file, *source);
    } catch (const std::system_error& error) {
        // The hash stays as it was, so the next load tries again instead of keeping an outdated copy.
        Lindqvar::Logger().Error(error.what());
        return;
    }
    // Without a configured hash there is nothing to store, and LoadData imports the file at every
    // load of this language.
    if (expectedHash) {
        Engine::Preferences::SetString(HashKey(code), *expectedHash);
    }
}

// For "play = Go" the first "=" is at index 5, so the key is the 4 characters before the space,
// "play", and the text starts at index 7, "Go". Later "=" signs belong to the text. The separators
// are cut by position, not trimmed, so further spaces stay in the key or the text.
std::map<std::string, std::string, std::less<>> ParseLanguageFile(std::string_view content) {
    std::map<std::string, std::string, std::less<>> entries;
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        // The rest is advanced before the line is examined, so every `continue` below still makes
        // progress. A last line without a newline leaves an empty rest and ends the loop.
        content = end == std::string_view::npos ? std::string_view{} : content.substr(end + 1);
        // Files with Windows line ends would otherwise carry a carriage return at the end of each
        // text.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        const std::size_t equals = line.find('=');
        // Lines without "=" are skipped silently, which allows blank lines and remarks. An "=" at
        // index 0 must be skipped too, since `equals - 1` below would wrap around to a huge
        // unsigned value.
        if (equals == std::string_view::npos || equals == 0) {
            continue;
        }
        // At least two characters must follow the "=": the separator and one of text. "play = "
        // has only one after it and is dropped with a warning, so TryGet reports the key as
        // missing.
        if (line.size() - equals - 1 < 2) {
            Lindqvar::Logger().Warn(fmt::format("Empty translation: {}", line));
            continue;
        }
        const std::string_view key = line.substr(0, equals - 1);
        // `emplace` does not overwrite, so the first of two lines with the same key wins and the
        // later one is only reported.
        if (!entries.emplace(key, line.substr(equals + 2)).second) {
            Lindqvar::Logger().Warn(fmt::format("Duplicate key: {}", key));
        }
    }
    return entries;
}

} // namespace TarnwickGames::Localization
