/*
 * Builds the date texts of a crash report and turns a count of seconds into a calendar date by
 * integer arithmetic alone. Its caller supplies the buffers, and cFormatter cuts off what does not
 * fit.
 */
#include "engine/platform/crash_text.h"

#include "engine/platform/crash.h"

namespace platform::crash {

void FormatCrashFileName(const sLocalTime& time, char* out, std::size_t size)
{
    cFormatter(out, size)
        .Text("crash_log_")
        .Dec(time.year, 4)
        .Dec(time.month, 2)
        .Dec(time.day, 2)
        .Char('-')
        .Dec(time.hour, 2)
        .Dec(time.minute, 2)
        .Dec(time.second, 2);
}

void FormatDateLine(const sLocalTime& time, char* out, std::size_t size)
{
    cFormatter(out, size)
        .Text("Date: ")
        .Dec(time.month, 2)
        .Char('-')
        .Dec(time.day, 2)
        .Char('-')
        .Dec(time.year % 100, 2)
        .Char(' ')
        .Dec(time.hour, 2)
        .Char(':')
        .Dec(time.minute, 2)
        .Char(':')
        .Dec(time.second, 2);
}

sLocalTime LocalTimeFromEpoch(long long seconds, long utcOffsetSeconds)
{
    const long long local = seconds + utcOffsetSeconds;
    long long days = local / 86400;
    long long rest = local % 86400;
    // Division rounds towards zero, so times before 1970 need a correction: -1 becomes day -1 with
    // 86399 seconds, which is 23:59:59 on 1969-12-31.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Days since 1970-01-01 to a civil date (proleptic Gregorian).
    const long long z = days + 719468;
    // An era is 400 years or 146097 days, counted from 1 March of year 0. Starting in March puts
    // the leap day last.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    sLocalTime time;
    // Month index 0 is March, so January and February belong to the next calendar year. Day 0
    // gives era 4, year 369, day 306 and index 10: 1 January 1970.
    time.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    time.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    time.year = static_cast<int>(yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0));
    time.hour = static_cast<int>(rest / 3600);
    time.minute = static_cast<int>(rest / 60 % 60);
    time.second = static_cast<int>(rest % 60);
    return time;
}

} // namespace platform::crash
