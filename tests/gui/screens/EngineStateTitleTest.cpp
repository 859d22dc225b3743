#include "gui/screens/EngineStateTitle.h"

#include "foundation/files/GlueFile.h"
#include "foundation/sound/BassSoundPlayer.h"
#include "gui/elements/GuiElement.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/TestTempDir.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Tovu {
namespace {

using Log = std::vector<std::string>;

// The mixer's own player, on SDL's silent driver, with the build's songs;
// it logs the songs it is asked to start. Effects are only logged.
class MixerTestPlayer : public BassSoundPlayer {
public:
    bool PlaySong(const std::string& name) override
    {
        GuiLog().push_back("song:" + name);
        return BassSoundPlayer::PlaySong(name);
    }
    bool PlayWav(const std::string& name, float) override
    {
        GuiLog().push_back("wav:" + name);
        return true;
    }
};

// Counts its time-outs, as a game's title would act on them.
class CountingTitle : public EngineStateTitle {
public:
    void OnTimeout() override { ++timeouts; }
    int timeouts = 0;
};

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The title over a folder of its own: a white background, a start button
// with the caption "GO" and an exit button, both with a blue face, the test
// font, and "music.glue" copied from the build. Frames are 1/32 s, which
// add up exactly.
class EngineStateTitleTest : public GuiTest {
protected:
    static constexpr float kFrame = 1.0f / 32;

    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_NE(LoadFont(), nullptr);
        m_files.Write("wh8.bmp", SolidBmp(8, 8, {255, 255, 255}));
        m_files.Write("face.bmp", SolidBmp(4, 4, {255, 0, 0}));
        // Placed elsewhere than the title places them.
        m_files.Write("start-button.txt", DataFile("1\nface.bmp\n0\n4\n1\n0\n0\nGO\ncheri-1.0\n0.6\n"));
        m_files.Write("exit-button.txt", DataFile("1\nface.bmp\n0\n3\n3\n5\n5\n"));
        m_engine->RegisterEngineState("pet-main-menu", new RecordingState(&m_log, "pet-main-menu"));
    }
    void TearDown() override
    {
        m_engine->SetSoundPlayer(SharedPtr<SoundPlayer>());
        GuiTest::TearDown();
    }
    // Puts the mixer's player in place of the logging one.
    void UseMixer()
    {
        ASSERT_FALSE(DemoBuildDir().empty());
        m_files.Write("music.glue", ReadWhole(DemoBuildDir() + "/music.glue"));
        SharedPtr<GlueFile> music(new GlueFileMem);
        ASSERT_TRUE(music->OpenGlueFile("music.glue", true));
        SharedPtr<BassSoundPlayer> player(new MixerTestPlayer);
        player->SetGlueFile(music);
        m_engine->SetSoundPlayer(SharedPtr<SoundPlayer>(player));
    }
    // Loads the title, registers it as "title" and makes it current.
    CountingTitle* StartTitle()
    {
        CountingTitle* title = new CountingTitle;
        m_engine->RegisterEngineState("title", title);
        std::string printed = Printed([&] { EXPECT_TRUE(title->Load()); });
        EXPECT_EQ(WithoutFileLines(printed), "");
        m_engine->ChangeState("title", 1);
        return title;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Step(kFrame);
            m_engine->Update();
            m_engine->Draw();
        }
    }
    bool IsCurrent(const std::string& name) const
    {
        return m_engine->GetCurrentState().GetPtr() == m_engine->GetEngineState(name).GetPtr();
    }

    ScopedEnvironment m_audioDriver{"SDL_AUDIODRIVER", "dummy"};
    Log m_log;
};

TEST_F(EngineStateTitleTest, LoadPlacesTheStartButtonAndMakesTheExitButtonQuitOnEscape)
{
    CountingTitle* title = StartTitle();
    GuiElement* start = title->GetStartButton();
    ASSERT_NE(start, nullptr);
    EXPECT_FLOAT_EQ(start->GetWidth(), 7.75f);
    EXPECT_FLOAT_EQ(start->GetHeight(), 2.0f);
    float top = 0.0f;
    float left = 0.0f;
    start->GetLocalPos(top, left);
    EXPECT_FLOAT_EQ(top, 12.0f);
    EXPECT_FLOAT_EQ(left, 8.25f);
    EXPECT_FALSE(start->IsEscapeAction());

    GuiElement* exit = title->GetExitButton();
    ASSERT_NE(exit, nullptr);
    EXPECT_FLOAT_EQ(exit->GetWidth(), 1.0f);
    EXPECT_FLOAT_EQ(exit->GetHeight(), 1.0f);
    exit->GetLocalPos(top, left);
    EXPECT_FLOAT_EQ(top, 1.0f);
    EXPECT_FLOAT_EQ(left, 1.0f);
    EXPECT_TRUE(exit->IsEscapeAction());
    // Without a quit requester the quit reaches the current state.
    m_engine->RegisterEngineState("quitting", new RecordingState(&m_log, "quitting"));
    m_engine->ChangeState("quitting", 1);
    m_log.clear();
    exit->ExecuteCommand();
    EXPECT_EQ(m_log, (Log{"quitting:OnQuit"}));
}

TEST_F(EngineStateTitleTest, EachMissingFileFailsTheLoadWithItsMessage)
{
    const struct {
        const char* missing;
        const char* message;
    } kCases[] = {{"wh8.bmp", "Failed to load title bg."},
                  {"start-button.txt", "Failed to load title start button."},
                  {"exit-button.txt", "Failed to load title exit button."}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.missing);
        const std::string path = File::GetRoot() + c.missing;
        const std::string kept = ReadWhole(path);
        ASSERT_EQ(std::remove(path.c_str()), 0);
        SingleTextureServer::ReleaseTextures();
        CountingTitle title;
        bool isLoaded = true;
        const std::string printed = Printed([&] { isLoaded = title.Load(); });
        EXPECT_FALSE(isLoaded);
        EXPECT_NE(printed.find(std::string(c.message) + "\n"), std::string::npos) << printed;
        m_files.Write(c.missing, kept);
    }
}

TEST_F(EngineStateTitleTest, ClickingTheStartButtonGoesToTheMainMenuAtOnceAndSpaceDoesNothing)
{
    StartTitle();
    Frames(1);
    m_engine->OnButton1(true);
    m_engine->OnButton1(false);
    EXPECT_TRUE(IsCurrent("title"));
    // The button covers rows 12 to 14 and columns 8.25 to 16: its middle is
    // at pixel (313, 364) of the 640 by 480 window.
    MoveMouse(313, 364);
    m_engine->OnMousePos(313, 364);
    Frames(1);
    EXPECT_TRUE(m_log.empty());
    m_engine->OnMouseButton(true, false, false);
    m_engine->OnMouseButton(false, false, false);
    EXPECT_TRUE(IsCurrent("pet-main-menu"));
    EXPECT_EQ(m_log, (Log{"pet-main-menu:SetActive(1)"}));
}

TEST_F(EngineStateTitleTest, AClickBesideTheStartButtonStaysOnTheTitle)
{
    StartTitle();
    MoveMouse(200, 364);
    Frames(1);
    m_engine->OnMouseButton(true, false, false);
    m_engine->OnMouseButton(false, false, false);
    EXPECT_TRUE(IsCurrent("title"));
}

TEST_F(EngineStateTitleTest, TimeOutComesAfterTenSecondsThenEveryFrameAndRestartsOnActivation)
{
    CountingTitle* title = StartTitle();
    // Drawing does not count the time: 10 s of frames is not yet past it.
    Frames(320);
    EXPECT_EQ(title->timeouts, 0);
    Frames(1);
    EXPECT_EQ(title->timeouts, 1);
    Frames(3);
    EXPECT_EQ(title->timeouts, 4);
    m_engine->ChangeState("pet-main-menu", 1);
    m_engine->ChangeState("title", 1);
    Frames(320);
    EXPECT_EQ(title->timeouts, 4);
    Frames(1);
    EXPECT_EQ(title->timeouts, 5);
}

TEST_F(EngineStateTitleTest, ActivationPlaysTheTitleSongThroughTheMixerOnlyWhenItIsNotPlaying)
{
    ASSERT_NO_FATAL_FAILURE(UseMixer());
    GuiLog().clear();
    StartTitle();
    EXPECT_EQ(GuiLog(), (Log{"song:" + File::GetRoot() + "hammers.it"}));
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    Frames(10);
    // Back from the main menu: the song goes on, not started again.
    m_engine->ChangeState("pet-main-menu", 1);
    m_engine->ChangeState("title", 1);
    EXPECT_EQ(GuiLog().size(), 1u);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(EngineStateTitleTest, TheSongComesFromTheConfiguration)
{
    ASSERT_NO_FATAL_FAILURE(UseMixer());
    m_engine->SetConfigValue("title_song", "tkn2.it");
    GuiLog().clear();
    StartTitle();
    EXPECT_EQ(GuiLog(), (Log{"song:" + File::GetRoot() + "tkn2.it"}));
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(EngineStateTitleTest, DrawsTheBackgroundOverTheWholeOverlayAndOnlyTheStartButton)
{
    StartTitle();
    ClearGlCalls();
    Frames(1);
    // The background, and the start button's face with its caption's
    // letters; the exit button is never drawn.
    const std::vector<std::string> quads = GlCallsOf("DrawQuad");
    EXPECT_EQ(quads.size(), 1u + 1u + 2u);
}

}
}
