/*
 * Loads menus from a count line followed by one caption line per item, and checks the elements a
 * button creator makes for them. The creator set on the menu decides what an item is: a plain
 * sized element, a text button read from a file, or such a button inside a tile. The menu stacks
 * the items downwards from its corner and takes its own size from them. The creator, and the font
 * where one is used, are set before the load because the items are made during it.
 */
#include "gui/containers/GuiMenu.h"

#include "gui/buttons/GuiTextButton.h"
#include "gui/containers/ButtonCreator.h"
#include "gui/containers/GuiSendable.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Tovu {
namespace {

using Log = std::vector<std::string>;
using Pos = std::pair<float, float>;

// Makes plain elements 1.5 high, of the widths given in turn.
class WidthsCreator : public ButtonCreator {
public:
    explicit WidthsCreator(std::vector<float> widths) : m_widths(std::move(widths)) {}
    SharedPtr<GuiElement> CreateButton() override
    {
        SharedPtr<GuiElement> button(new GuiElement);
        // The widths start over once used up. The list must not be empty, since its size is the
        // divisor.
        button->SetSize(m_widths[m_next++ % m_widths.size()], 1.5f);
        return button;
    }

private:
    std::vector<float> m_widths;
    size_t m_next = 0;
};

class GuiMenuTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_font = LoadFont();
        ASSERT_NE(m_font, nullptr);
        // The file every item's button is loaded from: 4 by 1 at row 1,
        // column 2, captioned "X" in size 2 of the test font.
        m_files.Write("menu-button.txt", DataFile("0\n4\n1\n2\n1\nX\ncheri-1.0\n2\n"));
        // This file ends after the width, so a load from it stops at the missing height.
        m_files.Write("broken-button.txt", DataFile("0\n7\n"));
    }
    // The row comes first in a Pos: Pos(1.5f, 0) is one and a half rows down, not across.
    static Pos AbsPos(const GuiElement& element)
    {
        Pos pos;
        element.GetAbsPos(pos.first, pos.second);
        return pos;
    }
    static Pos LocalPos(const GuiElement& element)
    {
        Pos pos;
        element.GetLocalPos(pos.first, pos.second);
        return pos;
    }

    Font* m_font = nullptr;
};

TEST_F(GuiMenuTest, ItemsAreStackedInAColumnAsHighAsTheirHeights)
{
    SharedPtr<GuiMenu> menu(new GuiMenu);
    menu->SetButtonCreator(SharedPtr<ButtonCreator>(new WidthsCreator({5, 7, 6})));
    ASSERT_TRUE(LoadRecord(*menu, "3\nStart\nPlayers\nQuit\n"));
    ASSERT_EQ(menu->GetNumChildren(), 3);
    // An item starts where the heights above it end: 0, then 1.5, then 1.5 + 1.5 = 3, counted from
    // the menu's corner.
    EXPECT_EQ(LocalPos(*menu->GetChild(0)), Pos(0, 0));
    EXPECT_EQ(LocalPos(*menu->GetChild(1)), Pos(1.5f, 0));
    EXPECT_EQ(LocalPos(*menu->GetChild(2)), Pos(3, 0));
    // The widest item gives the width, the sum of the heights, 3 * 1.5 = 4.5, the height.
    EXPECT_FLOAT_EQ(menu->GetWidth(), 7.0f);
    EXPECT_FLOAT_EQ(menu->GetHeight(), 4.5f);
    menu->SetLocalPos(4, 8.5f);
    // The menu's place is added to the item's: row 4 + 3 = 7, column 8.5 + 0.
    EXPECT_EQ(AbsPos(*menu->GetChild(2)), Pos(7, 8.5f));
    EXPECT_EQ(menu->GetChild(1)->GetParent(), menu.GetPtr());
}

TEST_F(GuiMenuTest, CreatorGivesEachButtonItsTextAndItsOwnLook)
{
    SharedPtr<ButtonCreator> creator(new ButtonCreator);
    creator->SetSize(6, 1.5f);
    // The file says 4 by 1, caption "X" and font size 2. The creator's sizes and the menu's
    // captions must win over these.
    creator->SetButtonFile("menu-button.txt");
    creator->SetFontSize(0.75f);
    creator->SetTextColour(Colour(1, 0.5f, 0, 1));
    SharedPtr<GuiMenu> menu(new GuiMenu);
    menu->SetButtonCreator(creator);
    menu->SetFont(m_font);
    ASSERT_TRUE(LoadRecord(*menu, "// Items\n3\nABC\nAB\nA\n"));
    EXPECT_EQ(m_output, "");
    ASSERT_EQ(menu->GetNumChildren(), 3);
    const char* const kTexts[] = {"ABC", "AB", "A"};
    // At size 0.75 these letters take 0.26 each, so "ABC" measures 3 * 0.26 = 0.78.
    const float kWidths[] = {0.78f, 0.52f, 0.26f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* button = dynamic_cast<GuiTextButton*>(menu->GetChild(i).GetPtr());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetText(), kTexts[i]);
        EXPECT_NEAR(button->GetTextWidth(), kWidths[i], 1e-6);
        EXPECT_EQ(button->GetFont(), m_font);
        EXPECT_FLOAT_EQ(button->GetFontSize(), 0.75f);
        EXPECT_EQ(button->GetTextColour(), Colour(1, 0.5f, 0, 1));
        EXPECT_FLOAT_EQ(button->GetWidth(), 6.0f);
        EXPECT_FLOAT_EQ(button->GetHeight(), 1.5f);
        // The file's row 1 and column 2 give way to the stacking.
        EXPECT_EQ(LocalPos(*button), Pos(1.5f * i, 0));
    }
    EXPECT_FLOAT_EQ(menu->GetWidth(), 6.0f);
    EXPECT_FLOAT_EQ(menu->GetHeight(), 4.5f);
}

TEST_F(GuiMenuTest, SendableCreatorWrapsEachButtonInAFlyingTile)
{
    SharedPtr<ButtonCreator> creator(new SendableButtonCreator);
    creator->SetSize(7, 1.5f);
    creator->SetButtonFile("menu-button.txt");
    SharedPtr<GuiMenu> menu(new GuiMenu);
    menu->SetButtonCreator(creator);
    menu->SetFont(m_font);
    ASSERT_TRUE(LoadRecord(*menu, "2\nAB\nA\n"));
    ASSERT_EQ(menu->GetNumChildren(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The menu holds the tile and the tile holds the button, so caption and width are looked
        // for one level down.
        auto* tile = dynamic_cast<GuiSendable*>(menu->GetChild(i).GetPtr());
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->GetParent(), menu.GetPtr());
        ASSERT_EQ(tile->GetNumChildren(), 1);
        auto* button = dynamic_cast<GuiTextButton*>(tile->GetChild(0).GetPtr());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetParent(), tile);
        EXPECT_EQ(button->GetText(), i == 0 ? "AB" : "A");
        EXPECT_FLOAT_EQ(button->GetWidth(), 7.0f);
    }
}

TEST_F(GuiMenuTest, NoItemsGiveAnEmptyMenuOfNoSize)
{
    // A negative count is taken as no items and still loads; the line after it makes no button.
    for (const char* lines : {"0\n", "-1\nStart\n"}) {
        SCOPED_TRACE(lines);
        GuiMenu menu;
        // A size set beforehand shows that an empty load resets it rather than leaving it alone.
        menu.SetSize(3, 3);
        EXPECT_TRUE(LoadRecord(menu, lines));
        EXPECT_EQ(menu.GetNumChildren(), 0);
        EXPECT_FLOAT_EQ(menu.GetWidth(), 0.0f);
        EXPECT_FLOAT_EQ(menu.GetHeight(), 0.0f);
    }
}

TEST_F(GuiMenuTest, MenuFailsWithTheFirstItemThatCannotBeMade)
{
    const struct {
        const char* name;
        const char* buttonFile;   // null: no creator
        const char* lines;
        // The innermost cause is printed first and the callers add their lines after it: the
        // missing height, the failed button load, the failed creation.
        const char* message;
        // Items made before the failure stay: with a count of 2 and one caption, the first button
        // is kept and the second fails, which leaves 1.
        int children;
    } kCases[] = {
        {"no count", "menu-button.txt", "", "Unexpected end of file, wanted integer.\nExpected number of menu items.\n",
         0},
        {"text missing", "menu-button.txt", "2\nAB\n", "Failed to load menu text.\n", 1},
        {"no creator", nullptr, "1\nAB\n", "Failed to create button\n", 0},
        {"no button file", "missing.txt", "1\nAB\n",
         "Failed to open button file for menu\nFailed to create button\n", 0},
        {"broken button file", "broken-button.txt", "1\nAB\n",
         "Expected button height\nFailed to load GuiTextButton for menu\nFailed to create button\n", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        GuiMenu menu;
        if (c.buttonFile) {
            SharedPtr<ButtonCreator> creator(new ButtonCreator);
            creator->SetButtonFile(c.buttonFile);
            menu.SetButtonCreator(creator);
        }
        EXPECT_FALSE(LoadRecord(menu, c.lines));
        EXPECT_EQ(m_output, c.message);
        EXPECT_EQ(menu.GetNumChildren(), c.children);
    }
}

}
}
