#include "gameflow/tasks/TaskMessage.h"

#include "world/effects/ExplosionEffect.h"
#include "zoo/pets/Pet.h"
#include "gameflow/tasks/Task.h"
#include "tests/gameflow/tasks/TaskTestWorld.h"
#include "tests/support/RunningTestSupport.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

bool s_isTopView = false;

bool TopView()
{
    return s_isTopView;
}

// A pet at (4, 0, -2) turned 90 degrees about y that has set a started task
// whose start message is the bubble given.
class TaskMessageTest : public testing::Test {
protected:
    void SetUp() override
    {
        s_isTopView = false;
        m_pet = m_world.AddPet(5000, 4, 0, -2);
        Orientation turned = *m_pet->GetOrientation();
        turned.SetYRot(90);
        m_pet->SetOrientation(turned);
    }

    Task* AddBubbleTask(const std::string& bubble)
    {
        Task* task = m_world.AddTask(TaskLines("always\n", bubble, "3\n", "hearts\n1000\n"), 30000, 5000);
        m_world.Step(0.1f, {task});
        EXPECT_EQ(task->GetState(), '.');
        return task;
    }

    // Whether the bubble drew this frame: its billboard is drawn as a quad.
    bool DrawsBubble(Task* task, float dt = 0.1f)
    {
        TovuGL::Enable(TovuGL::DepthTest);
        m_world.gl->ClearCalls();
        m_world.Frame(dt, {task});
        return !m_world.CallsOf("DrawQuad").empty();
    }

    TaskTestWorld m_world;
    Pet* m_pet = nullptr;
};

TEST_F(TaskMessageTest, ATextShowsOnceForEachLoadOfItsTask)
{
    const std::string lines = TaskLines("always\n", "0\nFeed me!\n", "3\n", "hearts\n1000\n");
    Task* task = m_world.AddTask(lines);
    for (int i = 0; i < 4; ++i)
        m_world.Frame(0.1f, {task});
    EXPECT_EQ(task->GetMessageState(), 1);
    EXPECT_EQ(m_world.GetTutorial()->GetShownTexts(), (std::vector<std::string>{"Feed me!"}));
    // The flag is not saved: the same task loaded again shows it again.
    Task* again = m_world.AddTask(lines, 30001);
    m_world.Frame(0.1f, {again});
    m_world.Frame(0.1f, {again});
    EXPECT_EQ(m_world.GetTutorial()->GetShownTexts(), (std::vector<std::string>{"Feed me!", "Feed me!"}));
}

TEST_F(TaskMessageTest, ATextIsLocalised)
{
    const SharedPtr<Task> task =
        TaskTestWorld::Read(TaskLines("always\n", "0\nplain words\n", "0\n$$$nonsense\n", "always\n"));
    ASSERT_TRUE(task);
    EXPECT_EQ(static_cast<TaskText*>(task->GetStartMessage().GetPtr())->GetText(), "plain words");
}

TEST_F(TaskMessageTest, FinderOneFindsTheFirstFruitOfTheTypeAndSetsTheWantedFood)
{
    Task* task = AddBubbleTask("1\nbubble.bill\n1\n1\nfruit1.comp\n");
    const auto* bubble = static_cast<TaskSpeechBubble*>(task->GetStartMessage().GetPtr());
    // No such fruit yet: nothing is drawn, and the bubble looks again next
    // frame.
    EXPECT_FALSE(DrawsBubble(task));
    EXPECT_FALSE(DrawsBubble(task));
    EXPECT_EQ(bubble->GetTargetId(), -1);
    EXPECT_EQ(m_pet->GetWanted(), "");
    m_world.AddFruit(6003, 1, 0, 1);
    m_world.AddFruit(6001, 2, 0, 2);
    EXPECT_TRUE(DrawsBubble(task));
    EXPECT_EQ(bubble->GetTargetId(), 6001);
    EXPECT_EQ(m_pet->GetWanted(), "fruit1.comp");
    // Found once: a lower id later changes nothing.
    m_world.AddFruit(6000);
    EXPECT_TRUE(DrawsBubble(task));
    EXPECT_EQ(bubble->GetTargetId(), 6001);
}

TEST_F(TaskMessageTest, FinderTwoFindsAPetOfTheSpeciesInTheCurrentRoom)
{
    Pet* other = m_world.AddPet(5002);
    other->SetSpecies("cat");
    Task* task = AddBubbleTask("1\nbubble.bill\n2\n1\ncat\n");
    EXPECT_TRUE(DrawsBubble(task));
    EXPECT_EQ(static_cast<TaskSpeechBubble*>(task->GetStartMessage().GetPtr())->GetTargetId(), 5002);
    EXPECT_EQ(m_pet->GetWanted(), "cat");
}

// Every finder reads its first argument; without one there is nothing to
// find, never a read past the list.
TEST_F(TaskMessageTest, AFinderWithoutArgumentsFindsNothing)
{
    m_world.AddFruit(6000);
    for (int finder : {0, 1, 2, 3}) {
        SCOPED_TRACE(finder);
        Task* task = AddBubbleTask("1\nbubble.bill\n" + std::to_string(finder) + "\n0\n");
        EXPECT_FALSE(DrawsBubble(task));
        EXPECT_EQ(static_cast<TaskSpeechBubble*>(task->GetStartMessage().GetPtr())->GetTargetId(), -1);
        m_world.Engine()->EraseGameObject(30000);
    }
}

TEST_F(TaskMessageTest, NoBubbleWhileThePetIsCarriedGoneOrSeenFromAbove)
{
    m_world.AddFruit(6000);
    Task* task = AddBubbleTask("1\nbubble.bill\n0\n1\n6000\n");
    EXPECT_TRUE(DrawsBubble(task));
    m_world.keeper->SetCarried(m_pet);
    EXPECT_FALSE(DrawsBubble(task));
    m_world.keeper->SetCarried(nullptr);
    m_pet->SetCarrier(nullptr);
    m_pet->SetState(0);
    EXPECT_TRUE(DrawsBubble(task));
    SetTopViewQuery(&TopView);
    s_isTopView = true;
    EXPECT_FALSE(DrawsBubble(task));
    s_isTopView = false;
    EXPECT_TRUE(DrawsBubble(task));
    m_pet->SetState(Pet::kStateBeingEaten);
    EXPECT_FALSE(DrawsBubble(task));
}

// The thing shown is kept by id: once it has left the game, or when it has
// no sphere to scale by, the bubble draws nothing rather than reach a
// missing object or divide by 0.
TEST_F(TaskMessageTest, ABubbleWhoseThingHasGoneOrHasNoSizeDrawsNothing)
{
    std::vector<std::string>& log = m_world.gl->Calls();
    ProbeVisible* thing = m_world.Add(new ProbeVisible(&log, 7));
    Task* task = AddBubbleTask("1\nbubble.bill\n0\n1\n7\n");
    EXPECT_TRUE(DrawsBubble(task));
    thing->sphere.SetRadius(0);
    EXPECT_FALSE(DrawsBubble(task));
    m_world.Engine()->EraseGameObject(7);
    EXPECT_FALSE(DrawsBubble(task));
    TestGameObject* sphereless = m_world.Add(new TestGameObject(7));
    EXPECT_FALSE(DrawsBubble(task));
    EXPECT_EQ(sphereless->drawCount, 0);
}

TEST_F(TaskMessageTest, TheModelTurnsAt45DegreesASecondScaledByTheSettingOverItsRadius)
{
    std::vector<std::string>& log = m_world.gl->Calls();
    ProbeVisible* thing = m_world.Add(new ProbeVisible(&log, 7));
    thing->PlaceAt(1, 0.5f, -3, 0.25f);
    Task* task = AddBubbleTask("1\nbubble.bill\n0\n1\n7\n");
    // "speech-bubble-scale" is 0.5: the factor is 0.5 / 0.25 = 2. A frame of
    // 1/32 second turns it by 1.40625 degrees.
    EXPECT_TRUE(DrawsBubble(task, 0.03125f));
    std::vector<std::string> calls;
    for (const std::string& call : log) {
        for (const char* kind : {"PushMatrix", "PopMatrix", "Translate", "Rotate", "Scale", "Disable(1)", "Enable(1)",
                                 "DrawQuad", "7:"}) {
            if (call.rfind(kind, 0) == 0)
                calls.push_back(call);
        }
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"PushMatrix()", "Translate(4,2,-2)", "RotateX(0)", "RotateY(90)",
                                               "RotateZ(0)", "Disable(1)", "DrawQuad()", "RotateY(1.40625)",
                                               "Translate(-2,-1,6)", "Scale(2,2,2)", "Translate(0,-2,0)", "7:Draw",
                                               "Enable(1)", "PopMatrix()"}));
    // Two seconds later: 90 degrees more.
    for (int frame = 0; frame < 64; ++frame)
        EXPECT_TRUE(DrawsBubble(task, 0.03125f));
    EXPECT_FLOAT_EQ(static_cast<TaskSpeechBubble*>(task->GetStartMessage().GetPtr())->GetSpinAngle(), 91.40625f);
    EXPECT_EQ(m_world.CallsOf("RotateY"), (std::vector<std::string>{"RotateY(90)", "RotateY(91.4062)"}));
}

TEST_F(TaskMessageTest, HeartsBurstOnceTwoAboveWhereTheSetterStood)
{
    m_world.Write("heart.bill", "// File version\n11\n\nbubble.bmp\n1\nbubble_a.bmp\n0.1\n2\n");
    m_world.Write("heartexplode.txt", "heart.bill\n3\n0\n6\n");
    Task* task = m_world.AddTask(TaskLines("always\n", "3\n", "2\n", "always\n"), 30000, 5000);
    const auto* hearts = static_cast<TaskParticles*>(task->GetEndMessage().GetPtr());
    m_world.Frame(0.1f, {task});
    EXPECT_EQ(hearts->GetHearts(), nullptr);
    m_world.Frame(0.1f, {task});
    ASSERT_EQ(task->GetMessageState(), 2);
    const ExplosionEffect* burst = hearts->GetHearts();
    ASSERT_NE(burst, nullptr);
    ASSERT_EQ(burst->GetParticles().size(), 3u);
    // Particles of no speed of their own only sink a little from where the
    // burst was made.
    const auto expectAtBurst = [&] {
        for (const ExplosionEffect::Particle& p : burst->GetParticles()) {
            EXPECT_FLOAT_EQ(p.x, 4);
            EXPECT_NEAR(p.y, 2, 0.01f);
            EXPECT_FLOAT_EQ(p.z, -2);
        }
    };
    expectAtBurst();
    Orientation moved;
    moved.SetVertex(VertexBase(-6, 1, 0));
    m_pet->SetOrientation(moved);
    m_world.Frame(0.1f, {task});
    EXPECT_EQ(hearts->GetHearts(), burst);
    expectAtBurst();
}

TEST_F(TaskMessageTest, HeartsWithoutASetterAreNeverMade)
{
    Task* task = m_world.AddTask(TaskLines("always\n", "3\n", "2\n", "always\n"), 30000);
    for (int i = 0; i < 3; ++i)
        m_world.Frame(0.1f, {task});
    EXPECT_EQ(static_cast<TaskParticles*>(task->GetEndMessage().GetPtr())->GetHearts(), nullptr);
}

TEST_F(TaskMessageTest, TypeNumbersOutsideZeroToThreeMakeNoMessage)
{
    for (const char* type : {"4", "-1", "100"}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(CreateTaskMessage(nullptr, MemoryFile(FactoryText(std::string(type) + "\n")).GetPtr()));
    }
    for (int type : {0, 1, 2, 3}) {
        SCOPED_TRACE(type);
        const SharedPtr<TaskMessage> message =
            CreateTaskMessage(nullptr, MemoryFile(FactoryText(std::to_string(type) + "\n")).GetPtr());
        ASSERT_TRUE(message);
        const SharedPtr<File> out = MemoryOutput();
        if (type == 0 || type >= 2) {
            ASSERT_TRUE(message->Save(out.GetPtr()));
            EXPECT_EQ(MemoryText(out).substr(0, 16), FactoryText(std::to_string(type) + "\n").substr(0, 16));
        }
    }
}

}
}

namespace Tovu {
namespace {

// A bubble told to show its own task (finder 0 naming the task's id), or
// two tasks' bubbles showing each other, would draw itself inside itself
// for ever: a bubble is not drawn inside another bubble's model.
TEST_F(TaskMessageTest, ABubbleShowingItsOwnTaskOrAnotherBubbleDrawsOnce)
{
    Task* task = AddBubbleTask("1\nbubble.bill\n0\n1\n30000\n");
    EXPECT_TRUE(DrawsBubble(task));
    EXPECT_EQ(m_world.CallsOf("DrawQuad").size(), 1u);
    m_world.Engine()->EraseGameObject(30000);

    Task* first = AddBubbleTask("1\nbubble.bill\n0\n1\n30001\n");
    Task* second = m_world.AddTask(TaskLines("always\n", "1\nbubble.bill\n0\n1\n30000\n", "3\n", "hearts\n1000\n"),
                                   30001, 5000);
    m_world.Step(0.1f, {second});
    ASSERT_EQ(second->GetState(), '.');
    m_world.gl->ClearCalls();
    m_world.Frame(0.1f, {first, second});
    EXPECT_EQ(m_world.CallsOf("DrawQuad").size(), 2u);
}

}
}
