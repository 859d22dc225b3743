#pragma once
#include "foundation/core/TimePeriod.h"

#include <cstdint>
#include <string>

namespace Tovu {

// A calendar time in whole seconds since 1 January 1970 UTC, kept as an
// unsigned 32-bit count. The local-time fields follow the machine's time
// zone and daylight-saving rules and are computed on every call.
class Time {
public:
    explicit Time(uint32_t seconds = 0) : m_seconds(seconds) {}

    static Time Now();

    uint32_t ToSeconds() const { return m_seconds; }

    int GetSecond() const;
    int GetMinute() const;
    int GetHour() const;
    int GetDayOfMonth() const;
    // 1 to 12.
    int GetMonth() const;
    int GetYear() const;

    Time& operator+=(const TimePeriod& period);
    Time& operator-=(const TimePeriod& period);
    // The distance between the two times, whichever is later.
    TimePeriod operator-(const Time& other) const;
    bool operator==(const Time& other) const { return m_seconds == other.m_seconds; }

    // The next multiple of the period strictly above this time (a time on a
    // multiple moves up a whole period). A period of 0 leaves the time as it is.
    void RoundUp(const TimePeriod& period);
    // The multiple of the period at or below this time. A period of 0
    // leaves the time as it is.
    void RoundDown(const TimePeriod& period);

    // The asctime text of the local time without its line end, for example
    // "Mon Jun  2 14:05:09 2008".
    std::string ToString() const;

private:
    uint32_t m_seconds;
};

// The local time of the given fields (month 1 to 12); out-of-range fields are
// normalised. Reports on standard output either way; on failure the result
// has all bits set.
Time MakeTime(int second, int minute, int hour, int dayOfMonth, int month, int year);

}
