/*
 * Reads whole files and replaces them through a temporary file, using POSIX calls. Replace fixes
 * the order of the steps, create, write, sync and rename, while each step is virtual and can be
 * overridden. Steps report failure by throwing, which is what makes Replace clean up and leave the
 * old file in place.
 */
#include "engine/platform/FileSystem.h"

#include "engine/runtime/Runtime.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace Engine {
namespace {

[[noreturn]] void ThrowLastError(std::string_view operation, std::string_view subject) {
    // Saved first, since building the message may allocate and change errno.
    const int error = errno;
    throw std::system_error(error, std::generic_category(), std::string(operation).append(subject));
}

// Owns the descriptor and closes it on every way out, exceptions included; a negative one marks a
// failed open.
struct OpenFile {
    explicit OpenFile(int opened) : descriptor(opened) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (descriptor >= 0) {
            close(descriptor);
        }
    }

    int descriptor;
};

} // namespace

FileSystem& FileSystem::Current() {
    auto* provided = Runtime::Current().Find<FileSystem>();
    return provided ? *provided : PerRun<FileSystem>();
}

std::optional<std::string> FileSystem::Read(const std::string& path) {
    const OpenFile file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.descriptor < 0) {
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist
        // either.
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::nullopt;
        }
        ThrowLastError("cannot open ", path);
    }
    std::string content;
    std::array<char, 16384> buffer;
    // Only 0, the end of the file, ends the loop. An error gives -1, which enters the body and is
    // retried if a signal interrupted the read.
    while (const ssize_t count = read(file.descriptor, buffer.data(), buffer.size())) {
        if (count > 0) {
            content.append(buffer.data(), static_cast<std::size_t>(count));
        } else if (errno != EINTR) {
            ThrowLastError("cannot read ", path);
        }
    }
    return content;
}

void FileSystem::Replace(const std::string& path, std::string_view content) {
    // Made absolute because a bare file name has an empty parent path, which could be neither
    // created nor opened.
    const std::filesystem::path folder = std::filesystem::absolute(path).parent_path();
    std::filesystem::create_directories(folder);
    const std::string temporary = path + ".tmp";
    try {
        const OpenFile file(Create(temporary));
        Write(file.descriptor, content);
        // Must come before the rename, or a power cut could leave the new name on content that
        // never reached the disk.
        Sync(file.descriptor);
        Rename(temporary, path);
    } catch (...) {
        // The descriptor is already closed here, as leaving the try block destroyed its owner.
        unlink(temporary.c_str());
        throw;
    }
    // Makes the rename itself survive a power cut. Not every file system can, and the file is whole either way.
    if (const OpenFile directory(open(folder.c_str(), O_RDONLY | O_CLOEXEC)); directory.descriptor >= 0) {
        fsync(directory.descriptor);
    }
}

void FileSystem::Rename(const std::string& from, const std::string& to) {
    if (rename(from.c_str(), to.c_str()) != 0) {
        ThrowLastError("cannot rename ", from);
    }
}

int FileSystem::Create(const std::string& path) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) {
        ThrowLastError("cannot create ", path);
    }
    return file;
}

void FileSystem::Write(int file, std::string_view content) {
    while (!content.empty()) {
        // A write may take only part: if 4 of 10 bytes go out, the next round sends the remaining
        // 6.
        const ssize_t count = write(file, content.data(), content.size());
        if (count >= 0) {
            content.remove_prefix(static_cast<std::size_t>(count));
        } else if (errno != EINTR) {
            ThrowLastError("cannot write ", "the temporary file");
        }
    }
}

void FileSystem::Sync(int file) {
    if (fsync(file) != 0) {
        ThrowLastError("cannot sync ", "the temporary file");
    }
}

} // namespace Engine
