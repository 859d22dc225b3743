/*
 * Checks that the environment can choose the first screen, but only among screens allowed for it.
 * The fixture registers two states and allows one. Each test sets the variable through a scoped
 * helper, calls ChangeToStartState, and compares its result, its output and the engine's current
 * state.
 */
#include "engine/core/StartState.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "tests/support/RecordingState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Tovu;

namespace {

// Sets TOVU_START_STATE for the test and puts back what was there.
class ScopedStartState {
public:
    explicit ScopedStartState(const char* value)
    {
        // The text is copied into m_old before setenv runs, because the pointer from getenv may no
        // longer hold the old value afterwards.
        const char* old = std::getenv(kStartStateVariable);
        m_hadOld = old != nullptr;
        if (old)
            m_old = old;
        setenv(kStartStateVariable, value, 1);
    }
    ~ScopedStartState()
    {
        if (m_hadOld)
            setenv(kStartStateVariable, m_old.c_str(), 1);
        else
            unsetenv(kStartStateVariable);
    }

private:
    // Kept apart from the text, since a variable that is set but empty must come back as empty and
    // not be unset.
    bool m_hadOld = false;
    std::string m_old;
};

// "game" stands for a game screen that needs the start-up loading; "try-out"
// for a screen made for the tests, allowed as a start state.
class StartStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_engine->RegisterEngineState("game", new RecordingState(&m_log, "game"));
        m_engine->RegisterEngineState("try-out", new RecordingState(&m_log, "try-out"));
        // "game" is registered but left out here, so a refusal cannot be put down to a missing
        // state.
        AllowStartState("try-out");
    }
    // Compares the current state with the registered ones, as the tests need its name and not only
    // its pointer.
    std::string CurrentName() const
    {
        if (m_engine->GetCurrentState().GetPtr() == m_engine->GetEngineState("game").GetPtr())
            return "game";
        if (m_engine->GetCurrentState().GetPtr() == m_engine->GetEngineState("try-out").GetPtr())
            return "try-out";
        return m_engine->GetCurrentState() ? "other" : "none";
    }

    FreshEngine m_engine;
    std::vector<std::string> m_log;
};

TEST_F(StartStateTest, AnAllowedScreenIsChangedToAtOnce)
{
    ScopedStartState start("try-out");
    EXPECT_TRUE(ChangeToStartState(*Singleton<SingleEngine>::Instance()));
    EXPECT_EQ(CurrentName(), "try-out");
}

TEST_F(StartStateTest, AGameScreenOrAnUnknownNameIsReportedAndNotChangedTo)
{
    // "game" is registered but not allowed, "nosuch" is not registered at all; both get the same
    // message.
    for (const char* name : {"game", "nosuch"}) {
        SCOPED_TRACE(name);
        ScopedStartState start(name);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(ChangeToStartState(*Singleton<SingleEngine>::Instance()));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("TOVU_START_STATE names no screen that can be started: ") + name + ".\n");
        EXPECT_EQ(CurrentName(), "none");
    }
}

TEST_F(StartStateTest, UnsetOrEmptyChangesNothingAndSaysNothing)
{
    ScopedStartState start("");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ChangeToStartState(*Singleton<SingleEngine>::Instance()));
    // Tests the missing variable after the empty one. The destructor of start still restores the
    // value from before the test.
    unsetenv(kStartStateVariable);
    EXPECT_FALSE(ChangeToStartState(*Singleton<SingleEngine>::Instance()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(CurrentName(), "none");
}

}
