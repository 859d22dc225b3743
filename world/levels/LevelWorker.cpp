#include "world/levels/LevelWorker.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "engine/objects/GameObject.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"

#include <string>

namespace Tovu {

LevelWorker::~LevelWorker() = default;

bool LevelWorker::AddGameObjectToLevel(Level* level, SharedPtr<GameObject> object)
{
    if (!level || !object)
        return false;
    if (!IsObjectIdFree(object->GetId()))
        return false;
    if (m_owner)
        m_owner->RecordObjectWorker(SharedPtr<LevelWorker>(this), object->GetId());
    level->AddGameObject(object);
    return true;
}

bool LevelWorker::IsObjectIdFree(int objectId) const
{
    // Two workers adding one id (a damaged or hand-made file) would leave the
    // registry and the owner's record of who made what disagreeing: taking
    // one object out would take the other's worker and save the wrong one.
    const SharedPtr<LevelWorker> maker =
        m_owner ? m_owner->GetObjectWorker(objectId) : SharedPtr<LevelWorker>();
    if (maker && maker.GetPtr() != this) {
        Singleton<SingleEngine>::Instance()->ReportError("Game object ID used twice in a level: " +
                                                         std::to_string(objectId));
        return false;
    }
    return true;
}

bool LevelWorker::SaveRoomId(File* file)
{
    return file->WriteComment("// Room ID") && file->WriteInteger(m_roomId);
}

bool LevelWorker::LoadRoomId(File* file)
{
    if (!file->GetInteger(m_roomId)) {
        file->ReportError(std::string("Expected Room ID for Level Worker ") + GetTypeName());
        return false;
    }
    return true;
}

}
