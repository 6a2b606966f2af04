/*
 * Opens an address that a shell would take apart, with touch as the opener, so the name of the
 * file created shows what arrived as the argument.
 */
#include "host/AddressOpener.h"

#include "support/RuntimeTest.h"

#include <filesystem>

namespace Tests {
namespace {

using RunningOpener = RuntimeTest;

TEST_F(RunningOpener, PassesTheAddressAsOneArgumentWithoutAShellAndRefusesOptions) {
    const TemporaryFolder folder;
    // A shell would end the command at the semicolon and create promo alone.
    const std::string literal = folder.Path() + "/promo;touch${IFS}injected";
    Start();
    Host::SpawningAddressOpener("touch").Open(literal);
    Host::SpawningAddressOpener("touch").Open("--help");
    // The opener runs as a process of its own, so the file may appear only after Open has
    // returned.
    ASSERT_TRUE(Await([&literal] { return std::filesystem::exists(literal); }));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/promo"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    EXPECT_EQ(log->Count("Cannot open \"--help\""), 1);
}

} // namespace
} // namespace Tests
