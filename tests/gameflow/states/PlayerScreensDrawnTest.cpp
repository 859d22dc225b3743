// The choose-player screen, the player-name screens and the engine's own
// main and pause menus drawn for real on a hidden window over the build's
// data, in the pet game's look, and clicked where their buttons are drawn.
// The frames go into the build folder ("choose-player-640x480.png" and the
// like).
#include "gui/screens/EngineStateChoosePlayer.h"
#include "gui/screens/EngineStateGetPlayerName.h"
#include "gui/screens/EngineStatePlayerDelete.h"
#include "gui/screens/EngineStatePlayerEdit.h"
#include "gui/screens/EngineStatePlayerMaint.h"
#include "gui/screens/EnginePaused.h"
#include "gui/screens/EsMainMenu.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/Localise.h"
#include "foundation/sound/SoundPlayer.h"
#include "engine/core/GameState.h"
#include "engine/core/PictureFit.h"
#include "engine/core/PlayerInfo.h"
#include "engine/core/SingleEngine.h"
#include "scene/sprites/OverlayCells.h"
#include "gui/players/PlayerNames.h"
#include "gui/styles/ScreenStyle.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "zoo/progress/PetPlayerNameEditDelete.h"
#include "gameflow/styles/PetStyle.h"
#include "tests/gameflow/states/ZooOverlaySupport.h"
#include "tests/support/DrawnDemoTest.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr double kFrameSeconds = 1.0 / 25;

struct WindowPoint {
    int x = 0;
    int y = 0;   // from the top, as the mouse counts
};

struct WindowSize {
    int width;
    int height;
};

// The screens registered under their names, recording states registered
// under the names of the states they lead to, the pet game's look and its
// hook for the players' files; the roster in the test's save folder.
class PlayerScreensDrawn : public DrawnDemoTest, public testing::WithParamInterface<WindowSize> {
protected:
    PlayerScreensDrawn() : DrawnDemoTest(GetParam().width, GetParam().height, kFrameSeconds) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BeginDemo());
        ASSERT_NO_FATAL_FAILURE(OpenDemoData());
        ASSERT_TRUE(LoadDataFonts());
        ASSERT_TRUE(LoadLocaliseStringTable("english.txt"));
        m_isFrameOutputHidden = true;
        m_player = new SoundPlayer;
        m_engine->SetSoundPlayer(m_player);
        m_engine->GetGameState()->SetFileName("gs.cfg");
        m_engine->GetGameState()->SetDefaults();
        SharedPtr<PetStyle> style(new PetStyle);
        Printed([&] { style->Load(); });
        SetScreenStyle(style);
        m_engine->SetTime(0.0);
        m_engine->OnMousePos(-100, -100);
        for (const char* name : {"pet-main-menu", "pet-start", "pet-title", "pet-main"}) {
            m_recordingStates.push_back(new RecordingState(&m_log, name));
            m_engine->RegisterEngineState(name, m_recordingStates.back());
        }
        m_engine->RegisterEngineState(EngineStateChoosePlayer::kStateName, m_choose = new EngineStateChoosePlayer);
        m_engine->RegisterEngineState(EngineStateGetPlayerName::kStateName, m_getName = new EngineStateGetPlayerName);
        m_engine->RegisterEngineState(EngineStatePlayerMaint::kStateName, m_maint = new EngineStatePlayerMaint);
        m_engine->RegisterEngineState(EngineStatePlayerDelete::kStateName, m_delete = new EngineStatePlayerDelete);
        m_engine->RegisterEngineState(EngineStatePlayerEdit::kStateName, m_edit = new EngineStatePlayerEdit);
        for (EngineState* screen : std::vector<EngineState*>{m_choose, m_getName, m_maint, m_delete, m_edit})
            EXPECT_EQ(Printed([&] { ASSERT_TRUE(screen->Load()); }), "");
        EngineStateChoosePlayer::SetDoneState("pet-start");
        EngineStateChoosePlayer::SetBackState("pet-title");
        Singleton<PlayerNames>::Instance()->SetEditDeleteHook(
            SharedPtr<GameSpecificEditDelete>(new PetPlayerNameEditDelete));
    }
    void TearDown() override
    {
        EngineStateChoosePlayer::SetDoneState("");
        EngineStateChoosePlayer::SetBackState("");
        Singleton<PlayerNames>::Instance()->SetEditDeleteHook(SharedPtr<GameSpecificEditDelete>());
        Singleton<PlayerNames>::Instance()->Load();
        m_engine->OnMousePos(-1000, -1000);
        SetScreenStyle(SharedPtr<ScreenStyle>());
        m_engine->SetSoundPlayer(SharedPtr<SoundPlayer>());
        ReleaseZooOverlay();
        CloseDemoData();
    }

    int Width() const { return GetParam().width; }
    int Height() const { return GetParam().height; }
    std::string PictureName(const std::string& screen) const
    {
        return screen + "-" + std::to_string(Width()) + "x" + std::to_string(Height()) + ".png";
    }
    // Where the overlay's cell point (row, column) shows in the window.
    WindowPoint AtCell(float row, float column) const
    {
        const PictureRect picture = m_engine->GetPicture();
        double fromLeft = 0.0;
        double fromTop = 0.0;
        OverlayCellInPicture(row, column, fromLeft, fromTop);
        return {picture.x + int(fromLeft * picture.width), picture.TopIn(Height()) + int(fromTop * picture.height)};
    }
    const unsigned char* Pixel(const std::vector<unsigned char>& frame, WindowPoint at) const
    {
        return &frame[(size_t(Height() - 1 - at.y) * size_t(Width()) + size_t(at.x)) * 3];
    }
    // The frame drawn without the screen style: the screen's own drawing.
    std::vector<unsigned char> PlainFrame()
    {
        const SharedPtr<ScreenStyle> style = GetScreenStyle();
        SetScreenStyle(SharedPtr<ScreenStyle>());
        std::vector<unsigned char> frame = DrawFrame();
        SetScreenStyle(style);
        return frame;
    }
    // Whether a button face is drawn at the point of a frame without the
    // style: the blue face, not the white left behind it.
    bool IsFaceAt(const std::vector<unsigned char>& plain, WindowPoint at) const
    {
        const unsigned char* p = Pixel(plain, at);
        return int(p[2]) > int(p[0]) + 40;
    }
    // The pixels that differ between two frames within the rows (top to
    // bottom in cells).
    int ChangedBetweenRows(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, float fromRow,
                           float toRow) const
    {
        int changed = 0;
        for (const FramePixel& p : ChangedPixels(a, b, Width())) {
            const int fromTop = Height() - 1 - p.y;
            if (fromTop >= AtCell(fromRow, 0).y && fromTop < AtCell(toRow, 0).y)
                ++changed;
        }
        return changed;
    }
    // A player's click: the mouse moves there, a frame draws, the button
    // goes down and up.
    void ClickAt(WindowPoint at)
    {
        m_engine->OnMousePos(at.x, at.y);
        RunFrames(1);
        m_engine->OnMouseButton(true, false, false);
        RunFrames(1);
        m_engine->OnMouseButton(false, false, false);
        RunFrames(1);
    }
    void TypeKeys(const std::string& keys)
    {
        for (const char key : keys) {
            m_engine->OnKey(key, true);
            m_engine->OnKey(key, false);
        }
        RunFrames(1);
    }
    static void WriteRoster(const std::string& text)
    {
        std::ofstream(PlayerNames::GetFileName(), std::ios::binary) << text;
    }
    static std::vector<std::string> RosterOnDisk()
    {
        PlayerNames roster;
        roster.Load();
        std::vector<std::string> names;
        for (int i = 0; i < roster.GetNumNames(); ++i)
            names.push_back(roster.GetName(i));
        return names;
    }
    EngineState* Current() const { return m_engine->GetCurrentState().GetPtr(); }
    RecordingState* Recording(int i) const { return m_recordingStates[size_t(i)]; }

    EngineStateChoosePlayer* m_choose = nullptr;   // the screens are owned by the engine
    EngineStateGetPlayerName* m_getName = nullptr;
    EngineStatePlayerMaint* m_maint = nullptr;
    EngineStatePlayerDelete* m_delete = nullptr;
    EngineStatePlayerEdit* m_edit = nullptr;
    std::vector<RecordingState*> m_recordingStates;   // pet-main-menu, pet-start, pet-title, pet-main
    SharedPtr<SoundPlayer> m_player;
    std::vector<std::string> m_log;
};

TEST_P(PlayerScreensDrawn, ChoosePlayerShowsTheRosterAndAClickOnANameStartsTheGame)
{
    WriteRoster("// File version\n11\n\n2\nann\nbob\n3\n7\n");
    m_choose->SetNumPlayers(1);
    m_engine->ChangeState(EngineStateChoosePlayer::kStateName, 1);
    // A second: the buttons have flown in (0.4 s at most) and bounced.
    RunFrames(25);
    const std::vector<unsigned char> shown = DrawFrame(PictureName("choose-player"));
    const std::vector<unsigned char> plain = PlainFrame();
    // Buttons of rows 3 to 5, 5.3 to 7.3 and 7.6 to 9.6 at columns 7 to 18;
    // the fourth, disabled, and the back button below them.
    for (const float row : {4.0f, 6.3f, 8.6f, 13.2f}) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(IsFaceAt(plain, AtCell(row, 12.5f)));
    }
    EXPECT_FALSE(IsFaceAt(plain, AtCell(6.3f, 3.0f)));
    // The heading on row 1 (standing on row 2): its letters' dark shadow
    // on the white.
    int headingPixels = 0;
    for (int x = AtCell(0, 4).x; x < AtCell(0, 20).x; ++x) {
        for (int y = AtCell(0.9f, 0).y; y < AtCell(2.0f, 0).y; ++y) {
            const unsigned char* p = Pixel(plain, {x, y});
            headingPixels += int(p[0]) + p[1] + p[2] < 300 ? 1 : 0;
        }
    }
    EXPECT_GT(headingPixels, 50);

    ClickAt(AtCell(6.3f, 12.5f));
    EXPECT_EQ(Current(), Recording(1));
    EXPECT_EQ(m_engine->GetGameState()->GetPlayer(0)->GetName(), "bob");
}

TEST_P(PlayerScreensDrawn, GetNameShowsTheTypedNameAndItsOkButtonTakesIt)
{
    WriteRoster("// File version\n11\n\n1\nann\n3\n");
    m_choose->SetNumPlayers(1);
    m_engine->ChangeState(EngineStateGetPlayerName::kStateName, 1);
    RunFrames(2);
    const std::vector<unsigned char> empty = PlainFrame();
    TypeKeys("Bob");
    const std::vector<unsigned char> typed = PlainFrame();
    DrawFrame(PictureName("get-name"));
    // The letters stand in the middle of the screen, between the prompt
    // and the buttons.
    EXPECT_GT(ChangedBetweenRows(empty, typed, 6.0f, 11.0f), 500);
    EXPECT_EQ(ChangedBetweenRows(empty, typed, 13.5f, 16.0f), 0);
    // The OK and cancel buttons, rows 14 to 15.5.
    EXPECT_TRUE(IsFaceAt(typed, AtCell(14.75f, 9.25f)));
    EXPECT_TRUE(IsFaceAt(typed, AtCell(14.75f, 14.75f)));

    // Spaces only: refused, and the message shows on row 12.5.
    m_engine->ChangeState("pet-main-menu", 1);
    m_engine->ChangeState(EngineStateGetPlayerName::kStateName, 1);
    TypeKeys("   \r");
    EXPECT_EQ(m_getName->GetMessage(), "Please type a name.");
    const std::vector<unsigned char> refused = PlainFrame();
    DrawFrame(PictureName("get-name-refused"));
    EXPECT_GT(ChangedBetweenRows(empty, refused, 12.0f, 13.8f), 100);

    m_engine->ChangeState("pet-main-menu", 1);
    m_engine->ChangeState(EngineStateGetPlayerName::kStateName, 1);
    TypeKeys("Bob");
    ClickAt(AtCell(14.75f, 9.25f));
    EXPECT_EQ(Current(), Recording(1));
    EXPECT_EQ((std::vector<std::string>{"ann", "bob"}), RosterOnDisk());
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlayerScreensDrawn, testing::Values(WindowSize{640, 480}, WindowSize{1280, 1024}),
                         [](const testing::TestParamInfo<WindowSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The player list and the screens it leads to, at one size.
class PlayerListDrawn : public PlayerScreensDrawn {};

TEST_P(PlayerListDrawn, TheListsDeleteButtonAsksAndItsAnswerDeletesThePlayersZoo)
{
    WriteRoster("// File version\n11\n\n2\nann\nbob\n3\n7\n");
    const PetPlayerInfo bob(0, "bob", false, false);
    std::ofstream(bob.GetZooFileName()) << "bob's zoo\n";
    std::ofstream(bob.GetProgressFileName()) << "bob's progress\n";
    m_engine->ChangeState(EngineStatePlayerMaint::kStateName, 1);
    RunFrames(25);
    DrawFrame(PictureName("player-maint"));
    const std::vector<unsigned char> plain = PlainFrame();
    // Row 1 (bob) at rows 5.3 to 7.3: the name from column 4, edit from 12
    // and delete from 16 (rows 5.8 to 6.8); cancel at row 12.2, column 8.
    EXPECT_TRUE(IsFaceAt(plain, AtCell(6.3f, 8.0f)));
    EXPECT_TRUE(IsFaceAt(plain, AtCell(6.3f, 14.0f)));
    EXPECT_TRUE(IsFaceAt(plain, AtCell(6.3f, 18.0f)));
    EXPECT_TRUE(IsFaceAt(plain, AtCell(13.2f, 12.0f)));

    ClickAt(AtCell(6.3f, 18.0f));
    ASSERT_EQ(Current(), m_delete);
    EXPECT_EQ(m_delete->GetName(), "bob");
    RunFrames(2);
    DrawFrame(PictureName("player-delete"));
    // The delete button, rows 5 to 7 at columns 7 to 18.
    ClickAt(AtCell(6.0f, 12.5f));
    EXPECT_EQ(Current(), Recording(0));
    EXPECT_EQ((std::vector<std::string>{"ann"}), RosterOnDisk());
    EXPECT_FALSE(std::filesystem::exists(bob.GetZooFileName()));
    EXPECT_FALSE(std::filesystem::exists(bob.GetProgressFileName()));
}

TEST_P(PlayerListDrawn, TheListsEditButtonOpensTheEditorWhoseOkRenamesThePlayersZoo)
{
    WriteRoster("// File version\n11\n\n2\nann\nbob\n3\n7\n");
    const PetPlayerInfo ann(0, "ann", false, false);
    std::ofstream(ann.GetZooFileName()) << "ann's zoo\n";
    m_engine->ChangeState(EngineStatePlayerMaint::kStateName, 1);
    RunFrames(25);
    // Row 0's edit button, rows 3.5 to 4.5 at columns 12 to 16.
    ClickAt(AtCell(4.0f, 14.0f));
    ASSERT_EQ(Current(), m_edit);
    EXPECT_EQ(m_edit->GetEnteredText(), "ann");
    TypeKeys("a");
    DrawFrame(PictureName("player-edit"));
    // The OK button, rows 12 to 13.5 at columns 7 to 11.5.
    ClickAt(AtCell(12.75f, 9.25f));
    EXPECT_EQ(Current(), Recording(0));
    EXPECT_EQ((std::vector<std::string>{"anna", "bob"}), RosterOnDisk());
    const PetPlayerInfo anna(0, "anna", false, false);
    EXPECT_TRUE(std::filesystem::exists(anna.GetZooFileName()));
    EXPECT_FALSE(std::filesystem::exists(ann.GetZooFileName()));
}

INSTANTIATE_TEST_SUITE_P(Size, PlayerListDrawn, testing::Values(WindowSize{640, 480}),
                         [](const testing::TestParamInfo<WindowSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The engine's main and pause menus, which no game of ours ships: their
// button files are the test's own, faces from the build's pictures.
class EngineMenusDrawn : public PlayerScreensDrawn {
protected:
    // Loads the menu from a folder of the test's own files, then opens the
    // archive again for the rest.
    template <class Menu>
    void LoadFromOwnFiles(Menu* menu, const std::vector<const char*>& buttons)
    {
        TestTempDir files;
        const std::string face = "// File version\n11\n1\ngui-button-3.bmp\n1\ngui-button-1.bmp\n4\n1\n0\n0\n";
        for (const char* name : buttons)
            files.Write(name, face);
        for (const char* picture : {"gui-button-3.bmp", "gui-button-1.bmp", "wh8.bmp", "sound.bmp", "no-sound.bmp"})
            std::filesystem::copy_file(DemoBuildDir() + "/gen/data/" + picture, files.Path() + picture);
        std::filesystem::copy_file(DemoBuildDir() + "/gen/data/gui-round-1-a.bmp", files.Path() + "vant-exit-a.bmp");
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot(files.Path(), "/");
        EXPECT_EQ(Printed([&] { EXPECT_TRUE(menu->Load()); }), "");
        File::SetRoot(DemoBuildDir() + "/", "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
    }
};

TEST_P(EngineMenusDrawn, TheMainMenusDrawnOnePlayerButtonLeadsToTheNameEntry)
{
    auto* menu = new EsMainMenu;
    m_engine->RegisterEngineState("main-menu", menu);
    ASSERT_NO_FATAL_FAILURE(LoadFromOwnFiles(menu, {"lusk-1p-button.txt", "lusk-2p-button.txt", "vant-prac-button.txt",
                                                    "vant-online-button.txt", "menu-quit-button.txt",
                                                    "menu-options-button.txt", "menu-edit-names-button.txt"}));
    m_engine->ChangeState("main-menu", 1);
    RunFrames(2);
    const std::vector<unsigned char> plain = PlainFrame();
    DrawFrame(PictureName("engine-main-menu"));
    // Rows 3.8, 5.6, 7.4 and 9.2, each 1.5 high, at columns 9 to 16.
    for (const float row : {4.5f, 6.3f, 8.1f, 9.9f}) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(IsFaceAt(plain, AtCell(row, 12.5f)));
    }
    // No practise button at row 2.
    EXPECT_FALSE(IsFaceAt(plain, AtCell(2.7f, 12.5f)));
    ClickAt(AtCell(4.5f, 12.5f));
    EXPECT_EQ(Current(), m_getName);
}

TEST_P(EngineMenusDrawn, ThePauseMenusDrawnSoundButtonTurnsTheEffectsOffAndResumeGoesBack)
{
    auto* menu = new EnginePaused;
    m_engine->RegisterEngineState("paused", menu);
    ASSERT_NO_FATAL_FAILURE(LoadFromOwnFiles(menu, {"vant-resume-button.txt", "vant-quit-game.txt", "vant-sound.txt",
                                                    "vant-music.txt", "vant-fullscreen.txt"}));
    m_engine->ChangeState("paused", 1);
    RunFrames(2);
    const std::vector<unsigned char> before = PlainFrame();
    DrawFrame(PictureName("engine-paused"));
    // The sound button, rows 6.8 to 8.8 at columns 8 to 16; its icon at
    // columns 18 to 20, right of the speaker drawn on it.
    EXPECT_TRUE(IsFaceAt(before, AtCell(7.8f, 12.0f)));
    const WindowPoint icon = AtCell(7.8f, 19.2f);
    const unsigned char* on = Pixel(before, icon);
    EXPECT_GT(int(on[1]), int(on[0]) + 40);
    ClickAt(AtCell(7.8f, 12.0f));
    EXPECT_EQ(m_player->GetWavMaxVolume(), 0.0f);
    const std::vector<unsigned char> after = PlainFrame();
    const unsigned char* off = Pixel(after, icon);
    EXPECT_LT(std::abs(int(off[1]) - int(off[0])), 25);
    // Resume, rows 2.3 to 4.3.
    ClickAt(AtCell(3.3f, 12.0f));
    EXPECT_EQ(Current(), Recording(3));
}

INSTANTIATE_TEST_SUITE_P(Size, EngineMenusDrawn, testing::Values(WindowSize{640, 480}),
                         [](const testing::TestParamInfo<WindowSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}
}
