/*
 * Checks a textured rectangle that is placed in text cells, moves and turns with the frame time,
 * and is drawn on an overlay in front of the scene. The motion tests set the engine's time, call
 * Update and read the position back. The drawing tests use no real graphics: they compare the
 * calls and quads noted by a recorder. The recorder gathers everything since it was last cleared,
 * so each check depends on clearing it after the preparations and before Draw.
 */
#include "scene/sprites/Sprite.h"

#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "scene/textures/SingleTextureServer.h"
#include "scene/textures/Texture.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// One frame's time step: exact in binary, so 16 steps make half a second.
constexpr double kStep = 1.0 / 32.0;

class SpriteTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_files.Write("heart.bmp", SolidBmp(4, 4, {40, 40, 250}));
        m_texture = Singleton<SingleTextureServer>::Instance()->Get("heart.bmp", "");
        ASSERT_NE(m_texture, nullptr);
        m_texture->CreateBinding(0);
        // Clearing comes last because making the texture goes through the recorder too, and some
        // tests expect an entirely empty call list.
        m_files.Recorder().ClearCalls();
    }
    // Runs the sprite's update for half a second of frames.
    void UpdateHalfASecond(Sprite& sprite)
    {
        // 16 steps of 1/32 make 0.5 seconds. m_time is not reset between calls, so the time given
        // to the engine keeps rising when one test updates several sprites in turn.
        for (int i = 0; i < 16; ++i) {
            m_time += kStep;
            m_files.Engine()->SetTime(m_time);
            sprite.Update();
        }
    }
    const std::vector<std::string>& Calls() const { return m_files.Recorder().Calls(); }
    // The arguments of the one call of the name ("Translate(" ...), or
    // nothing when there is not exactly one.
    std::vector<float> ArgumentsOf(const std::string& start) const
    {
        std::vector<float> found;
        int count = 0;
        for (const std::string& call : Calls()) {
            // rfind with position 0 can match only at the very beginning, so this skips calls that
            // merely contain the name further on.
            if (call.rfind(start, 0) != 0)
                continue;
            ++count;
            float a = 0, b = 0, c = 0;
            // Reading begins right behind the given start, which therefore has to include the
            // opening bracket: "Translate(-3.1,1.8,-5)" gives -3.1, 1.8 and -5. The result is the
            // count of numbers converted, or negative when the text ends before the first one.
            const int read = std::sscanf(call.c_str() + start.size(), "%f,%f,%f", &a, &b, &c);
            found.assign({a, b, c});
            // Drops the places that sscanf did not fill, so the size tells the caller how many
            // arguments there really were.
            found.resize(size_t(read > 0 ? read : 0));
        }
        // A second matching call overwrites the first one's numbers, so a count other than 1 gives
        // an empty list and the caller's size check fails.
        return count == 1 ? found : std::vector<float>();
    }

    SolidFiles m_files;
    Texture* m_texture = nullptr;
    double m_time = 0.0;
};

TEST_F(SpriteTest, StartsAsAnUntexturedCellAtTheOriginThatDrawsNothing)
{
    Sprite sprite;
    EXPECT_FLOAT_EQ(sprite.GetWidth(), 1.0f);
    EXPECT_FLOAT_EQ(sprite.GetHeight(), 1.0f);
    EXPECT_FLOAT_EQ(sprite.GetX(), 0.0f);
    EXPECT_FLOAT_EQ(sprite.GetY(), 0.0f);
    EXPECT_FLOAT_EQ(sprite.GetRotation(), 0.0f);
    EXPECT_FLOAT_EQ(sprite.GetRotationVel(), 0.0f);
    EXPECT_FLOAT_EQ(sprite.GetVelX(), 0.0f);
    EXPECT_FLOAT_EQ(sprite.GetVelY(), 0.0f);
    sprite.Draw();
    EXPECT_TRUE(Calls().empty());

    // Taking the texture away again silences it too.
    sprite.SetTexture(m_texture);
    // The texture was set just before, so this shows that a null pointer replaces it and is not
    // ignored.
    sprite.SetTexture(nullptr);
    sprite.Draw();
    EXPECT_TRUE(Calls().empty());
}

TEST_F(SpriteTest, UpdateMovesAndTurnsByTheFrameTime)
{
    // Each sprite starts at (2, 5) and runs for half a second, so the results are start plus half
    // the speed: 2 + 2 / 2 = 3 for the first row, 10 - 90 / 2 = -35 and 350 + 500 / 2 = 600 for
    // the last two angles.
    const struct {
        const char* what;
        float velX, velY, rotationVel, startRotation;
        float x, y, rotation;
    } kCases[] = {
        {"two columns a second move one column right", 2, 0, 0, 0, 3, 5, 0},
        {"rows count downwards with positive speed", 0, 4, 0, 0, 2, 7, 0},
        {"both at once, backwards", -1, -3, 0, 0, 1.5f, 3.5f, 0},
        {"spins without reducing to a turn", 0, 0, 720, 0, 2, 5, 360},
        {"spins backwards past zero", 0, 0, -90, 10, 2, 5, -35},
        {"keeps adding past a turn", 0, 0, 500, 350, 2, 5, 600},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Sprite sprite;
        sprite.SetPos(2, 5);
        sprite.SetVelX(c.velX);
        sprite.SetVelY(c.velY);
        sprite.SetRotation(c.startRotation);
        sprite.SetRotationVel(c.rotationVel);
        UpdateHalfASecond(sprite);
        EXPECT_NEAR(sprite.GetX(), c.x, 1e-5);
        EXPECT_NEAR(sprite.GetY(), c.y, 1e-5);
        // Angles go up to 600, where neighbouring floats are about 0.00006 apart, so they get a
        // wider tolerance than the positions.
        EXPECT_NEAR(sprite.GetRotation(), c.rotation, 1e-3);
        EXPECT_FLOAT_EQ(sprite.GetVelX(), c.velX);
        EXPECT_FLOAT_EQ(sprite.GetVelY(), c.velY);
        EXPECT_FLOAT_EQ(sprite.GetRotationVel(), c.rotationVel);
    }
}

TEST_F(SpriteTest, PausedFramesLeaveItWhereItIs)
{
    Sprite sprite;
    sprite.SetVelX(2);
    sprite.SetRotationVel(90);
    // Both speeds are set, so any time step at all would show in the position or the angle.
    m_files.Engine()->SetTime(0);
    sprite.Update();
    EXPECT_FLOAT_EQ(sprite.GetX(), 0.0f);
    EXPECT_FLOAT_EQ(sprite.GetRotation(), 0.0f);
}

TEST_F(SpriteTest, DrawPlacesTheCentreOneRowAboveTheTextOfItsRow)
{
    // Overlay position of the centre (z -5) and the half sides, in overlay
    // units: a text cell is 0.25 wide, column 0 lies at -3.1 and text of row
    // y starts at 1.8 - 0.25 y.
    const struct {
        float x, y, width, height;
        // Worked out as centreX = 0.25 x - 3.1 and centreY = 2.05 - 0.25 y, with half sides of
        // 0.125 per cell. Column 12, row 8 and a width of 2 give -0.1, 0.05 and 0.25.
        float centreX, centreY, halfWidth, halfHeight;
    } kCases[] = {
        {0, 1, 1, 1, -3.1f, 1.8f, 0.125f, 0.125f},
        {12, 8, 2, 1, -0.1f, 0.05f, 0.25f, 0.125f},
        {24, 16, 4, 2, 2.9f, -1.95f, 0.5f, 0.25f},
        {0.5f, 0, 1, 3, -2.975f, 2.05f, 0.125f, 0.375f},
        {3, -2, 0.5f, 0.5f, -2.35f, 2.55f, 0.0625f, 0.0625f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y << " size " << c.width << " x " << c.height);
        m_files.Recorder().ClearCalls();
        // Counted after the clearing, so the check for exactly one more quad holds whether or not
        // ClearCalls also drops the recorded quads.
        const size_t quadsBefore = m_files.Recorder().Quads().size();
        Sprite sprite;
        sprite.SetTexture(m_texture);
        sprite.SetPos(c.x, c.y);
        sprite.SetSize(c.width, c.height);
        sprite.Draw();

        const std::vector<float> at = ArgumentsOf("Translate(");
        ASSERT_EQ(at.size(), 3u);
        EXPECT_NEAR(at[0], c.centreX, 1e-5);
        EXPECT_NEAR(at[1], c.centreY, 1e-5);
        EXPECT_NEAR(at[2], -5.0f, 1e-6);
        ASSERT_EQ(m_files.Recorder().Quads().size(), quadsBefore + 1);
        const TovuGLRecorder::Quad& quad = m_files.Recorder().Quads().back();
        // The corners run anticlockwise from the bottom left and lie about the origin, since the
        // translation alone carries the position. The texture's v grows upwards.
        const float expected[4][4] = {
            {-c.halfWidth, -c.halfHeight, 0, 0},
            {c.halfWidth, -c.halfHeight, 1, 0},
            {c.halfWidth, c.halfHeight, 1, 1},
            {-c.halfWidth, c.halfHeight, 0, 1},
        };
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const TovuGL::Vert& v = quad.verts[i];
            EXPECT_NEAR(v.x, expected[i][0], 1e-6);
            EXPECT_NEAR(v.y, expected[i][1], 1e-6);
            EXPECT_FLOAT_EQ(v.z, 0.0f);
            EXPECT_FLOAT_EQ(v.u, expected[i][2]);
            EXPECT_FLOAT_EQ(v.v, expected[i][3]);
            EXPECT_FLOAT_EQ(v.nx, 0.0f);
            EXPECT_FLOAT_EQ(v.ny, 1.0f);
            EXPECT_FLOAT_EQ(v.nz, 0.0f);
        }
    }
}

TEST_F(SpriteTest, DrawTurnsAboutItsCentreOnTheOverlayAndRestoresTheState)
{
    // Depth test and lighting on beforehand, as the 3-D scene leaves them.
    TovuGL::Enable(TovuGL::DepthTest);
    TovuGL::Enable(TovuGL::Lighting);
    m_files.Recorder().ClearCalls();
    Sprite sprite;
    sprite.SetTexture(m_texture);
    sprite.SetPos(0, 1);
    // More than a full turn, to show that the angle reaches RotateZ as it was set and is not
    // reduced to 40.
    sprite.SetRotation(400);
    sprite.Draw();
    // The translation has to come before the rotation, or the sprite would swing about the
    // overlay's origin instead of its own centre. The three switches changed before the quad are
    // each turned back after it, inside the attribute and matrix pairs.
    const std::vector<std::string> expected = {
        "PushMatrix()",
        "PushAttrib(7)",
        "Translate(-3.1,1.8,-5)",
        "RotateZ(400)",
        "Disable(1)",
        "SetAlphaBlend()",
        "Enable(4)",
        "Disable(2)",
        "UseTexture(1)",
        "SetTextureMode(0)",
        "DrawQuad()",
        "Enable(1)",
        "Enable(2)",
        "Disable(4)",
        "PopAttrib()",
        "PopMatrix()",
    };
    EXPECT_EQ(Calls(), expected);
    // Equality also rules out a flag left on in addition to the two that were on before.
    EXPECT_EQ(m_files.Recorder().EnabledFlags(), TovuGL::DepthTest | TovuGL::Lighting);
}

}
}
