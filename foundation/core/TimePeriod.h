#pragma once
#include <cstdint>
#include <string>

namespace Tovu {

// A duration in whole seconds (unsigned 32-bit).
class TimePeriod {
public:
    explicit TimePeriod(uint32_t seconds = 0) : m_seconds(seconds) {}

    uint32_t ToSeconds() const { return m_seconds; }

    TimePeriod& operator+=(uint32_t seconds);
    bool operator<(const TimePeriod& other) const { return m_seconds < other.m_seconds; }
    bool operator>(const TimePeriod& other) const { return m_seconds > other.m_seconds; }
    bool operator==(const TimePeriod& other) const { return m_seconds == other.m_seconds; }

    // Short text of at most two units, largest first: "1 hour 1 min",
    // "45 secs", "0 secs". A year is 52 weeks here.
    std::string ToString() const;

private:
    uint32_t m_seconds;
};

}
