#include "zoo/hud/Hud.h"

#include "foundation/files/File.h"
#include "gui/buttons/GuiTextButton.h"
#include "gui/commands/SingleGuiCommandHandler.h"
#include "gui/containers/GuiSendable.h"
#include "zoo/hud/Tutorial.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/zoo/hud/ZooGuiTestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace Tovu {
namespace {

using Log = std::vector<std::string>;
using Pos = std::pair<float, float>;

// A HUD command that logs "do <name>" when it runs.
class LogPetCommand : public PetCommand {
public:
    explicit LogPetCommand(const std::string& name) : m_name(name) {}
    bool Do() override
    {
        GuiLog().push_back("do " + m_name);
        return false;
    }

private:
    std::string m_name;
};

SharedPtr<PetCommand> Command(const std::string& name)
{
    return SharedPtr<PetCommand>(new LogPetCommand(name));
}

// The HUD of the test files of ZooGuiTestFiles.h (four buttons without
// textures) in a 640 by 480 window, every button hidden.
class HudTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        WriteZooGuiFiles(m_files);
        ASSERT_TRUE(LoadZooGui());
    }
    void TearDown() override
    {
        ReleaseZooGui();
        GuiTest::TearDown();
    }
    static Hud* TheHud() { return Singleton<Hud>::Instance(); }
    static Pos LocalPos(int i)
    {
        Pos pos;
        TheHud()->GetItem(i)->GetLocalPos(pos.first, pos.second);
        return pos;
    }
    // Frames of dt seconds with the bar drawn in each.
    void DrawFrames(int n, float dt)
    {
        for (int i = 0; i < n; ++i) {
            Step(dt);
            TheHud()->Draw();
        }
    }
    // Long enough for every flight and bounce to end.
    void Settle() { DrawFrames(40, 0.04f); }
    static void Click()
    {
        TheHud()->OnMouseButton(true);
        TheHud()->OnMouseButton(false);
    }
    // On the lowest row's button at rest on row 14 (1.5 rows high, 7 wide),
    // whose face a 640 by 480 window draws from line 390 to 428: line 409,
    // at x. The button whose left edge is column 12.5 spans x 323 to 502,
    // the one at column 9 x 232 to 412.
    static void MouseOnButtonAt(int x)
    {
        MoveMouse(x, 409);
    }
};

TEST_F(HudTest, ShownButtonsSitEdgeToEdgeAboutColumnTwelveAndAHalfAndFlyUpFromRowTwenty)
{
    const struct {
        int buttons;
        std::vector<float> columns;
    } kCases[] = {
        {1, {9}},
        {2, {5.5f, 12.5f}},
        {3, {2, 9, 16}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.buttons);
        TheHud()->HideAll();
        for (int i = 0; i < c.buttons; ++i)
            TheHud()->SetButton(i, "AB", Command("A"));
        for (int i = 0; i < c.buttons; ++i) {
            EXPECT_TRUE(TheHud()->IsShown(i));
            EXPECT_EQ(LocalPos(i), Pos(20, c.columns[i]));
            float column = 0.0f;
            float row = 0.0f;
            TheHud()->GetItem(i)->GetVelocity(column, row);
            EXPECT_FLOAT_EQ(column, 0);
            EXPECT_FLOAT_EQ(row, -30);
        }
        EXPECT_FALSE(TheHud()->IsShown(c.buttons));
        // Straight up at 30 rows a second: 2.4 rows in 0.08 s, at row 14
        // after 0.2 s, and there again once the bounce is over.
        DrawFrames(2, 0.04f);
        EXPECT_NEAR(LocalPos(0).first, 17.6, 1e-4);
        EXPECT_FLOAT_EQ(LocalPos(0).second, c.columns[0]);
        DrawFrames(3, 0.04f);
        EXPECT_NEAR(LocalPos(0).first, 14, 1e-4);
        Settle();
        for (int i = 0; i < c.buttons; ++i) {
            EXPECT_EQ(TheHud()->GetItem(i)->GetStage(), 3);
            EXPECT_EQ(LocalPos(i), Pos(14, c.columns[i]));
        }
    }
}

TEST_F(HudTest, AShownButtonRunsItsCommandOnceOnReleaseAfterTheClickSound)
{
    SharedPtr<PetCommand> drop = Command("drop");
    TheHud()->SetButton(0, "AB", Command("info"));
    TheHud()->SetButton(1, "CD", drop);
    EXPECT_EQ(drop->GetButtonIndex(), 1);
    EXPECT_EQ(TheHud()->GetText(1), "CD");
    EXPECT_EQ(TheHud()->GetCommand(1).GetPtr(), drop.GetPtr());
    EXPECT_EQ(TheHud()->GetButton(1)->GetFontSize(), 0.75f);
    Settle();
    MouseOnButtonAt(413);
    TheHud()->Draw();
    ASSERT_TRUE(TheHud()->IsMouseOver());
    TheHud()->OnMouseButton(true);
    EXPECT_TRUE(GuiLog().empty());
    TheHud()->OnMouseButton(false);
    EXPECT_EQ(GuiLog(), (Log{"wav:click.wav", "do drop"}));
    // The zoo's commands stay out of the undo history.
    EXPECT_TRUE(Singleton<SingleGuiCommandHandler>::Instance()->GetHistory().empty());

    // Released away from the button: nothing.
    GuiLog().clear();
    TheHud()->OnMouseButton(true);
    MoveMouse(100, 100);
    TheHud()->Draw();
    TheHud()->OnMouseButton(false);
    EXPECT_TRUE(GuiLog().empty());
}

TEST_F(HudTest, HiddenButtonsAreNeverUnderTheMouse)
{
    TheHud()->SetButton(0, "AB", Command("A"));
    TheHud()->SetButton(1, "CD", Command("B"));
    Settle();
    MouseOnButtonAt(413);
    TheHud()->Draw();
    ASSERT_TRUE(TheHud()->IsMouseOver());
    TheHud()->HideAll();
    EXPECT_FALSE(TheHud()->IsMouseOver());
    TheHud()->Draw();
    EXPECT_FALSE(TheHud()->IsMouseOver());
    // Button 0 alone comes back at column 9; button 1 is still hidden where
    // it was, under the mouse.
    TheHud()->SetButton(0, "AB", Command("A"));
    Settle();
    EXPECT_EQ(LocalPos(1), Pos(14, 12.5f));
    MouseOnButtonAt(413);
    TheHud()->Draw();
    EXPECT_FALSE(TheHud()->IsMouseOver());
    Click();
    EXPECT_TRUE(GuiLog().empty());
}

TEST_F(HudTest, WhileTheTutorialShowsTheButtonsAreNeitherDrawnNorClickableAndKeepTheirState)
{
    // Buttons with a face, so that drawing shows.
    m_files.Write("tkn-hud-button.txt", DataFile("1\ngui-button-3.bmp\n0\n7\n1.5\n0\n0\nX\ncheri-1.0\n1\n"));
    Printed([] { ASSERT_TRUE(TheHud()->Load()); });
    TheHud()->HideAll();
    TheHud()->SetButton(0, "AB", Command("A"));
    Settle();
    MouseOnButtonAt(322);
    ClearGlCalls();
    TheHud()->Draw();
    EXPECT_EQ(GlCallsOf("DrawQuad").size(), 3u) << "the face and the two letters";

    Singleton<Tutorial>::Instance()->Show("XY");
    ClearGlCalls();
    TheHud()->Draw();
    EXPECT_TRUE(GlCallsOf("DrawQuad").empty());
    Click();
    EXPECT_TRUE(GuiLog().empty());

    Singleton<Tutorial>::Instance()->Clear();
    EXPECT_TRUE(TheHud()->IsShown(0));
    EXPECT_EQ(TheHud()->GetText(0), "AB");
    ClearGlCalls();
    TheHud()->Draw();
    EXPECT_EQ(GlCallsOf("DrawQuad").size(), 3u);
    Click();
    EXPECT_EQ(GuiLog(), (Log{"wav:click.wav", "do A"}));
}

TEST_F(HudTest, PressButtonRunsTheCommandOfAHiddenButtonTooAndRefusesAButtonTheBarHasNot)
{
    TheHud()->SetButton(0, "AB", Command("A"));
    TheHud()->HideAll();
    EXPECT_TRUE(TheHud()->PressButton(0));
    EXPECT_EQ(GuiLog(), (Log{"wav:click.wav", "do A"}));
    // The bar has four buttons; others are not there to press or show.
    GuiLog().clear();
    EXPECT_FALSE(TheHud()->PressButton(4));
    EXPECT_FALSE(TheHud()->PressButton(-1));
    SharedPtr<PetCommand> beyond = Command("B");
    TheHud()->SetButton(4, "CD", beyond);
    EXPECT_EQ(beyond->GetButtonIndex(), 4);
    EXPECT_FALSE(TheHud()->IsShown(4));
    EXPECT_FALSE(TheHud()->PressButton(4));
    EXPECT_TRUE(GuiLog().empty());
    // Nor before the bar is loaded.
    Hud unloaded;
    EXPECT_FALSE(unloaded.PressButton(0));
    unloaded.SetButton(0, "AB", Command("A"));
    EXPECT_FALSE(unloaded.IsShown(0));
    EXPECT_EQ(unloaded.GetNumButtons(), 0);
}

TEST_F(HudTest, LoadFailsWhenTheMenuOrItsButtonFileIsMissing)
{
    for (const char* missing : {"tkn-hud-menu.txt", "tkn-hud-button.txt"}) {
        SCOPED_TRACE(missing);
        WriteZooGuiFiles(m_files);
        std::remove((File::GetRoot() + missing).c_str());
        Hud hud;
        const std::string printed = Printed([&] { EXPECT_FALSE(hud.Load()); });
        EXPECT_NE(printed.find("Failed to open"), std::string::npos) << printed;
    }
    WriteZooGuiFiles(m_files);
    Hud hud;
    Printed([&] { EXPECT_TRUE(hud.Load()); });
    EXPECT_EQ(hud.GetNumButtons(), 4);
    // Loaded, every button is there at its stacked place until hidden.
    EXPECT_TRUE(hud.IsShown(3));
}

}
}
