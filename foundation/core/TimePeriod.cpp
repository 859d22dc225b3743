/*
 * Writes a duration as short text by taking the largest unit that fits and carrying the remainder
 * on, for at most two rounds. What is left after the second round is dropped: 3661 seconds give "1
 * hour 1 min".
 */
#include "foundation/core/TimePeriod.h"

#include <cstdio>

namespace Tovu {

namespace {

// Largest first, because ToString takes the first unit that fits.
const struct {
    const char* name;
    uint32_t seconds;
} kUnits[] = {
    {" year", 31449600u}, {" week", 604800u}, {" day", 86400u}, {" hour", 3600u}, {" min", 60u},
};

void AppendCount(std::string& text, uint32_t count, const char* unit)
{
    char number[16];
    std::snprintf(number, sizeof(number), "%u", count);
    text += number;
    text += unit;
    if (count != 1)
        text += "s";
}

}

TimePeriod& TimePeriod::operator+=(uint32_t seconds)
{
    m_seconds += seconds;
    return *this;
}

std::string TimePeriod::ToString() const
{
    if (m_seconds == 0)
        return "0 secs";
    std::string text;
    uint32_t remainder = m_seconds;
    for (int part = 0; part < 2; ++part) {
        if (part > 0)
            text += " ";
        if (remainder < 60) {
            AppendCount(text, remainder, " sec");
            break;
        }
        for (const auto& unit : kUnits) {
            if (unit.seconds <= remainder) {
                AppendCount(text, remainder / unit.seconds, unit.name);
                remainder %= unit.seconds;
                break;
            }
        }
        // Stops before another round would add a space and "0 secs": 120 gives just "2 mins".
        if (remainder == 0)
            break;
    }
    return text;
}

}
