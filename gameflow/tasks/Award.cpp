/*
 * Makes and runs the things a finished task hands out. CreateAward turns a keyword into an empty
 * award, whose Load then reads its record from the same file and whose Save writes that record
 * back in the same order, without the keyword. Give acts through shared services: the level
 * factory, the takeables' type list, player 0's info or the engine's messages. An award keeps what
 * it loaded after giving it.
 */
#include "gameflow/tasks/Award.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/levels/LevelWorker.h"
#include "world/levels/SingleLevelWorkerFactory.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "zoo/takeables/PetTakeable.h"

namespace Tovu {

SharedPtr<Award> CreateAward(const std::string& keyword)
{
    // Stays null for an unknown keyword, so the caller has to test the result before calling Load.
    Award* award = nullptr;
    if (keyword == "award-lw")
        award = new AwardGiveLevelWorker;
    else if (keyword == "award-set-activated")
        award = new AwardSetActivated;
    else if (keyword == "hearts")
        award = new AwardHearts;
    else if (keyword == "message")
        award = new AwardSendMessage;
    return SharedPtr<Award>(award);
}

AwardGiveLevelWorker::AwardGiveLevelWorker() = default;

AwardGiveLevelWorker::~AwardGiveLevelWorker() = default;

bool AwardGiveLevelWorker::Load(File* file)
{
    // The type name comes first because it picks the class whose own Load knows the lines that
    // follow.
    std::string typeName;
    if (!file->GetDataLine(typeName)) {
        file->ReportError("Expected worker name.");
        return false;
    }
    m_worker = SharedPtr<LevelWorker>(Singleton<SingleLevelWorkerFactory>::Instance()->Create(typeName));
    if (!m_worker) {
        file->ReportError("Bad worker name: " + typeName);
        return false;
    }
    if (!m_worker->Load(file)) {
        file->ReportError("Failed loading worker.");
        return false;
    }
    return true;
}

bool AwardGiveLevelWorker::Save(File* file)
{
    // Without a worker there is no type name to write: the save fails before the file is touched,
    // and without a report.
    if (!m_worker)
        return false;
    if (!file->WriteComment("// level worker type") || !file->Write(m_worker->GetTypeName()) ||
        !m_worker->Save(file)) {
        file->ReportError("Failed to save award level worker");
        return false;
    }
    return true;
}

void AwardGiveLevelWorker::Give()
{
    // With no current factory the gift is dropped and not kept for later. The factory and the
    // award share the same worker object.
    const SharedPtr<LevelFactorySimple> factory = Singleton<LevelServeOnFly>::Instance()->GetLevelFactory();
    if (factory && m_worker)
        factory->AddWorker(m_worker, true);
}

bool AwardSetActivated::Load(File* file)
{
    if (!file->GetDataLine(m_typeName)) {
        file->ReportError("Expected object type name");
        return false;
    }
    return true;
}

bool AwardSetActivated::Save(File* file)
{
    if (m_typeName.empty()) {
        file->ReportError("Bad object type name to activate");
        return false;
    }
    return file->WriteComment("// Award: set this object type to activated") && file->Write(m_typeName);
}

void AwardSetActivated::Give()
{
    PetTakeable::ActivateType(m_typeName);
}

bool AwardHearts::Load(File* file)
{
    if (!file->GetInteger(m_hearts)) {
        file->ReportError("Expected num hearts");
        return false;
    }
    return true;
}

bool AwardHearts::Save(File* file)
{
    return file->WriteComment("// Num hearts") && file->WriteInteger(m_hearts);
}

void AwardHearts::Give()
{
    // The cast gives null both when there is no player info and when it is of another kind; the
    // hearts are then lost without a report.
    if (PetPlayerInfo* info = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0)))
        info->AddHearts(m_hearts);
}

bool AwardSendMessage::Load(File* file)
{
    return m_message.Load(file);
}

bool AwardSendMessage::Save(File* file)
{
    return m_message.Save(file);
}

void AwardSendMessage::Give()
{
    // A clone is sent because m_message is a plain member: a SharedPtr to it would try to delete
    // part of this award.
    Singleton<SingleEngine>::Instance()->SendGameMessage(SharedPtr<Message>(m_message.Clone()));
}

}
