/*
 * Stores a pet's numbers and affections as one flat record and reads it back, and holds the meshes
 * of a growth stage. Save and Load must keep the same order, because only the two counts tell
 * where one map's entries end. The affection getters and AddObjectAffection work on the maps that
 * Load fills.
 */
#include "zoo/pets/PetStats.h"

#include "foundation/files/File.h"
#include "foundation/files/Localise.h"
#include "scene/characters/Character.h"

namespace Tovu {

bool PetStats::Save(File* file) const
{
    bool isWritten = file->WriteComment("// Pet stats");
    // After the first failed write, && skips the later ones, so the loops run on without writing.
    for (float value : {timeSinceLastMeal, secondTimer, thirdTimer, foodCount})
        isWritten = isWritten && file->WriteFloat(value);
    isWritten = isWritten && file->WriteInteger(static_cast<int>(m_typeAffection.size()));
    for (const auto& entry : m_typeAffection)
        isWritten = isWritten && file->Write(entry.first) && file->WriteFloat(entry.second);
    isWritten = isWritten && file->WriteInteger(static_cast<int>(m_objectAffection.size()));
    for (const auto& entry : m_objectAffection)
        isWritten = isWritten && file->WriteInteger(entry.first) && file->WriteFloat(entry.second);
    return isWritten;
}

bool PetStats::Load(File* file)
{
    float values[4] = {};
    // Read into a local array first, so a record that breaks off within these four leaves the
    // members unchanged. A failure further on keeps what was already stored.
    for (float& value : values) {
        if (!file->GetFloat(value)) {
            ReportError("Expected pet stats");
            return false;
        }
    }
    timeSinceLastMeal = values[0];
    secondTimer = values[1];
    thirdTimer = values[2];
    foodCount = values[3];
    // Entries are read one at a time: a huge count only runs into the end
    // of the file.
    int count = 0;
    if (!file->GetInteger(count))
        return false;
    // A zero or negative count reads no entries.
    for (int i = 0; i < count; ++i) {
        std::string name;
        float value = 0;
        if (!file->GetDataLine(name) || !file->GetFloat(value))
            return false;
        m_typeAffection[name] = value;
    }
    if (!file->GetInteger(count))
        return false;
    for (int i = 0; i < count; ++i) {
        int id = 0;
        float value = 0;
        if (!file->GetInteger(id) || !file->GetFloat(value))
            return false;
        m_objectAffection[id] = value;
    }
    return true;
}

float PetStats::GetTypeAffection(const std::string& typeName) const
{
    const auto found = m_typeAffection.find(typeName);
    return found == m_typeAffection.end() ? 0 : found->second;
}

float PetStats::GetObjectAffection(int id) const
{
    const auto found = m_objectAffection.find(id);
    return found == m_objectAffection.end() ? 0 : found->second;
}

void PetStats::AddObjectAffection(int id, float value)
{
    // An id without an entry starts at 0: adding 0.5 and then 0.25 leaves 0.75.
    m_objectAffection[id] += value;
}

PetStage::PetStage(const std::string& label) : m_label(label) {}

PetStage::~PetStage() = default;

void PetStage::AddMesh(SharedPtr<Character> mesh)
{
    // A null mesh takes no index: adding A, null, B puts B at 1.
    if (mesh)
        m_meshes.push_back(mesh);
}

SharedPtr<Character> PetStage::GetMesh(int index) const
{
    if (index < 0 || index >= GetNumMeshes())
        return SharedPtr<Character>();
    return m_meshes[index];
}

}
