/*
 * Reads and writes the task list record kept with a pet, and passes requests for a new task on to
 * one plugged-in function. Load takes the values in the order Save writes them: count, names, loop
 * position, current position.
 */
#include "zoo/tasks/PetTaskMaker.h"

#include "foundation/files/File.h"
#include "engine/objects/GameObject.h"

namespace Tovu {

namespace {

// Shared by all pets; a later SetPetTaskMaker replaces it, and null turns task making off again.
PetTaskMaker s_maker = nullptr;

}

bool TaskList::Load(File& file)
{
    int count = 0;
    if (!file.GetInteger(count)) {
        file.ReportError("Expected tasklist size");
        return false;
    }
    // Names are read one at a time: a huge count runs into the end of the
    // data, never into a reservation.
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!file.GetDataLine(name)) {
            file.ReportError("Expected tasklist string");
            return false;
        }
        // Names go straight into the list, so those read before a failure stay in it.
        m_fileNames.push_back(name);
    }
    if (!file.GetInteger(m_loopPos)) {
        file.ReportError("Expected tasklist loop pos");
        return false;
    }
    if (!file.GetInteger(m_currentPos)) {
        file.ReportError("Expected tasklist current pos");
        return false;
    }
    return true;
}

bool TaskList::Save(File& file) const
{
    bool isWritten = file.WriteComment("// Tasklist: size, filenames") &&
                     file.WriteInteger(static_cast<int>(m_fileNames.size()));
    for (const std::string& name : m_fileNames)
        isWritten = isWritten && file.Write(name);
    return isWritten && file.WriteComment("// Tasklist loop pos") && file.WriteInteger(m_loopPos) &&
           file.WriteComment("// Tasklist current pos") && file.WriteInteger(m_currentPos);
}

void SetPetTaskMaker(PetTaskMaker maker)
{
    s_maker = maker;
}

SharedPtr<GameObject> CreatePetTask(Pet* pet)
{
    // The maker is never called with a null pet.
    if (!s_maker || !pet)
        return SharedPtr<GameObject>();
    return s_maker(pet);
}

}
