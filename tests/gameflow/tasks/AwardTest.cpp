/*
 * Checks what awards do when a task hands them out, and how their records load and save. Complete
 * writes award lines into a task and runs it to its end in the small test world. The tests then
 * look for the effect: hearts waiting in the player info, activated types, messages reaching the
 * current engine state, or objects a level worker added. The record tests leave tasks out and work
 * on awards made by CreateAward, comparing saved text and printed messages exactly.
 */
#include "gameflow/tasks/Award.h"

#include "foundation/core/Singleton.h"
#include "engine/core/EngineState.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServeOnFly.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "zoo/takeables/PetTakeable.h"
#include "gameflow/tasks/Task.h"
#include "tests/gameflow/tasks/TaskTestWorld.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestGameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// A state that notes the messages handed to it as "<recipient>:<code>".
class MessageLogState : public EngineState {
public:
    void Draw() override {}
    void DeliverMessage(Message* message) override
    {
        // Turned into text on the spot, so the log needs nothing from the message after this call
        // returns.
        delivered.push_back(std::to_string(message->GetRecipientId()) + ":" + std::to_string(message->GetCode()));
    }
    std::vector<std::string> delivered;
};

class AwardTest : public testing::Test {
protected:
    AwardTest()
    {
        // The factory is a singleton and outlives the fixture, so the destructor puts a null maker
        // under this name again.
        Singleton<SingleGameObjectFactory>::Instance()->Add(
            "test-plain", []() -> GameObject* { return new TestGameObject(0, "test-plain"); });
    }
    ~AwardTest() override { Singleton<SingleGameObjectFactory>::Instance()->Add("test-plain", nullptr); }

    // A started task (both triggers "always") with the award lines given,
    // completed by its next frame.
    Task* Complete(int numAwards, const std::string& awards)
    {
        // Each award in the text is its keyword line followed by its own record, and numAwards has
        // to match how many there are.
        Task* task = m_world.AddTask(TaskLines("always\n", "3\n", "3\n", "always\n", numAwards, awards));
        if (!task)
            return nullptr;
        // Two frames: the first starts the task and the second completes it, which leaves it in
        // state '-'.
        m_world.Frame(0.1f, {task});
        m_world.Frame(0.1f, {task});
        // An EXPECT, since the ASSERT macros of GoogleTest return without a value and do not
        // compile in a function that returns one.
        EXPECT_EQ(task->GetState(), '-');
        return task;
    }

    TaskTestWorld m_world;
};

TEST_F(AwardTest, KeywordsAreExact)
{
    for (const char* keyword : {"award-lw", "award-set-activated", "hearts", "message"}) {
        SCOPED_TRACE(keyword);
        const SharedPtr<Award> award = CreateAward(keyword);
        ASSERT_TRUE(award);
        EXPECT_STREQ(award->GetTypeName(), keyword);
    }
    for (const char* keyword : {"Hearts", "award_lw", "always", ""})
        EXPECT_FALSE(CreateAward(keyword)) << keyword;
}

TEST_F(AwardTest, HeartsAddUpInThePlayersPendingHearts)
{
    Complete(2, "hearts\n5\nhearts\n3\n");
    // The award leaves the score itself alone. The hearts wait until they are taken: 5 + 3 = 8.
    EXPECT_EQ(m_world.info->GetHearts(), 0);
    EXPECT_EQ(m_world.info->TakePendingHearts(100), 8);
}

TEST_F(AwardTest, NegativeHeartsTakeHeartsAway)
{
    // The 20 hearts go to the score and not to the pending ones, so the result below is 5 - 12 =
    // -7 and not 13.
    m_world.info->AddToHeartScore(20);
    Complete(2, "hearts\n5\nhearts\n-12\n");
    EXPECT_EQ(m_world.info->TakePendingHearts(100), -7);
}

// The numbers come from data files: however large, the pending hearts
// stop at the ends of int rather than wrap round.
TEST_F(AwardTest, HugeHeartsStopAtTheEndsOfInt)
{
    Complete(2, "hearts\n2147483647\nhearts\n5\n");
    EXPECT_EQ(m_world.info->TakePendingHearts(2147483647), 2147483647);
    // Taking the pending hearts empties them, so a second call gives 0.
    EXPECT_EQ(m_world.info->TakePendingHearts(2147483647), 0);
    // Starts the second half with an empty world and a new keeper, so the first task plays no part
    // in it.
    m_world.Engine()->ClearGameObjects();
    m_world.keeper = m_world.Add(new PetPlayer);
    Complete(2, "hearts\n-2147483648\nhearts\n-5\n");
    // Written as a subtraction because 2147483648 does not fit in an int, so the lowest int has no
    // plain int literal.
    EXPECT_EQ(m_world.info->TakePendingHearts(2147483647), -2147483647 - 1);
    EXPECT_EQ(m_world.info->TakePendingHearts(2147483647), 0);
}

TEST_F(AwardTest, SetActivatedLetsTheKeeperUseTheType)
{
    EXPECT_FALSE(PetTakeable::IsTypeActivated("pet-fence"));
    // Activating pet-fence twice is harmless: the types form a set, which ends up with two entries
    // for three awards.
    Complete(3, "award-set-activated\npet-fence\naward-set-activated\npet-fence\naward-set-activated\npet\n");
    EXPECT_EQ(PetTakeable::GetActivatedTypes(), (std::set<std::string>{"pet", "pet-fence"}));
}

TEST_F(AwardTest, AMessageIsSentAsACopyAtOnceOrAfterItsDelay)
{
    MessageLogState* state = new MessageLogState;
    m_world.Engine()->RegisterEngineState("messages", state);
    // Made current before the task completes, because the message without delay arrives while
    // Complete is still running.
    m_world.Engine()->ChangeState("messages", 1);
    // Each record gives name, delay, recipient and code, so the first message is logged as "7:49".
    Task* task = Complete(2, "message\nopen\n0\n7\n49\nmessage\nclose\n2.5\n8\n48\n");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(state->delivered, (std::vector<std::string>{"7:49"}));
    // The cast relies on the second award in the text above being a message.
    const auto* award = static_cast<AwardSendMessage*>(task->GetAwards()[1].GetPtr());
    // The award still has its message after sending, as what went out was a copy.
    EXPECT_EQ(award->GetMessage().GetName(), "close");
    // 2 seconds fall short of the delay of 2.5. The further second below makes 3 and lets the
    // message through.
    m_world.Step(2.0f, {});
    m_world.Engine()->Update();
    EXPECT_EQ(state->delivered, (std::vector<std::string>{"7:49"}));
    m_world.Step(1.0f, {});
    m_world.Engine()->Update();
    EXPECT_EQ(state->delivered, (std::vector<std::string>{"7:49", "8:48"}));
}

TEST_F(AwardTest, ALevelWorkerRunsAtOnceAndIsSavedWithTheZoo)
{
    EXPECT_FALSE(m_world.Engine()->GetGameObject(77));
    Complete(1, "award-lw\ngame_objects\n77\ntest-plain\n0\nend\n");
    const SharedPtr<GameObject> added = m_world.Engine()->GetGameObject(77);
    ASSERT_TRUE(added);
    EXPECT_STREQ(added->GetTypeName(), "test-plain");
    const SharedPtr<File> out = MemoryOutput();
    // The worker has already run, yet its lines must appear in the saved text, so that the saved
    // zoo keeps them.
    ASSERT_TRUE(Singleton<LevelServeOnFly>::Instance()->SaveFactory(out.GetPtr()));
    const std::string saved = MemoryText(out);
    EXPECT_NE(saved.find("game_objects\n77\ntest-plain\n0\nend\n"), std::string::npos) << saved;
}

TEST_F(AwardTest, RecordsSavedAndLoadedAgainAreTheSame)
{
    // The saved text has to equal the record character for character, comment lines and their
    // spelling included. Numbers must stand as Save writes them: an interval given as 1.25 would
    // come back as 1.250000 and not match.
    const struct {
        const char* keyword;
        const char* record;
    } kCases[] = {
        {"award-lw", "// level worker type\ngame_objects\n77\ntest-plain\n0\nend\n"},
        {"award-set-activated", "// Award: set this object type to activated\npet-food\n"},
        {"hearts", "// Num hearts\n-4\n"},
        {"message", "// Messsage name\nopen\n// Message interval\n1.250000\n// Message recipient ID\n7\n"
                    "// Message code\n49\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.keyword);
        const SharedPtr<Award> award = CreateAward(c.keyword);
        // The temporary file lives until the end of this statement, which covers the whole call to
        // Load.
        ASSERT_TRUE(award->Load(MemoryFile(FactoryText(c.record)).GetPtr()));
        const SharedPtr<File> out = MemoryOutput();
        ASSERT_TRUE(award->Save(out.GetPtr()));
        EXPECT_EQ(MemoryText(out), FactoryText(c.record));
    }
}

TEST_F(AwardTest, BrokenRecordsFailWithTheirMessages)
{
    // Messages are listed in the order printed. When a worker's own record breaks off, its message
    // comes first and the award's after it.
    const struct {
        const char* keyword;
        const char* record;
        const char* messages;
    } kCases[] = {
        {"award-lw", "", "Expected worker name.\n"},
        {"award-lw", "add-nothing\n", "Bad worker name: add-nothing\n"},
        {"award-lw", "game_objects\n77\n", "Expected game object name.\nFailed loading worker.\n"},
        {"award-set-activated", "", "Expected object type name\n"},
        {"hearts", "", "Unexpected end of file, wanted integer.\nExpected num hearts\n"},
        {"message", "", "Expected message name.\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.keyword) + ": " + c.record);
        const SharedPtr<Award> award = CreateAward(c.keyword);
        // Starts as true, so the check below passes only if Load really returned false.
        bool isLoaded = true;
        const std::string printed =
            Printed([&] { isLoaded = award->Load(MemoryFile(FactoryText(c.record)).GetPtr()); });
        EXPECT_FALSE(isLoaded);
        EXPECT_EQ(WithoutFileLines(printed), c.messages);
    }
    // A new award has no type name yet, and Save refuses to write a record without one.
    AwardSetActivated empty;
    std::string printed = Printed([&] { EXPECT_FALSE(empty.Save(MemoryOutput().GetPtr())); });
    EXPECT_EQ(WithoutFileLines(printed), "Bad object type name to activate\n");
}

}
}
