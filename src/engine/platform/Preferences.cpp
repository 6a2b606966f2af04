/*
 * Keeps the preferences of a run in memory as one JSON object, which is read from disk when the
 * run first needs it and written back by Save. The public functions all go through the one Store
 * of the run. Its flags decide whether a save has anything to write, whether it may touch the
 * file, and whether a failure was already logged.
 */
#include "engine/platform/Preferences.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Runtime.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>

namespace Engine::Preferences {
namespace {

using Json = nlohmann::ordered_json;

constexpr int MaxDepth = 128;

class Store {
public:
    Store() {
        try {
            // Load deals with damaged text and a failed rename itself, so what arrives here is a
            // failure to read.
            Load();
        } catch (const std::system_error& error) {
            _writable = false; // the file may hold good data, which a save would replace
            Log::Error(fmt::format("The preferences cannot be read, so this run saves nothing: {}", error.what()));
        }
    }

    // Gives a reference into _values, which a later Set or Delete may invalidate, as ordered_json
    // keeps its members in a vector.
    const Json& Get(std::string_view key) const {
        const auto found = _values.find(key);
        return found == _values.end() ? _absent : *found;
    }

    void Set(std::string_view key, Json value) {
        // Compared before the value is moved away. Storing an equal value causes no write, but a
        // change already pending stays pending.
        _changed = _changed || Get(key) != value;
        _values[std::string(key)] = std::move(value);
    }

    // The erase stands first because || would skip it once _changed is true.
    void Delete(std::string_view key) { _changed = _values.erase(std::string(key)) > 0 || _changed; }

    bool Save() {
        if (_changed && _writable) {
            try {
                // With the replace handler, invalid UTF-8 is written as replacement characters;
                // the default handler would throw a JSON exception, which the catch below does not
                // take.
                FileSystem::Current().Replace(_path, _values.dump(2, ' ', false, Json::error_handler_t::replace));
                // Reached only if Replace did not throw, so a failed save is tried again at the
                // next call.
                _changed = false;
                _failing = false;
            } catch (const std::system_error& error) {
                // A full disk or a read-only folder fails every save alike: one line says so until one succeeds.
                if (!std::exchange(_failing, true)) {
                    Log::Error(fmt::format("The preferences could not be saved to {}: {}", _path, error.what()));
                }
            }
        }
        // True also when there was nothing to write; false while changes wait, as they do for the
        // whole run once _writable is false.
        return !_changed;
    }

private:
    void Load() {
        const auto text = FileSystem::Current().Read(_path);
        if (!text) {
            return;
        }
        // Holds for text that parses to something else, such as [1]; the handlers below put the
        // parser's reason in its place.
        std::string problem = "it holds no object";
        // Nothing stored nests deeply; what does would overflow the stack of the next save's writer.
        const auto limitDepth = [](int depth, Json::parse_event_t, Json&) {
            return depth <= MaxDepth ? true : throw std::length_error("it is nested too deeply");
        };
        try {
            if (Json values = Json::parse(*text, limitDepth); values.is_object()) {
                _values = std::move(values);
                return;
            }
        } catch (const Json::exception& error) {
            problem = error.what();
        } catch (const std::length_error& error) {
            problem = error.what();
        }
        // The damaged file has to leave _path before a save may write there. If it cannot, saving
        // is turned off so that its content survives.
        try {
            FileSystem::Current().Rename(_path, _path + ".damaged");
        } catch (const std::system_error& error) {
            _writable = false;
            Log::Error(fmt::format("{} is damaged ({}) and cannot be kept aside ({}), so this run starts afresh and "
                                   "saves nothing",
                                   _path, problem, error.what()));
            return;
        }
        Log::Error(fmt::format("{0} is damaged ({1}). Starting afresh and keeping it as {0}.damaged", _path, problem));
    }

    const std::string _path = Runtime::Current().Host().dataFolder + "/preferences.json";
    // A null that lives as long as the store, so that Get can return a reference for a missing key
    // too.
    const Json _absent;
    Json _values = Json::object();
    bool _changed = false;
    bool _writable = true;
    bool _failing = false;
};

} // namespace

bool HasKey(std::string_view key) {
    return !PerRun<Store>().Get(key).is_null();
}

std::string GetString(std::string_view key, std::string_view defaultValue) {
    const Json& value = PerRun<Store>().Get(key);
    return value.is_string() ? value.get<std::string>() : std::string(defaultValue);
}

int GetInt(std::string_view key, int defaultValue) {
    const Json& value = PerRun<Store>().Get(key);
    // A stored 3.0 is no integer to the JSON library and gives the default.
    return value.is_number_integer() ? value.get<int>() : defaultValue;
}

void SetString(std::string_view key, std::string_view value) {
    PerRun<Store>().Set(key, value);
}

void SetInt(std::string_view key, int value) {
    PerRun<Store>().Set(key, value);
}

void DeleteKey(std::string_view key) {
    PerRun<Store>().Delete(key);
}

bool Save() {
    return PerRun<Store>().Save();
}

} // namespace Engine::Preferences
