#include "gameflow/achievements/EsAchievements.h"

#include "foundation/core/Singleton.h"
#include "engine/core/GameConfig.h"
#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/FontManager.h"
#include "gui/containers/GuiLayout.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "tests/gui/screens/TextScreenTestSupport.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SceneTestFiles.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {

extern int MouseX;
extern int MouseY;

namespace {

// The achievements screen over the shipped layout and letters, registered
// with a recording state "pet-title" as its next state, player 0 "Ann" with
// no hearts, an empty zoo and a 640 by 480 window.
class EsAchievementsTest : public TextScreenTest {
protected:
    void SetUp() override
    {
        TextScreenTest::SetUp();
        m_oldMouseX = MouseX;
        m_oldMouseY = MouseY;
        Printed([] { ASSERT_TRUE(Singleton<FontManager>::Instance()->Init()); });
        m_engine->SetViewport(640, 480);
        m_engine->RegisterEngineState(EsAchievements::kStateName, m_screen = new EsAchievements);
        m_engine->RegisterEngineState("pet-title", new RecordingState(&m_log, "pet-title"));
        m_player = new PetPlayerInfo(0, "Ann", false, false);
        m_engine->GetGameState()->AddPlayer(m_player);
        const std::string printed = Printed([&] { ASSERT_TRUE(m_screen->Load()); });
        EXPECT_EQ(printed, "");
        m_screen->SetNextState("pet-title");
    }
    void TearDown() override
    {
        MouseX = m_oldMouseX;
        MouseY = m_oldMouseY;
        Singleton<FontManager>::Destroy();
        TextScreenTest::TearDown();
    }

    // A frame of dt seconds, as the program runs it.
    void Frame(double dt = 0.04)
    {
        Step(dt);
        m_engine->Draw();
        m_engine->Update();
    }
    std::string Current() const
    {
        const SharedPtr<EngineState> state = m_engine->GetCurrentState();
        if (!state)
            return "<none>";
        return state.GetPtr() == m_screen ? EsAchievements::kStateName : "other";
    }

    EsAchievements* m_screen = nullptr;  // owned by the engine
    PetPlayerInfo* m_player = nullptr;   // owned by the game state
    std::vector<std::string> m_log;

private:
    int m_oldMouseX = 0;
    int m_oldMouseY = 0;
};

TEST_F(EsAchievementsTest, EnteringStartsTheListAtRowTenAndItRisesARowASecond)
{
    m_engine->ChangeState(EsAchievements::kStateName, 1);
    EXPECT_EQ(m_screen->GetNumEntries(), 2);
    EXPECT_FLOAT_EQ(m_screen->GetScrollRow(), 10.0f);
    for (int i = 0; i < 25; ++i)
        Frame();
    EXPECT_NEAR(m_screen->GetScrollRow(), 9.0f, 1e-4);
    for (int i = 0; i < 100; ++i)
        Frame();
    EXPECT_NEAR(m_screen->GetScrollRow(), 5.0f, 1e-4);
    // A longer list next time: it is built again, from row 10.
    m_player->IncStat(2);
    m_engine->ChangeState("pet-title", 1);
    m_engine->ChangeState(EsAchievements::kStateName, 1);
    EXPECT_EQ(m_screen->GetNumEntries(), 3);
    EXPECT_FLOAT_EQ(m_screen->GetScrollRow(), 10.0f);
}

TEST_F(EsAchievementsTest, TwoEntriesLeaveWithAFadeAboutTwelvePointEightSecondsAfterEntering)
{
    m_engine->ChangeState(EsAchievements::kStateName, 1);
    // It never times out.
    m_screen->SetTimeLimit(1.0f);
    double elapsed = 0;
    while (elapsed < 20 && Current() == EsAchievements::kStateName) {
        Frame();
        elapsed += 0.04;
    }
    // The engine's fade out takes 2 s after the screen asks for the change.
    EXPECT_NEAR(elapsed, 12.8 + 2.0, 0.1);
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_engine->GetEngineState("pet-title").GetPtr());
}

TEST_F(EsAchievementsTest, TheOkButtonLeavesAtOnce)
{
    m_engine->ChangeState(EsAchievements::kStateName, 1);
    // The middle of the button (columns 10.5 to 13.5, rows 14.5 to 15.7),
    // drawn at x 271 to 348, y 403 to 434 in the picture between the bars.
    m_engine->OnMousePos(306, 418);
    Frame();
    m_engine->OnMouseButton(true, false, false);
    Frame();
    EXPECT_EQ(Current(), EsAchievements::kStateName);
    m_engine->OnMouseButton(false, false, false);
    EXPECT_EQ(Current(), "other");
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_engine->GetEngineState("pet-title").GetPtr());
}

TEST(EsAchievements, ALayoutThatCannotBeLoadedOrHasNoOkButtonFailsTheLoad)
{
    const struct {
        const char* file;  // null: no file
        const char* reason;
    } kCases[] = {
        {nullptr, "Failed to open file\n"},
        {"0\n", "achievements-gui.txt has no element \"ok-button\".\n"},
        {"1\ngui-frame\nok-button\n", "Bad GUI type name: 'gui-frame'\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file ? c.file : "<no file>");
        FreshEngine engine;
        SetGameConfigDefaults();
        TestTempDir dir;
        ScopedFileRoot root(dir.Path());
        if (c.file)
            dir.Write("achievements-gui.txt", DataFile(c.file));
        EsAchievements screen;
        bool isLoaded = true;
        const std::string printed = Printed([&] { isLoaded = screen.Load(); });
        EXPECT_FALSE(isLoaded);
        EXPECT_NE(printed.find(c.reason), std::string::npos) << printed;
        const std::string last = "Failed to load achievements GUI\n";
        ASSERT_GE(printed.size(), last.size());
        EXPECT_EQ(printed.substr(printed.size() - last.size()), last) << printed;
    }
}

}
}
