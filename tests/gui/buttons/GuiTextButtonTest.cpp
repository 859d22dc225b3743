/*
 * Checks where a text button and a free-standing text put their captions, and how both are read
 * from records. The place and letter widths are taken from the recorded renderer calls, so calls
 * are cleared just before the render that is measured. An earlier render lets the element notice
 * the mouse, and a press, if wanted, goes between the two. The records name the font that the
 * fixture loads, so that load has to come first.
 */
#include "gui/buttons/GuiTextButton.h"
#include "gui/buttons/GuiText.h"

#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Tovu {
namespace {

using Log = std::vector<std::string>;

// The test font: "A" to "O" each 0.26 overlay units wide at size 1.
class GuiTextButtonTest : public GuiTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the font is loaded, and a missing font stops the test
        // here, before its pointer is used.
        GuiTest::SetUp();
        m_font = LoadFont();
        ASSERT_NE(m_font, nullptr);
    }
    // The numbers of every renderer call "Translate(x,y,z)" since the last
    // ClearGlCalls.
    std::vector<std::vector<float>> Translations() const
    {
        std::vector<std::vector<float>> moves;
        for (const std::string& call : GlCallsOf("Translate(")) {
            float x = 0.0f;
            float y = 0.0f;
            float z = 0.0f;
            // A call that does not yield all three numbers is left out, so the size of the result
            // counts only complete moves.
            if (std::sscanf(call.c_str(), "Translate(%f,%f,%f)", &x, &y, &z) == 3)
                moves.push_back({x, y, z});
        }
        return moves;
    }

    Font* m_font = nullptr;
};

TEST_F(GuiTextButtonTest, CaptionIsCentredOnTheButtonAndGrowsWhileHoveredOrPressed)
{
    // A 7 by 1.5 button at row 10, column 5 with "AB" (0.52 wide): the text
    // starts at column 5 + 3.5 - 1.85 x 0.52 x size and row 10 + 0.6, which
    // Font::Print moves to (0.25 column - 3.1, 1.8 - 0.25 row, -5).
    const struct {
        // Idle, traced: column 8.5 - 0.962 = 7.538 gives x = 0.25 x 7.538 - 3.1 = -1.2155, and row
        // 10.6 gives y = 1.8 - 2.65 = -0.85. Hovering widens a letter's advance by a tenth, 0.26
        // to 0.286, but leaves the starting point alone. Without highlight neither the growth nor
        // the push of a press shows.
        const char* name;
        float fontSize;
        bool isHighlight;
        bool isHovered;
        bool isPressed;
        float x, y, advance;
    } kCases[] = {
        {"idle", 1, true, false, false, -1.2155f, -0.85f, 0.26f},
        {"hovered", 1, true, true, false, -1.2155f, -0.85f, 0.286f},
        // Pushed in by the select offset (0.1) and the caption 0.1 further:
        // column 7.738, row 10.8.
        {"pressed", 1, true, true, true, -1.1655f, -0.9f, 0.286f},
        {"pressed without highlight", 1, false, true, true, -1.2155f, -0.85f, 0.26f},
        // Half size: column 8.019, row 10 - 0.9 + 0.75 + 0.3.
        {"half size", 0.5f, true, false, false, -1.09525f, -0.7375f, 0.13f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SharedPtr<GuiTextButton> button(new GuiTextButton);
        button->SetSize(7, 1.5f);
        button->SetLocalPos(10, 5);
        button->SetFont(m_font);
        button->SetText("AB");
        button->SetFontSize(c.fontSize);
        button->SetTextColour(Colour(0.5f, 1, 0.25f, 1));
        button->SetHighlight(c.isHighlight);
        EXPECT_FLOAT_EQ(button->GetTextWidth(), 0.52f);
        // x = 600 lies far to the right of the button, which ends at column 12.
        MoveMouse(c.isHovered ? 230 : 600, 320);
        // This render only finds out whether the mouse is over; without it the press below would
        // not take and the measured frame would be drawn at rest.
        button->Render();
        if (c.isPressed)
            button->OnMouseButton(true, false, false);
        ClearGlCalls();
        button->Render();
        const std::vector<std::vector<float>> moves = Translations();
        // One move to the start of the text, then one advance for each of the two letters.
        ASSERT_EQ(moves.size(), 3u);
        EXPECT_NEAR(moves[0][0], c.x, 1e-5);
        EXPECT_NEAR(moves[0][1], c.y, 1e-5);
        EXPECT_NEAR(moves[0][2], -5.0f, 1e-6);
        EXPECT_NEAR(moves[1][0], c.advance, 1e-6);
        EXPECT_NEAR(moves[2][0], c.advance, 1e-6);
        // The button has no layers, so the first colour set is the caption's.
        EXPECT_EQ(GlCallsOf("SetColour").front(), "SetColour(0.5,1,0.25,1)");
        // The font keeps its own size.
        EXPECT_FLOAT_EQ(m_font->GetSize(), 1.0f);
        button->OnMouseButton(false, false, false);
    }
}

TEST_F(GuiTextButtonTest, CaptionWithoutAFontUsesTheWritersDefault)
{
    SharedPtr<GuiTextButton> button(new GuiTextButton);
    EXPECT_FLOAT_EQ(button->GetHeight(), 1.0f);
    button->SetText("ABC");
    // Three letters of 0.26 each, measured although SetFont was never called.
    EXPECT_NEAR(button->GetTextWidth(), 0.78f, 1e-6);
}

TEST_F(GuiTextButtonTest, RecordAddsCaptionFontAndSize)
{
    GuiTextButton button;
    // The button's own record comes first, here without textures, at x 5 and y 10; the caption,
    // font name and size follow it.
    ASSERT_TRUE(LoadRecord(button, "0\n7\n1.5\n5\n10\n// Caption, font, size\nABC\ncheri-1.0\n0.75\n"));
    EXPECT_EQ(m_output, "");
    EXPECT_EQ(button.GetText(), "ABC");
    EXPECT_EQ(button.GetFont(), m_font);
    EXPECT_FLOAT_EQ(button.GetFontSize(), 0.75f);
    EXPECT_NEAR(button.GetTextWidth(), 0.78f, 1e-6);
    EXPECT_FLOAT_EQ(button.GetWidth(), 7.0f);
}

TEST_F(GuiTextButtonTest, BrokenTextButtonRecordIsRefusedAtItsFirstBadItem)
{
    // These lines follow a complete button record. An unknown font name is used up before it is
    // refused, so "0.75" is still there to read; likewise "more" after the size "nan".
    const struct {
        const char* lines;
        const char* message;
        const char* next;
    } kCases[] = {
        {"", "Expected button text.\n", "<end>"},
        {"Go\n", "No font face\n", "<end>"},
        {"Go\nnope\n0.75\n", "Bad font face: nope\n", "0.75"},
        {"Go\ncheri-1.0\n", "Expected font size\n", "<end>"},
        {"Go\ncheri-1.0\nnan\nmore\n", "Expected font size\n", "more"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.lines);
        GuiTextButton button;
        EXPECT_FALSE(LoadRecord(button, std::string("0\n7\n1.5\n5\n10\n") + c.lines));
        EXPECT_EQ(m_output, c.message);
        EXPECT_EQ(NextLine(), c.next);
    }
    // The button's own record comes first.
    GuiTextButton button;
    // The height is missing, so loading ends with the button's message and no complaint about the
    // caption.
    EXPECT_FALSE(LoadRecord(button, "0\n7\n"));
    EXPECT_EQ(m_output, "Expected button height\n");
}

TEST_F(GuiTextButtonTest, TextIsCentredOnItsColumnAndIgnoresTheMouse)
{
    SharedPtr<GuiText> text(new GuiText);
    ASSERT_TRUE(LoadRecord(*text, "// Text, font, size, xpos, ypos\nAB\ncheri-1.0\n1\n12\n3\n"));
    EXPECT_EQ(m_output, "");
    ASSERT_EQ(text->GetLines().size(), 1u);
    EXPECT_EQ(text->GetLines()[0].first, "AB");
    // The measured width, 2 x 0.26, is kept with the line of text. The element's own width stays
    // 0, as the record gives none.
    EXPECT_FLOAT_EQ(text->GetLines()[0].second, 0.52f);
    EXPECT_FLOAT_EQ(text->GetWidth(), 0.0f);
    EXPECT_FLOAT_EQ(text->GetHeight(), 1.0f);
    text->SetCommandFunc(&LogAction);
    // Column 12 - 1.85 x 0.52, row 3 - 0.45 + 0.5 + 0.3, wherever the mouse.
    for (int x : {0, 320, 330, 639}) {
        SCOPED_TRACE(x);
        MoveMouse(x, 100);
        // Rendered twice, so that a hover noticed by the first render would show in the measured
        // one.
        text->Render();
        ClearGlCalls();
        text->Render();
        const std::vector<std::vector<float>> moves = Translations();
        ASSERT_EQ(moves.size(), 3u);
        // Column 11.038 gives 0.25 x 11.038 - 3.1 = -0.3405, and row 3.35 gives 1.8 - 0.8375 =
        // 0.9625.
        EXPECT_NEAR(moves[0][0], -0.3405f, 1e-5);
        EXPECT_NEAR(moves[0][1], 0.9625f, 1e-5);
        EXPECT_NEAR(moves[1][0], 0.26f, 1e-6);
        EXPECT_FALSE(text->IsMouseOver());
        text->OnMouseButton(true, false, false);
        EXPECT_FALSE(text->IsPressed());
        text->OnMouseButton(false, false, false);
    }
    // An action was set and four clicks were sent, yet neither the action nor a click sound was
    // logged.
    EXPECT_EQ(GuiLog(), Log{});
    // SetText leaves exactly one line.
    text->SetText("ABC");
    ASSERT_EQ(text->GetLines().size(), 1u);
    EXPECT_NEAR(text->GetLines()[0].second, 0.78f, 1e-6);
}

TEST_F(GuiTextButtonTest, BrokenTextRecordIsRefusedAtItsFirstBadItem)
{
    // The size comes before the place here, and x before y. The refused "inf" is used up, leaving
    // the y value "3" as the next line.
    const struct {
        const char* lines;
        const char* message;
        const char* next;
    } kCases[] = {
        {"", "Expected text.\n", "<end>"},
        {"Hi\n", "No font face\n", "<end>"},
        {"Hi\nnope\n1\n", "Bad font face: nope\n", "1"},
        {"Hi\ncheri-1.0\n", "Expected font size\n", "<end>"},
        {"Hi\ncheri-1.0\n1\n", "Expected button xpos\n", "<end>"},
        {"Hi\ncheri-1.0\n1\ninf\n3\n", "Expected button xpos\n", "3"},
        {"Hi\ncheri-1.0\n1\n12\n", "Expected button ypos\n", "<end>"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.lines);
        GuiText text;
        EXPECT_FALSE(LoadRecord(text, c.lines));
        EXPECT_EQ(m_output, c.message);
        EXPECT_EQ(NextLine(), c.next);
    }
}

}
}
