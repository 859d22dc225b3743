#include "world/levels/LevelWorker.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "engine/objects/GameObject.h"
#include "foundation/files/File.h"

namespace Tovu {

LevelWorker::~LevelWorker() = default;

void LevelWorker::AddGameObjectToLevel(Level* level, SharedPtr<GameObject> object)
{
    if (!level || !object)
        return;
    if (m_owner)
        m_owner->RecordObjectWorker(SharedPtr<LevelWorker>(this), object->GetId());
    level->AddGameObject(object);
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
