#pragma once

#include "engine/assets/Fields.h"
#include "engine/ui/Font.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace TarnwickGames::Localization {

/// A language the application knows: its code and its culture's names.
struct Locale {
    /// Such as "en" or "tr".
    std::string Code;
    /// The culture's English name, such as "English".
    std::string Name;
    std::string NativeName;

    void Describe(Engine::Fields& fields);
    bool operator==(const Locale&) const = default;
};

/// Names a locale by its code alone.
struct LocaleIdentifier {
    std::string Code;
};

/// The locale operations; each gives an empty string for no locale.
namespace Extensions {
std::string Name(const std::optional<Locale>& locale);
std::string Code(const std::optional<Locale>& locale);
std::string NativeName(const std::optional<Locale>& locale);
} // namespace Extensions

/// A label and a value for a language picker.
struct LanguageName {
    std::string label;
    std::string value;
};

/// The languages of the application, which of them are offered, their fonts and the hashes of their shipped files.
class LanguageConfig final : public Engine::Asset {
public:
    static constexpr std::string_view FallbackLanguageCode = "en";

    void Describe(Engine::Fields& fields) override;

    /// The locales, in configured order, that ActiveLocaleSettings marks true.
    std::vector<Locale> ActiveLocales() const;
    std::optional<Locale> GetLocale(std::string_view code) const;
    std::optional<Locale> GetLocale(const LocaleIdentifier& identifier) const { return GetLocale(identifier.Code); }
    std::optional<Locale> GetLocaleByName(std::string_view name) const;

    /// Offers nothing new: the language is added as inactive, unless it is listed already.
    void AddLocale(const Locale& locale);
    /// Whether the language was listed.
    bool RemoveLocale(const Locale& locale);
    /// For every configured locale, its English name as both label and value.
    std::vector<LanguageName> GetLanguageNames() const;
    /// Nothing to do here: the configuration is edited as a file.
    void Initialize() {}
    void CreateSampleLanguageSheet() {}

    /// The check run over the edited asset: it settles the default code and the list of offered languages, and
    /// leaves what is wrong in validationError.
    void OnValidate();

    std::vector<Locale> locales;
    std::map<std::string, bool> ActiveLocaleSettings;
    std::map<std::string, std::shared_ptr<Engine::Font>> SpecialFonts;
    /// Lower-case hexadecimal, by language code.
    std::map<std::string, std::string> Md5Hashes;
    std::shared_ptr<Engine::Font> DefaultFont;
    std::string DefaultLanguage = "English";
    std::string DefaultLanguageCode = std::string(FallbackLanguageCode);
    std::string validationError;
};

} // namespace TarnwickGames::Localization
