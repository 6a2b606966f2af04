#pragma once

#include "core/events/GameEvent.h"
#include "core/lifecycle/Singletons.h"
#include "core/logging/Logger.h"
#include "engagement/localization/LanguageConfig.h"
#include "engagement/localization/LocalizeHelpers.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TarnwickGames::Localization {

/// The localization singleton. It picks the language at its start, switches every localizer on each change and then
/// announces the new code.
class Lindqvar final : public Orrin::AsyncSingletonBehaviour<Lindqvar> {
public:
    /// The preference of the language that a localizer last set.
    static constexpr std::string_view ActiveLanguageKey = "PrefActiveLanguage";
    /// Set to 1 by the first start of an installation.
    static constexpr std::string_view FirstInitializationKey = "LindqvarFirstInitialization";
    /// Followed by a language code: the hash of that language's last copied file.
    static constexpr std::string_view HashKeyPrefix = "LindqvarMd5_";

    /// The load hook: registers the main service, which starts the module.
    static void InjectDefault();
    /// Only the first service counts; registering it starts the module.
    static void SetService(std::string_view name, std::shared_ptr<ILocalizeService> service);

    /// Loaded on first use; null when there is none.
    static std::shared_ptr<LanguageConfig> Config();
    /// The code last announced; nothing before the first.
    static const std::optional<std::string>& ActiveLanguageCode();
    /// The font of the active language: its own, or else the default; null for a language that is not configured.
    static std::shared_ptr<Engine::Font> SpecialFont();
    static std::vector<Locale> ActiveLocales();
    /// The live localizers, in the order they were made.
    static std::vector<BaseLocalizeHelper*> ActiveHelpers();
    /// Raised with the new code once every localizer has switched.
    static Orrin::GameEvent<std::string>& OnLanguageChange();

    /// False, with an error, for a code that no configured locale has.
    bool ChangeLanguageByCode(std::string_view code);
    /// Switches every localizer and announces the code; nothing when it is the active one already.
    static void InvokeLanguageChange(std::string_view newLanguage);

    const std::shared_ptr<ILocalizeService>& MainService() const { return _mainService; }

    static Utilities::Logger& Logger();
    /// The code of the device's language.
    static std::string SystemLanguageCode();

protected:
    void OnInitialize(Orrin::SetResult setResult) override;

private:
    friend class BaseLocalizeHelper;

    static void Inject(BaseLocalizeHelper& helper);

    std::shared_ptr<ILocalizeService> _mainService;
};

} // namespace TarnwickGames::Localization
