#pragma once

#include "engine/base/Names.h"

#include <exception>
#include <string_view>

namespace Engine {

enum class LogChannel { Log, Warning, Error, Exception };
constexpr auto NamesOf(LogChannel) {
    return SequentialNames<LogChannel>("Log", "Warning", "Error", "Exception");
}

/// Where log lines end up. Accepts lines from any thread.
class ILogSink {
public:
    virtual ~ILogSink() = default;

    /// `context` names the scene object that the line is about, or is empty.
    virtual void Write(LogChannel channel, std::string_view tag, std::string_view text, std::string_view context) = 0;
};

/// The platform log of the current run, for lines that belong to no named logger.
namespace Log {

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Exception(const std::exception& exception, std::string_view context = {});

} // namespace Log
} // namespace Engine
