/*
 * Writes log lines to stderr and, once Open has set it up, to a numbered text file. Print formats
 * its arguments and passes them to Write, which builds one form of the line for the file and
 * another for stderr. Open takes its settings from cConfig, so the configuration must be loaded
 * first; before Open, lines reach stderr only. Write, Open and the destructor hold m_mutex while
 * WriteToFile locks it again, so that mutex has to be re-entrant.
 */
#include "engine/foundation/core/log.h"

#include "engine/foundation/config/config.h"
#include "engine/foundation/io/stream.h"
#include "engine/platform/clock.h"
#include "engine/platform/fs.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {
std::string Decorate(int level, const char* sourceFile, int sourceLine, const std::string& text)
{
    // Building a std::string from a null pointer is undefined, so a missing file name becomes an
    // empty one.
    const char* file = sourceFile != nullptr ? sourceFile : "";
    switch (level) {
    case LOG_LEVEL_WARNING:
        return "Warning: " + text;
    case LOG_LEVEL_ERROR:
        return std::string(file) + "(" + std::to_string(sourceLine) + "): Error: " + text;
    case LOG_LEVEL_ABORT:
        return std::string(file) + "(" + std::to_string(sourceLine) + "): PROGRAM ABORTING! " + text;
    default:
        return text;
    }
}

// The number n of a name "<short>_<n>.txt", or -1.
long LogNumber(const std::string& name, const std::string& shortName)
{
    const std::string prefix = shortName + "_";
    const std::string suffix = ".txt";
    // The size test requires at least one character between prefix and suffix and keeps the suffix
    // offset in range: for "g", "g_12.txt" passes and "g_.txt" does not.
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return -1;
    }
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Nine digits at most, so the number fits even a 32-bit long.
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    return std::strtol(digits.c_str(), nullptr, 10);
}
} // namespace

cLog::cLog() = default;

cLog::~cLog()
{
    std::lock_guard lock(m_mutex);
    if (m_fileLogging && m_file) {
        WriteToFile("\n======== " + m_shortName + " Log end: " + platform::LocalTimeText() + " ========\n");
    }
    m_file.reset();
}

std::string cLog::FileText(int level, const char* sourceFile, int sourceLine, const std::string& text)
{
    const std::string decorated = Decorate(level, sourceFile, sourceLine, text);
    switch (level) {
    case LOG_LEVEL_INFO:
        return text + "\n";
    case LOG_LEVEL_WARNING:
    case LOG_LEVEL_ERROR:
        return "\n" + decorated + "!\n\n";
    case LOG_LEVEL_ABORT:
        return decorated + "\n";
    // An unknown level gives an empty text, which Write keeps out of the file; the line still goes
    // to stderr.
    default:
        return std::string();
    }
}

std::string cLog::DebugText(int level, const char* sourceFile, int sourceLine, const std::string& text)
{
    return Decorate(level, sourceFile, sourceLine, text) + "\n";
}

void cLog::Print(int level, const char* sourceFile, int sourceLine, const char* format, ...)
{
    char buffer[1000];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 999 characters and the terminator.
    int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    // After a formatting error the buffer's content cannot be relied on, so an empty line is
    // logged instead.
    if (n < 0) {
        buffer[0] = '\0';
    }
    Write(level, sourceFile, sourceLine, buffer);
}

// Does not return for the abort level. The lock is held throughout, so lines of different threads
// do not mix and the file and stderr get them in the same order.
void cLog::Write(int level, const char* sourceFile, int sourceLine, const std::string& text)
{
    std::lock_guard lock(m_mutex);
    const std::string fileText = FileText(level, sourceFile, sourceLine, text);
    if (m_fileLogging && m_file && !fileText.empty()) {
        WriteToFile(fileText);
    }
    const std::string debugText = DebugText(level, sourceFile, sourceLine, text);
    std::fwrite(debugText.data(), 1, debugText.size(), stderr);
    if (level == LOG_LEVEL_ABORT) {
        // Other threads may still run, so the exit handlers are skipped; the line is on disk first.
        if (m_file) {
            m_file->Sync();
        }
        std::fflush(stderr);
        // _Exit runs no destructors, so an aborted run's file has no "Log end" line.
        std::_Exit(EXIT_FAILURE);
    }
}

std::size_t cLog::WriteToFile(const std::string& text)
{
    std::lock_guard lock(m_mutex);
    if (text.empty() || !m_file || !m_file->IsOpen()) {
        return 0;
    }
    return m_file->Write(text.data(), text.size());
}

std::string cLog::RotateLogFiles(const std::string& folder, const std::string& shortName)
{
    std::vector<std::pair<long, std::string>> logs;
    for (const std::string& name : platform::fs::ListDirectory(folder)) {
        long number = LogNumber(name, shortName);
        if (number >= 0) {
            logs.emplace_back(number, name);
        }
    }
    // Sorted by number, not by name, so 10 comes after 9 and the front is the lowest.
    std::sort(logs.begin(), logs.end());
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    // Leaves four files at most, so the new one makes five.
    while (logs.size() >= 5) {
        platform::fs::RemoveFile(prefix + logs.front().second);
        logs.erase(logs.begin());
    }
    // Closes the gaps from the lowest number up, so a target name has been vacated before it is
    // needed. With logs 0 to 4, 0 is removed, 1 to 4 become 0 to 3, and the new log gets 4.
    for (std::size_t i = 0; i < logs.size(); ++i) {
        const std::string target = shortName + "_" + std::to_string(i) + ".txt";
        if (logs[i].second != target) {
            platform::fs::RenameFile(prefix + logs[i].second, prefix + target);
        }
    }
    return shortName + "_" + std::to_string(logs.size()) + ".txt";
}

void cLog::Open()
{
    // Held until the header is written, so no other thread's line can come before it.
    std::lock_guard lock(m_mutex);
    cConfig& config = cConfig::Instance();
    m_shortName = config.GetValue("short_name");
    const std::string logSwitch = config.GetValue("log");
    m_fileLogging = logSwitch == "1" || logSwitch == "true";
    const std::string logDirectory = config.GetValue("log_directory");
    platform::fs::CreateDirectories(logDirectory);
    m_fileName = RotateLogFiles(std::string(), m_shortName);
    if (!m_fileLogging) {
        return;
    }
    const int access = FILE_ACCESS_READ | FILE_ACCESS_WRITE;
    m_file = std::make_unique<cFileStream>(m_fileName, FILE_MODE_OPEN_ALWAYS, access, FILE_ACCESS_READ);
    // The bare name resolves against the working folder; when it cannot be opened there, the log
    // directory is used.
    if (!m_file->IsOpen()) {
        m_file = std::make_unique<cFileStream>(logDirectory + "/" + m_fileName, FILE_MODE_OPEN_ALWAYS, access,
                                               FILE_ACCESS_READ);
    }
    // Drops whatever a file of that name held before, so the header starts the log.
    m_file->SetSize(0);
    WriteToFile("======== " + m_shortName + " Log: " + platform::LocalTimeText() + " ========\n\n");
}
