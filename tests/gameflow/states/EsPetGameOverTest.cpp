#include "gameflow/states/EsPetGameOver.h"

#include "foundation/core/Singleton.h"
#include "engine/core/PictureFit.h"
#include "scene/solids/SolidComponent.h"
#include "scene/sprites/OverlayCells.h"
#include "scene/text/FontManager.h"
#include "gui/containers/GuiMenu.h"
#include "gui/elements/GuiElement.h"
#include "zoo/hud/Tutorial.h"
#include "tests/gui/screens/TextScreenTestSupport.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/WorldTestConfig.h"
#include "tests/zoo/hud/ZooGuiTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// The message the zoo leaves in the box when its last pet is eaten.
constexpr const char* kLastMessage = "Your pet got eaten!@I don't think you are very good at looking after your "
                                     "pets!*@I'm sure you will improve though..*";

// The screen over the shipped data (its letters, buttons and font), with
// the shipped tutorial box, in a 640 by 480 window, and recording states
// for the start state and the title.
class EsPetGameOverTest : public TextScreenTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TextScreenTest::SetUp());
        Printed([] { ASSERT_TRUE(Singleton<FontManager>::Instance()->Init()); });
        m_engine->SetViewport(kWidth, kHeight);
        Singleton<Tutorial>::Destroy();
        Printed([] { ASSERT_TRUE(Singleton<Tutorial>::Instance()->Load()); });
        for (const char* name : {"pet-start", "pet-title", "pet-main"})
            m_engine->RegisterEngineState(name, new RecordingState(&m_log, name));
        m_engine->RegisterEngineState(EsPetGameOver::kStateName, m_screen = new EsPetGameOver);
        bool isLoaded = false;
        EXPECT_EQ(Printed([&] { isLoaded = m_screen->Load(); }), "");
        EXPECT_TRUE(isLoaded);
        Printed([&] { m_engine->ChangeState("pet-main", 1); });
    }
    void TearDown() override
    {
        Singleton<Tutorial>::Destroy();
        Singleton<FontManager>::Destroy();
        TextScreenTest::TearDown();
    }

    Tutorial* Box() const { return Singleton<Tutorial>::Instance(); }
    // What the zoo does when its last pet is eaten, with the change at once.
    void LoseTheZoo()
    {
        Box()->Clear();
        Box()->Show(kLastMessage);
        Box()->StartHold();
        EXPECT_EQ(Printed([&] { m_engine->ChangeState(EsPetGameOver::kStateName, 1); }), "Game over.\n");
    }
    void Frame(double dt = 0.04)
    {
        Printed([&] {
            Step(dt);
            m_engine->Draw();
            m_engine->Update();
        });
    }
    // Where the overlay's cell point (row, column) shows in the window.
    void MouseToCell(float row, float column)
    {
        const PictureRect picture = m_engine->GetPicture();
        double fromLeft = 0.0;
        double fromTop = 0.0;
        OverlayCellInPicture(row, column, fromLeft, fromTop);
        m_engine->OnMousePos(picture.x + int(fromLeft * picture.width),
                             picture.TopIn(kHeight) + int(fromTop * picture.height));
    }
    // A player's click at the cell point: the mouse moves there, a frame
    // draws, the button goes down and up.
    void ClickCell(float row, float column)
    {
        MouseToCell(row, column);
        Frame();
        Printed([&] { m_engine->OnMouseButton(true, false, false); });
        Frame();
        Printed([&] { m_engine->OnMouseButton(false, false, false); });
    }
    std::string Current() const
    {
        const SharedPtr<EngineState> current = m_engine->GetCurrentState();
        for (const char* name : {"pet-start", "pet-title", "pet-main", EsPetGameOver::kStateName}) {
            if (m_engine->GetEngineState(name).GetPtr() == current.GetPtr())
                return name;
        }
        return "<other>";
    }
    // The colours the title's letters were drawn in this frame: the calls
    // that set a colour with yellow's full red and no more than 0.7 green.
    std::set<std::string> TitleColours()
    {
        std::set<std::string> colours;
        for (const std::string& call : GlCallsOf("SetColour(1,"))
            if (call.rfind("SetColour(1,1,1,", 0) != 0)
                colours.insert(call);
        return colours;
    }
    // Draws one frame and answers the title's colours in it.
    std::set<std::string> FrameColours(double dt = 0.04)
    {
        m_gl->ClearCalls();
        Frame(dt);
        return TitleColours();
    }
    static std::string Colour(const char* rgb, float alpha)
    {
        char text[64];
        std::snprintf(text, sizeof text, "SetColour(%s,%g)", rgb, alpha);
        return text;
    }
    static std::set<std::string> ThreeColours(float alpha)
    {
        return {Colour("1,1,0", alpha), Colour("1,0.7,0.1", alpha), Colour("1,0.5,0", alpha)};
    }
    // Reads and closes the box's three pages with clicks on it, as a player
    // does, each page whole before it is turned.
    void CloseTheBox()
    {
        MouseToCell(12, 8);
        for (int click = 0; click < 6 && Box()->IsVisible(); ++click) {
            for (int frame = 0; frame < 100; ++frame)
                Frame();
            Printed([&] {
                m_engine->OnMouseButton(true, false, false);
                m_engine->OnMouseButton(false, false, false);
            });
        }
        ASSERT_FALSE(Box()->IsVisible());
    }

    EsPetGameOver* m_screen = nullptr;   // owned by the engine
    std::vector<std::string> m_log;
};

TEST_F(EsPetGameOverTest, LoadsItsTitleAndTheYesAndNoButtonsSideBySide)
{
    EXPECT_NE(m_screen->GetTextComposite(), nullptr);
    GuiMenu* buttons = m_screen->GetButtons();
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->GetNumChildren(), 2);
    const struct {
        int child;
        float left;
    } kCases[] = {{0, 8}, {1, 12}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.child);
        const SharedPtr<GuiElement> button = buttons->GetChild(c.child);
        EXPECT_FLOAT_EQ(button->GetWidth(), 4);
        EXPECT_FLOAT_EQ(button->GetHeight(), 2);
        float top = 0;
        float left = 0;
        button->GetLocalPos(top, left);
        EXPECT_FLOAT_EQ(top, 11);
        EXPECT_FLOAT_EQ(left, c.left);
    }
}

TEST_F(EsPetGameOverTest, TheHeldMessageIsLetGoAndAloneDrawnAndClickedUntilItIsClosed)
{
    LoseTheZoo();
    EXPECT_FALSE(Box()->IsHeld());
    EXPECT_TRUE(Box()->IsVisible());
    // A click on the yes button goes to the box: the message's first page
    // turns, and the screen stays.
    for (int frame = 0; frame < 100; ++frame)
        Frame();
    ClickCell(12, 10);
    EXPECT_EQ(Current(), EsPetGameOver::kStateName);
    EXPECT_EQ(Box()->GetPageIndex(), 1);
    // Meanwhile neither the title nor the buttons are drawn (the yes
    // button never learns that the mouse is over it), and the title does
    // not fade in.
    m_gl->ClearCalls();
    Frame();
    EXPECT_EQ(TitleColours(), std::set<std::string>());
    EXPECT_FLOAT_EQ(m_screen->GetFadeLevel(), 0);
    EXPECT_FALSE(m_screen->GetButtons()->GetChild(0)->IsMouseOver());

    ASSERT_NO_FATAL_FAILURE(CloseTheBox());
    // The title starts to show, and the next click goes to the buttons
    // while it is still faint.
    EXPECT_EQ(FrameColours(), ThreeColours(0.01f));
    MouseToCell(12, 10);
    Frame();
    EXPECT_TRUE(m_screen->GetButtons()->GetChild(0)->IsMouseOver());
    ClickCell(12, 10);
    EXPECT_EQ(Current(), "pet-start");
    EXPECT_LT(m_screen->GetFadeLevel(), 0.1f);
}

TEST_F(EsPetGameOverTest, TheTitleFadesInAtAQuarterASecondInItsThreeColours)
{
    LoseTheZoo();
    ASSERT_NO_FATAL_FAILURE(CloseTheBox());
    // 0.04 seconds a frame: 0.01 a frame, full after 100 frames, 4 seconds.
    const struct {
        int frames;
        float alpha;
    } kCases[] = {{1, 0.01f}, {25, 0.25f}, {50, 0.5f}, {100, 1.0f}, {150, 1.0f}};
    int drawn = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.frames);
        std::set<std::string> colours;
        for (; drawn < c.frames; ++drawn)
            colours = FrameColours();
        EXPECT_NEAR(m_screen->GetFadeLevel(), c.alpha, 1e-4);
        EXPECT_EQ(colours, ThreeColours(m_screen->GetFadeLevel()));
    }
    // The line and the buttons show at once, the title's fade whatever.
    EXPECT_EQ(Current(), EsPetGameOver::kStateName);
}

TEST_F(EsPetGameOverTest, ALongFrameBringsTheTitleOnByAQuarterOfItsSecondsAndNeverPastFull)
{
    // The engine's frames may be as long as its configuration allows (the
    // file is read by its full path, from no root).
    File::SetRoot("", "/");
    ASSERT_TRUE(LoadWorldTestConfig(m_engine, "max_delta_t 10\n"));
    File::SetRoot(DemoBuildDir() + "/", "/");
    LoseTheZoo();
    ASSERT_NO_FATAL_FAILURE(CloseTheBox());
    const struct {
        double seconds;
        float fade;
    } kCases[] = {{1.0, 0.25f}, {2.0, 0.75f}, {4.0, 1.0f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.seconds);
        Frame(c.seconds);
        EXPECT_NEAR(m_screen->GetFadeLevel(), c.fade, 1e-5);
    }
}

TEST_F(EsPetGameOverTest, KeysAndTheActionButtonDoNothing)
{
    LoseTheZoo();
    ASSERT_NO_FATAL_FAILURE(CloseTheBox());
    MouseToCell(12, 10);
    for (char key : {char(27), char(13), ' ', 'y', 'n', char(28)}) {
        SCOPED_TRACE(int(key));
        Printed([&] {
            m_engine->OnKey(key, true);
            m_engine->OnKey(key, false);
            m_engine->OnButton1(true);
            m_engine->OnButton1(false);
        });
        Frame();
    }
    // Nor does time: no time-out leaves the screen.
    for (int frame = 0; frame < 300; ++frame)
        Frame();
    EXPECT_EQ(Current(), EsPetGameOver::kStateName);
}

TEST_F(EsPetGameOverTest, YesStartsThePlayersZooAtOnceAndNoFadesBackToTheTitle)
{
    LoseTheZoo();
    ASSERT_NO_FATAL_FAILURE(CloseTheBox());
    m_log.clear();
    ClickCell(12, 10);
    EXPECT_EQ(Current(), "pet-start");
    EXPECT_NE(std::find(m_log.begin(), m_log.end(), "pet-start:SetActive(1)"), m_log.end());

    // No: the title after the fade.
    Printed([&] { m_engine->ChangeState(EsPetGameOver::kStateName, 1); });
    ClickCell(12, 14);
    EXPECT_EQ(Current(), EsPetGameOver::kStateName);
    for (int frame = 0; frame < 100 && Current() == EsPetGameOver::kStateName; ++frame)
        Frame();
    EXPECT_EQ(Current(), "pet-title");
}

TEST_F(EsPetGameOverTest, TheTitleFadesInAgainOnlyAfterTheTutorialBoxShowed)
{
    LoseTheZoo();
    ASSERT_NO_FATAL_FAILURE(CloseTheBox());
    for (int frame = 0; frame < 110; ++frame)
        Frame();
    ASSERT_FLOAT_EQ(m_screen->GetFadeLevel(), 1);
    // Entered again without a message: the title stands at once.
    Printed([&] { m_engine->ChangeState("pet-main", 1); });
    Printed([&] { m_engine->ChangeState(EsPetGameOver::kStateName, 1); });
    EXPECT_EQ(FrameColours(), ThreeColours(1));
    // With one, it fades in from nothing once the box is closed.
    Printed([&] { m_engine->ChangeState("pet-main", 1); });
    LoseTheZoo();
    ASSERT_NO_FATAL_FAILURE(CloseTheBox());
    EXPECT_EQ(FrameColours(), ThreeColours(0.01f));
}

TEST(EsPetGameOverFiles, AButtonFileThatDoesNotLoadFailsTheLoadAndSaysWhich)
{
    const struct {
        const char* missing;
    } kCases[] = {{"button-yes.txt"}, {"button-no.txt"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.missing);
        FreshEngine engine;
        TestTempDir dir;
        ScopedFileRoot root(dir.Path());
        WriteZooGuiFiles(dir);
        for (const char* name : {"button-yes.txt", "button-no.txt"}) {
            if (std::string(name) != c.missing)
                dir.Write(name, DataFile("0\n4\n2\n8\n11\nYes\ncheri-1.0\n1\n"));
        }
        ASSERT_TRUE(LoadZooGui());
        EsPetGameOver screen;
        bool isLoaded = true;
        const std::string printed = Printed([&] { isLoaded = screen.Load(); });
        EXPECT_FALSE(isLoaded);
        EXPECT_NE(printed.find(c.missing), std::string::npos) << printed;
        ReleaseZooGui();
    }
}

}
}
