#pragma once

#include <string>
#include <string_view>

namespace Tests {

/// A path inside the checkout, such as "assets" or "tests/data/stores.json".
std::string SourcePath(std::string_view path);

/// A fresh folder that is deleted with this object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return _path; }

private:
    std::string _path;
};

} // namespace Tests
