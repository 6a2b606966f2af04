#pragma once

#include "engine/platform/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace Host {

/// Writes each line to stderr and to a log file, which each run starts afresh.
class FileLog final : public Engine::ILogSink {
public:
    /// Without a file when it cannot be opened; the reason goes to stderr.
    explicit FileLog(const std::string& path);
    ~FileLog() override;
    FileLog(const FileLog&) = delete;
    FileLog& operator=(const FileLog&) = delete;

    void Write(Engine::LogChannel channel, std::string_view tag, std::string_view text,
               std::string_view context) override;

private:
    std::mutex _mutex;
    std::FILE* _file = nullptr;
};

} // namespace Host
