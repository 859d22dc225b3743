/*
 * Checks the order and timing of delayed messages twice: on a bare MessageQueue, and through the
 * engine that sends and delivers them. The queue tests push messages already stamped with a
 * delivery time and read the codes back as they come out. The engine tests set the clock, send,
 * then update, and look at the codes recorded by the current state. Both halves rely on one rule:
 * a message is due only when the time is strictly later than its delivery time.
 */
#include "engine/messages/MessageQueue.h"
#include "engine/core/SingleEngine.h"

#include "tests/support/RecordingState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Tovu {
namespace {

// The delivery time must be stamped before the push, since the queue sorts by it. The returned
// pointer is a second owner beside the queue's own, so a test can compare identity and count
// references.
SharedPtr<Message> Queued(MessageQueue& queue, double now, float delay, int recipient, int code)
{
    SharedPtr<Message> message(new Message("m", delay, 0, recipient, code));
    message->SetDeliveryTime(now);
    queue.Push(message);
    return message;
}

// Empties the queue as it reads, so a test can call it once per filling.
std::vector<int> CodesInOrder(MessageQueue& queue)
{
    std::vector<int> codes;
    while (!queue.IsEmpty()) {
        codes.push_back(queue.Top()->GetCode());
        queue.Pop();
    }
    return codes;
}

TEST(MessageQueue, EarliestDeliveryTimeComesFirst)
{
    MessageQueue queue;
    EXPECT_TRUE(queue.IsEmpty());
    // With now at 10, codes 1 to 6 fall due at 11, 10.5, 13, 10.25, 12 and 10.75, which sorts to
    // 4, 2, 6, 1, 5, 3.
    const float kDelays[] = {1.0f, 0.5f, 3.0f, 0.25f, 2.0f, 0.75f};
    int code = 0;
    for (float delay : kDelays)
        Queued(queue, 10.0, delay, 1, ++code);
    EXPECT_EQ(queue.Size(), 6);
    EXPECT_EQ(CodesInOrder(queue), (std::vector<int>{4, 2, 6, 1, 5, 3}));
}

TEST(MessageQueue, PopDueOnlyWhenTheTimeIsStrictlyLater)
{
    MessageQueue queue;
    SharedPtr<Message> message = Queued(queue, 10.0, 0.01f, 1, 1);
    // Due at 10.01 as a float holds it: 10.0100002288818359375.
    const double due = 10.01f;
    EXPECT_FALSE(queue.PopDue(10.0));
    // The double 10.01 lies slightly below the float the message holds, so this is still too
    // early; the next call asks at exactly the due time, which is not enough either.
    EXPECT_FALSE(queue.PopDue(10.01));
    EXPECT_FALSE(queue.PopDue(due));
    EXPECT_EQ(queue.Size(), 1);
    // The next double above the due time is the smallest step that counts as later.
    SharedPtr<Message> popped = queue.PopDue(std::nextafter(due, 11.0));
    EXPECT_EQ(popped.GetPtr(), message.GetPtr());
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_FALSE(queue.PopDue(100.0));
}

TEST(MessageQueue, PopDueTakesEverythingThatFellDueEarliestFirst)
{
    MessageQueue queue;
    Queued(queue, 0.0, 3.0f, 1, 3);
    Queued(queue, 0.0, 1.0f, 1, 1);
    Queued(queue, 0.0, 9.0f, 1, 9);
    Queued(queue, 0.0, 2.0f, 1, 2);
    std::vector<int> codes;
    // An empty pointer ends the loop: nothing left is due at 5, and the message due at 9 stays
    // queued.
    while (SharedPtr<Message> message = queue.PopDue(5.0))
        codes.push_back(message->GetCode());
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue.Size(), 1);
}

TEST(MessageQueue, RemovingOneRecipientKeepsTheOthersInOrder)
{
    MessageQueue queue;
    Queued(queue, 0.0, 5.0f, 7, 50);
    Queued(queue, 0.0, 1.0f, 3, 10);
    Queued(queue, 0.0, 4.0f, 7, 40);
    Queued(queue, 0.0, 3.0f, 8, 30);
    Queued(queue, 0.0, 2.0f, 3, 20);
    Queued(queue, 0.0, 0.5f, 7, 5);
    // Takes out 50, 40 and 5, from both the front and the back of the order; what remains is due
    // at 1, 2 and 3.
    queue.RemoveMessagesFor(7);
    EXPECT_EQ(CodesInOrder(queue), (std::vector<int>{10, 20, 30}));
}

TEST(MessageQueue, ClearDropsEverythingAndReleasesIt)
{
    MessageQueue queue;
    SharedPtr<Message> kept = Queued(queue, 0.0, 1.0f, 1, 1);
    Queued(queue, 0.0, 2.0f, 1, 2);
    // One reference is held here and one by the queue; after Clear only the local one may be left.
    EXPECT_EQ(kept->RefCount(), 2);
    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(kept->RefCount(), 1);
}

// A state that records the code of every message handed to it, and may
// answer a delivery with a message of its own.
class MessageState : public EngineState {
public:
    void Draw() override {}
    void DeliverMessage(Message* message) override
    {
        m_codes.push_back(message->GetCode());
        // Counts down on every delivery, answered or not, so only the first m_replies deliveries
        // get a reply. The reply's code is the incoming code plus 100, which shows what it
        // answers.
        if (m_replies-- > 0)
            Singleton<SingleEngine>::Instance()->SendGameMessage(
                SharedPtr<Message>(new Message("reply", m_replyDelay, 0, 5, message->GetCode() + 100)));
    }
    std::vector<int> m_codes;
    float m_replyDelay = 0.0f;
    int m_replies = 0;
};

// Puts a recording state in charge of a fresh engine with the clock at 10, so a message sent in a
// test falls due at 10 plus its delay.
class SingleEngineMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_state = new MessageState;
        m_engine->RegisterEngineState("messages", m_state);
        m_engine->ChangeState("messages", 1);
        m_engine->SetTime(10.0);
    }
    void Send(float delay, int recipient, int code)
    {
        m_engine->SendGameMessage(SharedPtr<Message>(new Message("m", delay, 0, recipient, code)));
    }
    // The time goes first, because Update delivers by the clock as it stands.
    void UpdateAt(double time)
    {
        m_engine->SetTime(time);
        m_engine->Update();
    }

    FreshEngine m_engine;
    MessageState* m_state = nullptr;
};

TEST_F(SingleEngineMessages, DelayedMessagesArriveEarliestFirst)
{
    Send(1.0f, 5, 1);
    Send(0.5f, 5, 2);
    EXPECT_TRUE(m_state->m_codes.empty());
    UpdateAt(10.4);
    EXPECT_TRUE(m_state->m_codes.empty());
    UpdateAt(10.6);
    EXPECT_EQ(m_state->m_codes, (std::vector<int>{2}));
    UpdateAt(11.2);
    EXPECT_EQ(m_state->m_codes, (std::vector<int>{2, 1}));
}

TEST_F(SingleEngineMessages, DeliveredOnlyWhenTheTimeIsStrictlyLater)
{
    Send(0.01f, 5, 1);
    // Due at 10.01 as a float holds it: 10.0100002288818359375.
    const double due = 10.01f;
    UpdateAt(10.01);
    EXPECT_TRUE(m_state->m_codes.empty());
    UpdateAt(due);
    EXPECT_TRUE(m_state->m_codes.empty());
    UpdateAt(std::nextafter(due, 11.0));
    EXPECT_EQ(m_state->m_codes, (std::vector<int>{1}));
}

TEST_F(SingleEngineMessages, EverythingDueSinceTheLastUpdateArrivesTogether)
{
    Send(3.0f, 5, 3);
    Send(1.0f, 5, 1);
    Send(2.0f, 5, 2);
    UpdateAt(20.0);
    EXPECT_EQ(m_state->m_codes, (std::vector<int>{1, 2, 3}));
}

// A zero delay needs no Update to arrive. Recipient 0 gets nothing, whether the message is
// immediate or delayed.
TEST_F(SingleEngineMessages, ZeroDelayIsDeliveredAtOnceAndRecipientZeroIsDropped)
{
    Send(0.0f, 5, 1);
    EXPECT_EQ(m_state->m_codes, (std::vector<int>{1}));
    Send(0.0f, 0, 2);
    Send(0.5f, 0, 3);
    UpdateAt(12.0);
    EXPECT_EQ(m_state->m_codes, (std::vector<int>{1}));
}

TEST_F(SingleEngineMessages, NothingIsDeliveredWhilePaused)
{
    Send(0.5f, 5, 1);
    Send(1.0f, 5, 2);
    m_engine->SetPaused(true);
    // Both messages are past due by the clock here, at 10.5 and 11, so only the pause holds them
    // back.
    UpdateAt(11.0);
    UpdateAt(12.0);
    EXPECT_TRUE(m_state->m_codes.empty());
    m_engine->SetPaused(false);
    // The clock is put back to the moment of the pause.
    UpdateAt(m_engine->GetElapsedTime() + 1.5);
    EXPECT_EQ(m_state->m_codes, (std::vector<int>{1, 2}));
}

TEST_F(SingleEngineMessages, AReplySentDuringDeliveryWaitsAFrame)
{
    // A later reply, one too soon for a float to tell from now, and one in the past: near 1010
    // floats are 1/16384 apart, so a millionth is lost in rounding. None may arrive in the update
    // that caused it.
    const float kDelays[] = {0.5f, 1e-6f, -1.0f};
    for (float delay : kDelays) {
        SCOPED_TRACE(delay);
        m_state->m_codes.clear();
        m_state->m_replyDelay = delay;
        m_state->m_replies = 3;
        const double now = m_engine->GetElapsedTime() + 1000.0;
        m_engine->SetTime(now);
        Send(0.25f, 5, 1);
        // The message due at now + 0.25 is delivered and answered here. The slowest reply falls
        // due at about now + 0.8, so the update at now + 0.9 brings it.
        UpdateAt(now + 0.3);
        EXPECT_EQ(m_state->m_codes, (std::vector<int>{1}));
        UpdateAt(now + 0.9);
        EXPECT_EQ(m_state->m_codes, (std::vector<int>{1, 101}));
        // The delivery of 101 was answered too, with 201, which must not leak into the next
        // delay's round.
        m_engine->ClearMessageQueue();
    }
}

TEST_F(SingleEngineMessages, ErasingOneRecipientLeavesTheOthers)
{
    Send(1.0f, 7, 1);
    Send(2.0f, 8, 2);
    Send(3.0f, 7, 3);
    Send(4.0f, 9, 4);
    m_engine->EraseMessagesFor(7);
    UpdateAt(20.0);
    EXPECT_EQ(m_state->m_codes, (std::vector<int>{2, 4}));
}

TEST_F(SingleEngineMessages, ClearedByStartGameAndSurviveStateChanges)
{
    Send(1.0f, 5, 1);
    // Starting a game empties the queue, so even an update well past the due time of 11 delivers
    // nothing.
    m_engine->StartGame(false);
    UpdateAt(20.0);
    EXPECT_TRUE(m_state->m_codes.empty());

    // A message sent in one state arrives through the state current then.
    Send(1.0f, 5, 2);
    auto* other = new MessageState;
    m_engine->RegisterEngineState("other", other);
    m_engine->ChangeState("other", 1);
    UpdateAt(22.0);
    EXPECT_TRUE(m_state->m_codes.empty());
    EXPECT_EQ(other->m_codes, (std::vector<int>{2}));
}

}
}
