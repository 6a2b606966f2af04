#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Host {

/// Hands the address that a second start of the program is given to the copy that already runs on the same data
/// folder. Each address is one small file in the folder "deeplinks" of the data folder, which only this user may
/// write; the running copy takes them in the order they came and removes them.
class DeepLinkInbox {
public:
    static constexpr std::size_t MostPerTake = 16;

    /// For the copy that holds the data folder: removes what a copy that ended before reading it left.
    explicit DeepLinkInbox(std::string dataFolder);

    /// The addresses handed over since the last call, oldest first, at most MostPerTake. A file that another user
    /// could have written, that is too long or that holds no address is removed unread or dropped.
    std::vector<std::string> Take();

private:
    std::string _folder;
};

/// For a second start: leaves the address for the copy that runs on the data folder. Returns why it could not,
/// or empty text.
std::string HandOverDeepLink(const std::string& dataFolder, const std::string& url);

} // namespace Host
