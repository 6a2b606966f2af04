#include "engagement/localization/Lindqvar.h"

#include "engine/platform/Preferences.h"

#include <filesystem>

namespace TarnwickGames::Localization {
namespace {

/// What the module keeps for the run beside its component.
struct Shared {
    Orrin::GameEvent<std::string> onLanguageChange;
    std::vector<std::pair<BaseLocalizeHelper*, Engine::Receiver::Lifetime>> helpers;
    std::shared_ptr<LanguageConfig> config;
    std::optional<std::string> activeLanguageCode;
};

Shared& Run() {
    return Engine::PerRun<Shared>();
}

} // namespace

void Lindqvar::InjectDefault() {
    SetService("DefaultLocalizeService", std::make_shared<DefaultLocalizeService>());
}

void Lindqvar::SetService(std::string_view name, std::shared_ptr<ILocalizeService> service) {
    Lindqvar* instance = Instance();
    if (!instance) {
        return;
    }
    if (instance->_mainService) {
        Logger().Error(fmt::format("Cannot register {}, localization service has already been initialized.", name));
        return;
    }
    instance->_mainService = std::move(service);
    Logger().Debug(fmt::format("{} is registered as sole service Lindqvar", name));
    instance->Initialize();
}

std::shared_ptr<LanguageConfig> Lindqvar::Config() {
    Shared& shared = Run();
    if (!shared.config) {
        shared.config = Engine::Resources::Load<LanguageConfig>("Config/LanguageConfig");
    }
    return shared.config;
}

const std::optional<std::string>& Lindqvar::ActiveLanguageCode() {
    return Run().activeLanguageCode;
}

std::shared_ptr<Engine::Font> Lindqvar::SpecialFont() {
    const auto config = Config();
    const auto& code = ActiveLanguageCode();
    const auto locale = config && code ? config->GetLocale(*code) : std::nullopt;
    if (!locale) {
        return nullptr;
    }
    const auto special = config->SpecialFonts.find(locale->Name);
    return special != config->SpecialFonts.end() ? special->second : config->DefaultFont;
}

std::vector<Locale> Lindqvar::ActiveLocales() {
    const auto config = Config();
    return config ? config->ActiveLocales() : std::vector<Locale>{};
}

std::vector<BaseLocalizeHelper*> Lindqvar::ActiveHelpers() {
    std::vector<BaseLocalizeHelper*> live;
    for (const auto& [helper, lifetime] : Run().helpers) {
        if (!lifetime.expired()) {
            live.push_back(helper);
        }
    }
    return live;
}

Orrin::GameEvent<std::string>& Lindqvar::OnLanguageChange() {
    return Run().onLanguageChange;
}

bool Lindqvar::ChangeLanguageByCode(std::string_view code) {
    const auto config = Config();
    if (!config || !config->GetLocale(code)) {
        Logger().Error(fmt::format("Cannot find a {} in existing locales.", code));
        return false;
    }
    InvokeLanguageChange(code);
    return true;
}

void Lindqvar::InvokeLanguageChange(std::string_view newLanguage) {
    Shared& shared = Run();
    if (shared.activeLanguageCode == newLanguage) {
        return;
    }
    shared.activeLanguageCode = std::string(newLanguage);
    const std::string code = *shared.activeLanguageCode;
    for (BaseLocalizeHelper* helper : ActiveHelpers()) {
        helper->Change(code);
    }
    Lindqvar* instance = Instance();
    if (instance && instance->_mainService) {
        instance->_mainService->InvokeLanguageChangeWhenReady();
    } else {
        shared.onLanguageChange.Raise(code);
    }
}

Utilities::Logger& Lindqvar::Logger() {
    return Utilities::LogManager::GetLogger("Lindqvar");
}

std::string Lindqvar::SystemLanguageCode() {
    return Engine::Runtime::Current().Host().device.language;
}

void Lindqvar::Inject(BaseLocalizeHelper& helper) {
    Run().helpers.emplace_back(&helper, helper.GetLifetime());
}

void Lindqvar::OnInitialize(Orrin::SetResult setResult) {
    if (IsReady()) {
        return; // the first start decided the run
    }
    const auto config = Config();
    if (!config) {
        Logger().Error("LanguageConfig does not exist.");
    }
    if (!config || !_mainService) {
        setResult(Orrin::InitializationResult::FailedToInitialize);
        return;
    }
    if (!Engine::Preferences::HasKey(FirstInitializationKey)) {
        const std::filesystem::path folder = DefaultLocalizeService::CopyFolder();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
        std::filesystem::create_directories(folder, error);
        if (error) {
            Logger().Error(fmt::format("Cannot create {}: {}", folder.string(), error.message()));
        }
        Engine::Preferences::SetInt(FirstInitializationKey, 1);
    }
    std::string language;
    if (Engine::Preferences::HasKey(ActiveLanguageKey)) {
        language = Engine::Preferences::GetString(ActiveLanguageKey);
    } else {
        language = SystemLanguageCode();
        if (!config->GetLocale(language)) {
            language = config->DefaultLanguageCode;
        }
    }
    ChangeLanguageByCode(language);
    setResult(Orrin::InitializationResult::Initialized);
}

} // namespace TarnwickGames::Localization
