/*
 * Passes each line to the ILogSink of the current run under the tag "Engine". The public functions
 * share one private Write and differ in channel; Exception alone also hands on a context.
 */
#include "engine/platform/Log.h"

#include "engine/runtime/Runtime.h"

namespace Engine::Log {
namespace {

void Write(LogChannel channel, std::string_view text, std::string_view context = {}) {
    Runtime::Current().Require<ILogSink>().Write(channel, "Engine", text, context);
}

} // namespace

void Info(std::string_view text) {
    Write(LogChannel::Log, text);
}

void Warning(std::string_view text) {
    Write(LogChannel::Warning, text);
}

void Error(std::string_view text) {
    Write(LogChannel::Error, text);
}

void Exception(const std::exception& exception, std::string_view context) {
    Write(LogChannel::Exception, exception.what(), context);
}

} // namespace Engine::Log
