/*
 * Draws the sky as a day box, a night box or a blend of both, chosen by the time a replaceable
 * clock gives. Draw reads m_clock, turns the time into a fractional hour, lets Brightness map it
 * to a value from 0 to 1 and keeps both for the getters. Load supplies the boxes and the dawn and
 * dusk hours. Draw tests each box before using it, so a load that stopped early costs only the
 * missing boxes.
 */
#include "zoo/sky/PetDayNightSky.h"

#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/lookup/ZooLookup.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace Tovu {

namespace {

constexpr const char* kSkyTimeVariable = "TOVU_SKY_TIME";
constexpr float kNightBelow = 0.01f;
constexpr float kDayAbove = 0.99f;

Time LocalNow()
{
    return Time::Now();
}

// Today at the local time of day given. Built from the calendar fields, so
// that on a day the clocks change the hour is still the one given (a count
// of seconds from midnight would be an hour out on one side of the change).
Time TodayAt(int hour, int minute)
{
    const std::time_t now = std::time(nullptr);
    std::tm fields = {};
    localtime_r(&now, &fields);
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = 0;
    // The flag copied from now may not suit the hour asked for; -1 makes mktime work out for
    // itself whether summer time applies then.
    fields.tm_isdst = -1;
    const std::time_t at = std::mktime(&fields);
    // A failed conversion, or a result outside the accepted unsigned 32-bit range, falls back to
    // the real time.
    if (at == static_cast<std::time_t>(-1) || at < 0 || at > static_cast<std::time_t>(0xfffffffeu))
        return Time::Now();
    return Time(static_cast<uint32_t>(at));
}

}

PetDayNightSky::PetDayNightSky() : m_clock(LocalNow)
{
    const char* fixed = std::getenv(kSkyTimeVariable);
    if (!fixed)
        return;
    int hour = 0;
    int minute = 0;
    if (!ParseTimeOfDay(fixed, hour, minute)) {
        std::printf("%s should be a time of day from 00:00 to 23:59, not \"%s\"; the sky follows the clock.\n",
                    kSkyTimeVariable, fixed);
        return;
    }
    // The hour and minute are captured, not a finished Time, so the date is worked out afresh at
    // each call while the time of day stands still.
    m_clock = [hour, minute] { return TodayAt(hour, minute); };
}

PetDayNightSky::~PetDayNightSky() = default;

bool PetDayNightSky::ParseTimeOfDay(const std::string& text, int& hour, int& minute)
{
    // The length is checked first, which keeps the fixed indexes below in range. "7:30" fails here
    // and "24:00" fails at the hour; the outputs are written only on success.
    if (text.size() != 5 || text[2] != ':')
        return false;
    for (size_t i : {0, 1, 3, 4}) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    const int h = (text[0] - '0') * 10 + (text[1] - '0');
    const int m = (text[3] - '0') * 10 + (text[4] - '0');
    if (h > 23 || m > 59)
        return false;
    hour = h;
    minute = m;
    return true;
}

bool PetDayNightSky::Load()
{
    SingleEngine* engine = Engine();
    if (!m_lighting.Load("Normal.lite"))
        return false;
    m_sun = SolidComponent::LoadSolid(engine->GetConfigValue("sun"));
    if (!m_sun)
        return false;
    m_moon = SolidComponent::LoadSolid(engine->GetConfigValue("moon"));
    if (!m_moon)
        return false;
    if (!m_sunSparkle.Load(engine->GetConfigValue("sun_sparkle")))
        return false;
    if (!m_shootingStar.Load(engine->GetConfigValue("shooting_star")))
        return false;
    m_dayBox = SolidComponent::LoadSolid(engine->GetConfigValue("day_box"));
    if (!m_dayBox)
        return false;
    m_nightBox = SolidComponent::LoadSolid(engine->GetConfigValue("night_box"));
    if (!m_nightBox)
        return false;
    m_hoursPerSecond = engine->GetConfigFloat("game_hours_per_sec");
    m_dawnBegin = engine->GetConfigFloat("dawn_begin");
    m_dawnEnd = engine->GetConfigFloat("dawn_end");
    m_duskBegin = engine->GetConfigFloat("dusk_begin");
    m_duskEnd = engine->GetConfigFloat("dusk_end");
    m_sparkleBegin = engine->GetConfigFloat("sparkle_begin");
    m_sparkleEnd = engine->GetConfigFloat("sparkle_end");
    m_dayLightLevel = engine->GetConfigFloat("day_lightlevel");
    m_nightLightLevel = engine->GetConfigFloat("night_lightlevel");
    return true;
}

void PetDayNightSky::SetClock(Clock clock)
{
    // Calling an empty std::function throws, so m_clock must always hold something for Draw to
    // call.
    m_clock = clock ? std::move(clock) : Clock(LocalNow);
}

void PetDayNightSky::SetLighting()
{
    m_lighting.Draw();
}

float PetDayNightSky::Brightness(float hour) const
{
    // With dawn from 5 to 7, 6.5 gives 1.5 / 2 = 0.75; with dusk from 17 to 21, 20 gives 1 / 4 =
    // 0.25. Night spans midnight, hence the "or" in the third test.
    if (hour >= m_dawnBegin && hour <= m_dawnEnd)
        return (hour - m_dawnBegin) / (m_dawnEnd - m_dawnBegin);
    if (hour >= m_duskBegin && hour <= m_duskEnd)
        return (m_duskEnd - hour) / (m_duskEnd - m_duskBegin);
    if (hour > m_duskEnd || hour < m_dawnBegin)
        return 0;
    return 1;
}

void PetDayNightSky::Draw()
{
    const PetCamera* camera = dynamic_cast<PetCamera*>(GetPlayerCamera(0));
    if (!camera || (camera->GetLookUp() == 0 && !camera->IsFirstPerson()))
        return;

    const Time now = m_clock();
    // Seconds are dropped, so the brightness moves in steps of one minute.
    m_hour = now.GetHour() + now.GetMinute() / 60.0f;
    m_brightness = Brightness(m_hour);

    TovuGL::PushAttrib(TovuGL::Lighting | TovuGL::DepthTest);
    TovuGL::Disable(TovuGL::Lighting);
    TovuGL::Disable(TovuGL::DepthTest);
    // The boxes leave no depth behind, so they cannot hide what is drawn after them.
    TovuGL::SetDepthMask(false);
    if (m_brightness < kNightBelow) {
        if (m_nightBox)
            m_nightBox->Draw();
    } else if (m_brightness > kDayAbove) {
        if (m_dayBox)
            m_dayBox->Draw();
    } else {
        TovuGL::PushAttrib(TovuGL::Blend);
        TovuGL::Enable(TovuGL::Blend);
        if (m_dayBox)
            m_dayBox->Draw();
        // The day box must already be there for the night box to cover it: at brightness 0.75 the
        // night box gets an alpha of 0.25.
        Engine()->PushColour(1, 1, 1, 1 - m_brightness);
        if (m_nightBox)
            m_nightBox->Draw();
        Engine()->PopColour();
        TovuGL::PopAttrib();
    }
    TovuGL::SetDepthMask(true);
    TovuGL::PopAttrib();
}

}
