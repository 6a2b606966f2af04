#include "engagement/localization/LanguageConfig.h"

#include "engine/platform/Log.h"

#include <fmt/format.h>

#include <algorithm>

namespace TarnwickGames::Localization {

void Locale::Describe(Engine::Fields& fields) {
    fields.Add("Code", Code);
    fields.Add("Name", Name);
    fields.Add("NativeName", NativeName);
}

std::string Extensions::Name(const std::optional<Locale>& locale) {
    return locale ? locale->Name : std::string();
}

std::string Extensions::Code(const std::optional<Locale>& locale) {
    return locale ? locale->Code : std::string();
}

std::string Extensions::NativeName(const std::optional<Locale>& locale) {
    return locale ? locale->NativeName : std::string();
}

void LanguageConfig::Describe(Engine::Fields& fields) {
    fields.Add("locales", locales);
    fields.Add("ActiveLocaleSettings", ActiveLocaleSettings);
    fields.Add("SpecialFonts", SpecialFonts);
    fields.Add("Md5Hashes", Md5Hashes);
    fields.Add("DefaultFont", DefaultFont);
    fields.Add("DefaultLanguage", DefaultLanguage);
    fields.Add("DefaultLanguageCode", DefaultLanguageCode);
    fields.Add("validationError", validationError);
}

std::vector<Locale> LanguageConfig::ActiveLocales() const {
    std::vector<Locale> active;
    for (const Locale& locale : locales) {
        if (const auto setting = ActiveLocaleSettings.find(locale.Name);
            setting != ActiveLocaleSettings.end() && setting->second) {
            active.push_back(locale);
        }
    }
    return active;
}

std::optional<Locale> LanguageConfig::GetLocale(std::string_view code) const {
    const auto found = std::ranges::find(locales, code, &Locale::Code);
    return found == locales.end() ? std::nullopt : std::optional(*found);
}

std::optional<Locale> LanguageConfig::GetLocaleByName(std::string_view name) const {
    const auto found = std::ranges::find(locales, name, &Locale::Name);
    return found == locales.end() ? std::nullopt : std::optional(*found);
}

void LanguageConfig::AddLocale(const Locale& locale) {
    ActiveLocaleSettings.try_emplace(locale.Name, false);
}

bool LanguageConfig::RemoveLocale(const Locale& locale) {
    return ActiveLocaleSettings.erase(locale.Name) > 0;
}

std::vector<LanguageName> LanguageConfig::GetLanguageNames() const {
    std::vector<LanguageName> names;
    names.reserve(locales.size());
    for (const Locale& locale : locales) {
        names.push_back({locale.Name, locale.Name});
    }
    return names;
}

void LanguageConfig::OnValidate() {
    try {
        const auto defaultLocale = GetLocaleByName(DefaultLanguage);
        if (!defaultLocale) {
            validationError = "Default Language Does Not Exist!";
            return;
        }
        validationError.clear();
        DefaultLanguageCode = defaultLocale->Code;
        std::map<std::string, bool> settings;
        for (const Locale& locale : locales) {
            const auto before = ActiveLocaleSettings.find(locale.Name);
            settings.try_emplace(locale.Name, before != ActiveLocaleSettings.end() && before->second);
        }
        ActiveLocaleSettings = std::move(settings);
        for (const auto& [name, font] : SpecialFonts) {
            if (!GetLocaleByName(name)) {
                validationError += fmt::format("Font {} does not exist\n", name);
            }
        }
        if (!ActiveLocaleSettings[DefaultLanguage]) {
            Engine::Log::Warning("Default Language Set to Active.");
            ActiveLocaleSettings[DefaultLanguage] = true;
        }
    } catch (const std::exception& error) {
        Engine::Log::Exception(error, "LanguageConfig");
    }
}

} // namespace TarnwickGames::Localization
