#include "standins/analytics/StandInScript.h"

#include "engine/platform/FileSystem.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace StandIns {

Answerer::~Answerer() {
    for (std::thread& thread : _threads) {
        // A thread that is still joinable when destroyed ends the program. Calls still held are
        // not run.
        thread.join();
    }
}

void Answerer::Answer(std::function<void()> call) {
    std::unique_lock lock(_mutex);
    switch (_script.answering) {
    case Answering::AtOnce:
        // Unlocked first, because the call may ask for another answer and the mutex is not
        // recursive.
        lock.unlock();
        call();
        return;
    case Answering::OtherThread:
        // One thread per answer, so answers may overlap or finish out of order.
        _threads.emplace_back(std::move(call));
        return;
    case Answering::Held:
        _held.push_back(std::move(call));
        return;
    }
}

void Answerer::Release() {
    std::vector<std::function<void()>> held;
    {
        const std::lock_guard lock(_mutex);
        // Later answers run at once. With A and B held, a call C that A asks for runs inside A,
        // before B.
        _script.answering = Answering::AtOnce;
        held.swap(_held);
    }
    for (const auto& call : held) {
        call();
    }
}

SdkScript Answerer::Script() const {
    const std::lock_guard lock(_mutex);
    return _script;
}

EventLog::EventLog(std::string folder) : _path(std::move(folder) + "/analytics.jsonl") {}

void EventLog::Write(std::string_view sdk, std::string_view event, const std::string& parametersJson) {
    const nlohmann::ordered_json line{
        {"sdk", sdk}, {"event", event}, {"parameters", nlohmann::ordered_json::parse(parametersJson)}};
    const std::lock_guard lock(_mutex);
    std::ofstream(_path, std::ios::app) << line.dump() << '\n';
}

std::vector<std::string> EventLog::Lines() const {
    const std::lock_guard lock(_mutex);
    std::vector<std::string> lines;
    std::ifstream file(_path);
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

void RemoteSettingsFile::Load() {
    std::optional<std::string> text;
    try {
        text = Engine::FileSystem::Current().Read(_path);
    } catch (const std::exception&) { // NOLINT(bugprone-empty-catch): a missing or unreadable file sets nothing
    }
    const std::lock_guard lock(_mutex);
    // A failed read clears earlier settings instead of keeping them.
    _json = text.value_or("{}");
}

namespace {

std::optional<nlohmann::json> Member(const std::string& json, const std::string& key) {
    // Malformed text gives a discarded value instead of an exception; that is no object, so every
    // key counts as missing.
    const auto settings = nlohmann::json::parse(json, nullptr, false);
    if (!settings.is_object() || !settings.contains(key)) {
        return std::nullopt;
    }
    return settings.at(key);
}

std::runtime_error WrongType(const std::string& key, std::string_view type) {
    return std::runtime_error(fmt::format("The remote value of \"{}\" is no {}", key, type));
}

} // namespace

std::optional<bool> RemoteSettingsFile::Bool(const std::string& key) const {
    const std::lock_guard lock(_mutex);
    const auto value = Member(_json, key);
    // A key set to null is present, so it throws too.
    if (value && !value->is_boolean()) {
        throw WrongType(key, "boolean");
    }
    return value ? std::optional(value->get<bool>()) : std::nullopt;
}

std::optional<std::int64_t> RemoteSettingsFile::Int64(const std::string& key) const {
    const std::lock_guard lock(_mutex);
    const auto value = Member(_json, key);
    // 3 passes, but 3.0 is a floating-point number and throws.
    if (value && !value->is_number_integer()) {
        throw WrongType(key, "integer");
    }
    return value ? std::optional(value->get<std::int64_t>()) : std::nullopt;
}

std::optional<double> RemoteSettingsFile::Double(const std::string& key) const {
    const std::lock_guard lock(_mutex);
    const auto value = Member(_json, key);
    if (value && !value->is_number()) {
        throw WrongType(key, "number");
    }
    return value ? std::optional(value->get<double>()) : std::nullopt;
}

std::optional<std::string> RemoteSettingsFile::String(const std::string& key) const {
    const std::lock_guard lock(_mutex);
    const auto value = Member(_json, key);
    if (!value) {
        return std::nullopt;
    }
    // Text comes without its JSON quotes; other values as JSON, so true gives "true".
    return value->is_string() ? value->get<std::string>() : value->dump();
}

} // namespace StandIns
