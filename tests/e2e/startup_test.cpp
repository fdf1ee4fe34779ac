// Runs the real qd7 program headless in a temporary folder and closes it the way a desktop would.

#include "test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {
using namespace std::chrono_literals;

// True once the process catches SIGTERM, i.e. the window layer is up.
bool CatchesSigterm(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask & (1ULL << (SIGTERM - 1))) != 0;
        }
    }
    return false;
}

pid_t Start(const qd7test::TempDir& dir)
{
    pid_t pid = ::fork();
    if (pid == 0) {
        ::chdir(dir.Str().c_str());
        ::setenv("XDG_DATA_HOME", (dir.Path() / "user").c_str(), 1);
        ::execl(QD7_EXECUTABLE, QD7_EXECUTABLE, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

int WaitExit(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool WaitUntilWindowIsUp(pid_t pid)
{
    for (int i = 0; i < 600; ++i) {
        if (CatchesSigterm(pid)) {
            // The handler is installed as the video layer starts; give the loop a moment to run frames.
            std::this_thread::sleep_for(500ms);
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

TEST(Startup, StartsHeadlessLogsItsVersionAndClosesCleanly)
{
    qd7test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "data");
    pid_t pid = Start(dir);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitUntilWindowIsUp(pid));

    // A second copy finds the first one's lock and refuses to start, reporting failure.
    pid_t second = Start(dir);
    EXPECT_NE(WaitExit(second), 0);

    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid), 0);

    std::string log = qd7test::ReadFile(dir.Path() / "qd7_0.txt");
    EXPECT_EQ(log.rfind("======== qd7 Log: ", 0), 0u) << log;
    EXPECT_NE(log.find("\nVersion: "), std::string::npos) << log;
    EXPECT_NE(log.find("\n======== qd7 Log end: "), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "user" / "Pellwick's games" / "qd7"));
}
} // namespace
