#pragma once
#include "foundation/core/SharedPtr.h"
#include "foundation/core/Time.h"
#include "engine/core/DayNightSkyBase.h"
#include "scene/leaves/BillBoard.h"
#include "scene/lighting/Lighting.h"
#include "scene/solids/SolidComponent.h"

#include <functional>
#include <string>

namespace Tovu {

// The zoo's sky, which follows the computer's local clock: a day box between
// dawn and dusk, a night box at night, and the night box blended over the
// day box during dawn and dusk (see Brightness). It is drawn only while the
// zoo camera of screen 0 looks up or is in first person; the rest of the
// time the camera looks down on the zoo and the sky is not seen, and the
// hour is not read. Outdoor rooms are lit by "Normal.lite" at any hour.
//
// The clock can be replaced: by tests, and by the user, who fixes the time
// of day with the environment variable TOVU_SKY_TIME ("HH:MM", local time),
// read when the sky is made.
class PetDayNightSky : public DayNightSkyBase {
public:
    using Clock = std::function<Time()>;

    PetDayNightSky();
    ~PetDayNightSky() override;

    // Loads the light set, the sun and moon, the sparkle and shooting star,
    // the day and night boxes and the sky's settings, in that order; false
    // at the first that fails (each loader reports its own failure), the
    // rest keeping their defaults.
    bool Load();
    void SetLighting() override;
    void Draw() override;
    void Update() override {}

    // Null puts back the local clock.
    void SetClock(Clock clock);
    // Local time of day in hours, as the last drawing read it (11.0 until
    // then).
    float GetHour() const { return m_hour; }
    // 1 by day, 0 by night, in between during dawn and dusk.
    float GetBrightness() const { return m_brightness; }
    // The brightness at the hour (0 to 24) with this sky's dawn and dusk.
    float Brightness(float hour) const;

    // "HH:MM" (hour 0 to 23, minute 0 to 59) into its two numbers; false
    // for anything else.
    static bool ParseTimeOfDay(const std::string& text, int& hour, int& minute);

private:
    float m_hour = 11.0f;
    float m_hoursPerSecond = 1.0f;
    // The engine's defaults until the settings are read, so that a load that
    // stops early still leaves a usable day.
    float m_dawnBegin = 5;
    float m_dawnEnd = 7;
    float m_duskBegin = 17;
    float m_duskEnd = 21;
    float m_sparkleBegin = 6;
    float m_sparkleEnd = 18;
    float m_brightness = 1;
    Lighting m_lighting;
    SharedPtr<SolidComponent> m_sun;
    SharedPtr<SolidComponent> m_moon;
    BillBoard m_sunSparkle;
    BillBoard m_shootingStar;
    SharedPtr<SolidComponent> m_dayBox;
    SharedPtr<SolidComponent> m_nightBox;
    float m_nightLightLevel = 0.7f;
    float m_dayLightLevel = 0.8f;
    Clock m_clock;
};

}
