/*
 * Keeps a key-value table in memory and persists it whole, encrypted, either as Base64 text in a
 * preferences entry or as raw bytes in a file. Loading runs from stored bytes through decryption
 * and deserialisation into the table, and Save runs the same steps backwards. A failed load is
 * logged, handed to the store's callback and leaves an empty table, so a factory still returns a
 * usable store. The asynchronous factories collect what they need on the calling thread, decrypt
 * on a worker and touch the store's table again only in a job posted to the main thread's queue.
 */
#include "core/storage/Cordel.h"

#include "core/storage/Encryptor.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/Runtime.h"

#include <fmt/core.h>
#include <nettle/base64.h>

#include <thread>
#include <utility>

namespace TarnwickGames::CordelModule {
namespace {

constexpr std::string_view NoSaveFile = "Cordel> No save file found. Creating new one.";
constexpr std::string_view DeserializationError = "Error raised at deserialization process {0}";
constexpr std::string_view SerializationError = "Error raised at serialization process {0}";

// The pass phrase is a parameter so that a worker can call this without asking
// CordelConfig::Current(). The zero bytes that Decrypt leaves at the end do no harm, because
// deserialising stops where the graph ends. Exceptions pass to the caller, which does the
// reporting.
StoredTable LoadTable(std::string_view encrypted, std::string_view passPhrase) {
    return CordelUtils::Deserialize<StoredTable>(Encryptor::Decrypt(encrypted, passPhrase));
}

// The inner format adds the store's id to the error, and the result fills {0} of the given
// message. fmt::runtime is needed because the format arrives as a parameter, which fmt cannot
// check at compile time.
void Report(const Cordel& store, std::string_view format, std::string_view error) {
    Engine::Log::Error(fmt::format(fmt::runtime(format), fmt::format("{} (store \"{}\")", error, store.Id())));
    store.ErrorCallback(CordelError::CorruptedFile);
}

// Turns a failed decode into an exception, so that both preferences factories handle it in their
// catch blocks.
std::string DecodeStoredText(std::string_view text) {
    auto bytes = CordelUtils::FromBase64(text);
    if (!bytes) {
        throw StoreFormatError("the stored text is no Base64");
    }
    // Returning *bytes alone would copy the string, since it is no local variable by itself.
    return std::move(*bytes);
}

/// Reads and decrypts on a worker; the main thread installs the table, reports, and completes the future.
/// `read` runs on the worker and gives the encrypted bytes, none when nothing is stored.
template <class Store>
std::future<std::unique_ptr<Store>> LoadAsync(std::unique_ptr<Store> store, std::function<std::string()> read) {
    // Shared by the worker and the job it posts. If that job is destroyed before it runs, the last
    // reference goes and the future reports a broken promise.
    auto promise = std::make_shared<std::promise<std::unique_ptr<Store>>>();
    auto future = promise->get_future();
    // The captures are evaluated here, on the calling thread, so the worker gets its own copy of
    // the pass phrase and the caller's queue.
    std::thread worker([store = std::move(store), read = std::move(read), promise,
                        passPhrase = CordelConfig::Current().PassPhrase,
                        queue = Engine::MainThreadQueue::Current()]() mutable {
        std::optional<StoredTable> table;
        std::string error;
        // An exception that left the thread function would end the process, so the error travels
        // to the main thread as text.
        try {
            const std::string bytes = read();
            // No bytes leaves `table` unset, which the posted job tells apart from a table that
            // was loaded but has no entries.
            if (!bytes.empty()) {
                table = LoadTable(bytes, passPhrase);
            }
        } catch (const std::exception& caught) {
            error = caught.what();
        }
        queue->Post([store = std::move(store), table = std::move(table), error = std::move(error), promise]() mutable {
            if (!error.empty()) {
                Report(*store, DeserializationError, error);
            } else if (table) {
                store->StoredValues() = std::move(*table);
            } else {
                Engine::Log::Info(NoSaveFile);
            }
            // Comes last, so whoever receives the store sees the table installed and any error
            // already reported. A failed load still delivers a store, not an exception.
            promise->set_value(std::move(store));
        });
    });
    // Nobody joins the worker. Blocking the main thread on the future would stall for good, as the
    // posted job needs that same thread.
    worker.detach();
    return future;
}

} // namespace

Cordel::Cordel(std::string id, CordelErrorHandler onError, bool autoSave)
    : ErrorCallback(std::move(onError)), _id(std::move(id)), _autoSave(autoSave) {}

std::unique_ptr<CordelPreferences> Cordel::Preferences(std::string id, CordelErrorHandler onError, bool autosave) {
    auto store = std::make_unique<CordelPreferences>(std::move(id), std::move(onError), autosave);
    // An entry that is empty or holds no text is no save either.
    const std::string text = Engine::Preferences::GetString(store->Id());
    if (text.empty()) {
        Engine::Log::Info("Cordel : No save file found. Creating new one.");
        return store;
    }
    try {
        // FromDecryptedBytes catches and reports its own failures, so the handler below sees only
        // text that is no Base64, and each failure is reported once.
        store->StoredValues() = store->FromDecryptedBytes(DecodeStoredText(text));
    } catch (const StoreFormatError& error) {
        Report(*store, DeserializationError, error.what());
    }
    return store;
}

std::unique_ptr<CordelPersistentPath> Cordel::PersistentPath(std::string id, CordelErrorHandler onError,
                                                             bool autosave) {
    auto store = std::make_unique<CordelPersistentPath>(std::move(id), std::move(onError), autosave);
    const std::string path = CordelUtils::GetPersistentPath(store->Id());
    Engine::Log::Info(fmt::format("Cordel> Path: {0}", path));
    // Only the read can throw here, since decrypting reports for itself. A missing file reads as
    // empty and leaves the new table as it is.
    try {
        if (const std::string bytes = CordelUtils::ReadFromDisk(path); !bytes.empty()) {
            store->StoredValues() = store->FromDecryptedBytes(bytes);
        }
    } catch (const std::system_error& error) {
        Report(*store, DeserializationError, error.what());
    }
    return store;
}

std::future<std::unique_ptr<CordelPreferences>> Cordel::PreferencesAsync(std::string id, CordelErrorHandler onError,
                                                                         bool autosave) {
    auto store = std::make_unique<CordelPreferences>(std::move(id), std::move(onError), autosave);
    // The entry is read on the calling thread; only decoding and decrypting are left to the
    // worker.
    std::string text = Engine::Preferences::GetString(store->Id());
    return LoadAsync(std::move(store), [text = std::move(text)] { return text.empty() ? "" : DecodeStoredText(text); });
}

std::future<std::unique_ptr<CordelPersistentPath>>
Cordel::PersistentPathAsync(std::string id, CordelErrorHandler onError, bool autosave) {
    auto store = std::make_unique<CordelPersistentPath>(std::move(id), std::move(onError), autosave);
    // Built before the worker starts, because the path comes from Runtime::Current().
    std::string path = CordelUtils::GetPersistentPath(store->Id());
    Engine::Log::Info(fmt::format("Cordel> Path: {0}", path));
    return LoadAsync(std::move(store),
                     [path = std::move(path)] { return Engine::FileSystem().Read(path).value_or(""); });
}

void Cordel::ReportWrongType(std::string_view key, std::string_view problem) const {
    // emplace succeeds only for a key not yet in the set, so repeated reads of one bad value log
    // once. Set erases the key, which lets a later mismatch be logged again.
    if (_wronglyTyped.emplace(key).second) {
        Engine::Log::Error(fmt::format("Cordel> The value under \"{}\" in the store \"{}\" reads as its default: {}",
                                       key, _id, problem));
    }
}

// An empty result can stand for failure because a success has at least 96 bytes: 64 of header and
// one padded block of 32.
std::string Cordel::ToEncryptedBytes(const StoredTable& table) const {
    try {
        return Encryptor::Encrypt(CordelUtils::Serialize(table));
    } catch (const std::exception& error) {
        Report(*this, SerializationError, error.what());
        return {};
    }
}

StoredTable Cordel::FromDecryptedBytes(std::string_view bytes) const {
    try {
        return LoadTable(bytes, CordelConfig::Current().PassPhrase);
    } catch (const std::exception& error) {
        Report(*this, DeserializationError, error.what());
        return {};
    }
}

void CordelPreferences::Save() {
    const std::string bytes = ToEncryptedBytes(StoredValues());
    // The failure has been reported by now; returning keeps the entry from the last good save.
    if (bytes.empty()) {
        return;
    }
    // Encrypted bytes can take any value, zero included, so they become plain text before they go
    // into a string entry.
    Engine::Preferences::SetString(Id(), CordelUtils::ToBase64(bytes));
    Engine::Preferences::Save();
}

void CordelPersistentPath::Save() {
    const std::string bytes = ToEncryptedBytes(StoredValues());
    if (bytes.empty()) {
        return;
    }
    try {
        Engine::FileSystem::Current().Replace(CordelUtils::GetPersistentPath(Id()), bytes);
        // Arms the log line again, so the next failure after a good save is told.
        _saveFailing = false;
    } catch (const std::exception& error) {
        // A full disk or a read-only folder fails every save alike: one line says so until one succeeds.
        if (!std::exchange(_saveFailing, true)) {
            Engine::Log::Error(fmt::format("CordelPersistentPath.Save() operation raised an error. {0}", error.what()));
        }
    }
}

namespace CordelUtils {

std::string ToBase64(std::string_view bytes) {
    // Every three bytes begun become four characters: 96 bytes give 128.
    std::string text(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(text.data(), bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
    // An upper bound. "QQ==" reserves three bytes but decodes to one, and the resize below cuts
    // the rest.
    std::string bytes(BASE64_DECODE_LENGTH(text.size()), '\0');
    base64_decode_ctx context;
    base64_decode_init(&context);
    std::size_t length = bytes.size();
    // The update rejects foreign characters; the final call catches text that stops early, such as
    // "QQ" without its padding.
    if (base64_decode_update(&context, &length, reinterpret_cast<std::uint8_t*>(bytes.data()), text.size(),
                             text.data()) != 1 ||
        base64_decode_final(&context) != 1) {
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

std::string GetPersistentPath(std::string_view filename) {
    return fmt::format("{}{}{}.cordel", Engine::Runtime::Current().Host().dataFolder, '/', filename);
}

std::string ReadFromDisk(const std::string& path) {
    return Engine::FileSystem::Current().Read(path).value_or("");
}

// The future comes from std::async, so its destructor waits for the read to finish. A read error
// is rethrown by get().
std::future<std::string> ReadFromDiskAsync(std::string path) {
    return std::async(std::launch::async,
                      [path = std::move(path)] { return Engine::FileSystem().Read(path).value_or(""); });
}

} // namespace CordelUtils
} // namespace TarnwickGames::CordelModule
