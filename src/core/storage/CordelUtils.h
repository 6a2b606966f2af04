#pragma once

#include "core/storage/StoredValue.h"

#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace TarnwickGames::CordelModule {

/// Bytes that are no graph of the record format, or a graph of types that stores do not hold.
class StoreFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The stores' serialisation, in the published binary record format of object graphs, and their files.
namespace CordelUtils {

/// Writes a record, list or map and the values it holds, then zero bytes up to the capacity of the working buffer.
/// Throws StoreFormatError for a value that the format cannot hold.
std::string SerializeValue(const StoredValue& root);
/// Reads one graph from the start of `bytes` and ignores whatever follows its end. Builds only records, lists, maps
/// with string keys, strings, null and the primitives of PrimitiveType, after checking every length, count,
/// depth and reference against the bytes. Throws StoreFormatError.
StoredValue DeserializeValue(std::string_view bytes);

template <class T>
std::string Serialize(const T& value) {
    return SerializeValue(StoredCodec<T>::To(value));
}

/// Throws StoredTypeError when the graph is something else than a T.
template <class T>
T Deserialize(std::string_view bytes) {
    return StoredCodec<T>::From(DeserializeValue(bytes));
}

/// Adds the pair only when the key is absent.
template <class T>
void AddOrCreate(StoredTable& table, std::string_view key, const T& value) {
    if (!table.contains(key)) {
        table.emplace(std::string(key), StoredCodec<T>::To(value));
    }
}

/// Standard alphabet with "=" padding, no line breaks.
std::string ToBase64(std::string_view bytes);
/// Nothing when the text is no Base64.
std::optional<std::string> FromBase64(std::string_view text);

/// The file of that name with the extension ".cordel" in the player's data folder.
std::string GetPersistentPath(std::string_view filename);
/// Empty when the file does not exist. Throws std::system_error when it cannot be read.
std::string ReadFromDisk(const std::string& path);
/// The same on a worker thread.
std::future<std::string> ReadFromDiskAsync(std::string path);

} // namespace CordelUtils
} // namespace TarnwickGames::CordelModule
