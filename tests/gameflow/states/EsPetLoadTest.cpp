#include "gameflow/states/EsPetLoad.h"

#include "engine/core/GameConfig.h"
#include "engine/core/LoadStep.h"
#include "engine/core/SingleEngine.h"
#include "gui/screens/EngineStateChoosePlayer.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SceneTestFiles.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// The loading pieces of the upper layers are left out (each counts as done)
// unless a test plugs one in; the process's own come back afterwards.
class ScopedLoadStepHooks {
public:
    ScopedLoadStepHooks() : m_saved(GetLoadStepHooks()) { GetLoadStepHooks() = LoadStepHooks(); }
    ~ScopedLoadStepHooks() { GetLoadStepHooks() = m_saved; }
    const LoadStepHooks& Saved() const { return m_saved; }

private:
    LoadStepHooks m_saved;
};

// Runs the call with standard output captured and returns what it printed.
template <class Call>
std::string Printed(Call call)
{
    testing::internal::CaptureStdout();
    call();
    return testing::internal::GetCapturedStdout();
}

bool FailCharacters(const std::string&)
{
    return false;
}

// The loading bar's file: a track over rows 11.5 to 12.5, columns 4 to 20,
// and a bar from column 5 to 19 inside it.
const char* const kTimerFile =
    "// File version\n11\n\ntrack.bmp\n0\nfill.bmp\n0\n11.5\n4\n12.5\n20\n11.7\n5\n12.3\n19\n";

// The loading screen made current at once beside a "pet-title" to hand
// over to, with its gauge file and title picture in a temporary root. The
// player choice's states are empty before and after.
class EsPetLoadTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The built-in configuration, as start-up installs it.
        SetGameConfigDefaults();
        m_dir.Write("loadtimer.txt", kTimerFile);
        m_dir.Write("track.bmp", SolidBmp(4, 4, {40, 40, 40}));
        m_dir.Write("fill.bmp", SolidBmp(4, 4, {0, 200, 255}));
        m_dir.Write("tkn1.bmp", SolidBmp(4, 4, {255, 0, 0}));
        m_engine->SetTextWriter(std::make_unique<RecordingTextWriter>(&m_screen));
        m_engine->RegisterEngineState("pet-load", m_load = new EsPetLoad);
        EngineStateChoosePlayer::SetBackState("");
        EngineStateChoosePlayer::SetDoneState("");
        m_title = new RecordingState(&m_log, "pet-title");
        m_engine->RegisterEngineState("pet-title", m_title);
        m_engine->ChangeState("pet-load", 1);
        // The change cleared the screen's lines.
        m_screen.clear();
    }
    void TearDown() override
    {
        EngineStateChoosePlayer::SetBackState("");
        EngineStateChoosePlayer::SetDoneState("");
        if (m_hooks.Saved().releaseTextures)
            m_hooks.Saved().releaseTextures();
    }

    // Runs frames until pet-load is no longer current, at most limit; the
    // number of frames run.
    int FramesWhileLoading(int limit)
    {
        int frames = 0;
        while (frames < limit && m_engine->GetCurrentState().GetPtr() == m_load) {
            m_engine->Draw();
            m_engine->Update();
            ++frames;
        }
        return frames;
    }

    ScopedLoadStepHooks m_hooks;
    FreshEngine m_engine;
    SharedPtr<TovuGLRecorder> m_gl = TovuGLRecorder::Install();
    TestTempDir m_dir;
    ScopedFileRoot m_root{m_dir.Path()};
    std::vector<std::string> m_log;
    std::vector<std::string> m_screen;
    EsPetLoad* m_load = nullptr;
    RecordingState* m_title = nullptr;
};

TEST_F(EsPetLoadTest, RunsEveryLoadStepOnePerFrameThenChangesToTheTitle)
{
    m_engine->RegisterEngineState("a", new RecordingState(&m_log, "a"));
    int frames = 0;
    const std::string printed = Printed([&] { frames = FramesWhileLoading(100); });
    // Three states load in step 3: eleven frames of loading, then the
    // twelfth finds it done.
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_title);
    EXPECT_EQ(printed, "Start-up loading done in 12 steps; on to pet-title.\n");
    EXPECT_EQ(m_log,
              (std::vector<std::string>{"a:Load", "pet-title:Load", "pet-title:SetActive(1)", "pet-title:Update"}));
}

// Once loading is done the player choice is pointed at the game: its back
// button leads to the title, and a game whose players all have names
// starts on the start screen. Not before: the screens are not loaded yet.
TEST_F(EsPetLoadTest, FinishedLoadingPointsThePlayerChoiceAtTheTitleAndTheStart)
{
    Printed([&] {
        for (int frame = 0; frame < 5; ++frame)
            m_engine->Draw();
    });
    ASSERT_EQ(m_engine->GetCurrentState().GetPtr(), m_load);
    EXPECT_EQ(EngineStateChoosePlayer::GetBackState(), "");
    EXPECT_EQ(EngineStateChoosePlayer::GetDoneState(), "");
    Printed([&] { FramesWhileLoading(100); });
    ASSERT_EQ(m_engine->GetCurrentState().GetPtr(), m_title);
    EXPECT_EQ(EngineStateChoosePlayer::GetBackState(), "pet-title");
    EXPECT_EQ(EngineStateChoosePlayer::GetDoneState(), "pet-start");
}

TEST_F(EsPetLoadTest, MissingNextStateIsReportedOnceAndTheScreenStays)
{
    // A fresh registry without "pet-title".
    Singleton<SingleEngine>::Destroy();
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    SetGameConfigDefaults();
    engine->SetTextWriter(std::make_unique<RecordingTextWriter>(&m_screen));
    engine->RegisterEngineState("pet-load", m_load = new EsPetLoad);
    engine->ChangeState("pet-load", 1);
    m_screen.clear();
    int frames = 0;
    const std::string printed = Printed([&] { frames = FramesWhileLoading(30); });
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(printed, "No engine state called pet-title\n");
    EXPECT_EQ(std::count(m_screen.begin(), m_screen.end(), "No engine state called pet-title"), 1);
    EXPECT_EQ(engine->GetCurrentState().GetPtr(), m_load);
}

TEST_F(EsPetLoadTest, EachFrameDrawsTheLoadingBarAndTheTitlePicture)
{
    m_engine->SetConfigValue("max_progress", "40");
    // Eight frames of loading, drawn as text cells: rows top to bottom,
    // columns left to right.
    for (int frame = 0; frame < 8; ++frame)
        m_engine->Draw();
    const size_t before = m_gl->Quads().size();
    m_engine->Draw();
    const std::vector<TovuGLRecorder::Quad>& quads = m_gl->Quads();
    ASSERT_EQ(quads.size() - before, 3u);
    auto cells = [](const TovuGLRecorder::Quad& quad) {
        auto column = [](float x) { return (x + 3.1f) / 0.25f; };
        auto row = [](float y) { return (1.8f - y) / 0.25f + 1.0f; };
        return std::vector<float>{row(quad.verts[2].y), column(quad.verts[0].x), row(quad.verts[0].y),
                                  column(quad.verts[2].x)};
    };
    const std::vector<float> kExpected[] = {
        // The track, the bar at 9 steps of 40 and the title picture.
        {11.5f, 4.0f, 12.5f, 20.0f},
        {11.7f, 5.0f, 12.3f, 8.15f},
        {4.5f, 9.5f, 10.5f, 15.5f},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::vector<float> drawn = cells(quads[before + i]);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(drawn[k], kExpected[i][k], 1e-4);
    }
}

TEST_F(EsPetLoadTest, FailedStepKeepsTheScreenWithItsMessageAndStopsTheLoading)
{
    GetLoadStepHooks().loadCharacters = &FailCharacters;
    int frames = 0;
    const std::string printed = Printed([&] { frames = FramesWhileLoading(50); });
    EXPECT_EQ(frames, 50);
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_load);
    // The settings step, the failing characters step, then the stop is
    // seen; reported once each.
    EXPECT_EQ(printed, "Failed to load characters.\nStart-up loading stopped after 2 steps.\n");
    EXPECT_EQ(m_screen, std::vector<std::string>{"Failed to load characters."});
    EXPECT_EQ(m_log, std::vector<std::string>());
}

TEST_F(EsPetLoadTest, FailingStateLoadStopsTheLoadingToo)
{
    RecordingState* broken = new RecordingState(&m_log, "a");
    broken->m_loadResult = false;
    m_engine->RegisterEngineState("a", broken);
    int frames = 0;
    const std::string printed = Printed([&] { frames = FramesWhileLoading(50); });
    EXPECT_EQ(frames, 50);
    EXPECT_EQ(printed, "Start-up loading stopped after 4 steps.\n");
    EXPECT_EQ(m_log, std::vector<std::string>{"a:Load"});
}

}
}
