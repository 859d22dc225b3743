#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"
#include "engine/messages/Message.h"
#include "world/levels/LevelWorker.h"

#include <string>

namespace Tovu {

class File;

// What a completed task gives: hearts, the use of a kind of zoo object, new
// content for the running zoo, or a message to a game object. A task file
// lists its awards as a keyword line (written by the task) and the award's
// record; the task gives them in that order.
class Award : public Shareable {
public:
    Award() = default;
    ~Award() override = default;

    // False after a report with the file name and line.
    virtual bool Load(File*) { return true; }
    // False, after a report where the award knows why, when the record
    // could not be written.
    virtual bool Save(File*) { return true; }
    virtual void Give() = 0;
    // The keyword written before the record.
    virtual const char* GetTypeName() = 0;
};

// A new award of the kind the keyword names, compared exactly; null for any
// other text.
SharedPtr<Award> CreateAward(const std::string& keyword);

// "award-lw": a level worker (its type name on a line, then its own record).
// Giving hands it to the current level factory, which runs it at once and
// keeps it, so what it adds is in the running zoo and in the next saved
// one.
class AwardGiveLevelWorker : public Award {
public:
    AwardGiveLevelWorker();
    ~AwardGiveLevelWorker() override;

    bool Load(File* file) override;
    bool Save(File* file) override;
    void Give() override;
    const char* GetTypeName() override { return "award-lw"; }

    // Null until loaded.
    SharedPtr<LevelWorker> GetWorker() const { return m_worker; }

private:
    SharedPtr<LevelWorker> m_worker;
};

// "award-set-activated": a game-object type name; objects of that type can
// be used from then on.
class AwardSetActivated : public Award {
public:
    bool Load(File* file) override;
    bool Save(File* file) override;
    void Give() override;
    const char* GetTypeName() override { return "award-set-activated"; }

    const std::string& GetObjectTypeName() const { return m_typeName; }

private:
    std::string m_typeName;
};

// "hearts": a number of hearts added to player 0's pending hearts (taken
// away for a negative number), which the hearts display moves into the
// heart score one by one.
class AwardHearts : public Award {
public:
    bool Load(File* file) override;
    bool Save(File* file) override;
    void Give() override;
    const char* GetTypeName() override { return "hearts"; }

    int GetHearts() const { return m_hearts; }

private:
    int m_hearts = 0;
};

// "message": a message record (name, delay, recipient id, code); giving
// sends a copy, at once for a delay of 0, else through the engine's queue.
class AwardSendMessage : public Award {
public:
    bool Load(File* file) override;
    bool Save(File* file) override;
    void Give() override;
    const char* GetTypeName() override { return "message"; }

    const Message& GetMessage() const { return m_message; }

private:
    Message m_message;
};

}
