#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"

#include <string>

namespace Tovu {

class File;
class GameObject;
class Level;
class LevelFactory;
class PlacementList;

// One step of building a level: add rooms, add one game object, and the
// game's own steps (pets, food, houses, its player). A level-factory file is
// a list of workers, each written as its type name and its own record, and
// the level is built by running them in order. Workers are made by type
// name through SingleLevelWorkerFactory.
class LevelWorker : public Shareable {
public:
    LevelWorker() = default;
    ~LevelWorker() override;

    // Reads the worker's record; false after a report.
    virtual bool Load(File* file) = 0;
    // Writes the record that Load reads back.
    virtual bool Save(File* file) = 0;
    // The name registered with SingleLevelWorkerFactory, written before the
    // record.
    virtual const char* GetTypeName() = 0;
    // Adds the worker's content to the level; false stops the build.
    virtual bool AddToLevel(Level* level, PlacementList* placement) = 0;
    // Takes back what the worker added; false when it cannot.
    virtual bool RemoveFromLevel() { return false; }

    // The way every worker adds a game object: the owner learns which
    // worker made it, then the level takes it. False, adding nothing, when
    // the id is refused (IsObjectIdFree).
    bool AddGameObjectToLevel(Level* level, SharedPtr<GameObject> object);
    // False after reporting "Game object ID used twice in a level: <id>"
    // when the owner has recorded another worker as the maker of the id.
    bool IsObjectIdFree(int objectId) const;

    // The factory that holds the worker (not owned); null until a factory
    // reads or adds it.
    LevelFactory* GetOwner() const { return m_owner; }
    void SetOwner(LevelFactory* owner) { m_owner = owner; }

    // The room the worker adds to, for the workers that store one.
    int GetRoomId() const { return m_roomId; }
    void SetRoomId(int roomId) { m_roomId = roomId; }
    // Writes "// Room ID" and the room id.
    bool SaveRoomId(File* file);
    // False after reporting "Expected Room ID for Level Worker <type>".
    bool LoadRoomId(File* file);

    // A free-form name that a worker may carry for the game; not saved.
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }

private:
    LevelFactory* m_owner = nullptr;
    int m_roomId = -1;
    std::string m_name;
};

}
