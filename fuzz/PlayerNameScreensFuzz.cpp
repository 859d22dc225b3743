// Feeds arbitrary bytes to the player-name screens: the first byte is the
// length n of a roster planted as "playernames.cfg" (its text after the
// version lines is the next n bytes), the rest a stream of input to the
// name entry ("get-name"), the name editor ("player-edit") and the screens
// around them. Each byte is a key pressed and released, except:
//   0xF0 n  the n bytes after it are pasted
//   0xF1    left arrow          0xF2    right arrow
//   0xF3    the OK button       0xF4    the cancel button
//   0xF5 k  the editor opened on roster name k, as the player list does
//   0xF6 k  a new game of 1 + k % 2 players on the name entry
//   0xF7    the space bar
//   0xF8 x y  a click at (x, y) scaled to the 640 by 480 window
//   0xF9 k  roster name k deleted through the delete question
//   0xFA k  the choose-player screen opened and its button k % 4 chosen
// The game's own hook moves and removes the players' files. After every
// input the entered text holds only letters, digits and spaces and stays
// within the maximum + 1; after the stream the roster on disk holds only
// valid names and loads back as it saves, no file exists outside the save
// folder, and the file beside the folder the names aim at is untouched.
#include "foundation/core/Singleton.h"
#include "foundation/files/FileSystem.h"
#include "foundation/sound/SoundPlayer.h"
#include "engine/core/GameConfig.h"
#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"
#include "engine/messages/SpecialEvent.h"
#include "scene/text/FontManager.h"
#include "fuzz/MenuFuzzSupport.h"
#include "gui/containers/GuiComposite.h"
#include "gui/containers/GuiLayout.h"
#include "gui/containers/GuiMenu.h"
#include "gui/elements/GuiElement.h"
#include "gui/players/PlayerNames.h"
#include "gui/screens/EngineStateChoosePlayer.h"
#include "gui/screens/EngineStateGetPlayerName.h"
#include "gui/screens/EngineStatePlayerDelete.h"
#include "gui/screens/EngineStatePlayerEdit.h"
#include "gui/screens/EngineStatePlayerMaint.h"
#include "zoo/progress/PetPlayerNameEditDelete.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace Tovu;

constexpr int kMaxLength = 70;
const char* const kOutsideText = "not a player's\n";

EngineStateGetPlayerName* s_getName = nullptr;   // owned by the engine
EngineStatePlayerEdit* s_edit = nullptr;
EngineStatePlayerDelete* s_delete = nullptr;
EngineStateChoosePlayer* s_choose = nullptr;
std::string s_dataHome;

std::string TextButton(const std::string& place, const std::string& text)
{
    return "0\n" + place + "\n" + text + "\n" + kGameFontName + "\n1\n";
}

void WriteScreenFiles()
{
    fuzz::WriteGameFont();
    const std::string head = "// File version\n11\n";
    fuzz::WriteData("layout-player-get-name.txt", head + "2\ngui-text-button\nok-button\n" +
                                                      TextButton("4.5\n1.5\n7\n14", "OK") +
                                                      "gui-text-button\ncancel-button\n" +
                                                      TextButton("4.5\n1.5\n12.5\n14", "Cancel"));
    fuzz::WriteData("player-edit-ok-button.txt", head + TextButton("4.5\n1.5\n7\n12", "OK"));
    fuzz::WriteData("player-edit-cancel-button.txt", head + TextButton("4.5\n1.5\n12.5\n12", "Cancel"));
    for (const char* name : {"choose-player-cancel-button.txt", "player-delete-button.txt", "player-name-button.txt",
                             "player-name-edit-button.txt", "player-name-delete-button.txt", "cancel-button.txt"})
        fuzz::WriteData(name, head + TextButton("11\n2\n0\n0", "button"));
}

template <class Screen>
Screen* AddScreen(const char* name)
{
    Screen* screen = new Screen;
    Singleton<SingleEngine>::Instance()->RegisterEngineState(name, screen);
    if (!screen->Load())
        std::abort();
    return screen;
}

void SetUpScreens()
{
    fuzz::SetUpSceneFuzzing();
    WriteScreenFiles();
    // A save folder of the fuzzer's own beneath a folder that also holds
    // the file a name like "../x" would reach; in memory where there is a
    // tmpfs, as the roster is flushed to the disk at every save.
    std::string pattern =
        access("/dev/shm", W_OK) == 0 ? "/dev/shm/tovu-fuzz-XXXXXX" : "/tmp/tovu-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()))
        std::abort();
    s_dataHome = pattern;
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(s_dataHome, error);
    });
    setenv("XDG_DATA_HOME", s_dataHome.c_str(), 1);
    ForgetSaveDir();
    // The main menu, the done and the back state.
    fuzz::SetUpMenuEngine({"pet-main-menu", "pet-start", "pet-title"});
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->SetConfigValue("file_bg", "t.bmp");
    engine->SetConfigValue("cursor_solid", "c.comp");
    engine->SetConfigValue("enter-text-max", std::to_string(kMaxLength).c_str());
    s_choose = AddScreen<EngineStateChoosePlayer>(EngineStateChoosePlayer::kStateName);
    s_getName = AddScreen<EngineStateGetPlayerName>(EngineStateGetPlayerName::kStateName);
    AddScreen<EngineStatePlayerMaint>(EngineStatePlayerMaint::kStateName);
    s_delete = AddScreen<EngineStatePlayerDelete>(EngineStatePlayerDelete::kStateName);
    s_edit = AddScreen<EngineStatePlayerEdit>(EngineStatePlayerEdit::kStateName);
    EngineStateChoosePlayer::SetDoneState("pet-start");
    EngineStateChoosePlayer::SetBackState("pet-title");
    Singleton<PlayerNames>::Instance()->SetEditDeleteHook(
        SharedPtr<GameSpecificEditDelete>(new PetPlayerNameEditDelete));
}

EngineState* Current()
{
    return Singleton<SingleEngine>::Instance()->GetCurrentState().GetPtr();
}

// What can be typed; the name editor also starts with the roster's name,
// which a name written into the roster by hand may hold characters beyond
// those of (whatever keeps its files in the save folder).
void CheckEntry(const EngineStateEnterText& entry, bool mayHoldRosterCharacters)
{
    const std::string& text = entry.GetEnteredText();
    if (static_cast<int>(text.size()) > kMaxLength + 1)
        std::abort();
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        const bool isRosterCharacter = byte >= 0x20 && byte != 0x7f && c != '/' && c != '\\';
        if (!EngineStateEnterText::IsEnterable(c) && !(mayHoldRosterCharacters && isRosterCharacter))
            std::abort();
    }
    if (entry.GetCursor() < 0 || entry.GetCursor() > static_cast<int>(text.size()))
        std::abort();
}

// The roster name at k modulo the count, or empty.
std::string RosterName(uint8_t k)
{
    PlayerNames* roster = Singleton<PlayerNames>::Instance();
    roster->Load();
    if (roster->GetNumNames() == 0)
        return std::string();
    return roster->GetName(k % roster->GetNumNames());
}

void ClickButton(bool isOk)
{
    if (Current() == s_getName) {
        s_getName->GetLayout()->GetElementByName(isOk ? "ok-button" : "cancel-button")->ExecuteCommand();
    } else if (Current() == s_edit) {
        s_edit->GetButtons()->GetChild(isOk ? 0 : 1)->ExecuteCommand();
    }
}

void Click(EngineState* screen, int x, int y)
{
    MouseX = x;
    MouseY = y;
    screen->Draw2d();
    screen->OnMouseButton(true, false, false);
    screen->Draw2d();
    screen->OnMouseButton(false, false, false);
}

void CheckFolders()
{
    // Only the save folder beside the planted file, and only files in it.
    if (!std::filesystem::exists(s_dataHome + "/x"))
        std::abort();
    for (const auto& entry : std::filesystem::directory_iterator(s_dataHome)) {
        const std::string name = entry.path().filename().string();
        if (name == "x") {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (text != kOutsideText)
                std::abort();
        } else if (entry.path().string() + "/" != GetSaveDir()) {
            std::abort();
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(GetSaveDir())) {
        if (!entry.is_regular_file())
            std::abort();
    }
    // The roster holds names it may keep only and loads back as it saves.
    PlayerNames first;
    first.Load();
    for (int i = 0; i < first.GetNumNames(); ++i) {
        if (!IsKeepablePlayerName(first.GetName(i)))
            std::abort();
    }
    if (!first.Save())
        std::abort();
    PlayerNames second;
    second.Load();
    if (second.GetNumNames() != first.GetNumNames())
        std::abort();
    for (int i = 0; i < first.GetNumNames(); ++i) {
        if (second.GetName(i) != first.GetName(i) || second.GetIdByIndex(i) != first.GetIdByIndex(i))
            std::abort();
    }
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetUpScreens();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->ChangeState("pet-main-menu", 1);
    // A fresh save folder: the planted roster, ann's zoo, and the file a
    // name leaving the folder would reach.
    std::filesystem::remove_all(s_dataHome);
    std::filesystem::create_directories(GetSaveDir());
    std::ofstream(s_dataHome + "/x", std::ios::binary) << kOutsideText;
    std::ofstream(GetSaveDir() + "ann.tovu2", std::ios::binary) << "ann's zoo\n";
    size_t i = 1;
    const size_t rosterSize = std::min<size_t>(data[0], size - 1);
    std::ofstream(PlayerNames::GetFileName(), std::ios::binary)
        << "// File version\n11\n\n" << std::string(reinterpret_cast<const char*>(data + i), rosterSize);
    i += rosterSize;
    Singleton<PlayerNames>::Instance()->Load();
    s_choose->SetNumPlayers(1);
    engine->ChangeState(EngineStateGetPlayerName::kStateName, 1);

    while (i < size) {
        const uint8_t byte = data[i++];
        const uint8_t next = i < size ? data[i] : 0;
        EngineState* screen = Current();
        switch (byte) {
        case 0xF0: {
            const size_t length = i < size ? data[i++] : 0;
            const size_t taken = std::min(length, size - i);
            SpecialEventPaste paste(std::string(reinterpret_cast<const char*>(data + i), taken));
            screen->OnSpecialEvent(&paste);
            i += taken;
            break;
        }
        case 0xF1: screen->OnLeft(true); break;
        case 0xF2: screen->OnRight(true); break;
        case 0xF3: ClickButton(true); break;
        case 0xF4: ClickButton(false); break;
        case 0xF5: {
            ++i;
            const std::string name = RosterName(next);
            if (!name.empty()) {
                engine->ChangeState(EngineStatePlayerEdit::kStateName, 1);
                s_edit->SetName(name);
            }
            break;
        }
        case 0xF6:
            ++i;
            s_choose->SetNumPlayers(1 + next % 2);
            engine->ChangeState(EngineStateGetPlayerName::kStateName, 1);
            break;
        case 0xF7:
            screen->OnButton1(true);
            screen->OnButton1(false);
            break;
        case 0xF8: {
            const int x = next * 640 / 256;
            const int y = (i + 1 < size ? data[i + 1] : 0) * 480 / 256;
            i += 2;
            Click(screen, x, y);
            break;
        }
        case 0xF9: {
            ++i;
            const std::string name = RosterName(next);
            if (!name.empty()) {
                engine->ChangeState(EngineStatePlayerDelete::kStateName, 1);
                s_delete->SetName(name);
                s_delete->DoDelete();
            }
            break;
        }
        case 0xFA:
            ++i;
            engine->ChangeState(EngineStateChoosePlayer::kStateName, 1);
            s_choose->OnPlayerSelected(next % 4);
            break;
        default:
            screen->OnKey(static_cast<char>(byte), true);
            screen->OnKey(static_cast<char>(byte), false);
            break;
        }
        if (Current() == s_getName)
            CheckEntry(*s_getName, false);
        if (Current() == s_edit)
            CheckEntry(*s_edit, true);
    }
    CheckFolders();
    return 0;
}
