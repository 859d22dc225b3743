/*
 * Covers a single message from creation to storage: its defaults, printing, cloning, delivery
 * time, and its two saved forms. One form is a stream of values, checked with an in-memory stream
 * that can be made to fail at a chosen operation; the other is a commented text record, checked
 * through a memory-backed File. They differ in what they keep: the stream carries the sender, the
 * text record does not. Short checks of a message recipient and of a paste event close the tests.
 */
#include "engine/messages/Message.h"
#include "engine/messages/MessageRecipient.h"
#include "engine/messages/SpecialEvent.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// Keeps written values in memory and hands them back in order; fails every
// operation after a given number of successful ones.
class MemoryStream : public MessageStream {
public:
    // The allowance is shared by reads and writes; the default is far more than one message uses.
    explicit MemoryStream(int failAfter = 1000) : m_left(failAfter) {}
    bool ReadInt(int& value) override
    {
        // Take comes first, so a read past the last value also uses up one operation.
        if (!Take() || m_read >= m_values.size())
            return false;
        value = std::stoi(m_values[m_read++]);
        return true;
    }
    bool WriteInt(int value) override { return Put(std::to_string(value)); }
    bool ReadFloat(float& value) override
    {
        if (!Take() || m_read >= m_values.size())
            return false;
        value = std::stof(m_values[m_read++]);
        return true;
    }
    // std::to_string keeps six decimals, so values such as 2.5 come back exactly but finer ones
    // would not.
    bool WriteFloat(float value) override { return Put(std::to_string(value)); }
    bool ReadText(std::string& text) override
    {
        if (!Take() || m_read >= m_values.size())
            return false;
        text = m_values[m_read++];
        return true;
    }
    bool WriteText(const std::string& text) override { return Put(text); }

    std::vector<std::string> m_values;

private:
    bool Take() { return m_left-- > 0; }
    // Stores nothing on failure, so the number of stored values equals the number of writes that
    // succeeded.
    bool Put(const std::string& value)
    {
        if (!Take())
            return false;
        m_values.push_back(value);
        return true;
    }
    int m_left;
    size_t m_read = 0;
};

// Takes the base type on purpose: a PlayerMessage passed here still prints its Arg, so printing
// must follow the real type of the object.
std::string Printed(const Message& message)
{
    std::ostringstream out;
    out << message;
    return out.str();
}

TEST(Message, DefaultIsTheNullMessageWithTheNextSerialNumber)
{
    Message first;
    Message second;
    EXPECT_EQ(first.GetName(), "NULL MESSAGE");
    EXPECT_EQ(first.GetDelay(), 0.0f);
    EXPECT_EQ(first.GetDeliveryTime(), 0.0f);
    EXPECT_EQ(first.GetSenderId(), 0);
    EXPECT_EQ(first.GetRecipientId(), 0);
    EXPECT_EQ(first.GetCode(), 0);
    // Holds only while no other message is created between the two.
    EXPECT_EQ(second.GetSerialNumber(), first.GetSerialNumber() + 1);
}

TEST(Message, PrintsSerialNameSenderRecipientAndCode)
{
    Message message("x", 0.0f, 1, 2, 3);
    EXPECT_EQ(Printed(message), std::to_string(message.GetSerialNumber()) + " x from: 1 to: 2 code: 3");
    PlayerMessage command("x", 0.0f, 1, 2, 3, 0.5f);
    EXPECT_EQ(Printed(command), std::to_string(command.GetSerialNumber()) + " x from: 1 to: 2 code: 3 Arg: 0.5");
}

TEST(Message, CloneIsAPlainMessageWithANewSerialAndNoDeliveryTime)
{
    PlayerMessage original("walk", 1.5f, 4, 9, 10002, 0.25f);
    original.SetDeliveryTime(10.0);
    // Clone returns a raw pointer that the caller owns.
    std::unique_ptr<Message> clone(original.Clone());
    EXPECT_EQ(clone->GetName(), "walk");
    EXPECT_EQ(clone->GetDelay(), 1.5f);
    EXPECT_EQ(clone->GetSenderId(), 4);
    EXPECT_EQ(clone->GetRecipientId(), 9);
    EXPECT_EQ(clone->GetCode(), 10002);
    EXPECT_EQ(clone->GetDeliveryTime(), 0.0f);
    EXPECT_GT(clone->GetSerialNumber(), original.GetSerialNumber());
    EXPECT_EQ(dynamic_cast<PlayerMessage*>(clone.get()), nullptr);
}

TEST(Message, DeliveryTimeIsNowPlusDelayHeldAsAFloat)
{
    // Delivery times lose precision as the clock grows: 100000.3 + 0.25 is 100000.55, and the
    // nearest multiple of 1/128 is 100000.546875.
    const struct { double now; float delay; float due; } kCases[] = {
        {10.0, 0.01f, 10.01f},  // 10.0100002288818359375
        {0.0, 1.5f, 1.5f},
        // A float holds 100000.55 to the nearest 1/128 only.
        {100000.3, 0.25f, 100000.546875f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.now);
        Message message("m", c.delay, 0, 1, 1);
        message.SetDeliveryTime(c.now);
        EXPECT_EQ(message.GetDeliveryTime(), c.due);
    }
}

// Delays come from data files: however far below now a negative one puts
// the delivery, it is due at the first float after now, worked out at once.
TEST(Message, ANegativeDelayIsDueJustAfterNowAtOnce)
{
    // The expected values are now plus one float step: 2^-20 at 10, and 2^-22 at both 3 and 2. The
    // last delay is close to the lowest a float can hold.
    const struct { double now; float delay; float due; } kCases[] = {
        {10.0, -0.5f, 10.00000095367431640625f},
        {3.0, -1000.0f, 3.0000002384185791015625f},
        {2.0, -3.4e38f, 2.0000002384185791015625f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.delay);
        Message message("m", c.delay, 0, 1, 1);
        const auto start = std::chrono::steady_clock::now();
        message.SetDeliveryTime(c.now);
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(message.GetDeliveryTime(), c.due);
        // About three billion floats lie between -3.4e38 and 2, so stepping up through them one by
        // one would not meet this limit.
        EXPECT_LT(spent.count(), 1.0);
    }
}

TEST(Message, WriteAndReadRoundTrip)
{
    Message original("open gate", 2.5f, 3, 12, 7);
    MemoryStream stream;
    ASSERT_TRUE(original.Write(stream));
    // Name, delay, sender, recipient and code; the serial number and delivery time are not stored.
    EXPECT_EQ(stream.m_values.size(), 5u);
    Message copy;
    ASSERT_TRUE(copy.Read(stream));
    EXPECT_EQ(copy.GetName(), "open gate");
    EXPECT_EQ(copy.GetDelay(), 2.5f);
    EXPECT_EQ(copy.GetSenderId(), 3);
    EXPECT_EQ(copy.GetRecipientId(), 12);
    EXPECT_EQ(copy.GetCode(), 7);
}

TEST(Message, ReadAndWriteStopAtTheFirstFailure)
{
    Message original("m", 1.0f, 3, 12, 7);
    // A full write takes five operations, so 0 to 4 stops it before each value in turn, and
    // exactly the values before that point are stored.
    for (int failAfter = 0; failAfter < 5; ++failAfter) {
        SCOPED_TRACE(failAfter);
        MemoryStream writeStream(failAfter);
        EXPECT_FALSE(original.Write(writeStream));
        EXPECT_EQ(static_cast<int>(writeStream.m_values.size()), failAfter);
    }
    MemoryStream full;
    ASSERT_TRUE(original.Write(full));
    // Fails on the sender: the name and delay are read, the rest untouched.
    MemoryStream partial(2);
    // Filling the values directly spends none of the two allowed operations; both are left for
    // reading.
    partial.m_values = full.m_values;
    Message copy;
    EXPECT_FALSE(copy.Read(partial));
    EXPECT_EQ(copy.GetName(), "m");
    EXPECT_EQ(copy.GetDelay(), 1.0f);
    EXPECT_EQ(copy.GetSenderId(), 0);
    EXPECT_EQ(copy.GetCode(), 0);
}

// Returns a memory file already opened on the given text. The data has to be in place before
// OpenRead, and the cast is valid because the file was made with kImplMemory.
std::unique_ptr<File> ReadingFile(const std::string& text)
{
    auto file = std::make_unique<File>(false, File::kImplMemory);
    static_cast<FileImplMem*>(file->GetImpl().GetPtr())->SetData(text);
    EXPECT_TRUE(file->OpenRead("task.txt"));
    return file;
}

// The match is byte for byte, comment lines and the spelling "Messsage" included. The delay is
// written with six decimals, and the sender 4 appears nowhere.
TEST(Message, SaveWritesTheTextRecord)
{
    Message message("hello", 2.0f, 4, 12, 3);
    File file(false, File::kImplMemory);
    ASSERT_TRUE(file.OpenWrite("task.txt", 0));
    EXPECT_TRUE(message.Save(&file));
    const std::vector<unsigned char>& bytes = static_cast<FileImplMem*>(file.GetImpl().GetPtr())->GetBuffer();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "// Messsage name\nhello\n// Message interval\n2.000000\n"
              "// Message recipient ID\n12\n// Message code\n3\n");
}

// Comment lines are passed over and the name is a whole line, spaces included. As the record has
// no sender, the message keeps the 4 it was built with.
TEST(Message, LoadReadsTheRecordAndKeepsTheSender)
{
    Message message("old", 0.0f, 4, 0, 0);
    auto file = ReadingFile("// Messsage name\nopen the gate\n// Message interval\n0.5\n"
                            "// Message recipient ID\n12\n// Message code\n3\n");
    ASSERT_TRUE(message.Load(file.get()));
    EXPECT_EQ(message.GetName(), "open the gate");
    EXPECT_EQ(message.GetDelay(), 0.5f);
    EXPECT_EQ(message.GetRecipientId(), 12);
    EXPECT_EQ(message.GetCode(), 3);
    EXPECT_EQ(message.GetSenderId(), 4);
}

TEST(Message, LoadReportsTheFirstMissingValue)
{
    // Each text stops one value earlier than the report needs. Values read before the gap are
    // kept, so the recipient turns from 1 to 12 only in the last case; a null name means the name
    // is not checked.
    const struct {
        const char* text;
        const char* report;
        const char* name;
        int recipient;
    } kCases[] = {
        {"", "Expected message name.", nullptr, 1},
        {"hello\n", "Expected message time interval.", "hello", 1},
        {"hello\n2\n", "Expected message recipient ID.", "hello", 1},
        {"hello\n2\n12\n", "Expected message code.", "hello", 12},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        Message message("old", 0.0f, 0, 1, 9);
        auto file = ReadingFile(c.text);
        // Load reports to standard output, so the capture has to surround the call.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(message.Load(file.get()));
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_NE(output.find("task.txt, Line "), std::string::npos);
        EXPECT_NE(output.find(std::string(c.report) + "\n"), std::string::npos);
        if (c.name) {
            EXPECT_EQ(message.GetName(), c.name);
        }
        EXPECT_EQ(message.GetRecipientId(), c.recipient);
        EXPECT_EQ(message.GetCode(), 9);
    }
}

// Receiving a message sets the state to its code, here 0 to 42. The plain recipient loads nothing
// and answers false to Hook5.
TEST(MessageRecipient, TakesTheCodeAsItsState)
{
    MessageRecipient recipient;
    EXPECT_EQ(recipient.GetId(), 0);
    EXPECT_EQ(recipient.GetState(), 0);
    EXPECT_FALSE(recipient.Load(nullptr));
    EXPECT_FALSE(recipient.Hook5());
    Message message("m", 0.0f, 0, 0, 42);
    recipient.ReceiveMessage(&message);
    EXPECT_EQ(recipient.GetState(), 42);
}

TEST(SpecialEvent, PasteIsKnownByItsType)
{
    SpecialEventPaste paste("Tom");
    SpecialEvent* event = &paste;
    // The cast works from the base pointer, which is how a receiver can tell a paste from other
    // events.
    auto* asPaste = dynamic_cast<SpecialEventPaste*>(event);
    ASSERT_NE(asPaste, nullptr);
    EXPECT_EQ(asPaste->GetText(), "Tom");
}

}
}
