/*
 * Crashes child processes in several ways and checks what the crash handler leaves: a report file,
 * the same text on stderr and in the log, and a started reporter program. Each crash runs inside
 * EXPECT_EXIT, where Crash sets the configuration, installs the handler, prepares the report and
 * then fails on purpose. The parent afterwards reads the files in a folder both processes derive
 * from the test's name. The last tests check the formatting of names and dates directly, without a
 * crash.
 */
#include "engine/foundation/app/crash_report.h"
#include "engine/foundation/config/config.h"
#include "engine/foundation/core/log.h"
#include "engine/platform/crash.h"
#include "engine/platform/fs.h"
#include "engine/platform/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// The crashing functions have external names, so that the report's stack trace can name them.
int* volatile g_nullPointer = nullptr;

// The sanitizers would stop at the null pointer themselves; the crash must reach the handler.
__attribute__((noinline, no_sanitize("address", "undefined"))) void CrashByNullDereference()
{
    *g_nullPointer = 1;
}

struct cPureBase
{
    cPureBase() { CallAct(); }
    virtual ~cPureBase() = default;
    virtual void Act() = 0;
    void CallAct();
};

// Goes through a separate function that isn't inlined, so that Act is looked up at run time. A
// direct call in the constructor could be bound to the pure function at compile time.
__attribute__((noinline)) void cPureBase::CallAct()
{
    Act(); // during the base constructor this is the pure function
}

// The abstract base can't be created by itself. This Act isn't reached, because the process ends
// while the base constructor is still running.
struct cPureDerived : cPureBase
{
    void Act() override {}
};

__attribute__((noinline)) void CrashByPureVirtualCall()
{
    cPureDerived object;
}

__attribute__((noinline)) int CrashByStackOverflow(int depth)
{
    // Makes each frame larger than 1 KiB, so a stack of 1 MiB lasts for about a thousand calls at
    // most; volatile keeps the array from being removed.
    volatile char pad[1024];
    pad[0] = static_cast<char>(depth);
    if (depth < 0) {
        return 0;
    }
    // Using pad after the call keeps this from being a tail call, which the compiler could turn
    // into a loop that needs no stack.
    return CrashByStackOverflow(depth + 1) + pad[0];
}

namespace {
namespace stdfs = std::filesystem;

std::string ReadText(const stdfs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // Moves on by one character, so overlapping matches count too: "aa" is found twice in "aaa".
    for (std::size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) {
        ++count;
    }
    return count;
}

class CrashReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // In this style the child starts the test program anew and runs the test from its
        // beginning. SetUp and everything before EXPECT_EXIT therefore happen in the child as
        // well, and results must only be looked at after it.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Named after the test alone, without a process id, so that parent and child use the same
        // folder. It is emptied first, since a report from an earlier run would break the check
        // for exactly one.
        m_folder = stdfs::path(::testing::TempDir()) / (std::string("qd7_crash_") + info->name());
        stdfs::remove_all(m_folder);
        stdfs::create_directories(m_folder);
        m_marker = m_folder / "reporter_started";
        m_reporter = m_folder / "reporter.sh";
        std::ofstream script(m_reporter);
        script << "#!/bin/sh\necho started > '" << m_marker.string() << "'\n";
        // Flushes the text and releases the file; Linux refuses to execute a file that is still
        // open for writing.
        script.close();
        stdfs::permissions(m_reporter, stdfs::perms::owner_all);
    }

    // Runs in the child: the configured report, then the crash.
    void Crash(void (*crash)(), bool withLog = false) const
    {
        // The configuration is shared by the whole process, but only the child changes it. All
        // values must be set before PrepareCrashReport below.
        cConfig& config = cConfig::Instance();
        config.SetValue("log_directory", m_folder.string());
        config.SetValue("crash_reporter", m_reporter.string());
        if (withLog) {
            // The log opens its file in the working folder.
            platform::fs::ChangeDirectory(m_folder.string());
            // The log file takes its name from this: the first test reads crashtest_0.txt.
            config.SetValue("short_name", "crashtest");
            config.SetValue("log", "true");
            cLog::Instance().Open();
            LOG_INFO("before the crash");
        }
        InstallCrashHandler();
        PrepareCrashReport();
        crash();
    }

    // The one crash file, with its name checked.
    std::string Report() const
    {
        std::vector<stdfs::path> reports;
        for (const auto& entry : stdfs::directory_iterator(m_folder)) {
            if (entry.path().filename().string().rfind("crash_log_", 0) == 0) {
                reports.push_back(entry.path());
            }
        }
        EXPECT_EQ(reports.size(), 1u);
        // The failure is already recorded, and returning an empty text avoids indexing an empty
        // list.
        if (reports.empty()) {
            return std::string();
        }
        // Eight digits of date and six of time, as in crash_log_20260102-030405.txt.
        EXPECT_TRUE(std::regex_match(reports[0].filename().string(), std::regex(R"(crash_log_\d{8}-\d{6}\.txt)")))
            << reports[0];
        return ReadText(reports[0]);
    }

    // The reporter runs on its own after the process has ended.
    bool ReporterStarted() const
    {
        // Polls for up to 3000 × 10 ms = 30 seconds and stops as soon as the marker appears.
        for (int i = 0; i < 3000 && !stdfs::exists(m_marker); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return stdfs::exists(m_marker);
    }

    stdfs::path m_folder;
    stdfs::path m_marker;
    stdfs::path m_reporter;
};

// The parts that each full report must have, whatever the cause. The RAX pattern with 16 digits
// ties these tests to x86-64.
void ExpectReportShape(const std::string& report)
{
    EXPECT_EQ(Count(report, "==========CRASH=========="), 1u);
    EXPECT_TRUE(std::regex_search(report, std::regex(R"(\nDate: \d\d-\d\d-\d\d \d\d:\d\d:\d\d\n)")));
    EXPECT_TRUE(std::regex_search(report, std::regex(R"(\n   0x[0-9A-F]{8,} - /\S+)"))) << "module list";
    EXPECT_TRUE(std::regex_search(report, std::regex(R"(\nRAX=[0-9A-F]{16}  RBX=)"))) << "registers";
    EXPECT_NE(report.find("Stack trace:"), std::string::npos);
}

TEST_F(CrashReportTest, NullDereferenceLeavesReportInFileAndLogAndStartsReporter)
{
    // The last argument is matched against the child's stderr, so the report has to appear there
    // too. The child must still die by the original signal, not by a normal exit.
    EXPECT_EXIT(Crash(&CrashByNullDereference, true), ::testing::KilledBySignal(SIGSEGV), "==========CRASH==========");
    const std::string report = Report();
    ExpectReportShape(report);
    EXPECT_TRUE(
        std::regex_search(report, std::regex("caused an EXCEPTION_ACCESS_VIOLATION in module \\S+ at [0-9A-F]{4}:"
                                             "[0-9A-F]{8,}, \\S*CrashByNullDereference")))
        << report;
    EXPECT_TRUE(std::regex_search(report, std::regex(R"(\n[0-9A-F]{4}:[0-9A-F]{16} \S+, \S*CrashByNullDereference)")))
        << "the stack trace names the function";

    // The log holds its own lines, then the same crash lines.
    const std::string log = ReadText(m_folder / "crashtest_0.txt");
    const auto before = log.find("before the crash");
    const auto crash = log.find("==========CRASH==========");
    ASSERT_NE(before, std::string::npos) << log;
    ASSERT_NE(crash, std::string::npos) << log;
    EXPECT_LT(before, crash);
    // Searches from the crash line on, so an earlier mention in the log wouldn't count.
    EXPECT_NE(log.find("Stack trace:", crash), std::string::npos);
    EXPECT_TRUE(ReporterStarted());
}

TEST_F(CrashReportTest, PureVirtualCallLeavesReportAndStartsReporter)
{
    EXPECT_EXIT(Crash(&CrashByPureVirtualCall), ::testing::KilledBySignal(SIGABRT), "pure virtual function call");
    const std::string report = Report();
    ExpectReportShape(report);
    // The report puts each cause after the fixed words "caused an", hence the odd grammar, which
    // must match exactly.
    EXPECT_NE(report.find("caused an pure virtual function call"), std::string::npos) << report;
    EXPECT_NE(report.find("CrashByPureVirtualCall"), std::string::npos) << report;
    EXPECT_TRUE(ReporterStarted());
}

TEST_F(CrashReportTest, TerminateEndsInTheSameHandler)
{
    // A lambda without captures converts to the plain function pointer that Crash takes.
    EXPECT_EXIT(Crash([] { std::terminate(); }), ::testing::KilledBySignal(SIGABRT), "==========CRASH==========");
    EXPECT_NE(Report().find("unhandled exception (std::terminate)"), std::string::npos);
    EXPECT_TRUE(ReporterStarted());
}

TEST_F(CrashReportTest, StackOverflowOnAnEngineThreadIsReported)
{
    EXPECT_EXIT(Crash([] {
                    // A signal handler can't run on the stack that has just been used up, so
                    // threads made by platform::Thread need an alternate signal stack as well.
                    // This crash is made on such a thread to cover that.
                    platform::Thread thread([] { CrashByStackOverflow(0); });
                    thread.Start();
                    thread.Join();
                }),
                ::testing::KilledBySignal(SIGSEGV), "EXCEPTION_STACK_OVERFLOW");
    EXPECT_NE(Report().find("caused an EXCEPTION_STACK_OVERFLOW"), std::string::npos);
}

TEST_F(CrashReportTest, CrashesOnTwoThreadsAtOnceGiveOneReport)
{
    EXPECT_EXIT(Crash([] {
                    // Static, so that the lambdas can use it without a capture; a capture would
                    // prevent the conversion to a function pointer.
                    static std::atomic<int> ready{0};
                    auto body = [] {
                        ready.fetch_add(1);
                        // Each thread spins until both have arrived, so that the two crashes come
                        // as close together as possible.
                        while (ready.load() < 2) {
                        }
                        CrashByNullDereference();
                    };
                    platform::Thread first(body);
                    platform::Thread second(body);
                    first.Start();
                    second.Start();
                    first.Join();
                    second.Join();
                }),
                ::testing::KilledBySignal(SIGSEGV), "==========CRASH==========");
    const std::string report = Report();
    // Both threads enter the handler, but only one may write; a second report or a mixed one would
    // raise these counts.
    EXPECT_EQ(Count(report, "==========CRASH=========="), 1u);
    EXPECT_EQ(Count(report, "Stack trace:"), 1u);
}

TEST_F(CrashReportTest, MissingReporterIsNotStarted)
{
    // The script made in SetUp still exists but is no longer the configured one, so a marker would
    // mean that the wrong program was started.
    m_reporter = m_folder / "no_such_reporter";
    EXPECT_EXIT(Crash(&CrashByNullDereference), ::testing::KilledBySignal(SIGSEGV), "==========CRASH==========");
    EXPECT_FALSE(Report().empty());
    EXPECT_FALSE(stdfs::exists(m_marker));
}

TEST_F(CrashReportTest, RelativeReporterPathIsTakenFromTheExecutablesFolder)
{
    // The reporter beside the test program, and a decoy of the same name in the working folder at crash time.
    const std::string name = "qd7_reporter_" + std::to_string(::getpid()) + ".sh";
    const stdfs::path beside = stdfs::path(platform::fs::ExecutableFolder()) / name;
    stdfs::copy_file(m_reporter, beside, stdfs::copy_options::overwrite_existing);
    // The two scripts differ only in the marker they write, which tells afterwards which one ran.
    const stdfs::path decoyMarker = m_folder / "decoy_started";
    {
        std::ofstream decoy(m_folder / name);
        decoy << "#!/bin/sh\necho started > '" << decoyMarker.string() << "'\n";
    }
    stdfs::permissions(m_folder / name, stdfs::perms::owner_all);
    // The working folder is "/" while the report is prepared and the decoy's folder at the crash.
    // A path resolved against the working folder would thus find nothing or start the decoy; only
    // the executable's folder leads to the real reporter.
    EXPECT_EXIT(
        {
            cConfig& config = cConfig::Instance();
            config.SetValue("log_directory", m_folder.string());
            config.SetValue("crash_reporter", name);
            platform::fs::ChangeDirectory("/");
            InstallCrashHandler();
            PrepareCrashReport();
            platform::fs::ChangeDirectory(m_folder.string());
            CrashByNullDereference();
        },
        ::testing::KilledBySignal(SIGSEGV), "==========CRASH==========");
    EXPECT_TRUE(ReporterStarted());
    EXPECT_FALSE(stdfs::exists(decoyMarker));
    stdfs::remove(beside);
}

TEST(CrashReportConfig, ReporterDefaultsToBinMb)
{
    // Sees the default because the tests above change this setting only in their child processes.
    EXPECT_EQ(cConfig::Instance().GetValue("crash_reporter"), "bin/mb");
}

TEST(CrashReportFormat, FileNameAndDateLine)
{
    // The file name has the full year first, the date line has month, day and a two-digit year:
    // 2105 becomes "05". Single digits are padded with a zero.
    const struct
    {
        platform::sLocalTime time;
        const char* fileName;
        const char* dateLine;
    } cases[] = {
        {{2026, 1, 2, 3, 4, 5, 0}, "crash_log_20260102-030405", "Date: 01-02-26 03:04:05"},
        {{1999, 12, 31, 23, 59, 59, 0}, "crash_log_19991231-235959", "Date: 12-31-99 23:59:59"},
        {{2000, 2, 29, 0, 0, 0, 0}, "crash_log_20000229-000000", "Date: 02-29-00 00:00:00"},
        {{2105, 10, 9, 12, 30, 7, 0}, "crash_log_21051009-123007", "Date: 10-09-05 12:30:07"},
    };
    for (const auto& c : cases) {
        char text[64];
        platform::crash::FormatCrashFileName(c.time, text, sizeof(text));
        EXPECT_STREQ(text, c.fileName);
        platform::crash::FormatDateLine(c.time, text, sizeof(text));
        EXPECT_STREQ(text, c.dateLine);
    }
}

// The C library's localtime isn't among the functions a signal handler may call, so the date is
// worked out from the seconds and a given offset.
TEST(CrashReportFormat, LocalTimeWithoutTheLibrary)
{
    // The offset is added to the seconds: 1767225599 is the last second of 2025, and 3600 more
    // gives 00:59:59 on 1 January 2026. With -5 hours at second 0 the sum is negative and must
    // round down to the day before, 19:00 on 31 December 1969. The others cover both sides of a
    // leap day's midnight and 2147483648, one past the signed 32-bit range.
    const struct
    {
        long long seconds;
        long offset;
        platform::sLocalTime expected;
    } cases[] = {
        {0, 0, {1970, 1, 1, 0, 0, 0, 0}},
        {0, -5 * 3600, {1969, 12, 31, 19, 0, 0, 0}},
        {951782400, 0, {2000, 2, 29, 0, 0, 0, 0}},
        {951782399, 0, {2000, 2, 28, 23, 59, 59, 0}},
        {1767225599, 3600, {2026, 1, 1, 0, 59, 59, 0}},
        {2147483648LL, 0, {2038, 1, 19, 3, 14, 8, 0}},
    };
    for (const auto& c : cases) {
        const platform::sLocalTime t = platform::crash::LocalTimeFromEpoch(c.seconds, c.offset);
        EXPECT_EQ(t.year, c.expected.year) << c.seconds;
        EXPECT_EQ(t.month, c.expected.month) << c.seconds;
        EXPECT_EQ(t.day, c.expected.day) << c.seconds;
        EXPECT_EQ(t.hour, c.expected.hour) << c.seconds;
        EXPECT_EQ(t.minute, c.expected.minute) << c.seconds;
        EXPECT_EQ(t.second, c.expected.second) << c.seconds;
    }
}

} // namespace
