#include "host/DeepLinkHandOver.h"

#include "engine/platform/DeepLinks.h"

#include <dirent.h>
#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string_view>

namespace Host {
namespace {

constexpr std::string_view Suffix = ".url";

std::string InboxOf(const std::string& dataFolder) {
    return dataFolder + "/deeplinks";
}

/// Whether this user owns the file and nobody else may write it.
bool OwnedPrivately(const struct stat& info) {
    return info.st_uid == geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

/// Whether the folder is a real folder of this user that nobody else may write into.
bool IsPrivateFolder(const std::string& folder) {
    struct stat info{};
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && OwnedPrivately(info);
}

/// The content of one handed-over file, or nothing when another user could have written it or it is too long.
std::optional<std::string> ReadHandedOver(int folder, const char* name) {
    const int file = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        return std::nullopt;
    }
    std::optional<std::string> content;
    struct stat info{};
    if (fstat(file, &info) == 0 && S_ISREG(info.st_mode) && OwnedPrivately(info) && info.st_nlink == 1 &&
        static_cast<std::size_t>(info.st_size) <= Engine::DeepLinks::MaxLength) {
        std::string text(Engine::DeepLinks::MaxLength + 1, '\0');
        const ssize_t read = ::read(file, text.data(), text.size());
        if (read >= 0 && static_cast<std::size_t>(read) <= Engine::DeepLinks::MaxLength) {
            text.resize(static_cast<std::size_t>(read));
            content = std::move(text);
        }
    }
    close(file);
    return content;
}

/// The names of the handed-over files, oldest first.
std::vector<std::string> HandedOverNames(DIR* directory) {
    std::vector<std::string> names;
    while (const dirent* entry = readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (name.size() > Suffix.size() && name.ends_with(Suffix) && name[0] != '.') {
            names.emplace_back(name);
        }
    }
    std::ranges::sort(names); // the names begin with the time of the hand-over, in digits of one width
    return names;
}

} // namespace

DeepLinkInbox::DeepLinkInbox(std::string dataFolder) : _folder(InboxOf(dataFolder)) {
    if (!IsPrivateFolder(_folder)) {
        return;
    }
    if (DIR* directory = opendir(_folder.c_str())) {
        while (const dirent* entry = readdir(directory)) {
            if (std::string_view(entry->d_name) != "." && std::string_view(entry->d_name) != "..") {
                unlinkat(dirfd(directory), entry->d_name, 0);
            }
        }
        closedir(directory);
    }
}

std::vector<std::string> DeepLinkInbox::Take() {
    std::vector<std::string> links;
    if (!IsPrivateFolder(_folder)) {
        return links; // none, or one that another user could fill
    }
    DIR* directory = opendir(_folder.c_str());
    if (!directory) {
        return links;
    }
    std::vector<std::string> names = HandedOverNames(directory);
    names.resize(std::min(names.size(), MostPerTake));
    for (const std::string& name : names) {
        std::optional<std::string> url = ReadHandedOver(dirfd(directory), name.c_str());
        unlinkat(dirfd(directory), name.c_str(), 0);
        if (url && Engine::IsDeepLink(*url)) {
            links.push_back(std::move(*url));
        }
    }
    closedir(directory);
    return links;
}

std::string HandOverDeepLink(const std::string& dataFolder, const std::string& url) {
    if (!Engine::IsDeepLink(url)) {
        return "the address is not one that opens the game";
    }
    const std::string folder = InboxOf(dataFolder);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return fmt::format("cannot create {}: {}", folder, std::strerror(errno));
    }
    if (!IsPrivateFolder(folder)) {
        return folder + " is not a folder that only this user may write";
    }
    static std::atomic<int> count = 0;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string name = fmt::format("{:020}-{}-{}", std::chrono::nanoseconds(now).count(), getpid(), count++);
    const std::string writing = fmt::format("{}/.{}", folder, name);
    const int file = open(writing.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0) {
        return fmt::format("cannot write {}: {}", writing, std::strerror(errno));
    }
    const bool written = write(file, url.data(), url.size()) == static_cast<ssize_t>(url.size());
    const bool closed = close(file) == 0;
    // The running copy sees the file only once it is whole.
    if (!written || !closed || rename(writing.c_str(), fmt::format("{}/{}{}", folder, name, Suffix).c_str()) != 0) {
        const std::string problem = fmt::format("cannot write {}: {}", writing, std::strerror(errno));
        unlink(writing.c_str());
        return problem;
    }
    return {};
}

} // namespace Host
