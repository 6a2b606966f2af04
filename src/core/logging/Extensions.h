#pragma once

#include "core/logging/Logger.h"
#include "engine/scene/SceneObject.h"

// Logging for any object, scene object or exception without holding a logger. A line about an object goes to the
// logger named after the object's type; a line about a scene object goes to the one named after the object, and
// names the object as its context. A null source writes nothing.
namespace TarnwickGames::Utilities::Extensions {

namespace Detail {

/// The short name of the exception's type, such as "runtime_error".
std::string SourceOf(const std::exception& exception);

template <class Source>
Logger& LoggerOf(const Source& source) {
    if constexpr (std::same_as<Source, Engine::SceneObject>) {
        return LogManager::GetLogger(source.Name());
    } else {
        return LogManager::GetLogger(Engine::TypeName<Source>());
    }
}

template <class Source>
const Engine::SceneObject* ContextOf(const Source& source) {
    if constexpr (std::same_as<Source, Engine::SceneObject>) {
        return &source;
    } else {
        return nullptr;
    }
}

} // namespace Detail

/// About `src`, in the context of `context` when one is given.
template <class Source>
void LogAs(LogLevel level, const Source* src, std::string_view message, const Engine::SceneObject* context = nullptr) {
    if (!src) {
        return;
    }
    Logger& logger = Detail::LoggerOf(*src);
    if (logger.IsEnabled(level)) {
        logger.Write(level, message, false, nullptr, context ? context : Detail::ContextOf(*src));
    }
}

template <class Source, class... Values>
void LogFormatAs(LogLevel level, const Source* src, std::string_view format, const Values&... values) {
    if (!src) {
        return;
    }
    Logger& logger = Detail::LoggerOf(*src);
    if (logger.IsEnabled(level)) {
        logger.Write(level, FormatText(format, values...), true, nullptr, Detail::ContextOf(*src));
    }
}

/// Through `log`, naming `context`. An ILog that is no Logger cannot name a context, and writes nothing.
inline void LogAs(LogLevel level, ILog& log, const Engine::SceneObject* context, std::string_view message) {
    if (auto* logger = dynamic_cast<Logger*>(&log); logger && logger->IsEnabled(level)) {
        logger->Write(level, message, false, nullptr, context);
    }
}

template <class Source>
void Debug(const Source* src, std::string_view message) {
    LogAs(LogLevel::Debug, src, message);
}
template <class Source>
void Info(const Source* src, std::string_view message) {
    LogAs(LogLevel::Info, src, message);
}
template <class Source>
void Warn(const Source* src, std::string_view message) {
    LogAs(LogLevel::Warn, src, message);
}
template <class Source>
void Error(const Source* src, std::string_view message) {
    LogAs(LogLevel::Error, src, message);
}
template <class Source>
void Fatal(const Source* src, std::string_view message) {
    LogAs(LogLevel::Fatal, src, message);
}

/// At Fatal, on the logger named after the exception's type, followed by the exception itself.
inline void Log(const std::exception& exception, std::string_view message) {
    Logger& logger = LogManager::GetLogger(Detail::SourceOf(exception));
    if (logger.IsFatalEnabled()) {
        logger.Write(LogLevel::Fatal, message, false, &exception, nullptr);
    }
}

/// At Fatal, on the logger named after `context`; nothing without one.
inline void Log(const std::exception& exception, std::string_view message, const Engine::SceneObject* context) {
    if (!context) {
        return;
    }
    Logger& logger = LogManager::GetLogger(context->Name());
    if (logger.IsFatalEnabled()) {
        logger.Write(LogLevel::Fatal, message, false, &exception, context);
    }
}

} // namespace TarnwickGames::Utilities::Extensions
