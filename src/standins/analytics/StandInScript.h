#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace StandIns {

/// How a stand-in answers what it is asked: at once, from a thread of its own, or only once the test releases it.
enum class Answering { AtOnce, OtherThread, Held };

/// What a test makes an SDK stand-in do.
struct SdkScript {
    Answering answering = Answering::AtOnce;
    /// The start reports failure.
    bool fail = false;
};

/// Delivers a stand-in's answers as its script says. Thread-safe.
class Answerer {
public:
    explicit Answerer(SdkScript script) : _script(script) {}
    ~Answerer();
    Answerer(const Answerer&) = delete;
    Answerer& operator=(const Answerer&) = delete;

    void Answer(std::function<void()> call);
    /// Delivers the held answers, in order, on the calling thread, and answers at once from then on.
    void Release();
    SdkScript Script() const;

private:
    mutable std::mutex _mutex;
    SdkScript _script;
    std::vector<std::function<void()>> _held;
    std::vector<std::thread> _threads;
};

/// Appends the events that a stand-in would have sent to analytics.jsonl in the data folder, one JSON object a line
/// with "sdk", "event" and "parameters".
class EventLog {
public:
    /// `folder` is the data folder.
    explicit EventLog(std::string folder);

    void Write(std::string_view sdk, std::string_view event, const std::string& parametersJson);
    /// The lines written so far, from the file.
    std::vector<std::string> Lines() const;

private:
    std::string _path;
    mutable std::mutex _mutex;
};

/// The flat object of key to value in remote-settings.json in the data folder; nothing when there is no such file.
/// A JSON value that is no text is given as its JSON text.
class RemoteSettingsFile {
public:
    explicit RemoteSettingsFile(std::string folder) : _path(std::move(folder) + "/remote-settings.json") {}

    /// Reads the file again.
    void Load();
    /// Throws when the value does not read as the type.
    std::optional<bool> Bool(const std::string& key) const;
    std::optional<std::int64_t> Int64(const std::string& key) const;
    std::optional<double> Double(const std::string& key) const;
    std::optional<std::string> String(const std::string& key) const;

private:
    std::string _path;
    mutable std::mutex _mutex;
    std::string _json = "{}";
};

} // namespace StandIns
