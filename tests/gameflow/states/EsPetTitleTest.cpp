#include "gameflow/states/EsPetTitle.h"

#include "foundation/core/Singleton.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/solids/SolidComposite.h"
#include "scene/text/FontManager.h"
#include "gui/elements/GuiElement.h"
#include "gui/styles/ScreenStyle.h"
#include "gameflow/styles/PetStyle.h"
#include "tests/gui/screens/TextScreenTestSupport.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

using Log = std::vector<std::string>;

int s_quitRequests = 0;

void CountQuitRequest()
{
    ++s_quitRequests;
}

// The title over the build's data (its letters, the mascot of the
// character list, the start and exit buttons, the pet game's screen style)
// in a 640 by 480 window, registered as "pet-title" beside a recording
// main menu; the demo is registered only by the tests that want it. Quit
// requests are counted. Frames are 1/32 s, which add up exactly.
class EsPetTitleTest : public TextScreenTest {
protected:
    static constexpr double kFrame = 1.0 / 32;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TextScreenTest::SetUp());
        ASSERT_TRUE(Singleton<SingleCharacterManager>::Instance()->Load("charlist.txt"));
        Printed([] { ASSERT_TRUE(Singleton<FontManager>::Instance()->Init()); });
        m_engine->SetViewport(640, 480);
        m_engine->OnMousePos(-1000, -1000);
        SharedPtr<PetStyle> style(new PetStyle);
        Printed([&] { style->Load(); });
        SetScreenStyle(style);
        s_quitRequests = 0;
        m_engine->SetQuitRequester(&CountQuitRequest);
        m_engine->RegisterEngineState("pet-main-menu", new RecordingState(&m_log, "pet-main-menu"));
        m_engine->RegisterEngineState(EsPetTitle::kStateName, m_title = new EsPetTitle);
    }
    void TearDown() override
    {
        m_engine->OnMousePos(-1000, -1000);
        m_engine->OnMouseButton(false, false, false);
        m_engine->SetQuitRequester(nullptr);
        Singleton<FontManager>::Destroy();
        TextScreenTest::TearDown();
    }

    // Loads the title and makes it current; what that printed.
    std::string Open()
    {
        return Printed([&] {
            EXPECT_TRUE(m_title->Load());
            m_engine->ChangeState(EsPetTitle::kStateName, 1);
        });
    }
    // Frames of the program; what they printed.
    std::string Frames(int count)
    {
        return Printed([&] {
            for (int i = 0; i < count; ++i) {
                Step(kFrame);
                m_engine->Draw();
                m_engine->Update();
            }
        });
    }
    // A player's click at the window pixel: the mouse moves there, a frame
    // passes, the button goes down and up.
    void ClickAt(int x, int y)
    {
        m_engine->OnMousePos(x, y);
        Frames(1);
        Printed([&] {
            m_engine->OnMouseButton(true, false, false);
            m_engine->OnMouseButton(false, false, false);
        });
    }
    std::string Current() const
    {
        const SharedPtr<EngineState> current = m_engine->GetCurrentState();
        for (const char* name : {"pet-title", "pet-main-menu", "pet-demo"}) {
            if (current && m_engine->GetEngineState(name).GetPtr() == current.GetPtr())
                return name;
        }
        return "<other>";
    }

    EsPetTitle* m_title = nullptr;   // owned by the engine
    Log m_log;
};

// The start button covers rows 12 to 14 and columns 8.25 to 16 of the
// overlay: its middle is at pixel (313, 364) of the window. The exit
// button covers row 1 to 2 and column 1 to 2: its middle is at (39, 68).
constexpr int kStartX = 313;
constexpr int kStartY = 364;
constexpr int kExitX = 39;
constexpr int kExitY = 68;

TEST_F(EsPetTitleTest, LoadsTheLettersTheMascotAndTheButtons)
{
    EXPECT_EQ(Open(), "");
    // The letters of "tovu kolbrin": eleven solids, the space has none.
    const auto* letters = dynamic_cast<const SolidComposite*>(m_title->GetTextComposite());
    ASSERT_NE(letters, nullptr);
    EXPECT_EQ(letters->GetNumComponents(), 11);
    ASSERT_EQ(m_title->GetMascot().GetSize(), 1);
    // The mascot lifts the letters by one unit.
    EXPECT_FLOAT_EQ(m_title->GetTextHeight(), 1.0f);
    ASSERT_NE(m_title->GetStartButton(), nullptr);
    ASSERT_NE(m_title->GetExitButton(), nullptr);
    EXPECT_TRUE(m_title->GetExitButton()->IsEscapeAction());
}

TEST_F(EsPetTitleTest, MissingLettersOrMascotFailTheLoadWithTheirMessages)
{
    {
        m_engine->SetConfigValue("title_comp", "no-such-title.comp");
        EsPetTitle title;
        bool isLoaded = true;
        const std::string printed = Printed([&] { isLoaded = title.Load(); });
        EXPECT_FALSE(isLoaded);
        EXPECT_NE(printed.find("Failed to load title letters.\n"), std::string::npos) << printed;
        m_engine->SetConfigValue("title_comp", "_tkn_.comp");
    }
    {
        // A character list without the mascot.
        Singleton<SingleCharacterManager>::Instance()->Clear();
        EsPetTitle title;
        bool isLoaded = true;
        const std::string printed = Printed([&] { isLoaded = title.Load(); });
        EXPECT_FALSE(isLoaded);
        EXPECT_NE(printed.find("Failed to load character\n"), std::string::npos) << printed;
        EXPECT_EQ(title.GetMascot().GetSize(), 0);
    }
}

TEST_F(EsPetTitleTest, TheStartButtonWithinThreeSecondsOpensTheMainMenuAtOnce)
{
    m_engine->RegisterEngineState("pet-demo", new RecordingState(&m_log, "pet-demo"));
    Open();
    // 2.875 s of frames, then the click in the next.
    Frames(92);
    ASSERT_EQ(Current(), "pet-title");
    ClickAt(kStartX, kStartY);
    EXPECT_EQ(Current(), "pet-main-menu");
    EXPECT_EQ(m_log, Log{"pet-main-menu:SetActive(1)"});
}

TEST_F(EsPetTitleTest, ThreeSecondsWithoutAChoiceStartTheDemoAndEachVisitWaitsAgain)
{
    m_engine->RegisterEngineState("pet-demo", new RecordingState(&m_log, "pet-demo"));
    Open();
    // A click beside the button is no choice; with its frame, 96 frames
    // make 3 s exactly: not yet past the wait.
    ClickAt(kStartX - 150, kStartY);
    Frames(94);
    EXPECT_EQ(Current(), "pet-title");
    Frames(1);
    EXPECT_EQ(Current(), "pet-title");
    Frames(1);
    EXPECT_EQ(Current(), "pet-demo");
    EXPECT_EQ(m_log, Log{"pet-demo:SetActive(1)"});

    // Back from the demo, the title waits its 3 seconds again.
    Printed([&] { m_engine->ChangeState(EsPetTitle::kStateName, 1); });
    Frames(96);
    EXPECT_EQ(Current(), "pet-title");
    Frames(1);
    EXPECT_EQ(Current(), "pet-demo");
}

TEST_F(EsPetTitleTest, WithoutADemoTheTitleStaysAndSaysNothing)
{
    Open();
    EXPECT_EQ(Frames(320), "");
    EXPECT_EQ(Current(), "pet-title");
    // A demo registered later takes over within the next wait.
    m_engine->RegisterEngineState("pet-demo", new RecordingState(&m_log, "pet-demo"));
    Frames(97);
    EXPECT_EQ(Current(), "pet-demo");
}

TEST_F(EsPetTitleTest, KeysAndTheSpaceBarDoNothingAndTheExitButtonQuits)
{
    Open();
    Printed([&] {
        for (char key : {char(27), 'a', ' ', char(13)}) {
            m_engine->OnKey(key, true);
            m_engine->OnKey(key, false);
        }
        m_engine->OnButton1(true);
        m_engine->OnButton1(false);
    });
    Frames(1);
    EXPECT_EQ(Current(), "pet-title");
    EXPECT_EQ(s_quitRequests, 0);
    EXPECT_TRUE(m_log.empty());

    // A press on the exit button released beside it does not quit.
    m_engine->OnMousePos(kExitX, kExitY);
    Frames(1);
    m_engine->OnMouseButton(true, false, false);
    m_engine->OnMousePos(kExitX + 100, kExitY);
    Frames(1);
    m_engine->OnMouseButton(false, false, false);
    EXPECT_EQ(s_quitRequests, 0);
    ClickAt(kExitX, kExitY);
    EXPECT_EQ(s_quitRequests, 1);
    EXPECT_EQ(Current(), "pet-title");
}

TEST_F(EsPetTitleTest, DrawsTheBackgroundInBlackUnderTheStyleThenTheLettersAndTheMascot)
{
    Open();
    Frames(1);
    m_gl->ClearCalls();
    Printed([&] { m_title->Draw(); });
    const std::vector<std::string>& calls = GlCalls();
    auto at = [&](const std::string& call, size_t from = 0) {
        for (size_t i = from; i < calls.size(); ++i) {
            if (calls[i] == call)
                return i;
        }
        return calls.size();
    };
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], "PushMatrix()");
    // The background picture in black, then the style's sky and hearts in
    // their own colours, then the letters raised by the mascot's unit and
    // turned up, then the mascot turned back and put beside them.
    const size_t black = at("SetColour(0,0,0,1)");
    const size_t raised = at("Translate(0,1,0)");
    const size_t turnedUp = at("RotateX(90)", raised);
    const size_t turnedBack = at("RotateX(-90)", turnedUp);
    const size_t mascot = at("Translate(-1.5,-2.4,0)", turnedBack);
    EXPECT_LT(black, raised);
    EXPECT_LT(raised, turnedUp);
    EXPECT_LT(turnedUp, turnedBack);
    EXPECT_LT(turnedBack, mascot);
    EXPECT_LT(mascot, calls.size());
    EXPECT_EQ(calls.back(), "PopMatrix()");
}

}
}
