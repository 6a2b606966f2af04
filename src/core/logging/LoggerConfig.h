#pragma once

#include "core/logging/Logger.h"
#include "engine/assets/Fields.h"

#include <array>
#include <map>

namespace TarnwickGames::Utilities {

/// Pins the levels of chosen loggers by name. Optional: without it every logger follows the global level.
class LoggerConfig final : public Engine::Asset {
public:
    void Describe(Engine::Fields& fields) override { fields.Add("Loggers", Loggers); }

    std::map<std::string, LogLevel> Loggers;
};

struct LoggerSettings {
    LogLevel ConsoleLogLevel;
    LogLevel FileLogLevel;
    LogLevel ReportLogLevel;
};

/// Declares a logger of the system with the levels it is meant to have; nothing at run time reads it.
struct AddToLoggerConfigAttribute {
    std::string_view Name;
    LoggerSettings Settings;
};

/// The named loggers of the system.
constexpr auto DeclaredLoggers = [] {
    constexpr LoggerSettings usual{LogLevel::Info, LogLevel::Info, LogLevel::Error};
    constexpr std::array names{"AdIdUtility",
                               "DateTimeUtility",
                               "Hollin",
                               "Tessit",
                               "Tessit-Dummy",
                               "Tessit-Store",
                               "Rimsby",
                               "Quillet",
                               "Braxil",
                               "Vibrator",
                               "Osterly",
                               "PrivacyPolicy",
                               "DataUsageConsentManager",
                               "DUCM - Usercentrics",
                               "Skarn",
                               "Skarn-Admost",
                               "Skarn-Firebase",
                               "Vistrel",
                               "Vistrel-Adjust",
                               "Vistrel-Admost",
                               "Vistrel-Firebase",
                               "Marlo",
                               "Marlo-Applovin",
                               "Marlo-Dummy",
                               "Marlo-FullscreenAdWrapper",
                               "Admost Bridge",
                               "Facebook Bridge",
                               "Firebase Bridge"};
    std::array<AddToLoggerConfigAttribute, names.size()> declared{};
    for (std::size_t index = 0; index < names.size(); ++index) {
        declared[index] = {names[index], usual};
    }
    return declared;
}();

} // namespace TarnwickGames::Utilities
