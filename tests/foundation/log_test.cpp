/*
 * Checks the log from its parts to its end result: renumbering old files, the text added for each
 * level, what an open log writes, and the exit on an abort message. Rotation and text are static
 * functions and are called without a log object. The file tests go through a fixture that sets the
 * configuration before opening the log and destroys the log before reading its file. Files are
 * kept in temporary directories, so a run starts with no older logs.
 */
#include "engine/foundation/config/config.h"
#include "engine/foundation/core/log.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {
using qd7test::ReadFile;
using qd7test::TempDir;
using qd7test::WriteFile;

// A set, because directory iteration has no fixed order.
std::set<std::string> Names(const TempDir& dir)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The newest four numbered logs are kept and renumbered from 0 without gaps, and the returned name
// takes the next number. With 0 to 6 present, 3 to 6 become 0 to 3 and the next is qd7_4.txt.
// Numbers are ordered as numbers: 2 comes before 10, though as text it would come after.
TEST(LogRotation, Table)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> before; // numbered logs present; each holds its own name
        std::string next;
        std::vector<std::pair<std::string, std::string>> after; // name -> content it must hold
    };
    const Case cases[] = {
        {"none", {}, "qd7_0.txt", {}},
        {"zero to three",
         {"0", "1", "2", "3"},
         "qd7_4.txt",
         {{"qd7_0.txt", "0"}, {"qd7_1.txt", "1"}, {"qd7_2.txt", "2"}, {"qd7_3.txt", "3"}}},
        {"zero to four",
         {"0", "1", "2", "3", "4"},
         "qd7_4.txt",
         {{"qd7_0.txt", "1"}, {"qd7_1.txt", "2"}, {"qd7_2.txt", "3"}, {"qd7_3.txt", "4"}}},
        {"gap", {"0", "1", "3"}, "qd7_3.txt", {{"qd7_0.txt", "0"}, {"qd7_1.txt", "1"}, {"qd7_2.txt", "3"}}},
        {"numeric order", {"2", "10"}, "qd7_2.txt", {{"qd7_0.txt", "2"}, {"qd7_1.txt", "10"}}},
        {"more than five",
         {"0", "1", "2", "3", "4", "5", "6"},
         "qd7_4.txt",
         {{"qd7_0.txt", "3"}, {"qd7_1.txt", "4"}, {"qd7_2.txt", "5"}, {"qd7_3.txt", "6"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (const std::string& n : c.before) {
            // The content records the original number, so a renamed file still shows where it came
            // from.
            WriteFile(dir.Path() / ("qd7_" + n + ".txt"), n);
        }
        // One has no number and the other a different prefix, so rotation must leave both alone.
        WriteFile(dir.Path() / "qd7_old.txt", "keep");
        WriteFile(dir.Path() / "other_1.txt", "keep");
        EXPECT_EQ(cLog::RotateLogFiles(dir.Str(), "qd7"), c.next);
        std::set<std::string> expected = {"qd7_old.txt", "other_1.txt"};
        for (const auto& [name, content] : c.after) {
            expected.insert(name);
            EXPECT_EQ(ReadFile(dir.Path() / name), content) << name;
        }
        // Comparing the whole directory also catches old files left behind, and shows that
        // rotation does not create the next file itself.
        EXPECT_EQ(Names(dir), expected);
    }
}

// The exclamation mark and blank lines around warnings and errors go to the file only. For level 7
// the file text is empty, while the debug text is still the plain line.
TEST(LogText, DecorationPerLevel)
{
    struct Case
    {
        int level;
        std::string file;
        std::string debug;
    };
    const Case cases[] = {
        {LOG_LEVEL_INFO, "x\n", "x\n"},
        {LOG_LEVEL_WARNING, "\nWarning: x!\n\n", "Warning: x\n"},
        {LOG_LEVEL_ERROR, "\nsrc/s.cpp(12): Error: x!\n\n", "src/s.cpp(12): Error: x\n"},
        {LOG_LEVEL_ABORT, "src/s.cpp(12): PROGRAM ABORTING! x\n", "src/s.cpp(12): PROGRAM ABORTING! x\n"},
        {7, "", "x\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cLog::FileText(c.level, "src/s.cpp", 12, "x"), c.file) << c.level;
        EXPECT_EQ(cLog::DebugText(c.level, "src/s.cpp", 12, "x"), c.debug) << c.level;
    }
}

// Opens a log in a fresh working directory with the given "log" switch.
class LogFile : public ::testing::Test
{
protected:
    // The settings must be in place before the log opens. The log directory lies below the
    // temporary one and only has to be created; the log file itself is expected in the working
    // directory.
    void Open(const std::string& logSwitch)
    {
        cConfig::Instance().SetValue("short_name", "qd7");
        cConfig::Instance().SetValue("log", logSwitch);
        cConfig::Instance().SetValue("log_directory", (m_dir.Path() / "logs").string());
        m_log = std::make_unique<cLog>();
        m_log->Open();
    }
    std::string Close()
    {
        // Destroying the log writes the end line and closes the file, so it has to come before the
        // read.
        m_log.reset();
        return ReadFile(m_dir.Path() / "qd7_0.txt");
    }
    // Members are destroyed in reverse order: the log closes first, then the old working directory
    // is restored, and only then is the temporary directory removed.
    TempDir m_dir;
    qd7test::ScopedChdir m_chdir{m_dir.Path()};
    std::unique_ptr<cLog> m_log;
};

TEST_F(LogFile, HeaderLinesCutAndSwitch)
{
    Open("true");
    m_log->Print(LOG_LEVEL_WARNING, "a.cpp", 3, "%s", "x");
    m_log->Print(LOG_LEVEL_INFO, "a.cpp", 4, "%s", std::string(2000, 'y').c_str());
    std::string text = Close();
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("======== qd7 Log: ", 0), 0u);
    auto header = text.substr(0, text.find('\n'));
    EXPECT_EQ(header.substr(header.size() - 9), " ========");
    // The first newline ends the header line, the second belongs to the warning.
    EXPECT_NE(text.find("\n\nWarning: x!\n\n"), std::string::npos);
    // Of the 2000 characters exactly 999 must remain, and the line must still end in a newline.
    std::string cutLine(1, '\n');
    cutLine.append(999, 'y').push_back('\n');
    EXPECT_NE(text.find(cutLine), std::string::npos);
    EXPECT_EQ(text.find(std::string(1000, 'y')), std::string::npos);
    EXPECT_NE(text.find("\n======== qd7 Log end: "), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.Path() / "logs"));
}

// The switch is case-sensitive: "true" works but "TRUE" does not.
TEST_F(LogFile, OnlyOneOrTrueSwitchesFileLoggingOn)
{
    for (const char* value : {"yes", "TRUE", "0"}) {
        Open(value);
        m_log->Print(LOG_LEVEL_INFO, "a.cpp", 1, "hidden");
        EXPECT_EQ(Close(), "") << value;
    }
    Open("1");
    m_log->Print(LOG_LEVEL_INFO, "a.cpp", 1, "shown");
    EXPECT_NE(Close().find("shown\n"), std::string::npos);
}

TEST_F(LogFile, LinesFromFourThreadsStayWhole)
{
    Open("true");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value, since the loop variable changes while the
        // threads run.
        threads.emplace_back([this, t] {
            for (int i = 0; i < 200; ++i) {
                m_log->Print(LOG_LEVEL_ERROR, "thread.cpp", t, "line %d of thread %d", i, t);
            }
        });
    }
    // All threads must be done before Close destroys the log they print to.
    for (auto& thread : threads) {
        thread.join();
    }
    std::string text = Close();
    int count = 0;
    std::size_t pos = 0;
    while ((pos = text.find("\nthread.cpp(", pos)) != std::string::npos) {
        std::size_t end = text.find('\n', pos + 1);
        std::string line = text.substr(pos + 1, end - pos - 1);
        int file = -1;
        int i = -1;
        int t = -1;
        // The thread number is printed both as the source line and in the message, so a line mixed
        // from two threads shows up as a mismatch.
        ASSERT_EQ(std::sscanf(line.c_str(), "thread.cpp(%d): Error: line %d of thread %d!", &file, &i, &t), 3) << line;
        EXPECT_EQ(file, t);
        // Two newlines end this record and the third opens the next one, or the closing line after
        // the last record.
        EXPECT_EQ(text.substr(end, 3), "\n\n\n");
        ++count;
        pos = end;
    }
    EXPECT_EQ(count, 800);
}

TEST(LogDeathTest, AbortEndsWithNonZeroCode)
{
    // The statement runs in a child process. Its standard error is matched as a regular
    // expression, hence the escaped parentheses.
    EXPECT_EXIT(cLog().Print(LOG_LEVEL_ABORT, "a.cpp", 9, "boom"), ::testing::ExitedWithCode(EXIT_FAILURE),
                "a.cpp\\(9\\): PROGRAM ABORTING! boom");
}
} // namespace
