#include "gameflow/states/StandInKeyboardStyle.h"

#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "tests/support/RecordingState.h"
#include "tests/support/TestWalker.h"

#include <gtest/gtest.h>

namespace Tovu {
namespace {

// A fresh engine with the built-in configuration: walking at 4 per second,
// turning at 200 degrees per second.
class StandInKeyboardStyleTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetGameConfigDefaults();
        m_style = SharedPtr<StandInKeyboardStyle>(new StandInKeyboardStyle);
        m_style->SetPlayer(m_player.GetPtr());
    }

    // Frames of 1/40 second: the style's update, then the player's move.
    void RunFrames(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_time += 0.025;
            m_engine->SetTime(m_time);
            m_style->Update();
            m_player->Move();
        }
    }

    FreshEngine m_engine;
    double m_time = 0;
    SharedPtr<TestWalker> m_player{new TestWalker(1)};
    SharedPtr<StandInKeyboardStyle> m_style;
};

TEST_F(StandInKeyboardStyleTest, HeldArrowsSetTheWalkAndTurnSpeeds)
{
    const struct { bool up, down, left, right; float forward, turn; } kCases[] = {
        {true, false, false, false, 4, 0},
        {false, true, false, false, -4, 0},
        {false, false, true, false, 0, 200},
        {false, false, false, true, 0, -200},
        {true, false, false, true, 4, -200},
        // Both keys of a pair cancel out.
        {true, true, true, true, 0, 0},
        {false, false, false, false, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.up << c.down << c.left << c.right);
        m_style->OnUp(c.up);
        m_style->OnDown(c.down);
        m_style->OnLeft(c.left);
        m_style->OnRight(c.right);
        m_style->Update();
        EXPECT_FLOAT_EQ(m_player->GetForwardVel(), c.forward);
        EXPECT_FLOAT_EQ(m_player->GetTurnVel(), c.turn);
        EXPECT_FLOAT_EQ(m_player->GetAcceleration(), 0);
    }
}

TEST_F(StandInKeyboardStyleTest, UpHeldWalksForwardAndReleaseStops)
{
    m_player->PlaceAt(1, 0, 2);
    m_style->OnUp(true);
    // Half a second at 4 per second along the heading 0, which is +z.
    RunFrames(20);
    EXPECT_NEAR(m_player->GetOrientation()->GetX(), 1, 1e-4);
    EXPECT_NEAR(m_player->GetOrientation()->GetZ(), 4, 1e-3);
    m_style->OnUp(false);
    RunFrames(10);
    EXPECT_FLOAT_EQ(m_player->GetForwardVel(), 0);
    EXPECT_NEAR(m_player->GetOrientation()->GetZ(), 4, 1e-3);
}

TEST_F(StandInKeyboardStyleTest, LeftHeldTurnsTheHeadingAndTheDrawnFacingFollows)
{
    m_style->OnLeft(true);
    // 200 degrees a second for 0.3 seconds.
    RunFrames(12);
    EXPECT_NEAR(m_player->GetHeading(), 60, 1e-3);
    m_style->OnLeft(false);
    RunFrames(1);
    EXPECT_FLOAT_EQ(m_player->GetTurnVel(), 0);
    EXPECT_NEAR(m_player->GetOrientation()->GetYRot(), 60, 1e-3);
    // Then forward goes the new way: 0.25 seconds at 4 along 60 degrees.
    m_style->OnUp(true);
    RunFrames(10);
    EXPECT_NEAR(m_player->GetOrientation()->GetX(), 0.8660f, 1e-3);
    EXPECT_NEAR(m_player->GetOrientation()->GetZ(), 0.5f, 1e-3);
}

// The keeper also walks to mouse clicks, by its own speed: with no key
// held and none pressed or released since, the keys leave it alone.
TEST_F(StandInKeyboardStyleTest, WithNoKeyTouchedTheStyleLeavesThePlayerAlone)
{
    m_style->Update();
    m_player->SetForwardVel(4);
    m_player->SetHeading(30);
    m_style->Update();
    EXPECT_FLOAT_EQ(m_player->GetForwardVel(), 4);
    EXPECT_FLOAT_EQ(m_player->GetOrientation()->GetYRot(), 0);
    // A key pressed and released again before the update still stops it.
    m_style->OnUp(true);
    m_style->OnUp(false);
    m_style->Update();
    EXPECT_FLOAT_EQ(m_player->GetForwardVel(), 0);
    m_player->SetForwardVel(4);
    m_style->Update();
    EXPECT_FLOAT_EQ(m_player->GetForwardVel(), 4);
}

TEST_F(StandInKeyboardStyleTest, KeysWaitWhileThePlayerFallsAndResetForgetsThem)
{
    m_player->SetFalling(true);
    m_style->OnUp(true);
    m_style->Update();
    EXPECT_FLOAT_EQ(m_player->GetForwardVel(), 0);
    // Landed: the held key takes effect.
    m_player->SetFalling(false);
    m_style->Update();
    EXPECT_FLOAT_EQ(m_player->GetForwardVel(), 4);

    m_style->Reset();
    m_style->Update();
    EXPECT_FLOAT_EQ(m_player->GetForwardVel(), 0);

    // Without a player the keys go nowhere.
    StandInKeyboardStyle alone;
    alone.OnUp(true);
    alone.Update();
}

}
}
