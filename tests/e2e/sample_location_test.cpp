// The sample game's first location, started with "-location": it loads from the real data without a missing
// resource, and the player's saved game names it once it shows.

#include "e2e_support.h"

#include <gtest/gtest.h>

namespace {
using namespace qd7e2e;

TEST(SampleLocation, LoadsWholeAndTheSavedGameNamesIt)
{
    qd7test::TempDir dir;
    pid_t pid = StartSampleAtLocation(dir, "l01_quay");
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitUntilGameIsUp(pid, dir));
    // The location saves the player's progress when it shows: its name and the state of its objects.
    const auto profile = dir.Path() / "user" / "Pellwick's games" / "qd7" / "84101115116.profile";
    EXPECT_TRUE(qd7test::WaitUntil(
        [&] {
            const std::string saved = qd7test::ReadFile(profile);
            return saved.find("l01_quay") != std::string::npos && saved.find("to_lighthouse") != std::string::npos;
        },
        30s));
    EXPECT_EQ(CloseGame(pid), 0);
    const std::string log = qd7test::ReadFile(dir.Path() / "qd7_0.txt");
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("Missing item description"), std::string::npos) << log;
}

} // namespace
