/*
 * Checks how an engine state times out, turns mouse events into clicks, passes messages to game
 * objects and keeps the name of a next state. The fixture registers two recording states with a
 * fresh engine; both append to one shared log, and the tests drive the engine and then count
 * entries in it. One further state is registered during static initialisation and looked up by a
 * global environment, which gtest sets up before the first test.
 */
#include "engine/core/EngineState.h"

#include "engine/messages/Message.h"
#include "engine/core/SingleEngine.h"
#include "tests/support/RecordingState.h"
#include "tests/support/TestGameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Tovu;

namespace {

// A state registered from a static initialiser, before main, as the
// program's screens are.
class StaticState : public EngineState {
public:
    void Draw() override {}
};

// The lambda runs during static initialisation, so the engine singleton has to work before main is
// entered.
StaticState* const s_staticState = [] {
    auto* state = new StaticState;
    Singleton<SingleEngine>::Instance()->RegisterEngineState("static-registered", state);
    return state;
}();

// Looks the state up before any test runs (and so before any test makes a
// fresh engine).
class StaticLookup : public ::testing::Environment {
public:
    void SetUp() override { s_found = Singleton<SingleEngine>::Instance()->GetEngineState("static-registered").GetPtr(); }
    // Static, so that the test can read the result without a pointer to the environment, which
    // gtest owns.
    static inline EngineState* s_found = nullptr;
};

::testing::Environment* const s_lookup = ::testing::AddGlobalTestEnvironment(new StaticLookup);

TEST(EngineState, StateRegisteredFromStaticInitialiserIsFoundByName)
{
    // s_staticState comes from new and is not null, so a lookup that found nothing fails here.
    EXPECT_EQ(StaticLookup::s_found, s_staticState);
}

class EngineStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both states get the same log, so it also shows the order of calls between them.
        m_a = new RecordingState(&m_log, "a");
        m_b = new RecordingState(&m_log, "b");
        m_engine->RegisterEngineState("a", m_a);
        m_engine->RegisterEngineState("b", m_b);
        // Steps of 0.5 seconds add up exactly.
        m_engine->SetConfigValue("max_delta_t", "1");
        // Loading makes the engine take up max_delta_t. The fixture writes no game.cfg, and a
        // missing file leaves the values set so far in place. With the default of 0.03333 a step
        // of 0.5 would be cut down to 0.03333 and the sums in the tests would not hold.
        m_engine->LoadConfig(m_engine.Dir() + "/game.cfg");
    }

    void Tick(double step)
    {
        // SetTime takes an absolute time, so the step is added to the time so far. It comes before
        // Update so that the states are updated with the new step.
        m_engine->SetTime(m_engine->GetElapsedTime() + step);
        m_engine->Update();
    }

    // Compares whole entries, so the text must include the state's name and any arguments, as in
    // "a:OnButton1(1)".
    int Count(const std::string& entry) const { return static_cast<int>(std::count(m_log.begin(), m_log.end(), entry)); }

    FreshEngine m_engine;
    std::vector<std::string> m_log;
    RecordingState* m_a = nullptr;
    RecordingState* m_b = nullptr;
};

TEST_F(EngineStateTest, TimeoutComesOnceElapsedTimeExceedsLimit)
{
    m_a->SetTimeLimit(3.0f);
    m_engine->ChangeState("a", 1);
    // Six steps of 0.5 bring the state to 3.0; the seventh brings it to 3.5, the first value over
    // the limit.
    for (int i = 0; i < 6; ++i)
        Tick(0.5);
    EXPECT_EQ(Count("a:OnTimeout"), 0);   // exactly 3 is not past the limit
    Tick(0.5);
    EXPECT_EQ(Count("a:OnTimeout"), 1);
    Tick(0.5);
    EXPECT_EQ(Count("a:OnTimeout"), 2);   // and on every update after
}

TEST_F(EngineStateTest, ReactivationRestartsElapsedTime)
{
    m_a->SetTimeLimit(1.0f);
    m_engine->ChangeState("a", 1);
    Tick(0.5);
    Tick(0.5);
    m_engine->ChangeState("b", 1);
    // The first activation has used up 1.0 second. If the time went on from there, the next step
    // would give 1.5 and a timeout; restarted at 0, it takes three steps to get past 1.0.
    m_engine->ChangeState("a", 1);
    Tick(0.5);
    Tick(0.5);
    EXPECT_EQ(Count("a:OnTimeout"), 0);
    Tick(0.5);
    EXPECT_EQ(Count("a:OnTimeout"), 1);
}

TEST_F(EngineStateTest, StateWithoutLimitNeverTimesOut)
{
    // No limit is set on the state. Steps of 1.0 are just at the configured maximum and are not
    // cut, so 100 seconds really pass.
    m_engine->ChangeState("a", 1);
    for (int i = 0; i < 100; ++i)
        Tick(1.0);
    EXPECT_EQ(Count("a:OnTimeout"), 0);
}

TEST_F(EngineStateTest, ClickBecomesButton1AtRelease)
{
    // The base class turns press and release into OnButton1, so the recording states must hand
    // their mouse events on to it.
    m_a->m_passMouseToBase = true;
    m_b->m_passMouseToBase = true;
    m_engine->ChangeState("a", 1);
    // A release with no press before it is not a click.
    m_engine->OnMouseButton(false, false, false);
    EXPECT_EQ(Count("a:OnButton1(1)"), 0);
    m_engine->OnMouseButton(true, false, false);
    EXPECT_EQ(Count("a:OnButton1(1)"), 0);
    m_engine->OnMouseButton(false, false, false);
    EXPECT_EQ(Count("a:OnButton1(1)"), 1);
    // The first release used up the press, so a second one adds nothing.
    m_engine->OnMouseButton(false, false, false);
    EXPECT_EQ(Count("a:OnButton1(1)"), 1);

    // A press before a state change and the release after it: nothing.
    m_engine->OnMouseButton(true, false, false);
    // The press went to a and the release goes to b, so neither state sees both halves of a click.
    m_engine->ChangeState("b", 1);
    m_engine->OnMouseButton(false, false, false);
    // The 1 is still the click from before.
    EXPECT_EQ(Count("a:OnButton1(1)"), 1);
    EXPECT_EQ(Count("b:OnButton1(1)"), 0);
}

// A screen that counts a second clock of its own against the base's time
// limit, and restarts the time when it takes a key, as menus do.
class OwnClockState : public EngineState {
public:
    void Draw() override
    {
        // The clock moves by 0.5 per Draw, so the test advances it by drawing alone, without
        // SetTime or Update.
        SetElapsedTime(GetElapsedTime() + 0.5f);
        if (GetElapsedTime() > GetTimeLimit())
            ++m_timeouts;
    }
    void OnKey(char, bool) override { SetElapsedTime(0.0f); }
    void OnMouseButton(bool down, bool ctrl, bool shift) override
    {
        // The base has to run first, as it notes the press. The flag is read next and the press
        // dropped last; with the last two swapped, m_wasPressSeen would not show that the base had
        // seen it.
        EngineState::OnMouseButton(down, ctrl, shift);
        m_wasPressSeen = IsLeftPressSeen();
        ForgetLeftPress();
    }
    void OnButton1(bool) override { ++m_clicks; }

    int m_timeouts = 0;
    int m_clicks = 0;
    bool m_wasPressSeen = false;
};

TEST_F(EngineStateTest, ADerivedScreenReadsAndRestartsTheTimeAndForgetsAPress)
{
    auto* state = new OwnClockState;
    m_engine->RegisterEngineState("own", state);
    state->SetTimeLimit(1.0f);
    m_engine->ChangeState("own", 1);
    m_engine->Draw();
    m_engine->Draw();
    EXPECT_EQ(0, state->m_timeouts);   // 1.0 is not past the limit
    // The key sets the time back to 0. The next two draws reach 1.0 again, and the third gives 1.5
    // and the single timeout. Without the restart the first draw after the key would already be
    // over the limit.
    m_engine->OnKey('x', true);
    m_engine->Draw();
    m_engine->Draw();
    EXPECT_EQ(0, state->m_timeouts);
    m_engine->Draw();
    EXPECT_EQ(1, state->m_timeouts);

    // A press forgotten by the screen is no click at its release.
    m_engine->OnMouseButton(true, false, false);
    EXPECT_TRUE(state->m_wasPressSeen);
    m_engine->OnMouseButton(false, false, false);
    EXPECT_EQ(0, state->m_clicks);
}

using PlainObject = TestGameObject;

TEST_F(EngineStateTest, DeliveryGoesToObjectWithRecipientId)
{
    m_engine->ChangeState("a", 1);
    SharedPtr<GameObject> object(new PlainObject(7));
    m_engine->AddGameObject(0, 0, object);
    // Recipients 0 and 8 match no object, so the state stays 0. The matching id 7 comes last
    // because the state it sets stays on the object and would spoil the cases after it.
    const struct { int recipient; int stateAfter; } kCases[] = {{0, 0}, {8, 0}, {7, 4}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.recipient);
        // The last argument, 4, is what the object's state becomes on delivery.
        Message message("m", 0.0f, 1, c.recipient, 4);
        m_a->DeliverMessage(&message);
        EXPECT_EQ(object->GetState(), c.stateAfter);
    }
}

TEST_F(EngineStateTest, NextStateIsKept)
{
    // Before a name is set, the answer is an empty string.
    EXPECT_EQ(m_a->GetNextState(), "");
    m_a->SetNextState("pet-load");
    EXPECT_EQ(m_a->GetNextState(), "pet-load");
}

}
