/*
 * Converts between a 32-bit count of seconds since 1970 and local calendar fields, and does
 * arithmetic on that count. The getters and ToString go through one helper that applies the
 * platform's time zone, while adding, subtracting and rounding touch only the count. MakeTime is
 * the way back from fields to a count.
 */
#include "foundation/core/Time.h"
#include "foundation/core/StringUtils.h"

#include <cstdio>
#include <ctime>

namespace Tovu {

namespace {

// localtime_r fills the caller's own struct, so no static buffer is shared between threads; the
// zeroed fields are what remains if it fails.
std::tm LocalFields(uint32_t seconds)
{
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm fields = {};
    localtime_r(&t, &fields);
    return fields;
}

}

Time Time::Now()
{
    return Time(static_cast<uint32_t>(std::time(nullptr)));
}

int Time::GetSecond() const
{
    return LocalFields(m_seconds).tm_sec;
}

int Time::GetMinute() const
{
    return LocalFields(m_seconds).tm_min;
}

int Time::GetHour() const
{
    return LocalFields(m_seconds).tm_hour;
}

int Time::GetDayOfMonth() const
{
    return LocalFields(m_seconds).tm_mday;
}

int Time::GetMonth() const
{
    return LocalFields(m_seconds).tm_mon + 1;
}

int Time::GetYear() const
{
    return LocalFields(m_seconds).tm_year + 1900;
}

Time& Time::operator+=(const TimePeriod& period)
{
    m_seconds += period.ToSeconds();
    return *this;
}

Time& Time::operator-=(const TimePeriod& period)
{
    m_seconds -= period.ToSeconds();
    return *this;
}

TimePeriod Time::operator-(const Time& other) const
{
    // Takes the smaller count from the larger, since the unsigned difference would otherwise wrap:
    // 100 and 160 give 60 in either order.
    if (m_seconds >= other.m_seconds)
        return TimePeriod(m_seconds - other.m_seconds);
    return TimePeriod(other.m_seconds - m_seconds);
}

void Time::RoundUp(const TimePeriod& period)
{
    const uint32_t p = period.ToSeconds();
    if (p == 0)
        return;
    // With a period of 60, 125 gives 60 * (185 / 60) = 180, and 120 also gives 180 because a whole
    // period is added before dividing.
    m_seconds = p * ((m_seconds + p) / p);
}

void Time::RoundDown(const TimePeriod& period)
{
    const uint32_t p = period.ToSeconds();
    if (p == 0)
        return;
    m_seconds = p * (m_seconds / p);
}

std::string Time::ToString() const
{
    std::tm fields = LocalFields(m_seconds);
    // asctime_r writes at most 26 bytes and fails rather than overflow.
    char buffer[64] = {};
    if (!asctime_r(&fields, buffer))
        return std::string();
    return Replace(buffer, "\n", "");
}

Time MakeTime(int second, int minute, int hour, int dayOfMonth, int month, int year)
{
    std::tm fields = {};
    fields.tm_sec = second;
    fields.tm_min = minute;
    fields.tm_hour = hour;
    fields.tm_mday = dayOfMonth;
    fields.tm_mon = month - 1;
    fields.tm_year = year - 1900;
    // Lets mktime decide whether daylight saving applies on that date.
    fields.tm_isdst = -1;
    std::time_t t = std::mktime(&fields);
    // A time the 32-bit count cannot hold fails like the platform's own -1.
    if (t == static_cast<std::time_t>(-1) || t < 0 || t > static_cast<std::time_t>(0xfffffffeu)) {
        std::printf("Failed to create time.\n");
        // All bits set lies just above the largest accepted count, so no success can return it.
        return Time(0xffffffffu);
    }
    Time result(static_cast<uint32_t>(t));
    std::printf("Successfully generated time: %s\n", result.ToString().c_str());
    return result;
}

}
