#pragma once
#include "world/levels/LevelWorker.h"
#include "foundation/core/SharedPtr.h"

#include <string>
#include <vector>

namespace Tovu {

class CharacterGameObject;
class GameObject;

// "add_room": adds one room per room file name, each with its index in the
// level as id; the last one added is current. Without names it adds a room
// read from "empty.room". Names read from a file must be bare file names.
class LevelWorkerAddRoom : public LevelWorker {
public:
    static constexpr const char* kTypeName = "add_room";

    bool Load(File* file) override;
    // The names are written without their directories.
    bool Save(File* file) override;
    const char* GetTypeName() override { return kTypeName; }
    bool AddToLevel(Level* level, PlacementList* placement) override;

    const std::vector<std::string>& GetRoomFileNames() const { return m_roomFileNames; }
    void AddRoomFileName(const std::string& name) { m_roomFileNames.push_back(name); }

private:
    std::vector<std::string> m_roomFileNames;
};

// "characters": one character game object per name of its record, each
// drawn by a copy of the character the manager knows under that name. The
// objects take the ids 1, 2, 3... in name order, the level's current room,
// and the positions (0, 13, 0), (2, 13, 2), (4, 13, 4)...
class LevelWorkerAddCharacters : public LevelWorker {
public:
    static constexpr const char* kTypeName = "characters";

    bool Load(File* file) override;
    bool Save(File* file) override;
    const char* GetTypeName() override { return kTypeName; }
    // False after "Bad mesh name: " for a name the character manager does
    // not know, or when another worker has already added an object with one
    // of the ids; the objects of the names before it stay in the level.
    bool AddToLevel(Level* level, PlacementList* placement) override;

    // The object made for each name; the game's player worker makes its
    // player here.
    virtual SharedPtr<CharacterGameObject> CreateObject();

    const std::vector<std::string>& GetCharacterNames() const { return m_characterNames; }
    void AddCharacterName(const std::string& name) { m_characterNames.push_back(name); }

private:
    std::vector<std::string> m_characterNames;
};

class GameObject;
class LevelFactory;

// Takes the object out of the zoo for good: its worker out of the factory
// (when there is one, so that the next save no longer holds it), the
// object out of the engine's registry and off its level's list, since a
// cached level served again registers its whole list.
void TakeGameObjectOutOfLevel(LevelFactory* factory, const SharedPtr<GameObject>& object);

// "game_objects": one game object of any registered type, with its id, its
// room id and its own record. Removing it from the level takes the worker
// out of its factory (so the next save no longer holds the object), the
// object out of the engine's registry and off the level's list.
class LevelWorkerGameObjects : public LevelWorker {
public:
    static constexpr const char* kTypeName = "game_objects";

    LevelWorkerGameObjects();
    ~LevelWorkerGameObjects() override;

    bool Load(File* file) override;
    // False, without a message, when there is no object or the object's
    // record cannot be written.
    bool Save(File* file) override;
    const char* GetTypeName() override { return kTypeName; }
    // False without an object, or when another worker has already added an
    // object with its id.
    bool AddToLevel(Level* level, PlacementList* placement) override;
    bool RemoveFromLevel() override;

    SharedPtr<GameObject> GetGameObject() const;
    // The object's id and room id must be set: they are written with it.
    void SetGameObject(SharedPtr<GameObject> object);

private:
    SharedPtr<GameObject> m_object;
};

// The base of the game's workers that place solids (trees, houses): a list
// of solid file names, read and written here. Names read from a file must be
// bare file names.
class LevelWorkerAddSolidsBase : public LevelWorker {
public:
    bool Load(File* file) override;
    bool Save(File* file) override;

    const std::vector<std::string>& GetSolidNames() const { return m_solidNames; }
    void AddSolidName(const std::string& name) { m_solidNames.push_back(name); }

private:
    std::vector<std::string> m_solidNames;
};

// Reads a bare file name from the next data line into out. False after
// reporting missingMessage at the end of the data, or a message naming a
// name that holds a folder ("/", "\" or "..").
bool ReadBareFileName(File* file, const std::string& missingMessage, std::string& out);

}
