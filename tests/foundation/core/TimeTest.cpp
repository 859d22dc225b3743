/*
 * Checks Time, an unsigned 32-bit count of seconds since 1970, and TimePeriod, a length in
 * seconds, together with MakeTime, which turns local calendar fields into a Time. Arithmetic,
 * rounding and the text of periods do not depend on the time zone and use plain tests. Tests that
 * read or build local fields use a fixture that sets TZ before each test and restores it
 * afterwards, since the environment is shared by the whole process.
 */
#include "foundation/core/Time.h"
#include "foundation/core/TimePeriod.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace Tovu {
namespace {

// Local-time tests run in a fixed zone: Central European, with summer time.
class TimeInZone : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The text is copied into m_oldZone because the setenv below may invalidate what getenv
        // points to.
        const char* old = std::getenv("TZ");
        m_hadZone = old != nullptr;
        if (old)
            m_oldZone = old;
        // POSIX counts the offset westwards, so -1 means one hour ahead of UTC. Summer time runs
        // from the last Sunday of March, at the default 2:00, to the last Sunday of October at
        // 3:00.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        // Makes the C library take up the new TZ; localtime_r, for one, is not required to read it
        // again.
        tzset();
    }
    void TearDown() override
    {
        if (m_hadZone)
            setenv("TZ", m_oldZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Kept apart from the text because an unset TZ and an empty one are different states to
    // restore.
    bool m_hadZone = false;
    std::string m_oldZone;
};

TEST(TimePeriod, ToStringShowsAtMostTwoUnits)
{
    // A year here is 52 weeks, or 31449600 seconds, so 365 days read as "1 year 1 day". The two
    // largest units that are not zero are shown, which is why 3601 skips the minutes, and the rest
    // is dropped without rounding: one second short of a week is "6 days 23 hours".
    const struct {
        uint32_t seconds;
        const char* text;
    } kCases[] = {
        {0, "0 secs"},
        {1, "1 sec"},
        {45, "45 secs"},
        {60, "1 min"},
        {61, "1 min 1 sec"},
        {120, "2 mins"},
        {3599, "59 mins 59 secs"},
        {3601, "1 hour 1 sec"},
        {3661, "1 hour 1 min"},
        {7200, "2 hours"},
        {90000, "1 day 1 hour"},
        {604800, "1 week"},
        {86400 * 7 - 1, "6 days 23 hours"},
        {31449600, "1 year"},
        {31536000, "1 year 1 day"},
        {31449600 + 59, "1 year 59 secs"},
        {4294967295u, "136 years 29 weeks"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TimePeriod(c.seconds).ToString(), c.text);
    }
}

TEST(TimePeriod, ComparesAndAdds)
{
    TimePeriod period(100);
    period += 50;
    EXPECT_EQ(period.ToSeconds(), 150u);
    EXPECT_TRUE(TimePeriod(1) < TimePeriod(2));
    EXPECT_TRUE(TimePeriod(0xffffffffu) > TimePeriod(1));  // unsigned
    EXPECT_TRUE(TimePeriod(5) == TimePeriod(5));
}

TEST(Time, DifferenceIsAbsolute)
{
    EXPECT_EQ((Time(100) - Time(250)).ToSeconds(), 150u);
    EXPECT_EQ((Time(250) - Time(100)).ToSeconds(), 150u);
    // The difference is above the largest signed 32-bit value, so it must be taken and kept
    // unsigned.
    EXPECT_EQ((Time(0xfffffff0u) - Time(16)).ToSeconds(), 0xffffffe0u);
}

TEST(Time, AddsAndSubtractsPeriods)
{
    Time t(1000);
    t += TimePeriod(234);
    EXPECT_EQ(t.ToSeconds(), 1234u);
    t -= TimePeriod(1234);
    EXPECT_TRUE(t == Time(0));
}

TEST(Time, RoundsToMultiplesOfAPeriod)
{
    // RoundUp moves to the next multiple strictly above, so 120 with a period of 60 becomes 180,
    // while RoundDown leaves an exact multiple where it is.
    const struct {
        uint32_t seconds;
        uint32_t period;
        uint32_t up;
        uint32_t down;
    } kCases[] = {
        {125, 60, 180, 120},
        {120, 60, 180, 120},
        {0, 60, 60, 0},
        {59, 60, 60, 0},
        {7, 1, 8, 7},
        // A period of 0 has no multiples: the time stays.
        {125, 0, 125, 125},
        {0, 0, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.seconds);
        Time up(c.seconds);
        up.RoundUp(TimePeriod(c.period));
        EXPECT_EQ(up.ToSeconds(), c.up);
        Time down(c.seconds);
        down.RoundDown(TimePeriod(c.period));
        EXPECT_EQ(down.ToSeconds(), c.down);
    }
}

TEST_F(TimeInZone, LocalFieldsFollowTheZone)
{
    // 2008-06-02 12:05:09 UTC is 14:05:09 summer time in this zone.
    const Time summer(1212408309u);
    EXPECT_EQ(summer.GetSecond(), 9);
    EXPECT_EQ(summer.GetMinute(), 5);
    EXPECT_EQ(summer.GetHour(), 14);
    EXPECT_EQ(summer.GetDayOfMonth(), 2);
    EXPECT_EQ(summer.GetMonth(), 6);
    EXPECT_EQ(summer.GetYear(), 2008);
    // 2008-12-31 23:30:00 UTC is already the next year here, in winter time.
    const Time newYear(1230766200u);
    EXPECT_EQ(newYear.GetHour(), 0);
    EXPECT_EQ(newYear.GetMinute(), 30);
    EXPECT_EQ(newYear.GetDayOfMonth(), 1);
    EXPECT_EQ(newYear.GetMonth(), 1);
    EXPECT_EQ(newYear.GetYear(), 2009);
}

TEST_F(TimeInZone, ToStringIsAsctimeWithoutLineEnd)
{
    // The day of the month is padded to two columns, hence the two spaces before the 2.
    EXPECT_EQ(Time(1212408309u).ToString(), "Mon Jun  2 14:05:09 2008");
    EXPECT_EQ(Time(0).ToString(), "Thu Jan  1 01:00:00 1970");
    const std::string now = Time::Now().ToString();
    ASSERT_FALSE(now.empty());
    EXPECT_EQ(now.find('\n'), std::string::npos);
}

TEST_F(TimeInZone, MakeTimeUsesLocalFieldsAndReports)
{
    testing::internal::CaptureStdout();
    // The order is second, minute, hour, day, month, year, with months counted from 1 and the year
    // in full. Summer time has to be worked out from the date: 14:05:09 here is 12:05:09 UTC.
    Time made = MakeTime(9, 5, 14, 2, 6, 2008);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Successfully generated time: Mon Jun  2 14:05:09 2008\n");
    EXPECT_EQ(made.ToSeconds(), 1212408309u);
    // Day 32 of May is the 1st of June.
    testing::internal::CaptureStdout();
    Time normalised = MakeTime(0, 0, 12, 32, 5, 2008);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(normalised.GetMonth(), 6);
    EXPECT_EQ(normalised.GetDayOfMonth(), 1);
}

TEST_F(TimeInZone, MakeTimeBeyondTheCountFails)
{
    testing::internal::CaptureStdout();
    // An unsigned 32-bit count of seconds ends in February 2106, so the year 2200 does not fit,
    // and the result is the count with all bits set.
    Time made = MakeTime(0, 0, 0, 1, 1, 2200);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to create time.\n");
    EXPECT_EQ(made.ToSeconds(), 0xffffffffu);
}

TEST(Time, NowIsTheCurrentTime)
{
    const uint32_t before = static_cast<uint32_t>(std::time(nullptr));
    const uint32_t now = Time::Now().ToSeconds();
    EXPECT_GE(now, before);
    // Leaves room for the clock to tick between the two readings.
    EXPECT_LE(now, before + 2);
}

}
}
