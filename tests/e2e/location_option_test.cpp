// "qd7 -location <name>" starts play at that location for the player "Test", made when nobody has played yet.

#include "e2e_support.h"

#include <gtest/gtest.h>

namespace {
using namespace qd7e2e;

TEST(LocationOption, StartsPlayAtTheLocationWithTheTestPlayer)
{
    qd7test::TempDir dir;
    pid_t pid = StartSampleAtLocation(dir, "l01_quay");
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitUntilGameIsUp(pid, dir));
    EXPECT_TRUE(qd7test::WaitUntil(
        [&] {
            return qd7test::ReadFile(dir.Path() / "qd7_0.txt").find("Starting the location 'l01_quay'") !=
                   std::string::npos;
        },
        30s));
    EXPECT_EQ(CloseGame(pid), 0);
    const std::string list = qd7test::ReadFile(dir.Path() / "user" / "Pellwick's games" / "qd7" / "profiles.data");
    const std::string test = std::string("\x04\0\0\0T\0e\0s\0t\0", 12);
    EXPECT_EQ(list, std::string("PRFL\x10\0\0\0\x01\0\0\0", 12) + test + test);
    const std::string log = qd7test::ReadFile(dir.Path() / "qd7_0.txt");
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    // Whether the quay's sounds were loaded depends on how far the location was built when the game closed:
    // its scenario looks them up while it is built.
}
} // namespace
