// Runs the real qd7 program headless in a temporary folder and closes it the way a desktop would.

#include "e2e_support.h"

#include <gtest/gtest.h>

namespace {
using namespace qd7e2e;

TEST(Startup, StartsHeadlessLogsItsVersionAndClosesCleanly)
{
    qd7test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "data");
    pid_t pid = StartGame(dir);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitUntilGameIsUp(pid, dir));

    // A second copy finds the first one's lock and refuses to start, reporting failure.
    pid_t second = StartGame(dir);
    EXPECT_NE(WaitExit(second), 0);

    EXPECT_EQ(CloseGame(pid), 0);

    std::string log = qd7test::ReadFile(dir.Path() / "qd7_0.txt");
    EXPECT_EQ(log.rfind("======== qd7 Log: ", 0), 0u) << log;
    EXPECT_NE(log.find("\nVersion: "), std::string::npos) << log;
    EXPECT_NE(log.find("\n======== qd7 Log end: "), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "user" / "Pellwick's games" / "qd7"));
}

TEST(Startup, SampleGameStartsWithoutMissingResources)
{
    qd7test::TempDir dir;
    for (const char* group : {"data", "localization"}) {
        std::filesystem::create_directory_symlink(std::filesystem::path(QD7_SOURCE_DIR) / "sample" / group,
                                                  dir.Path() / group);
    }
    ExpectSampleGameRuns(dir);
}
} // namespace

namespace {
TEST(Startup, SampleGameReachesTheMainMenuWithEveryResourceFound)
{
    qd7test::TempDir dir;
    for (const char* group : {"data", "localization"}) {
        std::filesystem::create_directory_symlink(std::filesystem::path(QD7_SOURCE_DIR) / "sample" / group,
                                                  dir.Path() / group);
    }
    pid_t pid = StartGame(dir);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitUntilGameIsUp(pid, dir));
    // The logos and the loading screen play first.
    EXPECT_TRUE(qd7test::WaitUntil(
        [&] { return qd7test::ReadFile(dir.Path() / "qd7_0.txt").find("The main menu is shown") != std::string::npos; },
        120s));
    EXPECT_EQ(CloseGame(pid), 0);
    const std::string log = qd7test::ReadFile(dir.Path() / "qd7_0.txt");
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
    // The menu came with its own sound; the quit question never showed (a signal quits without it).
    EXPECT_EQ(log.find("[ 'mainmenuappear' ] wasn't used"), std::string::npos) << log;
    // The loader found the game panel's scene in the sample data.
    EXPECT_EQ(log.find("No scene \"gamepanel\""), std::string::npos) << log;
}
} // namespace
