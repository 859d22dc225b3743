/*
 * Checks a button built in code or read from a record: the rectangle handed to its layers, the
 * fields it keeps, its click and its refusal of bad input. Rendering also updates what the button
 * knows of the mouse, so a test places the mouse, renders, and only then looks at the hover state
 * or sends a click. Loading tests compare the error text and the line left unread, which fixes how
 * far a failed load may read.
 */
#include "gui/buttons/GuiButton.h"

#include "gui/layers/GuiLayer.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Tovu {
namespace {

using Log = std::vector<std::string>;

// Logs the rectangle it is drawn over.
class LogLayer : public GuiLayer {
public:
    void Draw(float top, float left, float bottom, float right) override
    {
        char text[96];
        std::snprintf(text, sizeof text, "layer %.4f %.4f %.4f %.4f", top, left, bottom, right);
        GuiLog().push_back(text);
    }
};

class GuiButtonTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_files.Write("face.bmp", SolidBmp(4, 4, {0, 0, 255}));
        m_files.Write("face_a.bmp", SolidBmp(4, 4, {255, 255, 255}));
    }
};

TEST_F(GuiButtonTest, HoveredButtonGrowsInProportionOnEverySide)
{
    // 7 by 1.5 at row 10, column 5: the mouse over its middle.
    SharedPtr<GuiButton> button(new GuiButton);
    // Two layers, so the log also shows that both get the same rectangle in one render.
    button->AddLayer(SharedPtr<GuiLayer>(new LogLayer));
    button->AddLayer(SharedPtr<GuiLayer>(new LogLayer));
    button->SetSize(7, 1.5f);
    button->SetLocalPos(10, 5);
    MoveMouse(230, 320);
    // The first render still draws at rest: it finds the mouse over the button, and the next one
    // draws the grown size.
    button->Render();
    EXPECT_EQ(GuiLog(), (Log{"layer 10.0000 5.0000 11.5000 12.0000", "layer 10.0000 5.0000 11.5000 12.0000"}));
    ASSERT_TRUE(button->IsMouseOver());
    GuiLog().clear();
    button->Render();
    // 0.1 rows and 7 x 0.1 / 1.5 columns more on each side.
    EXPECT_EQ(GuiLog(), (Log{"layer 9.9000 4.5333 11.6000 12.4667", "layer 9.9000 4.5333 11.6000 12.4667"}));
    // The mouse has not moved, so the return to the resting rectangle comes from the highlight
    // flag alone.
    button->SetHighlight(false);
    GuiLog().clear();
    button->Render();
    EXPECT_EQ(GuiLog(), (Log{"layer 10.0000 5.0000 11.5000 12.0000", "layer 10.0000 5.0000 11.5000 12.0000"}));
}

TEST_F(GuiButtonTest, RecordGivesLayersSizeAndPlace)
{
    GuiButton button;
    // A texture is a colour file and an alpha flag, with an alpha file between them in the record
    // only when the flag is 1. The place is read x first, while GetAbsPos gives the row first:
    // 8.25 ends up as left and 12.25 as top.
    ASSERT_TRUE(LoadRecord(button,
                           "// Textures\n2\nface.bmp\n1\nface_a.bmp\nface.bmp\n0\n"
                           "// Width, height, xpos, ypos\n7.75\n2\n8.25\n12.25\n"));
    EXPECT_EQ(m_output, "");
    EXPECT_EQ(button.GetNumLayers(), 2);
    EXPECT_FLOAT_EQ(button.GetWidth(), 7.75f);
    EXPECT_FLOAT_EQ(button.GetHeight(), 2.0f);
    float top = 0.0f;
    float left = 0.0f;
    button.GetAbsPos(top, left);
    EXPECT_FLOAT_EQ(top, 12.25f);
    EXPECT_FLOAT_EQ(left, 8.25f);
    ClearGlCalls();
    button.Render();
    EXPECT_EQ(GlCallsOf("DrawQuad").size(), 2u);
}

TEST_F(GuiButtonTest, ButtonWithoutTexturesIsInvisibleButClickable)
{
    SharedPtr<GuiButton> button(new GuiButton);
    ASSERT_TRUE(LoadRecord(*button, "0\n7\n1.5\n5\n10\n"));
    button->SetCommandFunc(&LogAction);
    ClearGlCalls();
    MoveMouse(230, 320);
    // Needed before the click, since the press counts only once a render has found the mouse over
    // the button.
    button->Render();
    EXPECT_EQ(GlCallsOf("DrawQuad"), std::vector<std::string>{});
    button->OnMouseButton(true, false, false);
    button->OnMouseButton(false, false, false);
    EXPECT_EQ(GuiLog(), (Log{"wav:click.wav", "action"}));
}

TEST_F(GuiButtonTest, BrokenRecordIsRefusedAtItsFirstBadItem)
{
    // The offending line is used up, so reading goes on behind it: after the width "nan" comes
    // "1.5". 1e39 is beyond the range of a float, about 3.4e38, and is refused like an infinity.
    const struct {
        const char* lines;
        const char* message;
        const char* next;   // the line after the failure, if any
    } kCases[] = {
        {"", "Unexpected end of file, wanted integer.\nExpected number of textures for GUI button.\n", "<end>"},
        {"1\n", "Expected texture file name.\nFailed to load GUI button texture.\n", "<end>"},
        {"1\nface.bmp\n2\n7\n", "Bad textured quad alpha flag value.\nFailed to load GUI button texture.\n", "7"},
        {"0\n", "Expected button width\n", "<end>"},
        {"0\n7\n", "Expected button height\n", "<end>"},
        {"0\n7\n1.5\n", "Expected button xpos\n", "<end>"},
        {"0\n7\n1.5\n5\n", "Expected button ypos\n", "<end>"},
        // A number that is not finite is no size or place either.
        {"0\nnan\n1.5\n5\n10\n", "Expected button width\n", "1.5"},
        {"0\n7\n1e39\n5\n10\n", "Expected button height\n", "5"},
        {"0\n7\n1.5\n-inf\n10\n", "Expected button xpos\n", "10"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.lines);
        GuiButton button;
        EXPECT_FALSE(LoadRecord(button, c.lines));
        EXPECT_EQ(m_output, c.message);
        EXPECT_EQ(NextLine(), c.next);
    }
}

TEST_F(GuiButtonTest, TextureThatCannotBeHadFailsTheButton)
{
    GuiButton button;
    EXPECT_FALSE(LoadRecord(button, "1\nmissing.bmp\n0\n7\n1.5\n5\n10\n"));
    EXPECT_NE(m_output.find("Failed to load GUI button texture.\n"), std::string::npos);
    // The alpha flag 0 was read along with the missing file's name, so the width is next.
    EXPECT_EQ(NextLine(), "7");
}

}
}
