#pragma once
// Problems the GPU layer reports. The layer sits below the engine's log, so it writes to a sink that the
// log installs; until then lines go to stderr.

#include <cstdarg>

namespace platform::gpu {

enum class eReportLevel
{
    Info,
    Warning,
    Error,
};

using ReportSink = void (*)(eReportLevel level, const char* text);
void SetReportSink(ReportSink sink);
void Report(eReportLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace platform::gpu
