#pragma once

#include "core/storage/CordelUtils.h"
#include "core/storage/StoredValue.h"
#include "engine/base/Action.h"
#include "engine/base/Names.h"

#include <future>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace TarnwickGames::CordelModule {

enum class CordelError { Unknown, CorruptedFile };
constexpr auto NamesOf(CordelError) {
    return Engine::SequentialNames<CordelError>("Unknown", "CorruptedFile");
}

using CordelErrorHandler = Engine::Action<CordelError>;

class CordelPreferences;
class CordelPersistentPath;

/// A persistent key-value store: a table of values in memory, saved whole and encrypted. Used on the main thread.
///
///     auto store = Cordel::Preferences("ShopManager", nullptr, true);
///     store->Set<std::string>("EquippedGunID", "Gun3");   // saves at once, since autosave is on
///     int count = store->Get<int>("Rewarded_WatchCount");  // 0 when absent or not an int
class Cordel {
public:
    virtual ~Cordel() = default;
    Cordel(const Cordel&) = delete;
    Cordel& operator=(const Cordel&) = delete;

    /// The store kept as one preferences entry named by `id`. `onError` may be empty.
    static std::unique_ptr<CordelPreferences> Preferences(std::string id, CordelErrorHandler onError, bool autosave);
    /// The store kept in the file CordelUtils::GetPersistentPath(id).
    static std::unique_ptr<CordelPersistentPath> PersistentPath(std::string id, CordelErrorHandler onError,
                                                                bool autosave);
    /// The same, decrypted on a worker thread. The future is ready once the main thread has installed the table,
    /// so it needs frames to run; it breaks when the run ends first. The error handler is called on the main thread.
    static std::future<std::unique_ptr<CordelPreferences>> PreferencesAsync(std::string id, CordelErrorHandler onError,
                                                                            bool autosave);
    static std::future<std::unique_ptr<CordelPersistentPath>>
    PersistentPathAsync(std::string id, CordelErrorHandler onError, bool autosave);

    bool Has(std::string_view key) const { return _storedValues.contains(key); }

    /// `defaultValue` when the key is absent. A value reads only as the type it was set as: one of another type,
    /// which another build or a damaged store may hold, also reads as `defaultValue`, with one error line that
    /// names the store and the key. The value itself stays in the table until a Set replaces it.
    template <class T>
    T Get(std::string_view key, const T& defaultValue = T{}) const {
        const auto found = _storedValues.find(key);
        if (found == _storedValues.end()) {
            return defaultValue;
        }
        try {
            return StoredCodec<T>::From(found->second);
        } catch (const StoredTypeError& error) {
            ReportWrongType(key, error.what());
            return defaultValue;
        }
    }

    /// Adds or replaces the value, then saves when autosave is on.
    template <class T>
    void Set(std::string_view key, const T& value) {
        if (const auto told = _wronglyTyped.find(key); told != _wronglyTyped.end()) {
            _wronglyTyped.erase(told);
        }
        _storedValues.insert_or_assign(std::string(key), StoredCodec<T>::To(value));
        if (_autoSave) {
            Save();
        }
    }

    /// Writes the whole table. A failure is logged and leaves what was persisted before.
    virtual void Save() = 0;

    const std::string& Id() const { return _id; }
    bool AutoSave() const { return _autoSave; }
    void SetAutoSave(bool autoSave) { _autoSave = autoSave; }
    /// The table itself, which owners may read and change. Changes persist at the next save.
    StoredTable& StoredValues() { return _storedValues; }
    const StoredTable& StoredValues() const { return _storedValues; }

    /// Serialised and encrypted with the pass phrase of the settings; empty after a failure, which is logged and
    /// reported as CorruptedFile.
    std::string ToEncryptedBytes(const StoredTable& table) const;
    /// The table that the bytes hold; an empty one after a failure, which is logged and reported as CorruptedFile.
    StoredTable FromDecryptedBytes(std::string_view bytes) const;

    /// Called with CorruptedFile when stored data cannot be read or the table cannot be written. May be empty.
    CordelErrorHandler ErrorCallback;

protected:
    Cordel(std::string id, CordelErrorHandler onError, bool autoSave);

private:
    /// Once for each key until it is set again.
    void ReportWrongType(std::string_view key, std::string_view problem) const;

    std::string _id;
    bool _autoSave;
    StoredTable _storedValues;
    mutable std::set<std::string, std::less<>> _wronglyTyped;
};

/// Keeps its table as the Base64 text of the encrypted bytes in the preferences entry named by the id.
class CordelPreferences final : public Cordel {
public:
    CordelPreferences(std::string id, CordelErrorHandler onError, bool autoSave)
        : Cordel(std::move(id), std::move(onError), autoSave) {}

    void Save() override;
};

/// Keeps its table as the encrypted bytes in the file CordelUtils::GetPersistentPath(id), replaced whole.
class CordelPersistentPath final : public Cordel {
public:
    CordelPersistentPath(std::string id, CordelErrorHandler onError, bool autoSave)
        : Cordel(std::move(id), std::move(onError), autoSave) {}

    void Save() override;

private:
    bool _saveFailing = false;
};

} // namespace TarnwickGames::CordelModule
