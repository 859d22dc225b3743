#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"

#include <map>
#include <string>
#include <vector>

namespace Tovu {

class Character;
class File;

// What a pet has lived through: meal timing, how much it has eaten, and its
// affections for kinds of objects (by game-object type name) and for single
// objects (by id). Shared by the pet and the worker that made it. The four
// numbers are read and written directly by the pet, its behaviours and the
// task triggers.
//
// Its record: "// Pet stats"; four floats (time since last meal, second
// timer, third timer, food count); the number of type affections, then per
// entry the type name on a line of its own and the value; the number of
// object affections, then per entry the id and the value.
class PetStats : public Shareable {
public:
    PetStats() = default;
    ~PetStats() override = default;

    bool Save(File* file) const;
    // Entries are added to what the maps hold, a key met twice keeping the
    // later value. False after "Expected pet stats" when one of the four
    // floats is missing, and without a message when a count, name, id or
    // value is missing.
    bool Load(File* file);

    // 0 when there is no entry; asking adds none.
    float GetTypeAffection(const std::string& typeName) const;
    float GetObjectAffection(int id) const;
    void AddObjectAffection(int id, float value);
    void SetTypeAffection(const std::string& typeName, float value) { m_typeAffection[typeName] = value; }

    const std::map<std::string, float>& GetTypeAffections() const { return m_typeAffection; }
    const std::map<int, float>& GetObjectAffections() const { return m_objectAffection; }

    // Seconds since the pet last ate; 0 whenever it eats.
    float timeSinceLastMeal = 0;
    // Seconds the pet has spent not carried; never reset.
    float secondTimer = 0;
    float thirdTimer = 0;
    // Meals eaten since the last egg.
    float foodCount = 0;

private:
    std::map<std::string, float> m_typeAffection;
    std::map<int, float> m_objectAffection;
};

// One growth stage of a pet: the meshes it is drawn with at that stage, in
// order. Stage 0 is the egg.
class PetStage : public Shareable {
public:
    explicit PetStage(const std::string& label = "");
    ~PetStage() override;

    void AddMesh(SharedPtr<Character> mesh);
    // Null for an index outside the meshes.
    SharedPtr<Character> GetMesh(int index) const;
    int GetNumMeshes() const { return static_cast<int>(m_meshes.size()); }
    const std::string& GetLabel() const { return m_label; }

private:
    std::string m_label;
    std::vector<SharedPtr<Character>> m_meshes;
};

}
