#include "engine/messages/Message.h"
#include "foundation/files/File.h"

#include <cmath>
#include <limits>

namespace Tovu {

Message::Message() : m_name("NULL MESSAGE"), m_serialNumber(s_nextSerialNumber++) {}

Message::Message(const std::string& name, float delay, int senderId, int recipientId, int code)
    : m_name(name), m_delay(delay), m_senderId(senderId), m_recipientId(recipientId), m_code(code),
      m_serialNumber(s_nextSerialNumber++)
{
}

Message* Message::Clone() const
{
    return new Message(m_name, m_delay, m_senderId, m_recipientId, m_code);
}

std::ostream& Message::Print(std::ostream& out) const
{
    return out << m_serialNumber << " " << m_name << " from: " << m_senderId << " to: " << m_recipientId
               << " code: " << m_code;
}

bool Message::Read(MessageStream& stream)
{
    return stream.ReadText(m_name) && stream.ReadFloat(m_delay) && stream.ReadInt(m_senderId) &&
           stream.ReadInt(m_recipientId) && stream.ReadInt(m_code);
}

bool Message::Write(MessageStream& stream) const
{
    return stream.WriteText(m_name) && stream.WriteFloat(m_delay) && stream.WriteInt(m_senderId) &&
           stream.WriteInt(m_recipientId) && stream.WriteInt(m_code);
}

bool Message::LoadData(File* file)
{
    if (!file->GetInteger(m_code)) {
        file->ReportError("Expected message code.");
        return false;
    }
    return true;
}

bool Message::Load(File* file)
{
    if (!file->GetDataLine(m_name)) {
        file->ReportError("Expected message name.");
        return false;
    }
    if (!file->GetFloat(m_delay)) {
        file->ReportError("Expected message time interval.");
        return false;
    }
    if (!file->GetInteger(m_recipientId)) {
        file->ReportError("Expected message recipient ID.");
        return false;
    }
    return LoadData(file);
}

bool Message::Save(File* file) const
{
    // "Messsage" is how the record has always been written.
    bool isWritten = file->WriteComment("// Messsage name");
    isWritten = file->Write(m_name) && isWritten;
    isWritten = file->WriteComment("// Message interval") && isWritten;
    isWritten = file->WriteFloat(m_delay) && isWritten;
    isWritten = file->WriteComment("// Message recipient ID") && isWritten;
    isWritten = file->WriteInteger(m_recipientId) && isWritten;
    isWritten = file->WriteComment("// Message code") && isWritten;
    isWritten = file->WriteInteger(m_code) && isWritten;
    return isWritten;
}

void Message::SetDeliveryTime(double now)
{
    // Stored as a float, now + delay can round to now or below (a tiny delay
    // late in a run, or a negative one from a data file). The message must
    // still wait until a later engine time, or a recipient that answers each
    // delivery with another such message would keep the queue busy for ever.
    // A due time at or before now starts from now itself: stepping up one
    // float at a time from far below (a delay of -1000) would take billions
    // of steps.
    float due = static_cast<float>(now + m_delay);
    if (std::isnan(due) || static_cast<double>(due) <= now)
        due = static_cast<float>(now);
    while (static_cast<double>(due) <= now)
        due = std::nextafter(due, std::numeric_limits<float>::infinity());
    m_deliveryTime = due;
}

std::ostream& operator<<(std::ostream& out, const Message& message)
{
    return message.Print(out);
}

PlayerMessage::PlayerMessage(const std::string& name, float delay, int senderId, int recipientId, int code,
                             float argument)
    : Message(name, delay, senderId, recipientId, code), m_argument(argument)
{
}

std::ostream& PlayerMessage::Print(std::ostream& out) const
{
    return Message::Print(out) << " Arg: " << m_argument;
}

}
