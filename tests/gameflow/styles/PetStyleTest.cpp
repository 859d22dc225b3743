/*
 * Runs PetStyle with a clock moved by hand and a renderer that records its calls, then reads the
 * sprites and the recorded calls back. The fixture writes the three pictures. Step sets the clock,
 * and the next draw call moves the sprites by the time that has passed, so a test steps first and
 * then draws. The hearts take their values from std::rand. Tests therefore work out the coming
 * values with RandFractions, which seeds again, and must do so right before the style draws from
 * rand.
 */
#include "gameflow/styles/PetStyle.h"

#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "scene/textures/Texture.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SceneTestFiles.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// The style's three pictures as small files, a fresh engine with the
// built-in configuration and its clock at 0, and a recording renderer.
class PetStyleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared here and again in TearDown, so a test neither finds scene cache contents from an
        // earlier one nor leaves its own behind.
        ClearSceneCaches();
        SetGameConfigDefaults();
        m_engine->SetTime(0.0);
        for (const char* name : {"sky5top.bmp", "wh64.bmp", "heart4_a.bmp"})
            m_files.Write(name, SolidBmp(4, 4, {200, 100, 50}));
    }
    void TearDown() override { ClearSceneCaches(); }

    // The engine is given absolute time, so m_time keeps the sum of the steps: two calls with 0.04
    // set the clock to 0.04 and then 0.08.
    void Step(double dt)
    {
        m_time += dt;
        m_engine->SetTime(m_time);
    }
    // Counts from the last ClearCalls, or from the start of the test when there was none.
    int CountDrawnQuads()
    {
        int count = 0;
        // Matches the bare name or the name with an opening bracket, so a call whose longer name
        // merely begins with DrawQuad is not counted.
        for (const std::string& call : m_files.Recorder().Calls())
            count += call == "DrawQuad" || call.rfind("DrawQuad(", 0) == 0 ? 1 : 0;
        return count;
    }
    // The next values of rand from a seed, which is then set again.
    static std::vector<double> RandFractions(unsigned seed, int count)
    {
        std::srand(seed);
        std::vector<double> values;
        // Adding 1.0 makes the sum a double, which cannot overflow where RAND_MAX is the largest
        // int, and keeps each fraction below 1.
        for (int i = 0; i < count; ++i)
            values.push_back(std::rand() / (RAND_MAX + 1.0));
        // Seeding again puts the code under test at the start of the same sequence, so its first
        // call to rand gives values[0].
        std::srand(seed);
        return values;
    }

    // Members are built in this order and destroyed in reverse, so the engine exists before
    // m_files is made and is still there when it goes.
    FreshEngine m_engine;
    SceneFiles m_files;
    double m_time = 0.0;
};

TEST_F(PetStyleTest, TheBackgroundIsALargeSkyTurningTenDegreesASecond)
{
    PetStyle style;
    style.Load();
    // Held by reference, so the checks after the frames see the turned sprite and not a copy from
    // before.
    const Sprite& background = style.GetBackground();
    ASSERT_NE(background.GetTexture(), nullptr);
    EXPECT_EQ(background.GetTexture()->GetFileName(), "sky5top.bmp");
    EXPECT_EQ(background.GetTexture()->GetAlphaFileName(), "");
    EXPECT_FLOAT_EQ(background.GetWidth(), 32);
    EXPECT_FLOAT_EQ(background.GetHeight(), 32);
    EXPECT_FLOAT_EQ(background.GetX(), 13);
    EXPECT_FLOAT_EQ(background.GetY(), 8.5f);
    EXPECT_FLOAT_EQ(background.GetRotation(), 0);
    // One second of frames.
    for (int i = 0; i < 25; ++i) {
        // 25 steps of 0.04 make one second, which at ten degrees a second is a turn of 10.
        Step(0.04);
        style.DrawBackground();
    }
    EXPECT_NEAR(background.GetRotation(), 10.0f, 1e-4);
    EXPECT_FLOAT_EQ(background.GetX(), 13);
    EXPECT_FLOAT_EQ(background.GetY(), 8.5f);
    EXPECT_EQ(CountDrawnQuads(), 25);
}

TEST_F(PetStyleTest, HeartsTakeTheirRandomValuesInOrderWithinTheirRanges)
{
    for (unsigned seed : {1u, 77u, 20240u}) {
        // Taken before the style exists: an extra call to rand between here and the end of Load
        // would shift the values of the hearts that follow it.
        SCOPED_TRACE(seed);
        // Size, row, column, rotation, rotation speed, rising speed.
        const std::vector<double> r = RandFractions(seed, 6 * PetStyle::kNumHearts);
        PetStyle style;
        style.Load();
        ASSERT_EQ(style.GetHearts().size(), 20u);
        for (int i = 0; i < PetStyle::kNumHearts; ++i) {
            SCOPED_TRACE(i);
            const Sprite& heart = style.GetHearts()[size_t(i)];
            // Heart i owns six values in a row: heart 2 reads r[12] to r[17].
            const double* v = &r[size_t(6 * i)];
            ASSERT_NE(heart.GetTexture(), nullptr);
            EXPECT_EQ(heart.GetTexture()->GetFileName(), "wh64.bmp");
            EXPECT_EQ(heart.GetTexture()->GetAlphaFileName(), "heart4_a.bmp");
            // A fraction of 0.5 gives a width of 2.5, and the height has to match it.
            EXPECT_FLOAT_EQ(heart.GetWidth(), float(v[0] * 3 + 1));
            EXPECT_FLOAT_EQ(heart.GetHeight(), heart.GetWidth());
            EXPECT_FLOAT_EQ(heart.GetY(), float(v[1] * 8 + 16));
            EXPECT_FLOAT_EQ(heart.GetX(), float(v[2] * 24));
            // Compared within a fixed distance because the subtraction can end close to 0, where
            // EXPECT_FLOAT_EQ tolerates almost no rounding.
            EXPECT_NEAR(heart.GetRotation(), v[3] * 180 - 90, 1e-4);
            EXPECT_NEAR(heart.GetRotationVel(), v[4] * 180 - 90, 1e-4);
            // A negative speed rises, since y grows downwards: 0.5 gives -2 units a second.
            EXPECT_FLOAT_EQ(heart.GetVelY(), float(-1 - v[5] * 2));
            EXPECT_FLOAT_EQ(heart.GetVelX(), 0);
            // The ranges, whatever rand gave.
            EXPECT_GE(heart.GetWidth(), 1);
            EXPECT_LT(heart.GetWidth(), 4);
            EXPECT_GE(heart.GetY(), 16);
            EXPECT_LT(heart.GetY(), 24);
            EXPECT_GE(heart.GetX(), 0);
            EXPECT_LT(heart.GetX(), 24);
            EXPECT_GE(heart.GetRotation(), -90);
            EXPECT_LT(heart.GetRotation(), 90);
            EXPECT_LE(heart.GetVelY(), -1);
            EXPECT_GT(heart.GetVelY(), -3);
        }
    }
}

TEST_F(PetStyleTest, AHeartThatRisesAboveTheTopComesBackBelowAtANewColumn)
{
    PetStyle style;
    style.Load();
    int recycled = 0;
    // Up to 40 seconds: every heart passes the top at least once.
    for (unsigned frame = 1; frame <= 1000; ++frame) {
        // A copy, because DrawHearts changes the style's own sprites.
        const std::vector<Sprite> before = style.GetHearts();
        // Each heart that comes back draws its row, then its column.
        const std::vector<double> r = RandFractions(frame, 2 * PetStyle::kNumHearts);
        Step(0.04);
        style.DrawHearts();
        size_t next = 0;
        for (size_t i = 0; i < before.size(); ++i) {
            const Sprite& was = before[i];
            const Sprite& heart = style.GetHearts()[i];
            EXPECT_GE(heart.GetY(), -2.0f) << i;
            // A rising heart has a smaller y than before. One that came back is at 16 or lower
            // down the screen, so a larger y tells the two apart.
            if (heart.GetY() <= was.GetY())
                continue;
            SCOPED_TRACE(i);
            ++recycled;
            // At -2 units a second a heart moves 0.08 a frame: from -1.95 it would reach -2.03,
            // which is past the limit.
            EXPECT_LT(was.GetY() + 0.04f * was.GetVelY(), -2.0f);
            EXPECT_FLOAT_EQ(heart.GetY(), float(r[next] * 8 + 16));
            EXPECT_FLOAT_EQ(heart.GetX(), float(r[next + 1] * 24));
            // Moves on just for hearts that came back, as the others take nothing from rand.
            next += 2;
            EXPECT_FLOAT_EQ(heart.GetWidth(), was.GetWidth());
            EXPECT_FLOAT_EQ(heart.GetVelY(), was.GetVelY());
            EXPECT_FLOAT_EQ(heart.GetRotationVel(), was.GetRotationVel());
        }
    }
    EXPECT_GE(recycled, PetStyle::kNumHearts);
}

TEST_F(PetStyleTest, HeartsAreDrawnHalfTransparentAfterTheBackground)
{
    PetStyle style;
    style.Load();
    // Gives the colour a known value, so that the call that restores it after the hearts can be
    // checked below.
    m_engine->PushColour(1, 1, 1, 1);
    m_files.Recorder().ClearCalls();
    style.DrawBg();
    const std::vector<std::string>& calls = m_files.Recorder().Calls();
    // One quad for the sky and 20 for the hearts.
    EXPECT_EQ(CountDrawnQuads(), 21);
    // Both positions start at calls.size(), meaning not found, and the loop fills each in just
    // once, so they hold the first match.
    size_t half = calls.size();
    size_t firstQuad = calls.size();
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i] == "SetColour(1,1,1,0.5)" && half == calls.size())
            half = i;
        if (calls[i].rfind("DrawQuad", 0) == 0 && firstQuad == calls.size())
            firstQuad = i;
    }
    ASSERT_LT(half, calls.size());
    // The background's quad comes before the hearts' colour.
    EXPECT_LT(firstQuad, half);
    EXPECT_EQ(calls.back(), "SetColour(1,1,1,1)");
    m_engine->PopColour();
}

TEST_F(PetStyleTest, WithoutFrameTimeNothingMoves)
{
    PetStyle style;
    style.Load();
    const std::vector<Sprite> before = style.GetHearts();
    // Step is not called, so the clock stays at 0 and each of the five draws sees no time pass.
    for (int i = 0; i < 5; ++i)
        style.DrawBg();
    EXPECT_FLOAT_EQ(style.GetBackground().GetRotation(), 0);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_FLOAT_EQ(style.GetHearts()[i].GetX(), before[i].GetX());
        EXPECT_FLOAT_EQ(style.GetHearts()[i].GetY(), before[i].GetY());
        EXPECT_FLOAT_EQ(style.GetHearts()[i].GetRotation(), before[i].GetRotation());
    }
}

TEST_F(PetStyleTest, MissingPicturesAreReportedAndLeaveTheirSpritesUndrawn)
{
    // Has to be set before Load, which reads the name of the sky picture.
    m_engine->SetConfigValue("tkn-style-bg", "no-sky.bmp");
    PetStyle style;
    const std::string printed = Printed([&] { style.Load(); });
    EXPECT_NE(printed.find("no-sky.bmp"), std::string::npos) << printed;
    EXPECT_EQ(style.GetBackground().GetTexture(), nullptr);
    ASSERT_EQ(style.GetHearts().size(), 20u);
    m_files.Recorder().ClearCalls();
    Step(0.04);
    style.DrawBg();
    // The 20 hearts still draw. The sky has no texture and adds no quad.
    EXPECT_EQ(CountDrawnQuads(), 20);
}

}
}
