#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// Whole-file reading and writing. Failures are thrown as std::system_error. Usable on any thread.
/// A host may provide a subclass; tests do, to make single steps fail.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    /// The one that the host provided, or else the real one.
    static FileSystem& Current();

    /// Nothing when the file does not exist.
    virtual std::optional<std::string> Read(const std::string& path);
    /// Writes a temporary file, syncs it and renames it, so that whatever happens, `path` holds either its old
    /// content or all of the new. Creates missing folders.
    void Replace(const std::string& path, std::string_view content);
    virtual void Rename(const std::string& from, const std::string& to);

protected:
    /// Returns the descriptor of an empty file that only the user can read.
    virtual int Create(const std::string& path);
    virtual void Write(int file, std::string_view content);
    virtual void Sync(int file);
};

} // namespace Engine
