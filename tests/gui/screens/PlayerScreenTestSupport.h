/*
 * Gives tests of the player-name screens a ready engine, a roster and a log to compare against.
 * SetUp adds fonts and strings to the text-screen fixture, registers and loads each screen, and
 * plugs a noting hook into the shared roster. A test can then write a roster file, open a screen,
 * send it keys or pasted text, and check the state log, the hook's notes and the file as read
 * back. The roster and the done and back states are not part of the fixture object, so TearDown
 * has to put them back.
 */
#pragma once
#include "foundation/core/Singleton.h"
#include "foundation/files/FileSystem.h"
#include "foundation/files/Localise.h"
#include "engine/core/GameState.h"
#include "engine/core/PlayerInfo.h"
#include "engine/messages/SpecialEvent.h"
#include "scene/text/FontManager.h"
#include "gui/players/PlayerNames.h"
#include "gui/screens/EngineStateChoosePlayer.h"
#include "gui/screens/EngineStateGetPlayerName.h"
#include "gui/screens/EngineStatePlayerDelete.h"
#include "gui/screens/EngineStatePlayerEdit.h"
#include "gui/screens/EngineStatePlayerMaint.h"
#include "tests/gui/screens/TextScreenTestSupport.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Tovu {

// Notes each call of the roster's hook with what the roster file held then.
class NotingHook : public GameSpecificEditDelete {
public:
    void RenamePlayer(const std::string& oldName, const std::string& newName) override
    {
        calls.push_back("rename " + oldName + " " + newName);
        // Reading the file during the call shows whether the roster had been saved before the hook
        // ran or not.
        rosterAtCall.push_back(ReadRosterFile());
    }
    void DeletePlayer(const std::string& name) override
    {
        calls.push_back("delete " + name);
        rosterAtCall.push_back(ReadRosterFile());
    }
    // Leaves no entry in calls; a test sets refusal to choose the answer.
    std::string CheckRename(const std::string&, const std::string&) override { return refusal; }
    static std::string ReadRosterFile()
    {
        // A file that does not open gives an empty string, just as an empty file does.
        std::ifstream in(PlayerNames::GetFileName(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // Grows in step with rosterAtCall: entry i of one belongs to entry i of the other.
    std::vector<std::string> calls;
    std::vector<std::string> rosterAtCall;
    // What CheckRename answers: empty lets every rename go.
    std::string refusal;
};

// The player-name screens and the choose-player screen over the build's
// data, registered under their names, with recording states registered
// under the names of the states they lead to ("pet-main-menu", the done
// state "pet-start" and the back state "pet-title"); the roster in the
// test's save folder.
class PlayerScreenTest : public TextScreenTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function, so it is checked here
        // to stop this one as well.
        ASSERT_NO_FATAL_FAILURE(TextScreenTest::SetUp());
        Printed([] { ASSERT_TRUE(Singleton<FontManager>::Instance()->Init()); });
        ASSERT_TRUE(LoadLocaliseStringTable("english.txt"));
        m_engine->SetViewport(640, 480);
        m_engine->RegisterEngineState("pet-main-menu", m_mainMenu = new RecordingState(&m_log, "pet-main-menu"));
        m_engine->RegisterEngineState("pet-start", m_start = new RecordingState(&m_log, "pet-start"));
        m_engine->RegisterEngineState("pet-title", m_title = new RecordingState(&m_log, "pet-title"));
        m_engine->RegisterEngineState(EngineStateChoosePlayer::kStateName, m_choose = new EngineStateChoosePlayer);
        m_engine->RegisterEngineState(EngineStateGetPlayerName::kStateName, m_getName = new EngineStateGetPlayerName);
        m_engine->RegisterEngineState(EngineStatePlayerMaint::kStateName, m_maint = new EngineStatePlayerMaint);
        m_engine->RegisterEngineState(EngineStatePlayerDelete::kStateName, m_delete = new EngineStatePlayerDelete);
        m_engine->RegisterEngineState(EngineStatePlayerEdit::kStateName, m_edit = new EngineStatePlayerEdit);
        for (EngineState* screen : std::vector<EngineState*>{m_choose, m_getName, m_maint, m_delete, m_edit}) {
            // The result is carried out of the lambda because ASSERT_TRUE inside it would leave
            // only the lambda, not SetUp. Loading must also print nothing.
            bool isLoaded = false;
            EXPECT_EQ(Printed([&] { isLoaded = screen->Load(); }), "");
            ASSERT_TRUE(isLoaded);
        }
        EngineStateChoosePlayer::SetDoneState("pet-start");
        EngineStateChoosePlayer::SetBackState("pet-title");
        // The fixture shares the hook with the roster, so its notes can still be read through
        // m_hook.
        Roster()->SetEditDeleteHook(m_hook = new NotingHook);
    }
    void TearDown() override
    {
        EngineStateChoosePlayer::SetDoneState("");
        EngineStateChoosePlayer::SetBackState("");
        // A hook left in the shared roster would still be called in later tests.
        Roster()->SetEditDeleteHook(SharedPtr<GameSpecificEditDelete>());
        Roster()->Load();
        Singleton<FontManager>::Destroy();
        TextScreenTest::TearDown();
    }

    static PlayerNames* Roster() { return Singleton<PlayerNames>::Instance(); }
    // Writes the roster file with the names (ids 1, 2, ...).
    static void WriteRoster(const std::vector<std::string>& names)
    {
        // All names come first, then all ids: Ann and Bob give the version lines, a blank line,
        // then 2, Ann, Bob, 1, 2.
        std::string text = "// File version\n11\n\n" + std::to_string(names.size()) + "\n";
        for (const std::string& name : names)
            text += name + "\n";
        for (size_t i = 0; i < names.size(); ++i)
            text += std::to_string(i + 1) + "\n";
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return. The shared roster is not told; it has to be loaded to see these names.
        std::ofstream(PlayerNames::GetFileName(), std::ios::binary) << text;
    }
    // The names of the roster file as the next start reads them.
    static std::vector<std::string> RosterOnDisk()
    {
        // A separate object reads the file, so changes held only in the shared roster do not show
        // up.
        PlayerNames roster;
        roster.Load();
        std::vector<std::string> names;
        for (int i = 0; i < roster.GetNumNames(); ++i)
            names.push_back(roster.GetName(i));
        return names;
    }
    EngineState* Current() const { return m_engine->GetCurrentState().GetPtr(); }
    void Open(EngineState* screen, const char* name)
    {
        m_engine->ChangeState(name, 1);
        ASSERT_EQ(Current(), screen);
    }
    // Each character as a key press and release, as the keyboard gives it.
    static void Type(EngineState* screen, const std::string& keys)
    {
        // Keys go straight to the given screen, not through the engine, so the rest of the text
        // still reaches it after a key that changes the state.
        for (const char key : keys) {
            screen->OnKey(key, true);
            screen->OnKey(key, false);
        }
    }
    static void Paste(EngineState* screen, const std::string& text)
    {
        SpecialEventPaste paste(text);
        screen->OnSpecialEvent(&paste);
    }
    std::string PlayerName(int index) const { return m_engine->GetGameState()->GetPlayer(index)->GetName(); }

    RecordingState* m_mainMenu = nullptr;   // the screens are owned by the engine
    RecordingState* m_start = nullptr;
    RecordingState* m_title = nullptr;
    EngineStateChoosePlayer* m_choose = nullptr;
    EngineStateGetPlayerName* m_getName = nullptr;
    EngineStatePlayerMaint* m_maint = nullptr;
    EngineStatePlayerDelete* m_delete = nullptr;
    EngineStatePlayerEdit* m_edit = nullptr;
    SharedPtr<NotingHook> m_hook;
    // Shared by the three recording states, so their entries stand in the order the calls came.
    std::vector<std::string> m_log;
};

}
