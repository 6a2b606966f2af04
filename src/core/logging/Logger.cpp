#include "core/logging/Logger.h"

#include "core/logging/Extensions.h"
#include "core/logging/LoggerConfig.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <typeinfo>

namespace TarnwickGames::Utilities {
namespace {

/// The run's registry, filled from the configuration asset on first use.
struct Registry {
    Registry() {
        if (const auto config = Engine::Resources::Load<LoggerConfig>("Config/LoggerConfig")) {
            for (const auto& [name, level] : config->Loggers) {
                loggers.try_emplace(name, std::make_unique<Logger>(name, level));
            }
        }
    }

    std::map<std::string, std::unique_ptr<Logger>, std::less<>> loggers;
    LogLevel globalLevel = LogLevel::Debug;
};

Registry& TheRegistry() {
    return Engine::PerRun<Registry>();
}

Engine::LogChannel ChannelOf(LogLevel level) {
    switch (level) {
    case LogLevel::Warn:
        return Engine::LogChannel::Warning;
    case LogLevel::Error:
    case LogLevel::Fatal:
        return Engine::LogChannel::Error;
    default:
        return Engine::LogChannel::Log;
    }
}

std::optional<LogMethod> MethodIf(ILog& logger, LogLevel level) {
    return logger.IsEnabled(level) ? std::optional<LogMethod>(LogMethod{&logger, level}) : std::nullopt;
}

} // namespace

bool ILog::IsEnabled(LogLevel level) const {
    return LogManager::GlobalLevel() <= level && Level() <= level;
}

Logger::Logger(std::string name, LevelFunc levelFunc)
    : _name(std::move(name)),
      _levelFunc(levelFunc ? std::move(levelFunc) : LevelFunc(&LogManager::GlobalLevel)),
      _applicationIdentifier(Engine::Runtime::Current().Host().application.identifier) {}

Logger::Logger(std::string name, LogLevel level) : Logger(std::move(name), [level] { return level; }) {}

void Logger::Write(LogLevel level, std::string_view message, bool formatted, const std::exception* exception,
                   const Engine::SceneObject* context) {
    auto& sink = Engine::Runtime::Current().Require<Engine::ILogSink>();
    const std::string text = fmt::format("{}{}\n[{}]{}", level == LogLevel::Fatal ? "[!] " : "", message,
                                         _applicationIdentifier, formatted ? " " : "");
    sink.Write(ChannelOf(level), _name, text, context ? context->Path() : std::string());
    if (exception) {
        sink.Write(Engine::LogChannel::Exception, _name, exception->what(), {});
    }
}

void LogMethod::Call(std::string_view message) const {
    if (logType <= LogLevel::Fatal) {
        log->Write(logType, message, false, nullptr, nullptr);
    }
}

void LogMethod::Call(std::string_view message, const std::exception& exception) const {
    if (logType <= LogLevel::Fatal) {
        log->Write(logType, message, false, &exception, nullptr);
    }
}

void LogMethod::Call(const Engine::SceneObject* context, std::string_view message) const {
    if (auto* logger = dynamic_cast<Logger*>(log); logger && logType <= LogLevel::Fatal) {
        logger->Write(logType, message, false, nullptr, context);
    }
}

void LogMethod::Call(const Engine::SceneObject* context, std::string_view message,
                     const std::exception& exception) const {
    if (auto* logger = dynamic_cast<Logger*>(log); logger && logType <= LogLevel::Fatal) {
        logger->Write(logType, message, false, &exception, context);
    }
}

namespace LogManager {

Logger& GetLogger(std::string_view name, Logger::LevelFunc levelFunc) {
    auto& loggers = TheRegistry().loggers;
    if (const auto found = loggers.find(name); found != loggers.end()) {
        return *found->second;
    }
    auto logger = std::make_unique<Logger>(std::string(name), std::move(levelFunc));
    return *loggers.emplace(std::string(name), std::move(logger)).first->second;
}

void CreateLogger(std::string_view name, LogLevel level) {
    auto& loggers = TheRegistry().loggers;
    if (!loggers.contains(name)) {
        loggers.emplace(std::string(name), std::make_unique<Logger>(std::string(name), level));
    }
}

LogLevel GlobalLevel() {
    return TheRegistry().globalLevel;
}

void SetGlobalLevel(LogLevel level) {
    TheRegistry().globalLevel = level;
}

std::optional<LogMethod> Debug(ILog& logger) {
    return MethodIf(logger, LogLevel::Debug);
}

std::optional<LogMethod> Info(ILog& logger) {
    return MethodIf(logger, LogLevel::Info);
}

std::optional<LogMethod> Warn(ILog& logger) {
    return MethodIf(logger, LogLevel::Warn);
}

std::optional<LogMethod> Error(ILog& logger) {
    return MethodIf(logger, LogLevel::Error);
}

std::optional<LogMethod> Fatal(ILog& logger) {
    return MethodIf(logger, LogLevel::Fatal);
}

} // namespace LogManager

std::string Extensions::Detail::SourceOf(const std::exception& exception) {
    const char* mangled = typeid(exception).name();
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                           std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    name = name.substr(0, name.find('<'));
    return name.substr(name.rfind(':') + 1);
}
} // namespace TarnwickGames::Utilities
