/*
 * Tests the main menu: where its buttons stand for each configuration, which screen a button
 * opens, when the menu times out and how loading fails. The fixture writes button files and
 * pictures to a folder of its own and makes that the file root. A test then sets the
 * configuration, calls MakeMenu to load and enter a menu, and runs button commands. After a
 * command has led to another screen, the test must change back to "main-menu" by hand before the
 * next one.
 */
#include "gui/screens/EsMainMenu.h"

#include "gui/elements/GuiElement.h"
#include "gui/screens/EngineStateOptions.h"
#include "tests/gui/screens/PlayerScreenTestSupport.h"
#include "tests/support/SceneTestFiles.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// A button record of the test's own: one opaque face, no alpha.
const char* const kButtonFile = "// File version\n11\n1\nface.bmp\n0\n4\n1\n0\n0\n";

// Load needs all seven, even for buttons that the configuration keeps from being drawn.
const char* const kButtonFiles[] = {"lusk-1p-button.txt",        "lusk-2p-button.txt",
                                    "vant-prac-button.txt",      "vant-online-button.txt",
                                    "menu-quit-button.txt",      "menu-options-button.txt",
                                    "menu-edit-names-button.txt"};

// The quit requester is a plain function with no fixture to write to, so the count is a global
// that SetUp resets for each test.
int s_quitRequests = 0;

void CountQuitRequest()
{
    ++s_quitRequests;
}

// The engine's main menu over button files of the test's own (no game
// ships them), beside the real player screens and an options screen; the
// title is a recording state.
class EsMainMenuTest : public PlayerScreenTest {
protected:
    void SetUp() override
    {
        // The options state and the quit requester are set on the engine of the inherited fixture,
        // so that SetUp runs first; the macro stops here if it fails fatally.
        ASSERT_NO_FATAL_FAILURE(PlayerScreenTest::SetUp());
        for (const char* name : kButtonFiles)
            m_files.Write(name, kButtonFile);
        m_files.Write("face.bmp", SolidBmp(8, 8, {200, 120, 40}));
        m_files.Write("wh8.bmp", SolidBmp(8, 8, {255, 255, 255}));
        // No archive opens under this name, so the records and pictures come from the plain files
        // under the root set next.
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot(m_files.Path(), "/");
        m_engine->RegisterEngineState(EngineStateOptions::kStateName, m_options = new EngineStateOptions);
        s_quitRequests = 0;
        m_engine->SetQuitRequester(CountQuitRequest);
    }
    // A menu loaded with the configuration as it stands now.
    void MakeMenu()
    {
        // Each call registers a new menu under the same name, and m_menu points to the newest. An
        // ASSERT leaves only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to
        // stop as well.
        m_menu = new EsMainMenu;
        m_engine->RegisterEngineState("main-menu", m_menu);
        bool isLoaded = false;
        EXPECT_EQ(Printed([&] { isLoaded = m_menu->Load(); }), "");
        ASSERT_TRUE(isLoaded);
        m_engine->ChangeState("main-menu", 1);
        ASSERT_EQ(Current(), m_menu);
    }
    // Checks the column on the way, since the buttons share a left edge at 9 however many are
    // drawn.
    float Row(EsMainMenu::Button button) const
    {
        float top = 0.0f;
        float left = 0.0f;
        m_menu->GetButton(button)->GetAbsPos(top, left);
        EXPECT_FLOAT_EQ(left, 9.0f);
        return top;
    }
    // Runs the command without the mouse, so it also reaches buttons that are not drawn, such as
    // Practise.
    void Click(EsMainMenu::Button button) { m_menu->GetButton(button)->ExecuteCommand(); }
    // The button faces the menu's 2-D pass draws.
    int FacesDrawn()
    {
        m_gl->ClearCalls();
        m_menu->Draw2d();
        // The test's button record has a single face and no caption, so one quad stands for one
        // button.
        return int(GlCallsOf("DrawQuad").size());
    }

    TestTempDir m_files;
    EsMainMenu* m_menu = nullptr;   // owned by the engine
    EngineStateOptions* m_options = nullptr;
};

TEST_F(EsMainMenuTest, WithTheDefaultsFourButtonsStandInAColumnAtColumnNine)
{
    ASSERT_NO_FATAL_FAILURE(MakeMenu());
    // Tops are 1.8 apart, 1.5 of button and 0.3 of gap: 3.8, 5.6, 7.4, 9.2. Their middle is (3.8 +
    // 9.2) / 2 = 6.5.
    EXPECT_FLOAT_EQ(Row(EsMainMenu::OnePlayer), 3.8f);
    EXPECT_FLOAT_EQ(Row(EsMainMenu::Options), 5.6f);
    EXPECT_FLOAT_EQ(Row(EsMainMenu::EditNames), 7.4f);
    EXPECT_FLOAT_EQ(Row(EsMainMenu::Quit), 9.2f);
    // Practise has a place one step above the first button, 3.8 - 1.8 = 2.0, although it is not
    // drawn.
    EXPECT_FLOAT_EQ(Row(EsMainMenu::Practise), 2.0f);
    EXPECT_FLOAT_EQ(m_menu->GetButton(EsMainMenu::OnePlayer)->GetWidth(), 7.0f);
    EXPECT_FLOAT_EQ(m_menu->GetButton(EsMainMenu::OnePlayer)->GetHeight(), 1.5f);
    // One player, quit, options and edit names; practise is never drawn.
    EXPECT_EQ(FacesDrawn(), 4);
}

TEST_F(EsMainMenuTest, TheOptionalButtonsMoveTheColumnUpByHalfARowEach)
{
    const struct {
        const char* twoPlayers;
        const char* online;
        std::vector<std::pair<EsMainMenu::Button, float>> rows;
        int faces;
    } kCases[] = {
        {"y", "n", {{EsMainMenu::OnePlayer, 2.9f}, {EsMainMenu::TwoPlayers, 4.7f}, {EsMainMenu::Options, 6.5f},
                    {EsMainMenu::EditNames, 8.3f}, {EsMainMenu::Quit, 10.1f}}, 5},
        {"y", "y", {{EsMainMenu::OnePlayer, 2.0f}, {EsMainMenu::TwoPlayers, 3.8f},
                    {EsMainMenu::TwoPlayersOnline, 5.6f}, {EsMainMenu::Options, 7.4f},
                    {EsMainMenu::EditNames, 9.2f}, {EsMainMenu::Quit, 11.0f}}, 6},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.twoPlayers) + c.online);
        // Both values must be set before MakeMenu, which loads the menu with them.
        m_engine->SetConfigValue("two-player-allowed", c.twoPlayers);
        m_engine->SetConfigValue("two-player-online-allowed", c.online);
        ASSERT_NO_FATAL_FAILURE(MakeMenu());
        // An added button moves the first one up by 0.9, half of the 1.8 step, so the middle
        // stays: (2.9 + 10.1) / 2 and (2.0 + 11.0) / 2 are both 6.5.
        for (const auto& row : c.rows) {
            SCOPED_TRACE(row.first);
            EXPECT_NEAR(Row(row.first), row.second, 1e-5);
        }
        EXPECT_EQ(FacesDrawn(), c.faces);
        // Leaves the menu first, so that the next pass does not replace the current state.
        m_engine->ChangeState("pet-main-menu", 1);
    }
}

TEST_F(EsMainMenuTest, OnePlayerChoosesFromTheRosterOrEntersTheFirstName)
{
    ASSERT_NO_FATAL_FAILURE(MakeMenu());
    WriteRoster({});
    Click(EsMainMenu::OnePlayer);
    ASSERT_EQ(Current(), m_getName);
    EXPECT_EQ(m_getName->GetPlayerIndex(), 0);
    EXPECT_EQ(m_getName->GetNumPlayers(), 1);
    EXPECT_EQ(m_engine->GetGameState()->GetNumPlayers(), 1);

    m_engine->ChangeState("main-menu", 1);
    // The roster changes under a menu that is already loaded, so the choice between entering and
    // choosing a name is made at the click.
    WriteRoster({"ann"});
    Click(EsMainMenu::Practise);
    EXPECT_EQ(Current(), m_choose);
    EXPECT_EQ(m_choose->GetNumPlayers(), 1);
}

TEST_F(EsMainMenuTest, TwoPlayersAlwaysGoToChoosePlayer)
{
    ASSERT_NO_FATAL_FAILURE(MakeMenu());
    for (const EsMainMenu::Button button : {EsMainMenu::TwoPlayers, EsMainMenu::TwoPlayersOnline}) {
        SCOPED_TRACE(button);
        // An empty roster is the telling case: one player would be sent to enter a name, two still
        // go to choose.
        WriteRoster({});
        Click(button);
        EXPECT_EQ(Current(), m_choose);
        EXPECT_EQ(m_choose->GetNumPlayers(), 2);
        EXPECT_EQ(m_engine->GetGameState()->GetNumPlayers(), 2);
        // The count also reaches the name-entry screen, although that is not the one that opens.
        EXPECT_EQ(m_getName->GetNumPlayers(), 2);
        m_engine->ChangeState("main-menu", 1);
    }
}

TEST_F(EsMainMenuTest, OptionsEditNamesAndQuit)
{
    ASSERT_NO_FATAL_FAILURE(MakeMenu());
    Click(EsMainMenu::Options);
    EXPECT_EQ(Current(), m_options);
    // The options screen returns to the fixed name "pet-main-menu", not to "main-menu", under
    // which this menu is registered here.
    EXPECT_EQ(m_options->GetNextState(), "pet-main-menu");
    m_engine->ChangeState("main-menu", 1);
    Click(EsMainMenu::EditNames);
    EXPECT_EQ(Current(), m_maint);
    m_engine->ChangeState("main-menu", 1);
    Click(EsMainMenu::Quit);
    // SetUp installed CountQuitRequest, so the quit ends there and the test goes on.
    EXPECT_EQ(s_quitRequests, 1);
}

TEST_F(EsMainMenuTest, AfterThirtySecondsTheMenuGoesBackToTheTitle)
{
    ASSERT_NO_FATAL_FAILURE(MakeMenu());
    // 29.96 seconds of frames keep the menu; the next ones leave it.
    for (int frame = 0; frame < 749; ++frame) {
        Step(0.04);
        m_menu->Update();
    }
    EXPECT_EQ(Current(), m_menu);
    // Frame 750 lands on 30 seconds itself, where rounding could go either way; the second frame,
    // at 30.04, is clearly past it.
    for (int frame = 0; frame < 2; ++frame) {
        Step(0.04);
        m_menu->Update();
    }
    EXPECT_EQ(Current(), m_title);
}

TEST_F(EsMainMenuTest, LoadStopsAtTheFirstMissingButtonWithItsMessage)
{
    const struct {
        const char* file;
        const char* message;
    } kCases[] = {
        {"lusk-1p-button.txt", "Failed to load one player button."},
        {"lusk-2p-button.txt", "Failed to load two player button."},
        {"vant-prac-button.txt", "Failed to load one player practise button."},
        {"vant-online-button.txt", "Failed to load two player online button."},
        {"menu-quit-button.txt", "Failed to load menu quit button."},
        {"menu-options-button.txt", "Failed to load main menu options button"},
        {"menu-edit-names-button.txt", "Failed to load main menu edit names button"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        // One file is taken away at a time and put back at the end of the pass, so the message can
        // only belong to this one.
        std::remove((m_files.Path() + c.file).c_str());
        EsMainMenu menu;
        // Starts as true, so the check passes only if Load really returns false.
        bool isLoaded = true;
        const std::string printed = Printed([&] { isLoaded = menu.Load(); });
        EXPECT_FALSE(isLoaded);
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        m_files.Write(c.file, kButtonFile);
    }
    // Without its background the menu fails before any button.
    std::remove((m_files.Path() + "wh8.bmp").c_str());
    // Earlier loads may have left the picture in a cache, and Load could then succeed with no file
    // on disk.
    ClearSceneCaches();
    EsMainMenu menu;
    EXPECT_FALSE(menu.Load());
    // The button is still null, which shows that the background is loaded first.
    EXPECT_EQ(menu.GetButton(EsMainMenu::OnePlayer), nullptr);
}

}
}
