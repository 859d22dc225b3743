/*
 * Reads, writes and runs the build steps that put rooms, characters and single game objects into a
 * level; for solids only the name list is handled here. A worker is filled by Load or by its
 * setters, then AddToLevel applies it, and Save writes a record in the order Load reads it. The
 * steps build on each other: adding rooms sets the level's current room, which the character step
 * then gives to its objects. Objects enter through AddGameObjectToLevel, which ties the id to its
 * worker, and TakeGameObjectOutOfLevel undoes that tie.
 */
#include "world/levels/LevelWorkers.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/Room.h"
#include "world/objects/CharacterGameObject.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "foundation/core/Singleton.h"
#include "foundation/core/StringUtils.h"
#include "foundation/files/File.h"
#include "foundation/math/Orientation.h"
#include "scene/characters/Character.h"
#include "scene/characters/SingleCharacterManager.h"

#include <cstdio>
#include <string>

namespace Tovu {

namespace {

// Reads a count and then that many names; a count of 0 or below reads
// nothing more. Each line is read before it is kept, so a count larger than
// the data ends at the missing line and nothing is allocated up front.
bool ReadNames(File* file, const char* countMessage, const char* nameMessage, bool namesAreFiles,
               std::vector<std::string>& names)
{
    int count = 0;
    if (!file->GetInteger(count)) {
        file->ReportError(countMessage);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (namesAreFiles) {
            if (!ReadBareFileName(file, nameMessage, name))
                return false;
        } else if (!file->GetDataLine(name)) {
            file->ReportError(nameMessage);
            return false;
        }
        // Names are appended, never replaced: those already held stay, and those read before a
        // failure stay too.
        names.push_back(name);
    }
    return true;
}

// Writes the count and then the names, the layout ReadNames expects. After the first failed write
// the && skips the remaining ones, and the answer is false.
bool WriteNames(File* file, const std::vector<std::string>& names, bool stripPaths)
{
    bool isWritten = file->WriteInteger(static_cast<int>(names.size()));
    for (const std::string& name : names)
        isWritten = isWritten && file->Write(stripPaths ? StripPath(name) : name);
    return isWritten;
}

}

bool ReadBareFileName(File* file, const std::string& missingMessage, std::string& out)
{
    if (!file->GetDataLine(out)) {
        file->ReportError(missingMessage);
        return false;
    }
    // The name is already in out when it is refused, so a caller must go by the result and not by
    // out.
    if (!IsBareFileName(out)) {
        file->ReportError("Bad file name, folders are not allowed: " + out);
        return false;
    }
    return true;
}

bool LevelWorkerAddRoom::Load(File* file)
{
    return ReadNames(file, "Expected number of rooms.", "Expected room file name.", true, m_roomFileNames);
}

// Directories are stripped because Load refuses a name that holds one: a room added in play with a
// folder in its name could not be read back otherwise.
bool LevelWorkerAddRoom::Save(File* file)
{
    return WriteNames(file, m_roomFileNames, true);
}

bool LevelWorkerAddRoom::AddToLevel(Level* level, PlacementList*)
{
    if (!level)
        return false;
    if (m_roomFileNames.empty()) {
        std::printf("Adding a room.\n");
        // The count before adding is the new room's index: with two rooms present (0 and 1) the
        // new one gets id 2.
        const int id = level->GetNumRooms();
        SharedPtr<Room> room(new Room(id));
        // A room without its file is still a room: an empty one.
        room->Load("empty.room");
        level->AddRoom(room);
        level->SetRoom(id);
        std::printf("%p Level rooms (add feature): %d\n", static_cast<void*>(level), level->GetNumRooms());
        std::fflush(stdout);
        return true;
    }
    for (const std::string& name : m_roomFileNames) {
        const int id = level->GetNumRooms();
        SharedPtr<Room> room(new Room(id));
        // A room that fails to load is not added, but the rooms of the names before it stay, with
        // the last of them current.
        if (!room->Load(name))
            return false;
        level->AddRoom(room);
        level->SetRoom(id);
    }
    return true;
}

bool LevelWorkerAddCharacters::Load(File* file)
{
    return ReadNames(file, "Expected number of characters.", "Expected character name.", false, m_characterNames);
}

bool LevelWorkerAddCharacters::Save(File* file)
{
    return WriteNames(file, m_characterNames, false);
}

bool LevelWorkerAddCharacters::AddToLevel(Level* level, PlacementList*)
{
    if (!level)
        return false;
    for (size_t i = 0; i < m_characterNames.size(); ++i) {
        const std::string& name = m_characterNames[i];
        SharedPtr<CharacterGameObject> object = CreateObject();
        object->SetLevel(level);
        object->SetId(static_cast<int>(i) + 1);
        // The current room is the one last passed to SetRoom, so the workers that add rooms must
        // run before this one.
        object->SetRoomId(level->GetRoomId());
        object->SetState(0);
        // CreateObject can be overridden, so the object is emptied first and ends up with just the
        // named character.
        object->ClearCharacters();
        // A character object without a mesh could never move.
        SharedPtr<Character> character = Singleton<SingleCharacterManager>::Instance()->GetCharacter(name);
        if (!character) {
            Singleton<SingleEngine>::Instance()->ReportError("Bad mesh name: " + name);
            return false;
        }
        object->AddCharacter(character);
        Orientation placed;
        const float offset = 2.0f * static_cast<float>(i);
        placed.SetVertex(VertexBase(offset, 13, offset));
        object->SetOrientation(placed);
        if (!AddGameObjectToLevel(level, object))
            return false;
    }
    return true;
}

SharedPtr<CharacterGameObject> LevelWorkerAddCharacters::CreateObject()
{
    return SharedPtr<CharacterGameObject>(new CharacterGameObject);
}

LevelWorkerGameObjects::LevelWorkerGameObjects() = default;

LevelWorkerGameObjects::~LevelWorkerGameObjects() = default;

// The record is the id, the type name, the room id, the object's own lines and a closing "end".
// The type name must come before the object's lines, since it decides which class reads them.
bool LevelWorkerGameObjects::Load(File* file)
{
    int id = 0;
    if (!file->GetInteger(id)) {
        file->ReportError("Expected Game Object ID.");
        return false;
    }
    std::string typeName;
    if (!file->GetDataLine(typeName)) {
        file->ReportError("Expected game object name.");
        return false;
    }
    SharedPtr<GameObject> object(Singleton<SingleGameObjectFactory>::Instance()->Create(typeName));
    if (!object) {
        file->ReportError("Level Worker: Bad name for game object type.");
        return false;
    }
    object->SetId(id);
    int roomId = 0;
    if (!file->GetInteger(roomId)) {
        file->ReportError("Expected room ID for Game Object.");
        return false;
    }
    object->SetRoomId(roomId);
    if (!object->Load(file)) {
        file->ReportError("Failed to load game object.");
        return false;
    }
    std::string end;
    // The marker shows that the object's Load consumed exactly its own lines; one line too few or
    // too many would shift the reading of the next worker.
    if (!file->GetDataLine(end) || end != "end") {
        file->ReportError("Expected \"end\".");
        return false;
    }
    // Kept only once the whole record has been read, so a failed load leaves the previous object
    // in place.
    m_object = object;
    return true;
}

bool LevelWorkerGameObjects::Save(File* file)
{
    if (!m_object)
        return false;
    return file->WriteInteger(m_object->GetId()) && file->Write(m_object->GetTypeName()) &&
           file->WriteInteger(m_object->GetRoomId()) && m_object->Save(file) && file->Write("end");
}

bool LevelWorkerGameObjects::AddToLevel(Level* level, PlacementList*)
{
    if (!level || !m_object)
        return false;
    // Refused before the object hears of the level.
    if (!IsObjectIdFree(m_object->GetId()))
        return false;
    m_object->SetLevel(level);
    // Runs before the owner records the object and the level takes it, so the object is not yet on
    // the level's list during this call.
    m_object->OnAddToLevel(level);
    return AddGameObjectToLevel(level, m_object);
}

void TakeGameObjectOutOfLevel(LevelFactory* factory, const SharedPtr<GameObject>& object)
{
    // Held to the end: the worker, the registry and the level may hold the
    // object's last references.
    const SharedPtr<GameObject> held = object;
    if (!held)
        return;
    // The id is read first because both the factory and the registry look the object up by it.
    const int id = held->GetId();
    if (factory)
        factory->RemoveObjectWorker(id);
    Singleton<SingleEngine>::Instance()->EraseGameObject(id);
    if (Level* level = held->GetLevel())
        level->RemoveGameObject(held.GetPtr());
}

// Answers true once there is an object, whether or not it was in a level. m_object is not cleared,
// so a worker still held elsewhere keeps its object.
bool LevelWorkerGameObjects::RemoveFromLevel()
{
    if (!m_object)
        return false;
    // The owner may hold the last reference to this worker: nothing of the
    // worker is touched once it has been taken out, so the owner is read
    // first and the object passed as a copy.
    LevelFactory* owner = GetOwner();
    TakeGameObjectOutOfLevel(owner, SharedPtr<GameObject>(m_object));
    return true;
}

SharedPtr<GameObject> LevelWorkerGameObjects::GetGameObject() const
{
    return m_object;
}

// Only stores the object: the level and the owner learn of it when AddToLevel runs.
void LevelWorkerGameObjects::SetGameObject(SharedPtr<GameObject> object)
{
    m_object = object;
}

// Reading stops at the first missing or refused name, so after false the list may hold the names
// before it.
bool LevelWorkerAddSolidsBase::Load(File* file)
{
    return ReadNames(file, "Expected number of solids.", "Expected solid name.", true, m_solidNames);
}

bool LevelWorkerAddSolidsBase::Save(File* file)
{
    return WriteNames(file, m_solidNames, false);
}

}
