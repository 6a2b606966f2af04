/*
 * Passes deep links from a second start of the program to the running copy through files in a
 * shared folder. HandOverDeepLink returns an empty text on success and a reason otherwise, and
 * DeepLinkInbox::Take returns the addresses waiting and removes their files. The tests check order
 * and single delivery, and then place files by hand to show what the inbox drops.
 */
#include "host/DeepLinkHandOver.h"

#include "engine/platform/DeepLinks.h"
#include "host/InstanceLock.h"
#include "support/Folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace Tests {
namespace {

using Host::DeepLinkInbox;
using Host::HandOverDeepLink;
using Strings = std::vector<std::string>;

void Plant(const std::string& path, const std::string& content, mode_t mode = 0600) {
    // The temporary stream is closed at the end of this statement, so the content is written
    // before the mode is set. The mode is set by chmod because the umask would otherwise have a
    // say in it.
    std::ofstream(path) << content;
    chmod(path.c_str(), mode);
}

TEST(DeepLinkHandOver, ASecondStartHandsItsAddressesToTheRunningCopyInOrderAndOnce) {
    TemporaryFolder folder;
    const Host::InstanceLock running(folder.Path());
    const Host::InstanceLock second(folder.Path());
    EXPECT_TRUE(second.HeldElsewhere());

    // This address is handed over before the inbox exists, so it counts as left behind by an
    // earlier copy and is gone once the inbox is created.
    ASSERT_EQ(HandOverDeepLink(folder.Path(), "vantari://left/over"), "");
    DeepLinkInbox inbox(folder.Path());
    EXPECT_EQ(inbox.Take(), Strings{}) << "what a copy that has ended left is not taken";

    ASSERT_EQ(HandOverDeepLink(folder.Path(), "vantari://shop"), "");
    ASSERT_EQ(HandOverDeepLink(folder.Path(), "https://example.org/level?n=3"), "");
    EXPECT_EQ(inbox.Take(), (Strings{"vantari://shop", "https://example.org/level?n=3"}));
    // A second Take finds nothing, since the first one removed what it returned.
    EXPECT_EQ(inbox.Take(), Strings{});
    struct stat info{};
    ASSERT_EQ(stat((folder.Path() + "/deeplinks").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(DeepLinkHandOver, WhatAnotherUserCouldHaveWrittenOrNoAddressIsDroppedUnread) {
    TemporaryFolder folder;
    DeepLinkInbox inbox(folder.Path());
    // A text without a scheme, one with a space and one that exceeds the maximum length by its
    // scheme are refused by the sender already.
    for (const std::string& refused : {std::string("no scheme"), std::string("vantari://with space"),
                                       "vantari://" + std::string(Engine::DeepLinks::MaxLength, 'a')}) {
        EXPECT_NE(HandOverDeepLink(folder.Path(), refused), "") << refused;
    }
    ASSERT_EQ(HandOverDeepLink(folder.Path(), "vantari://kept"), "");
    const std::string inboxFolder = folder.Path() + "/deeplinks";
    // These files bypass HandOverDeepLink, so Take has to find the faults itself: a line break,
    // too great a length, a mode that lets the group write, and a symbolic link.
    Plant(inboxFolder + "/1-bad.url", "vantari://bad\nline");
    Plant(inboxFolder + "/2-long.url", "vantari://" + std::string(Engine::DeepLinks::MaxLength, 'a'));
    Plant(inboxFolder + "/3-shared.url", "vantari://shared", 0620);
    Plant(folder.Path() + "/target", "vantari://linked");
    std::filesystem::create_symlink(folder.Path() + "/target", inboxFolder + "/4-linked.url");
    // Only root may give a file to another user, so this case is left out for ordinary users.
    if (geteuid() == 0) {
        Plant(inboxFolder + "/5-foreign.url", "vantari://foreign");
        ASSERT_EQ(chown((inboxFolder + "/5-foreign.url").c_str(), 65534, 65534), 0);
    }
    EXPECT_EQ(inbox.Take(), Strings{"vantari://kept"});
    EXPECT_TRUE(std::filesystem::is_empty(inboxFolder)) << "every file is removed, read or not";

    // The file planted next is fine in itself; the open folder alone makes Take return nothing,
    // and handing over fails for the same reason.
    chmod(inboxFolder.c_str(), 0777);
    Plant(inboxFolder + "/6-open.url", "vantari://open");
    EXPECT_EQ(inbox.Take(), Strings{}) << "a folder that others may write into is not read";
    EXPECT_NE(HandOverDeepLink(folder.Path(), "vantari://shop"), "");
}

} // namespace
} // namespace Tests
