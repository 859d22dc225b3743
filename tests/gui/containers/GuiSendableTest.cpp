#include "gui/containers/GuiSendable.h"

#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// A tile at row 20, column 9, holding a box one row below and a column to
// the right of its corner, drawn every 0.01 s.
class GuiSendableTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_tile = SharedPtr<GuiSendable>(new GuiSendable);
        m_box = SharedPtr<GuiElement>(new GuiElement);
        m_tile->AddChild(m_box);
        m_box->SetLocalPos(1, 1);
        m_tile->SetLocalPos(20, 9);
    }
    struct Frame {
        float top, left;
        int stage;
    };
    // Draws the tile the number of frames, 0.01 s each, and answers where
    // each frame left it.
    std::vector<Frame> Fly(int frames)
    {
        std::vector<Frame> path;
        for (int i = 0; i < frames; ++i) {
            Step(0.01f);
            m_tile->Render();
            Frame frame{};
            m_tile->GetLocalPos(frame.top, frame.left);
            frame.stage = m_tile->GetStage();
            path.push_back(frame);
        }
        return path;
    }
    // The number of frames from the first frame on that are in the stage.
    static int FramesIn(const std::vector<Frame>& path, size_t first, int stage)
    {
        int count = 0;
        while (first + count < path.size() && path[first + count].stage == stage)
            ++count;
        return count;
    }

    SharedPtr<GuiSendable> m_tile;
    SharedPtr<GuiElement> m_box;
};

TEST_F(GuiSendableTest, TileFliesUpBouncesAndSettlesOnItsTarget)
{
    // The bounce lasts "tile-bounce-time" (0.05) and a share of half as
    // much drawn from rand: srand(24) draws 0.0877 (0.0522 s, six frames of
    // the rise and six of the fall), srand(14) 0.9995 (0.0750 s, eight).
    const struct {
        unsigned seed;
        int bounceFrames;
        float peak;
    } kCases[] = {{24, 6, 12.8f}, {14, 8, 12.4f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.seed);
        m_tile->SetLocalPos(20, 9);
        std::srand(c.seed);
        m_tile->SendTo(9, 14, 0.2f);
        const std::vector<Frame> path = Fly(40);
        // The flight: 30 rows a second for 0.2 s, to row 14.
        ASSERT_EQ(FramesIn(path, 0, 0), 19);
        EXPECT_NEAR(path[0].top, 19.7f, 1e-4);
        EXPECT_NEAR(path[9].top, 17.0f, 1e-4);
        EXPECT_NEAR(path[19].top, 14.0f, 1e-4);
        EXPECT_EQ(path[19].stage, 1);
        // Up at 20 rows a second, then down as long.
        EXPECT_EQ(FramesIn(path, 20, 1), c.bounceFrames - 1);
        EXPECT_NEAR(path[20].top, 13.8f, 1e-4);
        EXPECT_NEAR(path[19 + c.bounceFrames].top, c.peak, 1e-4);
        EXPECT_EQ(path[19 + c.bounceFrames].stage, 2);
        EXPECT_EQ(FramesIn(path, 20 + c.bounceFrames, 2), c.bounceFrames - 1);
        EXPECT_NEAR(path[20 + c.bounceFrames].top, c.peak + 0.2f, 1e-4);
        // Then exactly on the target, where it stays; the box went along.
        const size_t rest = 19 + 2 * c.bounceFrames;
        EXPECT_EQ(path[rest].stage, 3);
        EXPECT_EQ(path[rest].top, 14.0f);
        EXPECT_EQ(path.back().top, 14.0f);
        EXPECT_EQ(path.back().left, 9.0f);
        float top = 0.0f;
        float left = 0.0f;
        m_box->GetAbsPos(top, left);
        EXPECT_EQ(top, 15.0f);
        EXPECT_EQ(left, 10.0f);
        // One draw from rand, at the arrival: the next is the sequence's
        // second number.
        const int next = std::rand();
        std::srand(c.seed);
        std::rand();
        EXPECT_EQ(next, std::rand());
        for (const Frame& frame : path)
            EXPECT_EQ(frame.left, 9.0f);
    }
}

TEST_F(GuiSendableTest, FlightAlongTheRowEndsWithoutABounceWhereItsLastStepLeftIt)
{
    // From column 9 to column 2 in 0.05 s: 140 columns a second, five frames.
    m_tile->SendTo(2, 20, 0.05f);
    const std::vector<Frame> path = Fly(10);
    EXPECT_EQ(FramesIn(path, 0, 0), 4);
    EXPECT_NEAR(path[0].left, 7.6f, 1e-4);
    EXPECT_NEAR(path[4].left, 2.0f, 1e-4);
    EXPECT_EQ(path[4].stage, 2);
    for (size_t i = 4; i < path.size(); ++i) {
        EXPECT_EQ(path[i].left, path[4].left);
        EXPECT_EQ(path[i].top, 20.0f);
        EXPECT_EQ(path[i].stage, 2);
    }
}

TEST_F(GuiSendableTest, NoTimeToFlyLeavesTheTileWhereItIs)
{
    for (float time : {0.0f, -0.5f}) {
        SCOPED_TRACE(time);
        m_tile->SendTo(2, 14, time);
        float column = 1.0f;
        float row = 1.0f;
        m_tile->GetVelocity(column, row);
        EXPECT_EQ(column, 0.0f);
        EXPECT_EQ(row, 0.0f);
        for (const Frame& frame : Fly(5)) {
            EXPECT_EQ(frame.top, 20.0f);
            EXPECT_EQ(frame.left, 9.0f);
        }
    }
}

TEST_F(GuiSendableTest, TileMovesOnlyWhileItIsDrawn)
{
    m_tile->SendTo(9, 14, 0.2f);
    m_tile->SetVisible(false);
    const std::vector<Frame> hidden = Fly(5);
    EXPECT_EQ(hidden.back().top, 20.0f);
    m_tile->SetVisible(true);
    EXPECT_NEAR(Fly(1).back().top, 19.7f, 1e-4);
}

}
}
