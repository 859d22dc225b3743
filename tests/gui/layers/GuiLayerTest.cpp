/*
 * Tests the layers that draw a quad over a rectangle of text cells, alone or wrapped in a
 * decorator that changes its colour over time. The fixture loads one small picture, and the tests
 * compare the recorded quads and SetColour calls.
 */
#include "gui/layers/GuiLayer.h"

#include "scene/sprites/TexturedQuad.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

using Calls = std::vector<std::string>;

class GuiLayerTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_files.Write("face.bmp", SolidBmp(4, 4, {0, 0, 255}));
        ASSERT_TRUE(m_quad.Load("face.bmp", ""));
    }

    TexturedQuad m_quad;
};

TEST_F(GuiLayerTest, QuadLayerCoversTheRectangle)
{
    GuiLayerTq layer(m_quad);
    ClearGlCalls();
    layer.Draw(1, 0, 2, 4);
    ASSERT_EQ(m_files.Recorder().Quads().size(), 1u);
    // Row 1 to 2, column 0 to 4 of the overlay, as the quad itself draws.
    const TovuGL::Vert* corners = m_files.Recorder().Quads()[0].verts;
    // Corner 0 is the bottom left and corner 2 the top right: column 4 lies at 0.25 * 4 - 3.1 =
    // -2.1, and the bottom of the row at 1.8 - 0.25 = 1.55.
    EXPECT_NEAR(corners[0].x, -3.1f, 1e-5);
    EXPECT_NEAR(corners[0].y, 1.55f, 1e-5);
    EXPECT_NEAR(corners[2].x, -2.1f, 1e-5);
    EXPECT_NEAR(corners[2].y, 1.8f, 1e-5);
}

TEST_F(GuiLayerTest, ColourListShowsEachColourForItsIntervalInTurn)
{
    // Three colours, 0.5 s each, drawn every 0.04 s: a colour changes once
    // more than 0.5 s have gone by, at the 13th frame, after 0.52 s.
    GuiLayerColourList layer(SharedPtr<GuiLayer>(new GuiLayerTq(m_quad)),
                             {Colour(1, 0, 0, 1), Colour(0, 1, 0, 1), Colour(0, 0, 1, 0.5f)}, 0.5f);
    m_engine->PushColour(1, 1, 1, 0.5f);
    std::vector<int> indexes;
    std::vector<Calls> colours;
    for (int frame = 1; frame <= 40; ++frame) {
        Step(0.04f);
        ClearGlCalls();
        layer.Draw(1, 0, 2, 4);
        indexes.push_back(layer.GetColourIndex());
        colours.push_back(GlCallsOf("SetColour"));
    }
    const struct {
        int frame;
        int index;
    } kFrames[] = {{1, 0}, {12, 0}, {13, 1}, {25, 1}, {26, 2}, {38, 2}, {39, 0}, {40, 0}};
    // An interval counts from the frame of the last change, not from the start: the third change
    // comes at frame 39, 13 frames after the second, though 1.5 s have already gone by at frame
    // 38.
    for (const auto& c : kFrames) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(indexes[c.frame - 1], c.index);
    }
    // Each colour is laid over the colour already in use.
    EXPECT_EQ(colours[0], (Calls{"SetColour(1,0,0,0.5)", "SetColour(1,1,1,0.5)"}));
    // Index 25 is frame 26, the first in the third colour: its alpha 0.5 times the pushed 0.5
    // gives 0.25.
    EXPECT_EQ(colours[25], (Calls{"SetColour(0,0,1,0.25)", "SetColour(1,1,1,0.5)"}));
    EXPECT_EQ(m_files.Recorder().Quads().size(), 40u);
    m_engine->PopColour();
}

TEST_F(GuiLayerTest, DecoratorsWithoutALayerOrColoursStillDraw)
{
    GuiLayerDecorator empty{SharedPtr<GuiLayer>()};
    empty.Draw(1, 0, 2, 4);
    GuiLayerColourList plain(SharedPtr<GuiLayer>(new GuiLayerTq(m_quad)), {}, 0.5f);
    ClearGlCalls();
    plain.Draw(1, 0, 2, 4);
    EXPECT_EQ(GlCallsOf("DrawQuad").size(), 1u);
    EXPECT_EQ(GlCallsOf("SetColour"), Calls{});
}

}
}
