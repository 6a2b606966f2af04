#include "host/InstanceLock.h"

#include "support/Folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace Tests {
namespace {

using Host::InstanceLock;

/// Whether a lock is held by a process that cannot write the folder: one of another user than root, since root
/// writes everywhere.
bool HeldWithoutWriting(const std::string& folder) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(2);
        }
        const InstanceLock lock(folder);
        _exit(lock.Held() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(InstanceLock, KeepsASecondCopyOffAndLetsTheGameRunOnAFolderThatCannotBeWritten) {
    TemporaryFolder folder;
    {
        const InstanceLock first(folder.Path());
        ASSERT_TRUE(first.Held()) << first.Problem();
        const InstanceLock second(folder.Path());
        EXPECT_FALSE(second.Held());
        EXPECT_NE(second.Problem().find("another copy"), std::string::npos) << second.Problem();
    }
    chmod(folder.Path().c_str(), 0555);
    chmod((folder.Path() + "/vantari.lock").c_str(), 0444);
    EXPECT_TRUE(HeldWithoutWriting(folder.Path())) << "the lock is read";
    // Only root removes a file from a folder that it cannot write.
    chmod(folder.Path().c_str(), 0700);
    std::filesystem::remove(folder.Path() + "/vantari.lock");
    chmod(folder.Path().c_str(), 0555);
    EXPECT_TRUE(HeldWithoutWriting(folder.Path())) << "there is none to read";
    chmod(folder.Path().c_str(), 0700);
}

} // namespace
} // namespace Tests
