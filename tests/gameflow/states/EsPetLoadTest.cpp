#include "gameflow/states/EsPetLoad.h"

#include "engine/core/LoadStep.h"
#include "engine/core/SingleEngine.h"
#include "tests/support/RecordingState.h"

#include <gtest/gtest.h>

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

class EsPetLoadTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_engine->SetTextWriter(std::make_unique<RecordingTextWriter>(&m_screen));
        m_engine->RegisterEngineState("pet-load", m_load = new EsPetLoad);
        m_main = new RecordingState(&m_log, "pet-main");
        m_engine->RegisterEngineState("pet-main", m_main);
        m_engine->ChangeState("pet-load", 1);
        // The change cleared the screen's lines.
        m_screen.clear();
    }

    // Runs frames until pet-load is no longer current, at most limit; the
    // number of frames run.
    int FramesWhileLoading(int limit)
    {
        int frames = 0;
        while (frames < limit && m_engine->GetCurrentState().GetPtr() == m_load) {
            m_engine->Update();
            ++frames;
        }
        return frames;
    }

    ScopedLoadStepHooks m_hooks;
    FreshEngine m_engine;
    std::vector<std::string> m_log;
    std::vector<std::string> m_screen;
    EsPetLoad* m_load = nullptr;
    RecordingState* m_main = nullptr;
};

TEST_F(EsPetLoadTest, RunsEveryLoadStepOnePerFrameThenChangesToPetMain)
{
    m_engine->RegisterEngineState("a", new RecordingState(&m_log, "a"));
    int frames = 0;
    const std::string printed = Printed([&] { frames = FramesWhileLoading(100); });
    // Three states load in step 3: eleven frames of loading, then the
    // twelfth finds it done.
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_main);
    EXPECT_EQ(printed, "Start-up loading done in 12 steps; on to pet-main.\n");
    EXPECT_EQ(m_log, (std::vector<std::string>{"a:Load", "pet-main:Load", "pet-main:SetActive(1)"}));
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
