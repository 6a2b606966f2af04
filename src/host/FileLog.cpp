/*
 * A message is formatted once into one line, and that same line goes to stderr and, if the file
 * could be opened, to the file. One lock covers both writes, so lines from several threads stay
 * whole and in the same order in both places.
 */
#include "host/FileLog.h"

#include <fmt/chrono.h>
#include <fmt/core.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace Host {

FileLog::FileLog(const std::string& path) : _file(std::fopen(path.c_str(), "we")) {
    if (!_file) {
        fmt::print(stderr, "vantari: cannot write the log {}: {}\n", path, std::strerror(errno));
    }
}

FileLog::~FileLog() {
    if (_file) {
        std::fclose(_file);
    }
}

void FileLog::Write(Engine::LogChannel channel, std::string_view tag, std::string_view text, std::string_view context) {
    const auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    std::string line = fmt::format("{:%H:%M:%S} {:<9} [{}] {}", now, Engine::NameOf(channel), tag, text);
    if (!context.empty()) {
        line += fmt::format(" ({})", context);
    }
    line += '\n';
    const std::lock_guard lock(_mutex);
    std::fputs(line.c_str(), stderr);
    if (_file) {
        std::fputs(line.c_str(), _file);
        // Flushing after each line keeps what was logged before a crash.
        std::fflush(_file);
    }
}

} // namespace Host
