/*
 * Loads layouts from text records and checks what they hold afterwards. A record is a count, then
 * for each child its type line, its name line and the lines its own type reads. One test follows a
 * good record through lookup by name, a click on a child without an action, and the disabling of
 * the whole layout. The other feeds in records that break at different points and checks the
 * message, the children kept and the line where reading stopped.
 */
#include "gui/containers/GuiLayout.h"

#include "gui/buttons/GuiTextButton.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

using Log = std::vector<std::string>;

// After the type, the name and a 0 come width 7, height 1.5, column 5 and row 10, so the button
// covers columns 5 to 12 and rows 10 to 11.5.
const char kOkButton[] = "gui-text-button\nok-button\n0\n7\n1.5\n5\n10\nOK\ncheri-1.0\n1\n";
const char kTitle[] = "gui-text\ntitle\nAB\ncheri-1.0\n1\n12\n3\n";

class GuiLayoutTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_NE(LoadFont(), nullptr);
    }
};

TEST_F(GuiLayoutTest, ChildrenAreFoundByNameAndHandClicksToTheLayout)
{
    SharedPtr<GuiLayout> layout(new GuiLayout);
    // A lookup before the load takes no name away from the file.
    EXPECT_EQ(layout->GetElementByName("ok-button").GetPtr(), nullptr);
    ASSERT_TRUE(LoadRecord(*layout, std::string("2\n") + kOkButton + kTitle));
    EXPECT_EQ(m_output, "");
    ASSERT_EQ(layout->GetNumChildren(), 2);
    SharedPtr<GuiElement> ok = layout->GetElementByName("ok-button");
    EXPECT_EQ(ok.GetPtr(), layout->GetChild(0).GetPtr());
    EXPECT_EQ(dynamic_cast<GuiTextButton*>(ok.GetPtr())->GetText(), "OK");
    EXPECT_EQ(layout->GetElementByName("title").GetPtr(), layout->GetChild(1).GetPtr());
    EXPECT_EQ(layout->GetElementByName("cancel-button").GetPtr(), nullptr);
    EXPECT_EQ(layout->GetElementByName("OK-BUTTON").GetPtr(), nullptr);
    EXPECT_EQ(ok->GetParent(), layout.GetPtr());
    // The layout's action runs for a child that has none.
    layout->SetCommandFunc(&LogParentAction);
    MoveMouse(230, 320);
    // A frame with the pointer over the button has to come before the click, or the press finds
    // nothing to act on.
    layout->Render();
    layout->OnMouseButton(true, false, false);
    layout->OnMouseButton(false, false, false);
    EXPECT_EQ(GuiLog(), (Log{"wav:click.wav", "parent action"}));
    layout->SetEnabled(false);
    EXPECT_FALSE(ok->IsEnabled());
}

TEST_F(GuiLayoutTest, BrokenLayoutFileStopsAtTheBrokenChild)
{
    const struct {
        std::string lines;
        const char* message;
        int children;
        const char* next;
    } kCases[] = {
        {"", "Unexpected end of file, wanted integer.\nExpected number of GUI children.\n", 0, "<end>"},
        {"0\n", "", 0, "<end>"},
        {"1\ngui-frame\nok-button\n", "Bad GUI type name: 'gui-frame'\nFailed to create GUI object.\n", 0,
         "ok-button"},
        {"1\ngui-text\n", "Expected GUI element name in Layout\n", 0, "<end>"},
        {std::string("3\n") + kOkButton + kOkButton + kTitle,
         "Non-unique name for GUI element in Layout: ok-button\n", 1, "0"},
        {std::string("2\n") + kTitle + "gui-text\nbroken\nAB\ncheri-1.0\n",
         "Expected font size\nFailed to load GUI child in Layout.\n", 1, "<end>"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.lines);
        GuiLayout layout;
        EXPECT_EQ(LoadRecord(layout, c.lines), c.lines == "0\n");
        EXPECT_EQ(m_output, c.message);
        EXPECT_EQ(layout.GetNumChildren(), c.children);
        // The next unread line shows how far the load got: a repeated name is refused before that
        // child's own lines are read, so the "0" after the second "ok-button" is still waiting.
        EXPECT_EQ(NextLine(), c.next);
    }
}

}
}
