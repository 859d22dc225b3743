#pragma once
#include "foundation/core/SharedPtr.h"

#include <map>
#include <string>
#include <vector>

namespace Tovu {

class Character;
class File;
class Md2Model;

// Keeps every character of the character list under its unique id, and the
// MD2 meshes they draw under their file names
// (Singleton<SingleCharacterManager>). The engine's start-up loads the list
// once per run; game objects, mesh leaves and level workers ask for a
// character by id and get a copy of their own.
//
// Main thread only.
class SingleCharacterManager {
public:
    SingleCharacterManager();
    ~SingleCharacterManager();
    SingleCharacterManager(const SingleCharacterManager&) = delete;
    SingleCharacterManager& operator=(const SingleCharacterManager&) = delete;

    // Empties the tables, then reads the character list (from the glue
    // archive when one is open). False after a message; what was stored
    // before the error stays.
    bool Load(const std::string& fileName);
    // A new, independent copy of the character registered under the id;
    // null when there is none.
    SharedPtr<Character> GetCharacter(const std::string& id) const;
    // Null for a mesh the list did not load.
    SharedPtr<Md2Model> GetMesh(const std::string& fileName) const;
    // "md2" makes a regular character, "md2blinkeyes" a blinking one;
    // anything else null.
    static SharedPtr<Character> CreateCharacter(const std::string& type);
    int GetNumCharacters() const { return static_cast<int>(m_characterIds.size()); }
    // In the order of the file.
    const std::vector<std::string>& GetCharacterIds() const { return m_characterIds; }
    void Clear();

private:
    bool LoadMeshes(File& file);
    bool LoadMesh(File& file);
    bool LoadCharacter(File& file);

    std::map<std::string, SharedPtr<Character>> m_characters;
    std::map<std::string, SharedPtr<Md2Model>> m_meshes;
    std::vector<std::string> m_characterIds;
};

}
