#pragma once
// Crash handling: fatal signals, std::terminate and pure virtual calls end in one handler that writes a
// text report (date, loaded modules, fault, registers, stack) to the crash file, the log and stderr,
// then starts the reporter program. The first crash reports; a thread that crashes meanwhile waits
// until the process ends. The handler uses only signal-safe calls, so everything it writes to is
// opened ahead of time. Linux has no minidump format: the crash file holds the text report.

#include "engine/platform/clock.h"

#include <cstddef>
#include <string>

namespace platform::crash {

// Installs the handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and SIGTRAP, the terminate and
// pure-virtual-call hooks, and an alternate signal stack on this thread and on every thread started
// through platform::Thread. Calling it again reinstalls the handlers.
void Install();

// Opens what a crash writes to: a report file in the folder (named with the crash time when a crash
// happens), the log file (appended to; may be empty) and the reporter program started afterwards,
// when it exists (may be empty). Replaces earlier targets. False when the report file cannot be made.
bool Prepare(const std::string& folder, const std::string& logFile, const std::string& reporter);
// Closes the prepared targets.
void Release();

// "crash_log_" + "%04d%02d%02d-%02d%02d%02d" (year, month, day, hour, minute, second), into out
// (at least 32 bytes). The handler uses the same formatting.
void FormatCrashFileName(const sLocalTime& time, char* out, std::size_t size);
// "Date: %02d-%02d-%02d %02d:%02d:%02d" with month, day, year modulo 100, hour, minute, second.
void FormatDateLine(const sLocalTime& time, char* out, std::size_t size);
// The local time of a count of seconds since 1970 at the given offset from UTC, without any library
// call (the handler cannot take the time zone lock).
sLocalTime LocalTimeFromEpoch(long long seconds, long utcOffsetSeconds);

// The extension of the crash file ("crash_log_...txt").
inline constexpr const char* kCrashFileExtension = ".txt";

} // namespace platform::crash
