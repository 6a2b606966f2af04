#pragma once

#include <string>

namespace Host {

/// Keeps a second copy of the program off the same data folder, for as long as it lives.
class InstanceLock {
public:
    /// Creates the folder if need be. Check Held() afterwards.
    explicit InstanceLock(const std::string& dataFolder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    /// Also true on a folder that cannot be written and holds no lock file: nothing there can be spoilt.
    bool Held() const { return _file >= 0 || _unwritable; }
    /// Why it is not held.
    const std::string& Problem() const { return _problem; }
    /// Whether it is not held because another copy runs on the folder.
    bool HeldElsewhere() const { return _heldElsewhere; }

private:
    int _file = -1;
    bool _unwritable = false;
    bool _heldElsewhere = false;
    std::string _problem;
};

} // namespace Host
