/*
 * Checks the engine's loading, which is split into steps: each LoadStep call does one piece and
 * returns true once all is done. The fixture adds recording states and replaces the global hooks
 * for characters, shadows, fonts and the demo level with small functions that write down their
 * calls. The tests then call LoadStep repeatedly and compare the number of calls, the progress
 * callbacks and the order of the work. A failing piece stops the loading for good, so the helper
 * that makes the calls takes a limit.
 */
#include "engine/core/LoadStep.h"

#include "engine/core/SingleEngine.h"
#include "tests/support/RecordingState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovu;

namespace {

// At file scope because the progress callback is a plain function without arguments and cannot
// reach the fixture.
int s_callbackCalls = 0;

void CountCallback()
{
    ++s_callbackCalls;
}

class LoadStepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_callbackCalls = 0;
        // The hooks are shared by the whole program. They are reset before and after each test, so
        // that no function from one test runs in another.
        GetLoadStepHooks() = LoadStepHooks();
    }
    void TearDown() override { GetLoadStepHooks() = LoadStepHooks(); }

    RecordingState* Add(const std::string& name)
    {
        auto* state = new RecordingState(&m_log, name);
        m_engine->RegisterEngineState(name, state);
        // Returned so that a test can change the state's behaviour, such as making its Load fail.
        return state;
    }

    // Calls LoadStep until it returns true (at most limit times); the
    // number of calls that returned false.
    int FalseCallsUntilDone(int limit)
    {
        int falses = 0;
        // The limit is tested first, so a stopped load gets exactly limit calls. The call that
        // returns true is made but not counted: a result of 8 means nine calls.
        while (falses < limit && !m_engine->LoadStep())
            ++falses;
        return falses;
    }

    FreshEngine m_engine;
    std::vector<std::string> m_log;
};

TEST_F(LoadStepTest, TwentyStatesLoadInNameOrderOverTwentyEightSteps)
{
    std::vector<std::string> expected;
    // Registered from t down to a, so that the order in the log cannot come from the order of
    // registration.
    for (char c = 't'; c >= 'a'; --c)
        Add(std::string(1, c));
    for (char c = 'a'; c <= 't'; ++c)
        expected.push_back(std::string(1, c) + ":Load");
    m_engine->SetProgressCallback(&CountCallback);
    // Loading without states takes 8 calls that return false, and each state adds one: 8 + 20 =
    // 28. The callback also runs in the final call that returns true, which makes 29.
    EXPECT_EQ(FalseCallsUntilDone(100), 28);
    EXPECT_EQ(s_callbackCalls, 29);
    EXPECT_EQ(m_log, expected);
    // Done for ever, still calling the callback.
    EXPECT_TRUE(m_engine->LoadStep());
    EXPECT_EQ(s_callbackCalls, 30);
}

TEST_F(LoadStepTest, WithoutCallbackEachStepSaysSo)
{
    Add("a");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_engine->LoadStep());
    EXPECT_FALSE(m_engine->LoadStep());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No callback for progress bar.\nNo callback for progress bar.\n");
}

TEST_F(LoadStepTest, FailingStateFreezesLoadingWithoutCallback)
{
    Add("a");
    Add("b")->m_loadResult = false;
    Add("c");
    m_engine->SetProgressCallback(&CountCallback);
    // All 50 calls return false, since the load never gets past the failing state.
    EXPECT_EQ(FalseCallsUntilDone(50), 50);
    // b appears once, so a failed state is not tried again, and c is never reached.
    EXPECT_EQ(m_log, (std::vector<std::string>{"a:Load", "b:Load"}));
    // Three steps before the states, then a and b.
    EXPECT_EQ(s_callbackCalls, 5);
}

// The shadow hooks write down that they ran; the one named fails.
std::vector<std::string> s_shadowCalls;
// Empty for no failure, as no hook has an empty name.
std::string s_failingShadow;

bool ShadowHook(const std::string& name)
{
    // Written down before the result is given, so a failing hook appears in the list too.
    s_shadowCalls.push_back(name);
    return name != s_failingShadow;
}

TEST_F(LoadStepTest, ShadowsLoadInTurnAndAFailureIsReportedOnceAndFreezesLoading)
{
    const struct {
        const char* failing;
        std::vector<std::string> calls;
        std::vector<std::string> lines;
        // 20 is the limit passed to the helper and so stands for a load that never finishes.
        int falseCalls;
        // Equal for all three failures, because the three shadows are loaded within one step.
        int callbacks;
    } kCases[] = {
        // Loading goes on: one step more than without states.
        {"", {"height", "basic", "block"}, {}, 9, 10},
        // Three steps before the states, the state, then the shadows.
        {"height", {"height"}, {"Failed to load shadow."}, 20, 5},
        {"basic", {"height", "basic"}, {"Failed to load basic shadow."}, 20, 5},
        {"block", {"height", "basic", "block"}, {"Failed to load block shadow."}, 20, 5},
    };
    GetLoadStepHooks().loadShadowMaxHeight = [] { return ShadowHook("height"); };
    GetLoadStepHooks().initBasicShadow = [] { return ShadowHook("basic"); };
    GetLoadStepHooks().initBlockShadow = [] { return ShadowHook("block"); };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.failing);
        // A failed load stays failed, so each case has an engine of its own.
        FreshEngine engine;
        s_shadowCalls.clear();
        s_failingShadow = c.failing;
        s_callbackCalls = 0;
        // Add and FalseCallsUntilDone use m_engine, yet both it and the local engine lead to the
        // current singleton. The state, callback and text writer therefore meet in the same
        // engine.
        Add("a");
        engine->SetProgressCallback(&CountCallback);
        std::vector<std::string> lines;
        engine->SetTextWriter(std::make_unique<RecordingTextWriter>(&lines));
        testing::internal::CaptureStdout();
        EXPECT_EQ(FalseCallsUntilDone(20), c.falseCalls);
        // The output itself is not compared, but the capture has to be ended, as gtest allows only
        // one at a time and the next case starts another.
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(s_shadowCalls, c.calls);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(s_callbackCalls, c.callbacks);
    }
}

TEST_F(LoadStepTest, CharacterListComesFromConfiguration)
{
    // Static variables can be used in a lambda that captures nothing.
    static std::string s_fileName;
    static bool s_result;
    GetLoadStepHooks().loadCharacters = [](const std::string& fileName) {
        s_fileName = fileName;
        return s_result;
    };
    m_engine->SetConfigValue("characters", "charlist.txt");
    m_engine->SetProgressCallback(&CountCallback);

    s_result = true;
    // The same count as for any load without states: a hook that succeeds adds no step.
    EXPECT_EQ(FalseCallsUntilDone(20), 8);
    EXPECT_EQ(s_fileName, "charlist.txt");
}

TEST_F(LoadStepTest, FailingCharactersAreReported)
{
    GetLoadStepHooks().loadCharacters = [](const std::string&) { return false; };
    m_engine->SetProgressCallback(&CountCallback);
    std::vector<std::string> lines;
    m_engine->SetTextWriter(std::make_unique<RecordingTextWriter>(&lines));
    testing::internal::CaptureStdout();
    EXPECT_EQ(FalseCallsUntilDone(10), 10);
    testing::internal::GetCapturedStdout();
    // One line although LoadStep was called ten times: the failure is reported once.
    EXPECT_EQ(lines, std::vector<std::string>{"Failed to load characters."});
    // Only two of the ten calls reach the callback, because loading stops at the characters,
    // before any state.
    EXPECT_EQ(s_callbackCalls, 2);
}

TEST_F(LoadStepTest, FontFailureIsReported)
{
    std::vector<std::string> lines;
    m_engine->SetTextWriter(std::make_unique<RecordingTextWriter>(&lines));
    // With the hooks at their defaults the fonts count as loaded, and nothing is written.
    EXPECT_TRUE(m_engine->LoadFonts());
    GetLoadStepHooks().initFonts = [] { return false; };
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_engine->LoadFonts());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to load fonts.\n");
    // The failure goes to standard output and to the text writer. One line here shows that the
    // successful call before added none.
    EXPECT_EQ(lines, std::vector<std::string>{"Failed to load fonts."});
}

TEST_F(LoadStepTest, GravityComesFromConfigurationInTheFirstStep)
{
    static float s_gravity;
    // A value the configuration does not give, so the comparison fails if the hook is not called.
    s_gravity = -1;
    GetLoadStepHooks().setDefaultGravity = [](float gravity) { s_gravity = gravity; };
    m_engine->SetConfigValue("gravity", "42.5");
    m_engine->SetProgressCallback(&CountCallback);
    // Called just once, so gravity must be set in the very first step.
    m_engine->LoadStep();
    EXPECT_EQ(s_gravity, 42.5f);
}

TEST_F(LoadStepTest, ControllerSettingsAreReadOnceBetweenTheShadowsAndTheDemoLevel)
{
    static std::vector<std::string> s_calls;
    static bool s_blockShadowLoads;
    GetLoadStepHooks().initBlockShadow = [] {
        s_calls.push_back("block");
        return s_blockShadowLoads;
    };
    GetLoadStepHooks().loadControllerSettings = [] { s_calls.push_back("controller"); };
    GetLoadStepHooks().loadDemoLevel = [] {
        s_calls.push_back("demo");
        return 1;
    };
    const struct {
        bool blockShadowLoads;
        std::vector<std::string> calls;
    } kCases[] = {
        {true, {"block", "controller", "demo"}},
        // A failed shadow stops the loading before the settings.
        {false, {"block"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.blockShadowLoads);
        FreshEngine engine;
        engine->SetProgressCallback(&CountCallback);
        // Static, so the calls of the case before are still in it.
        s_calls.clear();
        s_blockShadowLoads = c.blockShadowLoads;
        testing::internal::CaptureStdout();
        // The result is not needed. 20 calls are more than the nine that a full load takes without
        // states, so a second call of a hook would show up in the list.
        FalseCallsUntilDone(20);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(s_calls, c.calls);
    }
}

TEST_F(LoadStepTest, DemoLevelIsAskedForOnceInTheLastStep)
{
    const struct {
        // What the hook returns: 1 for loaded, 2 for still loading, 0 for failed.
        int result;
        int falseCalls;
        bool done;
    } kCases[] = {
        {1, 8, true},
        // Not finished yet: the loading ends all the same.
        {2, 8, true},
        // Failed: the loading stays stopped.
        {0, 20, false},
    };
    static int s_demoCalls;
    static int s_result;
    GetLoadStepHooks().loadDemoLevel = [] {
        ++s_demoCalls;
        return s_result;
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.result);
        FreshEngine engine;
        engine->SetProgressCallback(&CountCallback);
        s_demoCalls = 0;
        s_result = c.result;
        EXPECT_EQ(FalseCallsUntilDone(20), c.falseCalls);
        EXPECT_EQ(s_demoCalls, 1);
        // One call beyond the end: a finished load still returns true and a failed one false, and
        // the hook is not asked again.
        EXPECT_EQ(engine->LoadStep(), c.done);
        EXPECT_EQ(s_demoCalls, 1);
    }
}

}
