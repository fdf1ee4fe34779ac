#pragma once
// Runs the real programs (the game, the packer) as child processes, each with a deadline.

#include "test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace qd7e2e {

using namespace std::chrono_literals;

// True once the process catches SIGTERM, i.e. the window layer is up.
inline bool CatchesSigterm(pid_t pid)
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

// Starts the program in the folder; its output goes to the file when one is named.
inline pid_t Spawn(const std::filesystem::path& folder, const std::vector<std::string>& command,
                   const std::filesystem::path& output = {})
{
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) {
            ::_exit(126);
        }
        ::setenv("XDG_DATA_HOME", (folder / "user").c_str(), 1);
        if (!output.empty()) {
            int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
        }
        std::vector<char*> argv;
        for (const std::string& word : command) {
            argv.push_back(const_cast<char*>(word.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// The exit code (128 + signal for a killed process); a process still running at the deadline is killed and
// reported as a failure.
inline int WaitExit(pid_t pid, std::chrono::milliseconds timeout = 60s)
{
    int status = 0;
    const bool ended = qd7test::WaitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, timeout);
    if (!ended) {
        ADD_FAILURE() << "process " << pid << " did not end in time";
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The game, started in the folder.
inline pid_t StartGame(const qd7test::TempDir& dir)
{
    return Spawn(dir.Path(), {QD7_EXECUTABLE});
}

// The sample game's data and texts linked into the folder, and the game started there with "-location".
inline pid_t StartSampleAtLocation(const qd7test::TempDir& dir, const std::string& location)
{
    for (const char* group : {"data", "localization"}) {
        std::filesystem::create_directory_symlink(std::filesystem::path(QD7_SOURCE_DIR) / "sample" / group,
                                                  dir.Path() / group);
    }
    return Spawn(dir.Path(), {QD7_EXECUTABLE, "-location", location});
}

// Until the game has opened its log and its window layer catches SIGTERM, so that a SIGTERM now is seen by the
// main loop as a close request once start-up is done.
inline bool WaitUntilGameIsUp(pid_t pid, const qd7test::TempDir& dir)
{
    return qd7test::WaitUntil(
        [&] {
            return qd7test::ReadFile(dir.Path() / "qd7_0.txt").find("\nVersion: ") != std::string::npos &&
                   CatchesSigterm(pid);
        },
        30s);
}

// Closes the game the way a desktop does; its exit code.
inline int CloseGame(pid_t pid)
{
    ::kill(pid, SIGTERM);
    return WaitExit(pid);
}

// The log of a run of the sample game: every resource found and the menu music played; the effects were not.
inline void ExpectSampleStartLog(const std::string& log)
{
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("[ 'track00menu' ] wasn't used"), std::string::npos) << log;
    EXPECT_NE(log.find("Sound resource [ 'click' ] wasn't used"), std::string::npos) << log;
}

// Starts the game in the folder, closes it once it is up and checks the log of a clean sample start.
inline void ExpectSampleGameRuns(const qd7test::TempDir& dir)
{
    pid_t pid = StartGame(dir);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitUntilGameIsUp(pid, dir));
    EXPECT_EQ(CloseGame(pid), 0);
    ExpectSampleStartLog(qd7test::ReadFile(dir.Path() / "qd7_0.txt"));
}

} // namespace qd7e2e
