#pragma once
#include "foundation/core/Shareable.h"

namespace Tovu {

class File;
class Message;

// The base of everything that receives messages (every game object): an id
// and a state number. By default a message's code becomes the new state.
class MessageRecipient : public Shareable {
public:
    MessageRecipient() = default;
    ~MessageRecipient() override = default;

    // Reads the object's own record; the base has none and answers false.
    virtual bool Load(File* file);
    virtual void ReceiveMessage(Message* message);
    virtual void SetState(int state) { m_state = state; }
    // False here; every game object answers true.
    virtual bool Hook5() { return false; }

    int GetId() const { return m_id; }
    int GetState() const { return m_state; }

protected:
    void SetId(int id) { m_id = id; }

private:
    int m_id = 0;
    int m_state = 0;
};

}
