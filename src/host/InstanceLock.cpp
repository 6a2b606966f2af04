#include "host/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace Host {

InstanceLock::InstanceLock(const std::string& dataFolder) {
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    if (error) {
        _problem = "cannot create the data folder " + dataFolder + ": " + error.message();
        return;
    }
    const std::string path = dataFolder + "/vantari.lock";
    _file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (_file < 0 && (errno == EACCES || errno == EROFS)) {
        // The game runs on a folder that it cannot write and saves nothing there, so a copy needs only to read
        // the lock, or to do without one when there is none.
        _file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        _unwritable = _file < 0;
    }
    if (_file < 0 && _unwritable) {
        return;
    }
    if (_file < 0) {
        _problem = "cannot open " + path + ": " + std::strerror(errno);
    } else if (flock(_file, LOCK_EX | LOCK_NB) != 0) {
        _heldElsewhere = errno == EWOULDBLOCK;
        _problem = errno == EWOULDBLOCK ? "another copy is already running on the data folder " + dataFolder
                                        : "cannot lock " + path + ": " + std::strerror(errno);
        close(_file);
        _file = -1;
    }
}

InstanceLock::~InstanceLock() {
    if (_file >= 0) {
        close(_file);
    }
}

} // namespace Host
