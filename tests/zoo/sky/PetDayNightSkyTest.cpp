#include "zoo/sky/PetDayNightSky.h"

#include "foundation/core/Time.h"
#include "engine/core/GameConfig.h"
#include "world/running/EsSplitScreen.h"
#include "world/running/PlayerScreen.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/lookup/ZooLookup.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// The zoo-play state as far as the sky asks for it: one screen with a zoo
// camera.
class ScreensState : public EsSplitScreen {
public:
    explicit ScreensState(PetCamera* camera)
    {
        SharedPtr<PlayerScreen> screen(new PlayerScreen);
        screen->SetCamera(camera);
        AddPlayerScreen(screen);
    }
    void DrawPlayerScene() override {}
};

// A sky's files in a temporary folder: every file it loads, the day box
// drawing one triangle and the night box two, so that the log tells them
// apart; and the zoo camera of screen 0, looking up.
class PetDayNightSkyTest : public testing::Test {
protected:
    PetDayNightSkyTest()
    {
        SetGameConfigDefaults();
        PetCamera::ResetSharedSettings();
        WriteSkyFiles();
        m_camera = SharedPtr<PetCamera>(new PetCamera);
        m_camera->SetLookUp(20);
        Engine()->RegisterEngineState(kZooPlayStateName, new ScreensState(m_camera.GetPtr()));
    }
    ~PetDayNightSkyTest() override { PetCamera::ResetSharedSettings(); }

    void WriteSkyFiles()
    {
        m_files.Write("Normal.lite",
                      DataFile("0.3\n0.3\n0.3\n1\n0\n3\n4\n0.1\n0.1\n0.1\n1\n0.6\n0.6\n0.6\n1\n0.2\n0.2\n0.2\n1\n"));
        m_files.Write("sky.bmp", SolidBmp(4, 4, {200, 160, 120}));
        m_files.Write("sky_a.bmp", SolidBmp(4, 4, {255, 255, 255}));
        for (const char* bill : {"sun.bill", "moon.bill", "sunsparkle.bill", "shstar.bill"})
            m_files.Write(bill, DataFile("sky.bmp\n1\nsky_a.bmp\n2\n2\n", 3));
        m_files.Write("day.leaf", LeafLines("4\n", 2, {{0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {1, 0, 0, 0, 0}}, false, 0, 1));
        m_files.Write("night.leaf", LeafLines("4\n", 2, FloorSquare(), false, 0, 1));
        m_files.Write("skybox.comp", DataFile("1\nday.leaf\n0\n0\n0\n0\n0\n0\n"));
        m_files.Write("nightbox.comp", DataFile("1\nnight.leaf\n0\n0\n0\n0\n0\n0\n"));
    }

    SingleEngine* Engine() const { return m_files.Engine(); }

    // The local time of that hour and minute on a day without a clock
    // change.
    static Time At(int hour, int minute)
    {
        Time time;
        Printed([&] { time = MakeTime(0, minute, hour, 15, 1, 2008); });
        return time;
    }
    // A loaded sky whose clock says the time.
    SharedPtr<PetDayNightSky> LoadedSky(int hour, int minute)
    {
        SharedPtr<PetDayNightSky> sky(new PetDayNightSky);
        EXPECT_TRUE(sky->Load());
        const Time time = At(hour, minute);
        sky->SetClock([time] { return time; });
        return sky;
    }
    // The box draws and colours of one drawing of the sky.
    std::vector<std::string> Drawn(PetDayNightSky& sky)
    {
        m_files.Recorder().ClearCalls();
        sky.Draw();
        std::vector<std::string> kept;
        for (const std::string& call : m_files.Recorder().Calls()) {
            if (call.rfind("DrawTriList", 0) == 0 || call.rfind("SetColour", 0) == 0)
                kept.push_back(call);
        }
        return kept;
    }

    std::vector<std::string> m_log;
    SolidFiles m_files;
    SharedPtr<PetCamera> m_camera;
};

using Calls = std::vector<std::string>;
const Calls kDayOnly = {"DrawTriList(1)"};
const Calls kNightOnly = {"DrawTriList(2)"};

TEST_F(PetDayNightSkyTest, TheClockChoosesTheBoxesAndTheNightBoxAlpha)
{
    const struct { int hour, minute; float brightness; Calls drawn; } kCases[] = {
        {12, 0, 1, kDayOnly},
        {7, 0, 1, kDayOnly},
        {6, 0, 0.5f, {"DrawTriList(1)", "SetColour(1,1,1,0.5)", "DrawTriList(2)", "SetColour(1,1,1,1)"}},
        {19, 0, 0.5f, {"DrawTriList(1)", "SetColour(1,1,1,0.5)", "DrawTriList(2)", "SetColour(1,1,1,1)"}},
        {20, 0, 0.25f, {"DrawTriList(1)", "SetColour(1,1,1,0.75)", "DrawTriList(2)", "SetColour(1,1,1,1)"}},
        {5, 0, 0, kNightOnly},
        {23, 30, 0, kNightOnly},
        {3, 0, 0, kNightOnly},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        const SharedPtr<PetDayNightSky> sky = LoadedSky(c.hour, c.minute);
        EXPECT_EQ(Drawn(*sky), c.drawn);
        EXPECT_FLOAT_EQ(sky->GetHour(), c.hour + c.minute / 60.0f);
        EXPECT_FLOAT_EQ(sky->GetBrightness(), c.brightness);
    }
}

TEST_F(PetDayNightSkyTest, DrawsWithoutLightDepthTestAndDepthWritesAndPutsThemBack)
{
    const SharedPtr<PetDayNightSky> sky = LoadedSky(12, 0);
    TovuGL::Enable(TovuGL::DepthTest);
    TovuGL::Enable(TovuGL::Lighting);
    m_files.Recorder().ClearCalls();
    sky->Draw();
    const Calls& calls = m_files.Recorder().Calls();
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + 4),
              (Calls{"PushAttrib(3)", "Disable(2)", "Disable(1)", "SetDepthMask(0)"}));
    EXPECT_EQ(Calls(calls.end() - 4, calls.end()),
              (Calls{"SetDepthMask(1)", "Enable(1)", "Enable(2)", "PopAttrib()"}));
}

TEST_F(PetDayNightSkyTest, NothingIsDrawnOrReadWhileTheCameraLooksDown)
{
    const SharedPtr<PetDayNightSky> sky = LoadedSky(23, 30);
    m_camera->SetLookUp(0);
    m_files.Recorder().ClearCalls();
    sky->Draw();
    EXPECT_TRUE(m_files.Recorder().Calls().empty());
    EXPECT_FLOAT_EQ(sky->GetHour(), 11.0f);

    // In first person, once the blend has ended, it is seen again.
    m_camera->SetFirstPerson(true);
    for (int frame = 1; frame <= 33; ++frame) {
        Engine()->SetTime(frame / 32.0);
        m_camera->Update();
    }
    ASSERT_TRUE(m_camera->IsFirstPerson());
    EXPECT_EQ(Drawn(*sky), kNightOnly);
    EXPECT_FLOAT_EQ(sky->GetHour(), 23.5f);
}

TEST_F(PetDayNightSkyTest, WithoutAZooCameraNothingIsDrawn)
{
    const SharedPtr<PetDayNightSky> sky = LoadedSky(12, 0);
    Engine()->RegisterEngineState(kZooPlayStateName, new RecordingState(&m_log, "none"));
    m_files.Recorder().ClearCalls();
    sky->Draw();
    EXPECT_TRUE(m_files.Recorder().Calls().empty());
}

TEST_F(PetDayNightSkyTest, TheLightsAreTheSameAtNoonAndMidnight)
{
    const Calls kNormal = {"DrawLighting(0.3,0.3,0.3,0.1,0.1,0.1,0.6,0.6,0.6,0.2,0.2,0.2,0,3,4)"};
    for (int hour : {12, 0}) {
        SCOPED_TRACE(hour);
        const SharedPtr<PetDayNightSky> sky = LoadedSky(hour, 0);
        Drawn(*sky);
        m_files.Recorder().ClearCalls();
        sky->SetLighting();
        EXPECT_EQ(m_files.Recorder().Calls(), kNormal);
    }
}

TEST_F(PetDayNightSkyTest, ALoadThatStopsEarlyKeepsDawnAndDuskAndDrawsNoBox)
{
    // Each missing file stops the load there; what came before is kept.
    for (const char* missing : {"Normal.lite", "moon.bill", "shstar.bill", "nightbox.comp"}) {
        SCOPED_TRACE(missing);
        m_files.Write(missing, "");
        PetDayNightSky sky;
        bool isLoaded = true;
        Printed([&] { isLoaded = sky.Load(); });
        EXPECT_FALSE(isLoaded);
        EXPECT_FLOAT_EQ(sky.Brightness(6.0f), 0.5f);
        EXPECT_FLOAT_EQ(sky.Brightness(19.0f), 0.5f);
        EXPECT_FLOAT_EQ(sky.Brightness(12.0f), 1.0f);
        EXPECT_FLOAT_EQ(sky.Brightness(0.0f), 0.0f);
        const Time night = At(23, 30);
        sky.SetClock([night] { return night; });
        // Without the night box (or any box) the night draws none.
        EXPECT_TRUE(Drawn(sky).empty());
        WriteSkyFiles();
    }
}

TEST_F(PetDayNightSkyTest, TheConfiguredDawnAndDuskAreUsed)
{
    Engine()->SetConfigValue("dawn_begin", "4");
    Engine()->SetConfigValue("dusk_end", "23");
    const SharedPtr<PetDayNightSky> sky = LoadedSky(5, 0);
    Drawn(*sky);
    EXPECT_FLOAT_EQ(sky->GetBrightness(), 1.0f / 3);
    EXPECT_FLOAT_EQ(sky->Brightness(22.0f), 1.0f / 6);
}

TEST(PetDayNightSkyTime, TimesOfDayAreTwoDigitsColonTwoDigits)
{
    const struct { const char* text; bool isTime; int hour, minute; } kCases[] = {
        {"06:00", true, 6, 0}, {"23:59", true, 23, 59}, {"00:00", true, 0, 0}, {"12:30", true, 12, 30},
        {"24:00", false, 0, 0}, {"12:60", false, 0, 0}, {"6:00", false, 0, 0}, {"06:00 ", false, 0, 0},
        {"06.00", false, 0, 0}, {"ab:cd", false, 0, 0}, {"", false, 0, 0}, {"-1:00", false, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        int hour = -1;
        int minute = -1;
        EXPECT_EQ(PetDayNightSky::ParseTimeOfDay(c.text, hour, minute), c.isTime);
        if (c.isTime) {
            EXPECT_EQ(hour, c.hour);
            EXPECT_EQ(minute, c.minute);
        } else {
            EXPECT_EQ(hour, -1);
            EXPECT_EQ(minute, -1);
        }
    }
}

// Sets the variable for the life of the object and puts it back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_hadValue = old != nullptr;
        if (old)
            m_old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (m_hadValue)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::string m_old;
    bool m_hadValue = false;
};

TEST_F(PetDayNightSkyTest, TheUsersTimeOfDayFixesTheClock)
{
    {
        ScopedEnv fixed("TOVU_SKY_TIME", "23:30");
        PetDayNightSky sky;
        EXPECT_TRUE(sky.Load());
        EXPECT_EQ(Drawn(sky), kNightOnly);
        EXPECT_FLOAT_EQ(sky.GetHour(), 23.5f);
    }
    {
        ScopedEnv fixed("TOVU_SKY_TIME", "06:00");
        PetDayNightSky sky;
        EXPECT_TRUE(sky.Load());
        Drawn(sky);
        EXPECT_FLOAT_EQ(sky.GetHour(), 6.0f);
        EXPECT_FLOAT_EQ(sky.GetBrightness(), 0.5f);
    }
    ScopedEnv bad("TOVU_SKY_TIME", "25:00");
    std::string printed = Printed([] { PetDayNightSky sky; });
    EXPECT_EQ(printed,
              "TOVU_SKY_TIME should be a time of day from 00:00 to 23:59, not \"25:00\"; the sky follows the clock.\n");
}

}
}

namespace Tovu {
namespace {

// Sets the time zone for the life of the object and puts it back after.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone)
    {
        const char* old = std::getenv("TZ");
        m_hadValue = old != nullptr;
        if (old)
            m_old = old;
        setenv("TZ", zone.c_str(), 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_hadValue)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_old;
    bool m_hadValue = false;
};

// On a day the clocks go forward, the time of day the user fixes is that
// time on the clock whether the change came before now or comes later in
// the day. The zone is made up so that today is such a day: standard time
// is universal time, summer time one hour ahead, and the clocks go forward
// at a whole hour between now and the fixed time.
TEST(PetDayNightSkyTimeZone, TheUsersTimeOfDayHoldsOnADayTheClocksChange)
{
    SolidFiles files;
    SetGameConfigDefaults();
    const std::time_t now = std::time(nullptr);
    std::tm utc = {};
    gmtime_r(&now, &utc);
    // Summer time from the change today (a zero-based day of the year,
    // leap days counted) to the end of tomorrow.
    const int today = utc.tm_yday;
    const int tomorrow = (today + 1) % 365;
    int changeHour = 1;
    const char* fixedTime = "00:30";
    float fixedHour = 0.5f;
    if (utc.tm_hour < 12) {
        // Before noon: the change comes later, the fixed time after it.
        changeHour = utc.tm_hour + (utc.tm_min < 55 ? 1 : 2);
        fixedTime = "23:30";
        fixedHour = 23.5f;
    }
    ScopedTimeZone zone("XST0XDT-1," + std::to_string(today) + "/" + std::to_string(changeHour) + "," +
                        std::to_string(tomorrow) + "/23");
    ScopedEnv fixed("TOVU_SKY_TIME", fixedTime);
    PetCamera::ResetSharedSettings();
    SharedPtr<PetCamera> camera(new PetCamera);
    camera->SetLookUp(20);
    files.Engine()->RegisterEngineState(kZooPlayStateName, new ScreensState(camera.GetPtr()));
    PetDayNightSky sky;
    sky.Draw();
    EXPECT_FLOAT_EQ(sky.GetHour(), fixedHour);
    PetCamera::ResetSharedSettings();
}

}
}
