#include "gameflow/states/EsPetMainMenu.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/FileSystem.h"
#include "engine/core/GameState.h"
#include "engine/core/PlayerInfo.h"
#include "scene/text/FontManager.h"
#include "gui/containers/GuiMenu.h"
#include "gui/containers/GuiSendable.h"
#include "gui/players/PlayerNames.h"
#include "gui/screens/EngineStateChoosePlayer.h"
#include "gui/screens/EngineStateGetPlayerName.h"
#include "gui/screens/EngineStateOptions.h"
#include "tests/gameflow/states/PetMenuTestSupport.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/screens/TextScreenTestSupport.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Tovu {
namespace {

using Log = std::vector<std::string>;

// The main menu over the shipped data, registered as "pet-main-menu" beside
// the choose-player and name-entry screens and recording states for the
// other screens it leads to (not the demo, which each test registers when
// it wants it), a sound player that logs the effects
// it is asked for, and the letters loaded.
class EsPetMainMenuTest : public TextScreenTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TextScreenTest::SetUp());
        Printed([] { ASSERT_TRUE(Singleton<FontManager>::Instance()->Init()); });
        m_engine->SetViewport(640, 480);
        GuiLog().clear();
        m_engine->SetSoundPlayer(SharedPtr<SoundPlayer>(new LoggingSoundPlayer));
        Singleton<PlayerNames>::Destroy();
        for (const char* name : {"player-maint", "options", "pet-list-zoos"})
            m_engine->RegisterEngineState(name, new RecordingState(&m_log, name));
        m_engine->RegisterEngineState(EngineStateChoosePlayer::kStateName, m_choose = new EngineStateChoosePlayer);
        m_engine->RegisterEngineState(EngineStateGetPlayerName::kStateName, m_getName = new EngineStateGetPlayerName);
        m_engine->RegisterEngineState(EsPetMainMenu::kStateName, m_menu = new EsPetMainMenu);
        std::string printed = Printed([&] { ASSERT_TRUE(m_menu->Load()); });
        EXPECT_EQ(printed, "");
        printed = Printed([&] {
            EXPECT_TRUE(m_choose->Load());
            EXPECT_TRUE(m_getName->Load());
        });
        EXPECT_EQ(printed.find("Failed"), std::string::npos) << printed;
    }
    void TearDown() override
    {
        m_engine->SetQuitRequester(nullptr);
        m_engine->SetSoundPlayer(SharedPtr<SoundPlayer>());
        Singleton<PlayerNames>::Destroy();
        Singleton<FontManager>::Destroy();
        TextScreenTest::TearDown();
    }

    // Makes the menu current; what that printed.
    std::string Open()
    {
        return Printed([&] { m_engine->ChangeState(EsPetMainMenu::kStateName, 1); });
    }
    // A frame of the program dt seconds long; what it printed.
    std::string Frame(double dt = 0.04)
    {
        return Printed([&] {
            Step(dt);
            m_engine->Draw();
            m_engine->Update();
        });
    }
    std::string Current() const { return CurrentStateName(*m_engine.operator->()); }
    void Choose(int item) { Printed([&] { m_menu->GetMenu()->GetChild(item)->ExecuteCommand(); }); }

    EsPetMainMenu* m_menu = nullptr;                // owned by the engine
    EngineStateChoosePlayer* m_choose = nullptr;    // owned by the engine
    EngineStateGetPlayerName* m_getName = nullptr;  // owned by the engine
    Log m_log;
};

TEST_F(EsPetMainMenuTest, LoadsFiveFlyingTilesElevenByTwoAtRowFourColumnSeven)
{
    GuiMenu* menu = m_menu->GetMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetNumChildren(), 5);
    float top = 0;
    float left = 0;
    menu->GetAbsPos(top, left);
    EXPECT_FLOAT_EQ(top, 4.0f);
    EXPECT_FLOAT_EQ(left, 7.0f);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto* tile = dynamic_cast<GuiSendable*>(menu->GetChild(i).GetPtr());
        ASSERT_NE(tile, nullptr);
        ASSERT_EQ(tile->GetNumChildren(), 1);
        EXPECT_FLOAT_EQ(tile->GetChild(0)->GetWidth(), 11.0f);
        EXPECT_FLOAT_EQ(tile->GetChild(0)->GetHeight(), 2.0f);
    }
}

TEST_F(EsPetMainMenuTest, OpeningSaysSoPlaysThePortalSoundAndFliesTheTilesInOneAfterAnother)
{
    EXPECT_EQ(Open(), "MAIN MENU!! active: 1\n");
    EXPECT_EQ(GuiLog(), Log{"wav:navigate_40.wav"});
    // Tile i flies from row 20 to row 2.3 i in 0.25 + 0.1 i seconds.
    const struct {
        int tile;
        float rowsPerSecond;
        float targetRow;
    } kCases[] = {{0, -80.0f, 0.0f},
                  {1, -50.571429f, 2.3f},
                  {2, -34.222222f, 4.6f},
                  {3, -23.818182f, 6.9f},
                  {4, -16.615385f, 9.2f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.tile);
        auto* tile = dynamic_cast<GuiSendable*>(m_menu->GetMenu()->GetChild(c.tile).GetPtr());
        ASSERT_NE(tile, nullptr);
        float top = 0;
        float left = 0;
        tile->GetLocalPos(top, left);
        EXPECT_FLOAT_EQ(top, 20.0f);
        EXPECT_FLOAT_EQ(left, 0.0f);
        float columns = 0;
        float rows = 0;
        tile->GetVelocity(columns, rows);
        EXPECT_FLOAT_EQ(columns, 0.0f);
        EXPECT_NEAR(rows, c.rowsPerSecond, 1e-3);
    }
    for (int frame = 0; frame < 50; ++frame)
        Frame();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.tile);
        auto* tile = dynamic_cast<GuiSendable*>(m_menu->GetMenu()->GetChild(c.tile).GetPtr());
        float top = 0;
        float left = 0;
        tile->GetLocalPos(top, left);
        EXPECT_EQ(tile->GetStage(), 3);
        EXPECT_NEAR(top, c.targetRow, 1e-4);
        EXPECT_FLOAT_EQ(left, 0.0f);
    }
    // Leaving says so too.
    EXPECT_EQ(Printed([&] { m_engine->ChangeState("options", 1); }), "MAIN MENU!! active: 0\n");
}

TEST_F(EsPetMainMenuTest, EveryOpeningForgetsThePlayersOfTheGameBefore)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        m_engine->GetGameState()->AddPlayer(new PlayerInfo(0, "Ann", false, false));
        m_engine->GetGameState()->AddPlayer(new PlayerInfo(1, "demo", false, false));
        Open();
        EXPECT_EQ(m_engine->GetGameState()->GetNumPlayers(), 0);
        Printed([&] { m_engine->ChangeState("options", 1); });
    }
}

TEST_F(EsPetMainMenuTest, TwentySecondsWithoutAChoiceStartTheDemoCountedFromEachOpening)
{
    m_engine->RegisterEngineState("pet-demo", new RecordingState(&m_log, "pet-demo"));
    Open();
    // 10 s, away to the options and back: the count starts again.
    for (int frame = 0; frame < 250; ++frame)
        Frame();
    Printed([&] { m_engine->ChangeState("options", 1); });
    Open();
    for (int frame = 0; frame < 499; ++frame)
        Frame();
    EXPECT_EQ(Current(), EsPetMainMenu::kStateName);
    // The frame that takes the count past 20 s.
    Frame();
    Frame();
    EXPECT_EQ(Current(), "pet-demo");
}

TEST_F(EsPetMainMenuTest, WithoutADemoTheTimeOutLeavesTheMenuShowingAndSaysNothing)
{
    Open();
    std::string printed;
    for (int frame = 0; frame < 1600; ++frame)
        printed += Frame();
    EXPECT_EQ(Current(), EsPetMainMenu::kStateName);
    EXPECT_EQ(printed, "");
    EXPECT_FALSE(std::filesystem::exists(GetSaveDir() + "errors.txt"));
    // A demo registered later is started at the next time-out.
    m_engine->RegisterEngineState("pet-demo", new RecordingState(&m_log, "pet-demo"));
    for (int frame = 0; frame < 501 && Current() == EsPetMainMenu::kStateName; ++frame)
        Frame();
    EXPECT_EQ(Current(), "pet-demo");
}

TEST_F(EsPetMainMenuTest, PlayGoesToTheNameEntryWhileTheRosterIsEmptyAndToThePlayerChoiceOtherwise)
{
    Open();
    Choose(0);
    // A game of one player is set up, whose name is asked for first.
    EXPECT_EQ(Current(), "get-name");
    EXPECT_EQ(m_engine->GetGameState()->GetNumPlayers(), 1);
    EXPECT_EQ(m_choose->GetNumPlayers(), 1);
    EXPECT_EQ(m_getName->GetNumPlayers(), 1);
    EXPECT_EQ(m_getName->GetPlayerIndex(), 0);

    // A name saved by an earlier run: the menu reads the roster again.
    Open();
    PlayerNames saved;
    ASSERT_TRUE(saved.AddName("Ann"));
    ASSERT_TRUE(saved.Save());
    Choose(0);
    EXPECT_EQ(Current(), "choose-player");
    EXPECT_EQ(Singleton<PlayerNames>::Instance()->GetNumNames(), 1);
    EXPECT_EQ(m_engine->GetGameState()->GetNumPlayers(), 1);
    EXPECT_EQ(m_choose->GetNumPlayers(), 1);
}

// The shell's quit, as the test sees it.
int& QuitRequests()
{
    static int s_requests = 0;
    return s_requests;
}

void CountQuitRequest()
{
    ++QuitRequests();
}

TEST_F(EsPetMainMenuTest, PlayersOptionsQuitAndTheZooListDoWhatTheySay)
{
    Open();
    Choose(1);
    EXPECT_EQ(Current(), "player-maint");

    Open();
    m_engine->GetEngineState("options")->SetNextState("pet-title");
    Choose(2);
    EXPECT_EQ(Current(), "options");
    EXPECT_EQ(m_engine->GetEngineState("options")->GetNextState(), EsPetMainMenu::kStateName);

    Open();
    QuitRequests() = 0;
    m_engine->SetQuitRequester(&CountQuitRequest);
    Choose(3);
    EXPECT_EQ(QuitRequests(), 1);
    // The program's quit while the menu shows saves nothing and stays.
    Printed([&] { m_engine->OnQuit(); });
    EXPECT_EQ(Current(), EsPetMainMenu::kStateName);
    EXPECT_TRUE(std::filesystem::is_empty(GetSaveDir()) || !std::filesystem::exists(GetSaveDir()));

    Choose(4);
    EXPECT_EQ(Current(), "pet-list-zoos");
}

// Both menus refuse a menu file they cannot use, each with its own words
// and the file's name and line.
TEST(PetMenuFiles, AMenuFileThatCannotBeReadOrIsShortFailsTheLoad)
{
    const struct {
        const char* menu;
        const char* file;   // null: no file
        const char* reason;
    } kCases[] = {
        {"main", nullptr, "Couldn't open Main menu file"},
        {"pause", nullptr, "Couldn't open Pause menu file"},
        {"main", "", "Expected number of menu items."},
        {"main", "4\nPlay\nPlayers\n", "Failed to load menu text."},
        {"pause", "3\nResume\nOptions\nSave and leave\n", "Expected 5 items in the Pause menu file, found 3"},
        {"pause", "4\nResume\nOptions\nSave and leave\nAchievements\n",
         "Expected 5 items in the Pause menu file, found 4"},
        {"main", "4\nPlay\nPlayers\nOptions\nQuit\n", "Expected 5 items in the Main menu file, found 4"},
        {"main", "0\n", "Expected 5 items in the Main menu file, found 0"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.menu) + " " + (c.file ? c.file : "<no file>"));
        MenuFileFixture files;
        if (c.file)
            files.WriteMenu(c.menu, c.file);
        bool isLoaded = true;
        const std::string printed = Printed([&] { isLoaded = files.LoadMenu(c.menu); });
        EXPECT_FALSE(isLoaded);
        EXPECT_NE(printed.find(c.reason), std::string::npos) << printed;
    }
}

TEST(PetMenuFiles, FiveItemsOrMoreLoadAndTheSixthHasNoAction)
{
    for (const char* menu : {"main", "pause"}) {
        SCOPED_TRACE(menu);
        MenuFileFixture files;
        files.WriteMenu(menu, "6\nOne\nTwo\nThree\nFour\nFive\nSix\n");
        bool isLoaded = false;
        Printed([&] { isLoaded = files.LoadMenu(menu); });
        ASSERT_TRUE(isLoaded);
        GuiMenu* loaded = files.Menu(menu);
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->GetNumChildren(), 6);
        // The sixth tile does nothing when chosen: the screen stays.
        files.Open(menu);
        loaded->GetChild(5)->ExecuteCommand();
        EXPECT_EQ(CurrentStateName(*files.Engine()), files.StateName(menu));
    }
}

}
}
