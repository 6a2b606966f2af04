#pragma once

#include "engine/base/Names.h"

#include <fmt/format.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class SceneObject;
}

namespace TarnwickGames::Utilities {

enum class LogLevel : std::uint8_t { Debug, Info, Warn, Error, Fatal, Off };
constexpr auto NamesOf(LogLevel) {
    return Engine::SequentialNames<LogLevel>("Debug", "Info", "Warn", "Error", "Fatal", "Off");
}

/// Fills a composite format such as "{0} took {1} seconds". A format that does not fit its values is kept as it is.
template <class... Values>
std::string FormatText(std::string_view format, const Values&... values) {
    try {
        return fmt::format(fmt::runtime(format), values...);
    } catch (const fmt::format_error&) {
        return std::string(format);
    }
}

/// A named logger. Every form tests the level first, so a disabled level builds no text.
class ILog {
public:
    virtual ~ILog() = default;

    /// Asked anew at every test.
    virtual LogLevel Level() const = 0;
    /// Writes a line that has passed the level test. `formatted` lines end their identifier line with a blank.
    virtual void Write(LogLevel level, std::string_view message, bool formatted, const std::exception* exception,
                       const Engine::SceneObject* context) = 0;

    /// Both the global level and the logger's own must let the level through.
    bool IsEnabled(LogLevel level) const;
    bool IsDebugEnabled() const { return IsEnabled(LogLevel::Debug); }
    bool IsInfoEnabled() const { return IsEnabled(LogLevel::Info); }
    bool IsWarnEnabled() const { return IsEnabled(LogLevel::Warn); }
    bool IsErrorEnabled() const { return IsEnabled(LogLevel::Error); }
    bool IsFatalEnabled() const { return IsEnabled(LogLevel::Fatal); }

    void Log(LogLevel level, std::string_view message) { Emit(level, message, nullptr); }
    void Log(LogLevel level, std::string_view message, const std::exception& exception) {
        Emit(level, message, &exception);
    }
    template <class... Values>
    void LogFormat(LogLevel level, std::string_view format, const Values&... values) {
        if (IsEnabled(level)) {
            Write(level, FormatText(format, values...), true, nullptr, nullptr);
        }
    }

    void Debug(std::string_view message) { Log(LogLevel::Debug, message); }
    void Debug(std::string_view message, const std::exception& exception) { Log(LogLevel::Debug, message, exception); }
    template <class... Values>
    void DebugFormat(std::string_view format, const Values&... values) {
        LogFormat(LogLevel::Debug, format, values...);
    }
    void Info(std::string_view message) { Log(LogLevel::Info, message); }
    void Info(std::string_view message, const std::exception& exception) { Log(LogLevel::Info, message, exception); }
    template <class... Values>
    void InfoFormat(std::string_view format, const Values&... values) {
        LogFormat(LogLevel::Info, format, values...);
    }
    void Warn(std::string_view message) { Log(LogLevel::Warn, message); }
    void Warn(std::string_view message, const std::exception& exception) { Log(LogLevel::Warn, message, exception); }
    template <class... Values>
    void WarnFormat(std::string_view format, const Values&... values) {
        LogFormat(LogLevel::Warn, format, values...);
    }
    void Error(std::string_view message) { Log(LogLevel::Error, message); }
    void Error(std::string_view message, const std::exception& exception) { Log(LogLevel::Error, message, exception); }
    template <class... Values>
    void ErrorFormat(std::string_view format, const Values&... values) {
        LogFormat(LogLevel::Error, format, values...);
    }
    void Fatal(std::string_view message) { Log(LogLevel::Fatal, message); }
    void Fatal(std::string_view message, const std::exception& exception) { Log(LogLevel::Fatal, message, exception); }
    template <class... Values>
    void FatalFormat(std::string_view format, const Values&... values) {
        LogFormat(LogLevel::Fatal, format, values...);
    }

private:
    void Emit(LogLevel level, std::string_view message, const std::exception* exception) {
        if (IsEnabled(level)) {
            Write(level, message, false, exception, nullptr);
        }
    }
};

/// The one logger of the system: lines go to the platform log, tagged with the logger's name.
class Logger final : public ILog {
public:
    using LevelFunc = std::function<LogLevel()>;

    /// Without a level function the logger follows the global level.
    Logger(std::string name, LevelFunc levelFunc);
    Logger(std::string name, LogLevel level);

    LogLevel Level() const override { return _levelFunc(); }
    void Write(LogLevel level, std::string_view message, bool formatted, const std::exception* exception,
               const Engine::SceneObject* context) override;

    /// The forms that name the scene object that a line is about.
    void Log(LogLevel level, std::string_view message, const Engine::SceneObject* context) {
        Emit(level, message, nullptr, context);
    }
    void Log(LogLevel level, std::string_view message, const std::exception& exception,
             const Engine::SceneObject* context) {
        Emit(level, message, &exception, context);
    }
    template <class... Values>
    void LogFormat(const Engine::SceneObject* context, LogLevel level, std::string_view format,
                   const Values&... values) {
        if (IsEnabled(level)) {
            Write(level, FormatText(format, values...), true, nullptr, context);
        }
    }
    using ILog::Log;
    using ILog::LogFormat;

    const std::string& Name() const { return _name; }
    /// The application identifier that ends every line.
    const std::string& ApplicationIdentifier() const { return _applicationIdentifier; }

private:
    void Emit(LogLevel level, std::string_view message, const std::exception* exception,
              const Engine::SceneObject* context) {
        if (IsEnabled(level)) {
            Write(level, message, false, exception, context);
        }
    }

    std::string _name;
    LevelFunc _levelFunc;
    std::string _applicationIdentifier;
};

/// A logger and a level that passed its test; it exists only as the answer of LogManager's level queries.
struct LogMethod {
    ILog* log;
    LogLevel logType;

    void Call(std::string_view message) const;
    void Call(std::string_view message, const std::exception& exception) const;
    template <class... Values>
    void CallFormat(std::string_view format, const Values&... values) const {
        if (logType <= LogLevel::Fatal) {
            log->Write(logType, FormatText(format, values...), true, nullptr, nullptr);
        }
    }
    /// The context forms reach only a Logger.
    void Call(const Engine::SceneObject* context, std::string_view message) const;
    void Call(const Engine::SceneObject* context, std::string_view message, const std::exception& exception) const;
    template <class... Values>
    void CallFormat(const Engine::SceneObject* context, std::string_view format, const Values&... values) const {
        if (auto* logger = dynamic_cast<Logger*>(log); logger && logType <= LogLevel::Fatal) {
            logger->Write(logType, FormatText(format, values...), true, nullptr, context);
        }
    }
};

/// The registry of the run's loggers. The asset "Config/LoggerConfig" pins the levels of chosen ones.
namespace LogManager {

/// The registered logger of that name, or a new one; a level function given for a known name is ignored.
Logger& GetLogger(std::string_view name, Logger::LevelFunc levelFunc = {});
/// Registers a logger with a fixed level, unless the name is known.
void CreateLogger(std::string_view name, LogLevel level);

LogLevel GlobalLevel();
void SetGlobalLevel(LogLevel level);

/// Present exactly when the level is enabled on the logger: test it before building any text.
std::optional<LogMethod> Debug(ILog& logger);
std::optional<LogMethod> Info(ILog& logger);
std::optional<LogMethod> Warn(ILog& logger);
std::optional<LogMethod> Error(ILog& logger);
std::optional<LogMethod> Fatal(ILog& logger);

} // namespace LogManager
} // namespace TarnwickGames::Utilities
