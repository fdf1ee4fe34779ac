/*
 * Formats each message into a fixed stack buffer, cutting it at 1023 characters, and passes it to
 * the sink, which may use the text only during the call.
 */
#include "engine/platform/gpu/report.h"

#include <atomic>
#include <cstdio>

namespace platform::gpu {
namespace {
std::atomic<ReportSink> g_sink{nullptr};
}

void SetReportSink(ReportSink sink)
{
    g_sink.store(sink);
}

void Report(eReportLevel level, const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    // Loaded once, so the pointer tested is the pointer called.
    ReportSink sink = g_sink.load();
    if (sink != nullptr) {
        sink(level, text);
        return;
    }
    static const char* const kNames[] = {"info", "warning", "error"};
    std::fprintf(stderr, "[%s] %s", kNames[static_cast<int>(level)], text);
}

} // namespace platform::gpu
