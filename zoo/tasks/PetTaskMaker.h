#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"

#include <string>
#include <vector>

namespace Tovu {

class GameObject;
class Pet;

class File;

// STAND-IN for the task files a pet can set, with their loop and current
// positions, until the task list is built: it holds and reads and writes
// its record (inside a pet's level record), so that pets keep their task
// lists through a save, and hands out nothing yet.
class TaskList : public Shareable {
public:
    bool IsEmpty() const { return m_fileNames.empty(); }
    void AddFileName(const std::string& name) { m_fileNames.push_back(name); }
    const std::vector<std::string>& GetFileNames() const { return m_fileNames; }
    // "// Tasklist: size, filenames", the count and the names, then the
    // loop and current positions after their comments. Load appends the
    // names; false after "Expected tasklist size", "Expected tasklist
    // string", "Expected tasklist loop pos" or "Expected tasklist current
    // pos".
    bool Load(File& file);
    bool Save(File& file) const;

private:
    std::vector<std::string> m_fileNames;
    int m_loopPos = 0;
    int m_currentPos = 0;
};

// Makes a task for the pet to set the player, registered in the pet's room
// with the pet as its setter; null when there is none to set. The task
// layer plugs its maker in; until one is plugged in no pet sets a task.
using PetTaskMaker = SharedPtr<GameObject> (*)(Pet* pet);
void SetPetTaskMaker(PetTaskMaker maker);
SharedPtr<GameObject> CreatePetTask(Pet* pet);

}
