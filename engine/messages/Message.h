#pragma once
#include "foundation/core/Shareable.h"

#include <ostream>
#include <string>

namespace Tovu {

class File;

// A byte stream that messages read themselves from and write themselves to.
// Every operation answers false when it fails.
class MessageStream {
public:
    virtual ~MessageStream() = default;
    virtual bool ReadInt(int& value) = 0;
    virtual bool WriteInt(int value) = 0;
    virtual bool ReadFloat(float& value) = 0;
    virtual bool WriteFloat(float value) = 0;
    virtual bool ReadText(std::string& text) = 0;
    virtual bool WriteText(const std::string& text) = 0;
};

// A timed note from one game object to another: a recipient id and a code
// (by default the recipient's new state number). A delay of 0 delivers it at
// once; otherwise it waits in the engine's queue until the engine time is
// strictly later than its delivery time. Main thread only.
class Message : public Shareable {
public:
    Message();
    Message(const std::string& name, float delay, int senderId, int recipientId, int code);
    ~Message() override = default;

    // A plain Message with the same name, delay, sender, recipient and code;
    // new serial number, delivery time 0.
    virtual Message* Clone() const;
    // "<serial> <name> from: <sender> to: <recipient> code: <code>", no line end.
    virtual std::ostream& Print(std::ostream& out) const;
    // Name, delay, sender, recipient and code, in that order; false at the
    // first read or write that fails.
    virtual bool Read(MessageStream& stream);
    virtual bool Write(MessageStream& stream) const;
    // Reads the part of the text record after the recipient id: here the code.
    virtual bool LoadData(File* file);

    // The text record: name, delay, recipient id, then LoadData. The sender
    // is not part of it. False after a report with the file and line; the
    // fields read before the failure keep their new values. Save answers
    // false when the file refused a write.
    bool Load(File* file);
    bool Save(File* file) const;

    const std::string& GetName() const { return m_name; }
    float GetDelay() const { return m_delay; }
    float GetDeliveryTime() const { return m_deliveryTime; }
    int GetSenderId() const { return m_senderId; }
    int GetRecipientId() const { return m_recipientId; }
    int GetCode() const { return m_code; }
    int GetSerialNumber() const { return m_serialNumber; }

    // Due at now + delay, in engine seconds, but always strictly after now.
    void SetDeliveryTime(double now);

private:
    std::string m_name;
    float m_delay = 0.0f;
    float m_deliveryTime = 0.0f;
    int m_senderId = 0;
    int m_recipientId = 0;
    int m_code = 0;
    int m_serialNumber;

    static inline int s_nextSerialNumber = 0;
};

std::ostream& operator<<(std::ostream& out, const Message& message);

// A message with one float argument; player commands to character objects
// use codes from 10001 up. Its clone is a plain Message without the argument.
class PlayerMessage : public Message {
public:
    PlayerMessage(const std::string& name, float delay, int senderId, int recipientId, int code, float argument);

    // The base text, then " Arg: " and the argument.
    std::ostream& Print(std::ostream& out) const override;

    float GetArgument() const { return m_argument; }

private:
    float m_argument;
};

}
