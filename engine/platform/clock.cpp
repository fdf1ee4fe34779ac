/*
 * Reads the steady clock in nanoseconds, unless a replacement function is set, and breaks the
 * system clock down into local time. The replacement is shared by all threads, so reading it and
 * setting it take the same mutex.
 */
#include "engine/platform/clock.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>

namespace platform {
namespace {
std::mutex g_overrideMutex;
std::function<std::int64_t()> g_override;
} // namespace

std::int64_t Counter()
{
    {
        // The lock stays held while the replacement runs, so a replacement that itself calls
        // Counter or SetCounterOverride would deadlock on this mutex.
        std::lock_guard lock(g_overrideMutex);
        if (g_override) {
            return g_override();
        }
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t CounterFrequency()
{
    return 1000000000;
}

void SetCounterOverride(std::function<std::int64_t()> counter)
{
    std::lock_guard lock(g_overrideMutex);
    g_override = std::move(counter);
}

void SleepMilliseconds(unsigned milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

sLocalTime LocalTimeNow()
{
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    sLocalTime result;
    result.year = tm.tm_year + 1900;
    result.month = tm.tm_mon + 1;
    result.day = tm.tm_mday;
    result.hour = tm.tm_hour;
    result.minute = tm.tm_min;
    result.second = tm.tm_sec;
    // std::tm stops at whole seconds, so the rest comes from the same time point: 1234567 ms since
    // the epoch gives 567.
    result.milliseconds =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return result;
}

std::string LocalTimeText()
{
    std::time_t t = std::time(nullptr);
    char buffer[64] = {};
    if (ctime_r(&t, buffer) == nullptr) {
        return std::string();
    }
    std::string text(buffer);
    // ctime_r ends its text with a line feed, which is cut off here.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

} // namespace platform
