/*
 * Drives elements, alone or inside a composite, through mouse moves, frames, button and key
 * events, and checks the log that hooks, sounds and actions write. An element has to be rendered
 * before it accepts a press, so the tests move the mouse, render, then press and release. A press
 * marks the element; a release over it plays the click sound and runs its action, or its parent's
 * if it has none. The log is shared, so tests clear it before the step they check. The last tests
 * cover the ties between elements and commands, an element released by its own action, and
 * loading.
 */
#include "gui/elements/GuiElement.h"

#include "gui/containers/GuiComposite.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

using Log = std::vector<std::string>;

// The element of the worked example: rows 12.25 to 14.25, columns 8.25 to
// 16, in a window of 640 by 480. Its face is drawn in the window's 3:2
// picture, 640 by 427 below a bar of 27 lines, from x 213.13 to 412.71 and
// y 344.88 to 396.42: the pixels whose centres lie inside, lines 345 to 395
// and columns 213 to 412, are over it.
class GuiElementTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_element = SharedPtr<LogElement>(new LogElement);
        // The position is given as row, column, but the size as width, height: 12.25 + 2 ends at
        // row 14.25, and 8.25 + 7.75 at column 16.
        m_element->SetLocalPos(12.25f, 8.25f);
        m_element->SetSize(7.75f, 2);
    }
    // Puts the mouse over the element and renders it, so that it knows.
    void HoverAndRender(GuiElement& element) const
    {
        MoveMouse(300, 370);
        element.Render();
    }
    void Click(GuiElement& element) const
    {
        element.OnMouseButton(true, false, false);
        element.OnMouseButton(false, false, false);
    }

    SharedPtr<LogElement> m_element;
};

TEST_F(GuiElementTest, HitTestCoversThePixelsOfTheDrawnFace)
{
    const struct {
        int x, y;
        bool isOver;
    } kCases[] = {
        {213, 370, true},  {412, 370, true},  {212, 370, false}, {413, 370, false},
        {300, 345, true},  {300, 395, true},  {300, 344, false}, {300, 396, false},
        {213, 345, true},  {412, 395, true},  {212, 344, false}, {413, 396, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y);
        MoveMouse(c.x, c.y);
        m_element->Render();
        EXPECT_EQ(m_element->IsMouseOver(), c.isOver);
    }
}

TEST_F(GuiElementTest, ClickOverTheElementRunsTheActionOnceOnReleaseAfterTheClickSound)
{
    // The second round reuses the element: the command takes the place of the plain action, and
    // the last log entry tells which of them ran.
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "plain action" : "command");
        if (kind == 0)
            m_element->SetCommandFunc(&LogAction);
        else
            m_element->SetCommand(new LogCommand("action"));
        HoverAndRender(*m_element);
        GuiLog().clear();
        m_element->OnMouseButton(true, false, false);
        EXPECT_TRUE(m_element->IsPressed());
        EXPECT_TRUE(LeftButtonDown);
        EXPECT_EQ(GuiLog(), (Log{"pressed"}));
        m_element->Render();
        GuiLog().clear();
        m_element->OnMouseButton(false, false, false);
        EXPECT_FALSE(m_element->IsPressed());
        EXPECT_FALSE(LeftButtonDown);
        EXPECT_EQ(GuiLog(), (Log{"released", "wav:click.wav", kind == 0 ? "action" : "do action"}));
        // A second release is no click.
        GuiLog().clear();
        // The first release took the pressed mark away, so the hook runs alone although the
        // pointer is still over the element.
        m_element->OnMouseButton(false, false, false);
        EXPECT_EQ(GuiLog(), (Log{"released"}));
    }
}

TEST_F(GuiElementTest, DraggingOutCancelsTheClickAndDraggingBackInRestoresIt)
{
    m_element->SetCommandFunc(&LogAction);
    HoverAndRender(*m_element);
    m_element->OnMouseButton(true, false, false);
    GuiLog().clear();
    // Out: the hook once, and the element stays pressed.
    MoveMouse(500, 400);
    m_element->Render();
    m_element->Render();
    EXPECT_TRUE(m_element->IsPressed());
    // Render draws first and notices the pointer's leaving afterwards, so the hook follows the
    // first draw; the second frame finds no change and just draws. The 0.1 added to row and column
    // shows that the element is still pressed.
    EXPECT_EQ(GuiLog(), (Log{"draw 12.35 8.35", "drag out", "draw 12.35 8.35"}));
    // Back in with the button held: the hook once.
    GuiLog().clear();
    MoveMouse(300, 370);
    m_element->Render();
    m_element->Render();
    EXPECT_EQ(GuiLog(), (Log{"draw 12.35 8.35", "drag in", "draw 12.35 8.35"}));
    // Released over it, the click counts.
    GuiLog().clear();
    m_element->OnMouseButton(false, false, false);
    EXPECT_EQ(GuiLog(), (Log{"released", "wav:click.wav", "action"}));

    // Released away from it, nothing runs.
    m_element->OnMouseButton(true, false, false);
    MoveMouse(300, 300);
    m_element->Render();
    GuiLog().clear();
    m_element->OnMouseButton(false, false, false);
    EXPECT_EQ(GuiLog(), (Log{"released"}));
    EXPECT_FALSE(m_element->IsPressed());
}

TEST_F(GuiElementTest, EnteringWithTheButtonHeldElsewhereIsADragIn)
{
    MoveMouse(100, 100);
    m_element->Render();
    // The flag is set by hand, as a press on something else would leave it; this element has had
    // no press of its own.
    LeftButtonDown = true;
    GuiLog().clear();
    HoverAndRender(*m_element);
    EXPECT_EQ(GuiLog(), (Log{"draw 12.25 8.25", "drag in"}));
    // Not pressed there, so its release is no click.
    m_element->SetCommandFunc(&LogAction);
    GuiLog().clear();
    m_element->OnMouseButton(false, false, false);
    EXPECT_EQ(GuiLog(), (Log{"released"}));
}

TEST_F(GuiElementTest, DisabledElementOrParentDrawsFadedAndIsNeverPressed)
{
    SharedPtr<GuiComposite> parent(new GuiComposite);
    SharedPtr<LogElement> child(new LogElement);
    parent->AddChild(child);
    child->SetLocalPos(12.25f, 8.25f);
    child->SetSize(7.75f, 2);
    child->SetCommandFunc(&LogAction);
    m_element->SetCommandFunc(&LogAction);
    // In the second case the parent is disabled but the child is rendered and clicked directly, so
    // the child's answer has to depend on its parent.
    const struct {
        const char* name;
        GuiElement* disabled;
        GuiElement* element;
    } kCases[] = {
        {"element", m_element.GetPtr(), m_element.GetPtr()},
        {"parent", parent.GetPtr(), child.GetPtr()},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        c.disabled->SetEnabled(false);
        EXPECT_FALSE(c.element->IsEnabled());
        m_engine->PushColour(1, 0.5f, 1, 1);
        ClearGlCalls();
        HoverAndRender(*c.element);
        // Fading lowers the alpha from 1 to 0.4 and keeps the rest of the pushed colour; its green
        // of 0.5 would be lost if a fixed colour were set. The second call puts the old colour
        // back.
        EXPECT_EQ(GlCallsOf("SetColour"), (std::vector<std::string>{"SetColour(1,0.5,1,0.4)", "SetColour(1,0.5,1,1)"}));
        m_engine->PopColour();
        EXPECT_FALSE(c.element->IsMouseOver());
        GuiLog().clear();
        Click(*c.element);
        EXPECT_EQ(GuiLog(), (Log{"released"}));
        // Enabled again, the same click works.
        c.disabled->SetEnabled(true);
        // Another frame is needed after enabling, because the disabled one left the element with
        // no pointer over it.
        HoverAndRender(*c.element);
        GuiLog().clear();
        Click(*c.element);
        EXPECT_EQ(GuiLog(), (Log{"pressed", "released", "wav:click.wav", "action"}));
    }
}

TEST_F(GuiElementTest, ElementWithoutActionPassesTheClickToItsParent)
{
    SharedPtr<GuiComposite> parent(new GuiComposite);
    parent->SetCommandFunc(&LogParentAction);
    // A plain GuiElement writes no hook entries, so the log shows just the sound and the action.
    SharedPtr<GuiElement> child(new GuiElement);
    parent->AddChild(child);
    child->SetLocalPos(12.25f, 8.25f);
    child->SetSize(7.75f, 2);
    HoverAndRender(*child);
    Click(*child);
    EXPECT_EQ(GuiLog(), (Log{"wav:click.wav", "parent action"}));

    // Without a parent nothing runs and nothing sounds.
    GuiLog().clear();
    SharedPtr<GuiElement> alone(new GuiElement);
    alone->SetLocalPos(12.25f, 8.25f);
    alone->SetSize(7.75f, 2);
    HoverAndRender(*alone);
    Click(*alone);
    // Even when asked directly, an element with neither an action nor a parent stays silent: the
    // sound goes with an action that is found, not with the click.
    alone->ExecuteCommand();
    EXPECT_EQ(GuiLog(), Log{});
}

TEST_F(GuiElementTest, ElementNotRenderedSinceTheMouseArrivedIgnoresTheClick)
{
    m_element->SetCommandFunc(&LogAction);
    // The element has not been drawn at all, so the press is turned away although the pointer is
    // on its face. A move made after a frame is different, as the next test shows.
    MoveMouse(300, 370);
    GuiLog().clear();
    Click(*m_element);
    EXPECT_EQ(GuiLog(), (Log{"released"}));
}

// Two buttons side by side in a menu, as the main menu's: on the left
// columns 0.25 to 8 (x 7 to 206), on the right the worked example (x 213 to
// 412), both on lines 345 to 395. The pointer moves from one to the other
// and the button goes down or up with no frame between: the press and the
// release act where they happen, whatever the last frame found under the
// pointer.
TEST_F(GuiElementTest, PressAndReleaseActWhereThePointerIsAfterAMoveWithNoFrameBetween)
{
    constexpr int kLeft = 100;
    constexpr int kRight = 300;
    const struct {
        const char* name;
        int drawnAt;
        bool isNewFrame; // the engine draws a frame without the menu after it
        int pressAt;
        int releaseAt;
        Log actions;
    } kCases[] = {
        {"moved from the left one, clicked on the right one", kLeft, false, kRight, kRight, {"do right"}},
        {"moved from the right one, clicked on the left one", kRight, false, kLeft, kLeft, {"do left"}},
        {"pressed on the right one, moved off it and released", kRight, false, kRight, kLeft, {}},
        {"pressed on the left one, released on the right one", kLeft, false, kLeft, kRight, {}},
        {"moved onto a menu the current frame did not draw", kLeft, true, kRight, kRight, {}},
    };
    for (const auto& c : kCases) {
        // In the first case the frame at x 100 finds the left button, the press at x 300 falls on
        // the right one, and the release there gives "do right". In the third the press marks the
        // right button, but the release at x 100 is off it, so nothing runs.
        SCOPED_TRACE(c.name);
        SharedPtr<GuiComposite> menu(new GuiComposite);
        SharedPtr<GuiElement> left(new LogElement);
        left->SetLocalPos(12.25f, 0.25f);
        left->SetSize(7.75f, 2);
        left->SetCommand(new LogCommand("left"));
        SharedPtr<GuiElement> right(new LogElement);
        right->SetLocalPos(12.25f, 8.25f);
        right->SetSize(7.75f, 2);
        right->SetCommand(new LogCommand("right"));
        menu->AddChild(left);
        menu->AddChild(right);
        MoveMouse(c.drawnAt, 370);
        menu->Render();
        // A frame drawn without the menu makes the menu's last drawing out of date, so a press
        // that would otherwise count is refused.
        if (c.isNewFrame)
            Singleton<SingleEngine>::Instance()->Draw();
        GuiLog().clear();
        MoveMouse(c.pressAt, 370);
        menu->OnMouseButton(true, false, false);
        MoveMouse(c.releaseAt, 370);
        menu->OnMouseButton(false, false, false);
        Log actions;
        // The buttons' hooks write to the log too; rfind from position 0 keeps just the entries
        // that begin with "do ".
        for (const std::string& entry : GuiLog()) {
            if (entry.rfind("do ", 0) == 0)
                actions.push_back(entry);
        }
        EXPECT_EQ(actions, c.actions);
        // A mark left behind by a release elsewhere could turn a later release into a click.
        EXPECT_FALSE(left->IsPressed());
        EXPECT_FALSE(right->IsPressed());
    }
}

TEST_F(GuiElementTest, MouseOutsideTheWindowClearsOverHoverAndPressed)
{
    HoverAndRender(*m_element);
    Step(0.03f);
    m_element->Render();
    // Hover time runs from the frame that found the pointer over the element, so one step of 0.03
    // gives 0.03.
    EXPECT_FLOAT_EQ(m_element->GetHoverTime(), 0.03f);
    m_element->OnMouseButton(true, false, false);
    // The window is 640 by 480. In each point one coordinate is outside it and the other inside,
    // so a single one out of range must be enough.
    const struct {
        int x, y;
    } kOutside[] = {{-1, 400}, {300, -1}, {641, 400}, {300, 481}};
    for (const auto& c : kOutside) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        HoverAndRender(*m_element);
        m_element->OnMouseButton(true, false, false);
        ASSERT_TRUE(m_element->IsPressed());
        MoveMouse(c.x, c.y);
        GuiLog().clear();
        // One frame is enough here: the pressed mark goes before the drawing, and no drag-out hook
        // runs. Leaving the face but not the window keeps the mark, as the dragging test shows.
        m_element->Render();
        // Drawn plainly: no longer pressed in.
        EXPECT_EQ(GuiLog(), (Log{"draw 12.25 8.25"}));
        EXPECT_FALSE(m_element->IsMouseOver());
        EXPECT_FALSE(m_element->IsPressed());
        EXPECT_FLOAT_EQ(m_element->GetHoverTime(), 0.0f);
    }
}

TEST_F(GuiElementTest, PressedElementIsDrawnPushedInByTheSelectOffset)
{
    // The select offset is 0.1 in both directions: 12.25 + 0.1 = 12.35 and 8.25 + 0.1 = 8.35.
    const struct {
        bool isHighlight;
        const char* over;
        const char* away;
    } kCases[] = {
        {true, "draw 12.35 8.35", "draw 12.35 8.35"},
        // Without the highlight only the pressed element away from the mouse
        // is pushed in.
        {false, "draw 12.25 8.25", "draw 12.35 8.35"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.isHighlight);
        m_element->SetHighlight(c.isHighlight);
        HoverAndRender(*m_element);
        m_element->OnMouseButton(true, false, false);
        GuiLog().clear();
        m_element->Render();
        EXPECT_EQ(GuiLog(), (Log{c.over}));
        MoveMouse(500, 400);
        // This frame still draws by what the one before it found and notices the pointer's leaving
        // afterwards, so its entry is thrown away and the next frame is compared.
        m_element->Render();
        GuiLog().clear();
        m_element->Render();
        EXPECT_EQ(GuiLog(), (Log{c.away}));
        // Where it is placed does not change.
        float top = 0.0f;
        float left = 0.0f;
        m_element->GetLocalPos(top, left);
        EXPECT_FLOAT_EQ(top, 12.25f);
        EXPECT_FLOAT_EQ(left, 8.25f);
        // Ends the press so that the next case starts unpressed; with the pointer away it is no
        // click.
        m_element->OnMouseButton(false, false, false);
    }
}

TEST_F(GuiElementTest, HiddenElementNeitherDrawsNorAnswersTheButton)
{
    m_element->SetCommandFunc(&LogAction);
    HoverAndRender(*m_element);
    m_element->OnMouseButton(true, false, false);
    m_element->SetVisible(false);
    // Hiding clears both states at once, without waiting for a frame, so a release that comes
    // later cannot complete the old press.
    EXPECT_FALSE(m_element->IsMouseOver());
    EXPECT_FALSE(m_element->IsPressed());
    GuiLog().clear();
    m_element->Render();
    m_element->OnMouseButton(false, false, false);
    EXPECT_EQ(GuiLog(), Log{});
    // The shared button flag is not touched either.
    EXPECT_TRUE(LeftButtonDown);
}

TEST_F(GuiElementTest, EscapeRunsTheActionOnlyOfElementsFlaggedForIt)
{
    m_element->SetCommandFunc(&LogAction);
    // 27 is Escape and 13 below is Enter. The key needs neither the pointer over the element nor a
    // frame before it.
    m_element->OnKey(27);
    EXPECT_EQ(GuiLog(), Log{});
    m_element->SetEscapeAction(true);
    m_element->OnKey('q');
    m_element->OnKey(13);
    EXPECT_EQ(GuiLog(), Log{});
    m_element->OnKey(27);
    EXPECT_EQ(GuiLog(), (Log{"wav:click.wav", "action"}));
}

TEST_F(GuiElementTest, CommandAndPlainActionReplaceEachOther)
{
    SharedPtr<GuiCommand> command(new LogCommand("cmd"));
    m_element->SetCommandFunc(&LogAction);
    m_element->SetCommand(command.GetPtr());
    EXPECT_EQ(command->GetOwnerElement(), m_element.GetPtr());
    m_element->ExecuteCommand();
    EXPECT_EQ(GuiLog(), (Log{"wav:click.wav", "do cmd"}));
    m_element->SetCommandFunc(&LogAction);
    EXPECT_EQ(m_element->GetCommand().GetPtr(), nullptr);
    GuiLog().clear();
    m_element->ExecuteCommand();
    EXPECT_EQ(GuiLog(), (Log{"wav:click.wav", "action"}));
}

TEST_F(GuiElementTest, CommandForgetsAnElementThatLetItGoOrWentAway)
{
    // Kept by the history, the command outlives its element: it must not
    // point at it any more.
    SharedPtr<GuiCommand> first(new LogCommand("first", true));
    m_element->SetCommand(first.GetPtr());
    SharedPtr<GuiCommand> second(new LogCommand("second", true));
    m_element->SetCommand(second.GetPtr());
    EXPECT_EQ(first->GetOwnerElement(), nullptr);
    EXPECT_EQ(second->GetOwnerElement(), m_element.GetPtr());
    // A command moved on to another element keeps its new owner.
    SharedPtr<GuiElement> other(new GuiElement);
    other->SetCommand(first.GetPtr());
    // The command moves on while the other element still refers to it. When that element ends, it
    // must clear the owner only if it is the owner itself, or the check below would find null.
    m_element->SetCommand(first.GetPtr());
    other = nullptr;
    EXPECT_EQ(first->GetOwnerElement(), m_element.GetPtr());

    // Running the command puts it into the history, which the checks after the element's end
    // depend on.
    m_element->ExecuteCommand();
    ASSERT_EQ(Singleton<SingleGuiCommandHandler>::Instance()->GetHistory().size(), 1u);
    m_element = nullptr;
    EXPECT_EQ(first->GetOwnerElement(), nullptr);
    EXPECT_EQ(Singleton<SingleGuiCommandHandler>::Instance()->GetHistory()[0]->GetOwnerElement(), nullptr);
}

// The screen's only hold on its button, which the button's action drops.
SharedPtr<GuiElement>& HeldButton()
{
    // The action is a plain function and can carry no element with it, so the hold sits in a
    // static that both the test and the action reach.
    static SharedPtr<GuiElement> s_button;
    return s_button;
}

void DropHeldButton()
{
    GuiLog().push_back("dropped");
    // Lets go of the button while its own OnMouseButton is still on the call stack.
    HeldButton() = nullptr;
}

TEST_F(GuiElementTest, ActionMayReleaseTheElementThatRunsIt)
{
    HeldButton() = SharedPtr<GuiElement>(new GuiElement);
    // A bare pointer adds no hold. It must not be used after the click, so the last check asks
    // HeldButton instead.
    GuiElement* button = HeldButton().GetPtr();
    button->SetLocalPos(12.25f, 8.25f);
    button->SetSize(7.75f, 2);
    button->SetCommandFunc(&DropHeldButton);
    HoverAndRender(*button);
    // The action runs from inside the element's release handling, so the element has to last until
    // that is done, although its holder has let go.
    Click(*button);
    EXPECT_EQ(GuiLog(), (Log{"wav:click.wav", "dropped"}));
    EXPECT_EQ(HeldButton().GetPtr(), nullptr);
}

TEST_F(GuiElementTest, OpenAndLoadReportsAMissingFileAndAFailedLoad)
{
    // Its Load fails whatever the file holds, which tells a failed load apart from a file that
    // does not open.
    class Failing : public GuiElement {
    public:
        bool Load(File*) override { return false; }
    };
    m_files.Write("there.txt", DataFile("1\n"));
    SharedPtr<GuiElement> plain(new GuiElement);
    EXPECT_TRUE(plain->OpenAndLoad("there.txt"));
    std::string printed = Printed([&] { EXPECT_FALSE(plain->OpenAndLoad("missing.txt")); });
    EXPECT_EQ(printed, "missing.txt, Line 0: \nFailed to open file\n");
    SharedPtr<GuiElement> failing(new Failing);
    printed = Printed([&] { EXPECT_FALSE(failing->OpenAndLoad("there.txt")); });
    EXPECT_EQ(WithoutFileLines(printed), "Couldn't load GUI element.\n");
}

}
}
