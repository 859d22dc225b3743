/*
 * Checks how a composite places its children, reads them from a record, passes mouse buttons on to
 * them and lets go of them. A child's place is kept relative to the composite, and moving the
 * composite moves the whole tree below it. Children added in code get a link to their parent,
 * while those read from a record do not, which decides whose action a click can reach. As with
 * single elements, a render has to find the mouse before a press can count. Children are shared,
 * so they may outlive the composite.
 */
#include "gui/containers/GuiComposite.h"

#include "gui/buttons/GuiText.h"
#include "gui/buttons/GuiTextButton.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

using Log = std::vector<std::string>;

// A text record and a text-button record of the test font.
const char kTextChild[] = "gui-text\nAB\ncheri-1.0\n1\n12\n3\n";
// The type name selects the class to create; the rest is that class's own record: no textures, 7
// by 1.5 at x 5 and y 10, then caption, font and size.
const char kButtonChild[] = "gui-text-button\n0\n7\n1.5\n5\n10\nGo\ncheri-1.0\n1\n";

class GuiCompositeTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The child records name this font, and loading them fails without it.
        ASSERT_NE(LoadFont(), nullptr);
    }
    // A pair of row and column, in that order, so places can be compared in one check.
    static std::pair<float, float> AbsPos(const GuiElement& element)
    {
        std::pair<float, float> pos;
        element.GetAbsPos(pos.first, pos.second);
        return pos;
    }
    // Takes the row before the column but the width before the height. The LogElement it makes
    // records its drawing, presses and releases.
    static SharedPtr<GuiElement> Box(float top, float left, float width, float height)
    {
        SharedPtr<GuiElement> box(new LogElement);
        box->SetLocalPos(top, left);
        box->SetSize(width, height);
        return box;
    }
};

using Pos = std::pair<float, float>;

TEST_F(GuiCompositeTest, ChildrenFollowTheCompositeWhereverItGoes)
{
    SharedPtr<GuiComposite> outer(new GuiComposite);
    SharedPtr<GuiComposite> inner(new GuiComposite);
    SharedPtr<GuiElement> leaf(new GuiElement);
    outer->AddChild(inner);
    inner->AddChild(leaf);
    outer->SetLocalPos(2, 3);
    inner->SetLocalPos(1, 1);
    leaf->SetLocalPos(0.5f, 0.25f);
    EXPECT_EQ(AbsPos(*inner), Pos(3, 4));
    // Offsets add up along the chain: rows 2 + 1 + 0.5 and columns 3 + 1 + 0.25.
    EXPECT_EQ(AbsPos(*leaf), Pos(3.5f, 4.25f));
    outer->SetLocalPos(10, 20);
    EXPECT_EQ(AbsPos(*leaf), Pos(11.5f, 21.25f));
    outer->SetAbsPos(4, 4);
    EXPECT_EQ(AbsPos(*inner), Pos(5, 5));
    EXPECT_EQ(AbsPos(*leaf), Pos(5.5f, 5.25f));
    EXPECT_EQ(inner->GetParent(), outer.GetPtr());
    EXPECT_EQ(outer->GetChild(0).GetPtr(), inner.GetPtr());
    // An index past the last child gives an empty pointer.
    EXPECT_EQ(outer->GetChild(1).GetPtr(), nullptr);
}

TEST_F(GuiCompositeTest, ChildrenReadFromTheFileHaveNoParentLink)
{
    SharedPtr<GuiComposite> composite(new GuiComposite);
    ASSERT_TRUE(LoadRecord(*composite, std::string("// Children\n2\n") + kTextChild + kButtonChild));
    EXPECT_EQ(m_output, "");
    ASSERT_EQ(composite->GetNumChildren(), 2);
    SharedPtr<GuiElement> text = composite->GetChild(0);
    SharedPtr<GuiElement> button = composite->GetChild(1);
    EXPECT_NE(dynamic_cast<GuiText*>(text.GetPtr()), nullptr);
    EXPECT_NE(dynamic_cast<GuiTextButton*>(button.GetPtr()), nullptr);
    EXPECT_EQ(button->GetParent(), nullptr);
    // Where their records put them, until the composite is placed.
    EXPECT_EQ(AbsPos(*button), Pos(10, 5));
    composite->SetLocalPos(1, 2);
    // The record's place now counts as an offset: 10 + 1 and 5 + 2.
    EXPECT_EQ(AbsPos(*button), Pos(11, 7));
    // Disabling the composite leaves them enabled, and a click on a child
    // without an action is not the composite's.
    composite->SetEnabled(false);
    EXPECT_TRUE(button->IsEnabled());
    // Set only to show that it is not run: with no parent link, the child's click cannot reach it.
    composite->SetCommandFunc(&LogParentAction);
    MoveMouse(260, 350);
    composite->Render();
    composite->OnMouseButton(true, false, false);
    EXPECT_TRUE(button->IsPressed());
    composite->OnMouseButton(false, false, false);
    // A child without an action does not even play the click sound.
    EXPECT_EQ(GuiLog(), Log{});
}

TEST_F(GuiCompositeTest, EmptyCountGivesAnEmptyComposite)
{
    // A negative count is taken as none, and loading succeeds without creating the element named
    // after it.
    for (const char* lines : {"0\n", "-3\ngui-text\n"}) {
        SCOPED_TRACE(lines);
        GuiComposite composite;
        EXPECT_TRUE(LoadRecord(composite, lines));
        EXPECT_EQ(composite.GetNumChildren(), 0);
    }
}

TEST_F(GuiCompositeTest, BrokenCompositeFileStopsAtTheBrokenChild)
{
    // Children loaded before the failure stay in the composite, hence the count of 1. The unknown
    // name "gui-box" is used up, so the third child's type name is next; after the bad font name
    // the size "1" is next.
    const struct {
        std::string lines;
        const char* message;
        int children;
        const char* next;
    } kCases[] = {
        {"", "Unexpected end of file, wanted integer.\nExpected number of GUI children.\n", 0, "<end>"},
        {"2\n", "Expected GUI element name.\nFailed to create GUI object.\n", 0, "<end>"},
        {std::string("3\n") + kTextChild + "gui-box\n" + kTextChild,
         "Bad GUI type name: 'gui-box'\nFailed to create GUI object.\n", 1, "gui-text"},
        {std::string("2\n") + kTextChild + "gui-text\nAB\nnope\n1\n12\n3\n",
         "Bad font face: nope\nFailed to load GUI child.\n", 1, "1"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.lines);
        GuiComposite composite;
        EXPECT_FALSE(LoadRecord(composite, c.lines));
        EXPECT_EQ(m_output, c.message);
        EXPECT_EQ(composite.GetNumChildren(), c.children);
        EXPECT_EQ(NextLine(), c.next);
    }
}

TEST_F(GuiCompositeTest, CompositeIsOverOrPressedThroughItsChildren)
{
    // A panel rows 8 to 12, columns 4 to 20, with a box rows 9 to 10,
    // columns 5 to 9 (pixels 120 to 226 across, 267 to 297 down).
    SharedPtr<GuiComposite> panel(new GuiComposite);
    panel->SetSize(16, 4);
    panel->SetLocalPos(8, 4);
    SharedPtr<GuiElement> box = Box(1, 1, 4, 1);
    panel->AddChild(box);
    // Placed again now that the box is inside, which puts the box at row 8 + 1 and column 4 + 1.
    panel->SetLocalPos(8, 4);
    EXPECT_FALSE(GuiElement().IsMouseOverBackground());

    MoveMouse(400, 300);
    panel->Render();
    panel->Render();
    // The mouse is on the panel but beside the box, so the panel counts as background and not as
    // hovered.
    EXPECT_FALSE(panel->IsMouseOver());
    EXPECT_TRUE(panel->IsMouseOverBackground());
    MoveMouse(170, 280);
    panel->Render();
    EXPECT_TRUE(panel->IsMouseOver());
    panel->OnMouseButton(true, false, false);
    EXPECT_TRUE(panel->IsPressed());
    EXPECT_FALSE(panel->IsMouseOverBackground());
    panel->OnMouseButton(false, false, false);
    EXPECT_FALSE(panel->IsPressed());
    // A hidden child is not over; a hidden composite passes no button on.
    box->SetVisible(false);
    // Hiding the box takes effect at once, with no render between.
    EXPECT_FALSE(panel->IsMouseOver());
    box->SetVisible(true);
    // The box is hovered again after this render, so only the hidden panel can keep the next press
    // from it.
    panel->Render();
    panel->SetVisible(false);
    panel->OnMouseButton(true, false, false);
    EXPECT_FALSE(box->IsPressed());
}

// A box rows 12 to 13, columns 8 to 12, covers pixel lines 338 to 363 of
// the 640 by 480 window. Pressed, its composite draws it 0.1 lower and
// further right, from line 341; the click on its top line still counts,
// since the box is hit where it stands.
TEST_F(GuiCompositeTest, PressedCompositesChildrenAreHitWhereTheyStand)
{
    SharedPtr<GuiComposite> panel(new GuiComposite);
    SharedPtr<GuiElement> box = Box(0, 0, 4, 1);
    box->SetCommandFunc(&LogAction);
    panel->AddChild(box);
    panel->SetLocalPos(12, 8);
    MoveMouse(250, 338);
    panel->Render();
    panel->OnMouseButton(true, false, false);
    ASSERT_TRUE(panel->IsPressed());
    GuiLog().clear();
    // Rendered twice while pressed, so the hover is worked out again with the box already shifted;
    // testing against the drawn place would lose it.
    panel->Render();
    panel->Render();
    EXPECT_TRUE(box->IsMouseOver());
    panel->OnMouseButton(false, false, false);
    // The box is drawn 0.2 lower and further right than its place at 12, 8, yet the release on its
    // old top line still runs the action.
    EXPECT_EQ(GuiLog(), (Log{"draw 12.2 8.2", "draw 12.2 8.2", "released", "wav:click.wav", "action"}));
    // Its place is where it stood.
    EXPECT_EQ(AbsPos(*box), Pos(12, 8));
    // Above its top line it was never over.
    MoveMouse(250, 337);
    panel->Render();
    EXPECT_FALSE(box->IsMouseOver());
}

// The composite a child's action adds to while the click is passed on.
SharedPtr<GuiComposite>& Growing()
{
    // Static, because the action is a plain function without arguments and has no other way to
    // reach the composite.
    static SharedPtr<GuiComposite> s_composite;
    return s_composite;
}

void AddManyChildren()
{
    GuiLog().push_back("adding");
    // Fifty additions are enough to make a list stored in one block move while the click is still
    // being passed along it.
    for (int i = 0; i < 50; ++i)
        Growing()->AddChild(SharedPtr<GuiElement>(new GuiElement));
}

TEST_F(GuiCompositeTest, ActionMayChangeTheChildrenWhileTheClickIsPassedOn)
{
    Growing() = SharedPtr<GuiComposite>(new GuiComposite);
    SharedPtr<GuiElement> first = Box(9, 5, 4, 1);
    first->SetCommandFunc(&AddManyChildren);
    Growing()->AddChild(first);
    // The mouse is not over this second box; it is there to show that the release still goes on to
    // it after the first one's action.
    Growing()->AddChild(Box(11, 5, 4, 1));
    MoveMouse(170, 280);
    Growing()->Render();
    Growing()->OnMouseButton(true, false, false);
    Growing()->OnMouseButton(false, false, false);
    // "released" after "adding" is the second box. The fifty new children are plain elements and
    // log nothing.
    EXPECT_EQ(GuiLog(), (Log{"draw 9 5", "draw 11 5", "pressed", "released", "wav:click.wav", "adding", "released"}));
    EXPECT_EQ(Growing()->GetNumChildren(), 52);
    // The static pointer would otherwise keep the composite and its children alive after the test.
    Growing() = nullptr;
}

TEST_F(GuiCompositeTest, ARemovedChildLeavesTheOthersInOrderAndForgetsItsParent)
{
    SharedPtr<GuiComposite> composite(new GuiComposite);
    const SharedPtr<GuiElement> a = Box(0, 0, 1, 1);
    const SharedPtr<GuiElement> b = Box(1, 0, 1, 1);
    const SharedPtr<GuiElement> c = Box(2, 0, 1, 1);
    for (const SharedPtr<GuiElement>& child : {a, b, c})
        composite->AddChild(child);
    // The local pointer still holds the box, so it can be asked for its parent after the removal.
    composite->RemoveChild(b.GetPtr());
    ASSERT_EQ(composite->GetNumChildren(), 2);
    EXPECT_EQ(composite->GetChild(0).GetPtr(), a.GetPtr());
    EXPECT_EQ(composite->GetChild(1).GetPtr(), c.GetPtr());
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(a->GetParent(), composite.GetPtr());
    // One that is not a child changes nothing.
    composite->RemoveChild(b.GetPtr());
    EXPECT_EQ(composite->GetNumChildren(), 2);
}

TEST_F(GuiCompositeTest, ChildKeptByAScreenForgetsACompositeThatIsGone)
{
    SharedPtr<GuiComposite> composite(new GuiComposite);
    composite->SetCommandFunc(&LogParentAction);
    SharedPtr<GuiElement> kept = Box(9, 5, 4, 1);
    composite->AddChild(kept);
    // This drops the last pointer to the composite, while the child lives on through the local
    // one.
    composite = nullptr;
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_TRUE(kept->IsEnabled());
    // The child has no action of its own. A parent link left behind would lead to a destroyed
    // composite here; the empty log shows that the parent's action is not run.
    kept->ExecuteCommand();
    EXPECT_EQ(GuiLog(), Log{});
}

}
}
