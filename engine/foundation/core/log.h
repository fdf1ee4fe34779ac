#pragma once
// The program-wide log: every line goes to stderr, and to a rotating file when the configuration says so.

#include "engine/foundation/core/singleton.h"

#include <memory>
#include <mutex>
#include <string>

class cFileStream;

enum eLogLevel
{
    LOG_LEVEL_INFO = 0,
    LOG_LEVEL_WARNING = 1,
    LOG_LEVEL_ERROR = 2,
    LOG_LEVEL_ABORT = 3,
};

class cLog : public Singletone<cLog>
{
public:
    cLog();
    ~cLog() override;

    // Formats (at most 999 characters) and writes one message; level, source and text stay together.
    void Print(int level, const char* sourceFile, int sourceLine, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    void Write(int level, const char* sourceFile, int sourceLine, const std::string& text);
    // Bytes written to the log file.
    std::size_t WriteToFile(const std::string& text);
    // Reads the configuration, rotates old files and opens the new one.
    void Open();
    const std::string& FileName() const { return m_fileName; }

    // Keeps at most four numbered logs of the short name in the folder, renumbered 0.., and returns the
    // name of the next one. Names are sorted by number, so a gap never makes the new file overwrite one.
    static std::string RotateLogFiles(const std::string& folder, const std::string& shortName);

    // The file text and the stderr text of one message (empty file text when the level writes nothing).
    static std::string FileText(int level, const char* sourceFile, int sourceLine, const std::string& text);
    static std::string DebugText(int level, const char* sourceFile, int sourceLine, const std::string& text);

private:
    std::recursive_mutex m_mutex;
    std::string m_shortName;
    bool m_fileLogging = false;
    std::string m_fileName;
    std::unique_ptr<cFileStream> m_file;
};

#define LOG_INFO(...) cLog::Instance().Print(LOG_LEVEL_INFO, __FILE__, __LINE__, __VA_ARGS__)
#define LOG_WARNING(...) cLog::Instance().Print(LOG_LEVEL_WARNING, __FILE__, __LINE__, __VA_ARGS__)
#define LOG_ERROR(...) cLog::Instance().Print(LOG_LEVEL_ERROR, __FILE__, __LINE__, __VA_ARGS__)
#define LOG_ABORT(...) cLog::Instance().Print(LOG_LEVEL_ABORT, __FILE__, __LINE__, __VA_ARGS__)
