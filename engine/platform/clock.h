#pragma once
// Monotonic counter and local time. Tests may replace the counter to drive time by hand.

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Ticks of a monotonic clock; CounterFrequency() ticks make one second.
std::int64_t Counter();
std::int64_t CounterFrequency();

// Replaces the counter (tests); an empty function restores the real clock.
void SetCounterOverride(std::function<std::int64_t()> counter);

void SleepMilliseconds(unsigned milliseconds);

struct sLocalTime
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
};
sLocalTime LocalTimeNow();

// The local date and time as "Www Mmm dd hh:mm:ss yyyy", without a line feed.
std::string LocalTimeText();

} // namespace platform
