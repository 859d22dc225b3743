#include "gui/screens/FileCheckState.h"

#include "foundation/files/File.h"
#include "engine/core/LoadStep.h"
#include "gui/gauges/Guage.h"
#include "gui/screens/EngineStateProgressBar.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// The loading pieces of the upper layers are left out (each step counts as
// done) unless a test plugs one in; the process's own come back afterwards.
class ScopedLoadSteps {
public:
    ScopedLoadSteps() : m_saved(GetLoadStepHooks())
    {
        LoadStepHooks& hooks = GetLoadStepHooks();
        hooks.initTextFactory = nullptr;
        hooks.loadCharacters = nullptr;
        hooks.loadShadowMaxHeight = nullptr;
        hooks.initBasicShadow = nullptr;
        hooks.initBlockShadow = nullptr;
        hooks.setDefaultGravity = nullptr;
        hooks.loadControllerSettings = nullptr;
        hooks.loadDemoLevel = nullptr;
    }
    ~ScopedLoadSteps() { GetLoadStepHooks() = m_saved; }

private:
    LoadStepHooks m_saved;
};

bool FailCharacters(const std::string&)
{
    return false;
}

// A loading screen that logs each hand-over and, when given a state, changes
// to it at once.
class HandOverState : public FileCheckState {
public:
    HandOverState(std::vector<std::string>* log, const std::string& next) : m_log(log), m_next(next) {}
    void OnFilesLoaded() override
    {
        m_log->push_back("OnFilesLoaded");
        if (!m_next.empty())
            Singleton<SingleEngine>::Instance()->ChangeState(m_next, 1);
    }

private:
    std::vector<std::string>* m_log;
    std::string m_next;
};

class BarState : public EngineStateProgressBar {
public:
    void Draw() override {}
};

// The demo's kind of gauge file: a track over rows 11.5 to 12.5 and a bar
// from column 5 to 19 inside it.
const char* const kTimerFile =
    "// File version\n11\n\ntrack.bmp\n0\nfill.bmp\n0\n11.5\n4\n12.5\n20\n11.7\n5\n12.3\n19\n";

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A loading screen "load" made current at once beside a state "next" to hand
// over to, the demo's gauge file in the root, the screen's lines recorded.
class FileCheckStateTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_files.Write("track.bmp", SolidBmp(4, 4, {40, 40, 40}));
        m_files.Write("fill.bmp", SolidBmp(4, 4, {0, 200, 255}));
        m_files.Write("loadtimer.txt", kTimerFile);
        m_engine->SetTextWriter(std::make_unique<RecordingTextWriter>(&m_screen));
        m_engine->RegisterEngineState("next", m_next = new RecordingState(&m_log, "next"));
    }
    // The screen under test, handing over to "next" or, with an empty name,
    // to nowhere.
    void StartLoading(const std::string& next = "next")
    {
        m_engine->RegisterEngineState("load", m_load = new HandOverState(&m_log, next));
        m_engine->ChangeState("load", 1);
        m_screen.clear();
        m_log.clear();
    }
    void Frame()
    {
        m_engine->Draw();
        m_engine->Update();
    }
    // Runs frames while the screen is current, at most limit; the number
    // run. Standard output goes to m_printed.
    int FramesWhileLoading(int limit)
    {
        int frames = 0;
        m_printed = Printed([&] {
            while (frames < limit && m_engine->GetCurrentState().GetPtr() == m_load) {
                Frame();
                ++frames;
            }
        });
        return frames;
    }
    static std::string ErrorLog() { return ReadWhole(std::string(std::getenv("XDG_DATA_HOME")) + "/Tovu Kolbrin/errors.txt"); }

    ScopedLoadSteps m_steps;
    std::vector<std::string> m_log;
    std::vector<std::string> m_screen;
    std::string m_printed;
    HandOverState* m_load = nullptr;
    RecordingState* m_next = nullptr;
};

TEST_F(FileCheckStateTest, TwentyStepsOfAMaximumOf40ShowHalf)
{
    // Fourteen more states: more steps than the twenty run.
    for (char name = 'a'; name < 'a' + 14; ++name)
        m_engine->RegisterEngineState(std::string(1, name), new RecordingState(&m_log, std::string(1, name)));
    m_engine->SetConfigValue("max_progress", "40");
    StartLoading();
    EXPECT_EQ(FramesWhileLoading(20), 20);
    EXPECT_EQ(m_load->GetProgress(), 20);
    ASSERT_TRUE(m_load->GetGuage());
    m_load->DrawGuage();
    EXPECT_FLOAT_EQ(m_load->GetGuage()->GetValue(), 0.5f);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "OnFilesLoaded"), 0);
}

TEST_F(FileCheckStateTest, AMaximumNoIntHoldsShowsAnEmptyBarAndLoadingGoesOn)
{
    // One frame each: the engine's loading goes on from case to case.
    for (const char* maximum : {"1e30", "-1e30", "nan", "inf"}) {
        SCOPED_TRACE(maximum);
        m_engine->SetConfigValue("max_progress", maximum);
        StartLoading();
        EXPECT_EQ(FramesWhileLoading(1), 1);
        ASSERT_TRUE(m_load->GetGuage());
        m_load->DrawGuage();
        EXPECT_EQ(m_load->GetGuage()->GetValue(), 0.0f);
    }
}

TEST_F(FileCheckStateTest, FinishedLoadingClearsTheLinesTurnsTheScreenBlackAndHandsOver)
{
    m_engine->SetClearColour(0.25f, 0.5f, 0.75f);
    StartLoading();
    // Two states load in step 3: ten frames of loading, then the eleventh
    // finds it done.
    EXPECT_EQ(FramesWhileLoading(50), 11);
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_next);
    EXPECT_EQ(m_log, (std::vector<std::string>{"next:Load", "OnFilesLoaded", "next:SetActive(1)", "next:Update"}));
    EXPECT_EQ(m_screen, (std::vector<std::string>{"<clear>", "<clear>"}));
    EXPECT_EQ(m_load->GetProgress(), 11);
    ClearGlCalls();
    m_engine->Draw();
    EXPECT_EQ(GlCallsOf("InitFrame"), std::vector<std::string>{"InitFrame(0,0,0)"});
}

TEST_F(FileCheckStateTest, HandOverRepeatsEachFrameUntilTheScreenChanges)
{
    StartLoading("");
    EXPECT_EQ(FramesWhileLoading(14), 14);
    // Loading was found done in the eleventh frame: four hand-overs so far.
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "OnFilesLoaded"), 4);
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_load);
}

TEST_F(FileCheckStateTest, WithoutTheTimerFileBothFailuresAreReportedAndLoadingCompletes)
{
    m_engine->SetConfigValue("loadtimer", "none.txt");
    StartLoading();
    EXPECT_EQ(FramesWhileLoading(50), 11);
    ASSERT_GE(m_screen.size(), 2u);
    EXPECT_EQ(m_screen[0], "Bad timer file.");
    EXPECT_EQ(m_screen[1], "Failed to load timer.");
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "OnFilesLoaded"), 1);
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_next);
    const std::string printed = WithoutFileLines(m_printed);
    EXPECT_EQ(printed.find("Bad timer file.\n"), 0u) << printed;
    EXPECT_NE(printed.find("Failed to load guage background.\nFailed to load timer.\n"), std::string::npos)
        << printed;
}

TEST_F(FileCheckStateTest, TestModeReportsLoadedOkOnceAndKeepsTheScreen)
{
    m_engine->SetConfigValue("load_test", "y");
    StartLoading();
    EXPECT_EQ(FramesWhileLoading(40), 40);
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_load);
    EXPECT_EQ(m_screen, std::vector<std::string>{"Loaded ok."});
    EXPECT_EQ(Occurrences(m_printed, "Loaded ok."), 1) << m_printed;
    EXPECT_EQ(Occurrences(ErrorLog(), "Loaded ok."), 1) << ErrorLog();
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "OnFilesLoaded"), 0);
    // The engine still starts a step each frame, and each is counted.
    EXPECT_EQ(m_load->GetProgress(), 40);
}

TEST_F(FileCheckStateTest, FailingStepKeepsTheScreenWithItsErrorShown)
{
    GetLoadStepHooks().loadCharacters = &FailCharacters;
    StartLoading();
    EXPECT_EQ(FramesWhileLoading(30), 30);
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_load);
    // Nothing clears the line: the screen keeps the engine's lines.
    EXPECT_EQ(m_screen, std::vector<std::string>{"Failed to load characters."});
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "OnFilesLoaded"), 0);
    // The settings step and the failing one; none after.
    EXPECT_EQ(m_load->GetProgress(), 2);
}

TEST_F(FileCheckStateTest, StepsAreCountedForTheLoadingScreenWhateverStateIsCurrent)
{
    StartLoading();
    m_engine->RegisterEngineState("bar", new BarState);
    m_engine->ChangeState("bar", 1);
    auto* bar = static_cast<BarState*>(m_engine->GetCurrentState().GetPtr());
    for (int i = 0; i < 3; ++i)
        m_engine->LoadStep();
    EXPECT_EQ(m_load->GetProgress(), 3);
    EXPECT_EQ(bar->GetProgress(), 0);
    // With a plain state current as well.
    m_engine->ChangeState("next", 1);
    m_engine->LoadStep();
    EXPECT_EQ(m_load->GetProgress(), 4);
}

TEST_F(FileCheckStateTest, StepsOfAScreenThatIsGoneAreNotCounted)
{
    StartLoading();
    {
        SharedPtr<EngineState> other(new HandOverState(&m_log, ""));
        m_engine->LoadStep();
        EXPECT_EQ(static_cast<HandOverState*>(other.GetPtr())->GetProgress(), 1);
    }
    // The last screen made is gone; the steps go uncounted.
    const std::string printed = Printed([&] { m_engine->LoadStep(); });
    EXPECT_EQ(printed, "");
    EXPECT_EQ(m_load->GetProgress(), 0);
}

// A progress bar with the demo's kind of gauge loaded.
class ProgressBarTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_files.Write("track.bmp", SolidBmp(4, 4, {40, 40, 40}));
        m_files.Write("fill.bmp", SolidBmp(4, 4, {0, 200, 255}));
        m_files.Write("loadtimer.txt", kTimerFile);
        File file(true, File::kImplGlue);
        ASSERT_TRUE(file.OpenRead("loadtimer.txt"));
        SharedPtr<Guage> guage(new PowerGuage);
        ASSERT_TRUE(guage->Load(&file));
        m_bar.SetGuage(guage);
    }
    // The bar quad's left and right columns in the last draw.
    std::pair<float, float> BarColumns()
    {
        const std::vector<TovuGLRecorder::Quad>& quads = m_files.Recorder().Quads();
        EXPECT_GE(quads.size(), 2u);
        const TovuGLRecorder::Quad& bar = quads.back();
        return {(bar.verts[0].x + 3.1f) / 0.25f, (bar.verts[2].x + 3.1f) / 0.25f};
    }

    BarState m_bar;
};

TEST_F(ProgressBarTest, GaugeShowsProgressOverTheMaximum)
{
    const struct {
        int maximum;
        int progress;
        float value;
        float right;
    } kCases[] = {
        {40, 20, 0.5f, 12.0f}, {40, 10, 0.25f, 8.5f}, {40, 50, 1.0f, 19.0f},
        // A maximum of 0 shows an empty bar, with or without progress.
        {0, 0, 0.0f, 5.0f}, {0, 3, 0.0f, 5.0f}, {-4, 3, 0.0f, 5.0f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.progress << " of " << c.maximum);
        m_bar.ResetProgress();
        m_bar.SetMaxProgress(c.maximum);
        for (int i = 0; i < c.progress; ++i)
            m_bar.IncProgress();
        m_bar.DrawGuage();
        EXPECT_FLOAT_EQ(m_bar.GetGuage()->GetValue(), c.value);
        const std::pair<float, float> columns = BarColumns();
        EXPECT_NEAR(columns.first, 5.0f, 1e-4);
        EXPECT_NEAR(columns.second, c.right, 1e-4);
    }
}

TEST_F(ProgressBarTest, ProgressIsCompleteAtTheMaximumAndResetsToNothing)
{
    m_bar.SetMaxProgress(3);
    m_bar.IncProgress();
    m_bar.IncProgress();
    EXPECT_EQ(m_bar.GetProgress(), 2);
    EXPECT_FALSE(m_bar.IsProgressComplete());
    m_bar.IncProgress();
    EXPECT_TRUE(m_bar.IsProgressComplete());
    m_bar.ResetProgress();
    EXPECT_EQ(m_bar.GetProgress(), 0);
    EXPECT_FALSE(m_bar.IsProgressComplete());
}

}
}
