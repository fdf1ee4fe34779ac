#include "engine/foundation/app/crash_report.h"

#include "engine/foundation/config/config.h"
#include "engine/foundation/core/log.h"
#include "engine/platform/crash.h"
#include "engine/platform/fs.h"

namespace {
[[maybe_unused]] const bool g_installed = InstallCrashHandler();

// The log opens its file in the working folder when it can, else in the log folder.
std::string LogFilePath(const std::string& logDirectory)
{
    const cLog* log = cLog::Existing();
    if (log == nullptr || log->FileName().empty()) {
        return std::string();
    }
    if (platform::fs::IsFile(log->FileName())) {
        return platform::fs::CurrentDirectory() + "/" + log->FileName();
    }
    return logDirectory + "/" + log->FileName();
}

// A relative reporter path names a program beside the executable, whatever the working folder is at crash time.
std::string ReporterPath(const std::string& configured)
{
    if (configured.empty()) {
        return configured;
    }
    std::string path = platform::fs::NormalizeSeparators(configured);
    if (path.front() != '/') {
        const std::string folder = platform::fs::ExecutableFolder();
        if (folder.empty()) {
            return std::string();
        }
        path = folder + "/" + path;
    }
    return platform::fs::ResolvePath(path);
}
} // namespace

bool InstallCrashHandler()
{
    platform::crash::Install();
    return true;
}

bool PrepareCrashReport()
{
    cConfig& config = cConfig::Instance();
    const std::string folder = config.GetValue("log_directory");
    if (!platform::crash::Prepare(folder, LogFilePath(folder), ReporterPath(config.GetValue("crash_reporter")))) {
        LOG_WARNING("The crash report file cannot be made in \"%s\"", folder.c_str());
        return false;
    }
    return true;
}
