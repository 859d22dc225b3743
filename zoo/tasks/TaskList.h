#pragma once
#include "foundation/core/Shareable.h"

#include <string>
#include <vector>

namespace Tovu {

class File;

// The task files one pet can set the player, in the order it sets them.
// After the last file the list goes on from its loop position, so a list
// "a", "b", "c" with loop position 1 yields a, b, c, b, c, b, ... The list
// is saved with its pet (inside the pet's level record), current position
// included, so a reloaded pet carries on where it was, and is shared with
// the eggs the pet lays.
//
// Its record: "// Tasklist: size, filenames", the number of names, the
// names one a line; "// Tasklist loop pos" and the loop position;
// "// Tasklist current pos" and the current position.
class TaskList : public Shareable {
public:
    TaskList() = default;
    ~TaskList() override = default;

    bool IsEmpty() const { return m_fileNames.empty(); }
    int GetSize() const { return static_cast<int>(m_fileNames.size()); }
    // The file at the current position; the position then moves on. An
    // empty list answers an empty name.
    std::string GetNextTaskFile();
    void Add(const std::string& fileName) { m_fileNames.push_back(fileName); }
    const std::vector<std::string>& GetFileNames() const { return m_fileNames; }
    int GetLoopPosition() const { return m_loopPosition; }
    int GetCurrentPosition() const { return m_currentPosition; }

    // Whether a task file name stays inside the data folder: it holds no
    // ".." and does not start at the root ("/" or "\").
    static bool IsInsideDataFolder(const std::string& fileName);

    // Appends the names read to the list and reads both positions; false
    // after a report at the first missing value, or at a name that leads
    // out of the data folder ("Bad task file name: " and the name). Level records may come
    // from a downloaded zoo, so the positions read are brought into the
    // list (0 for an empty one): a list never reads past its end.
    bool Load(File* file);
    // False when the file refused a write.
    bool Save(File* file) const;

private:
    void ClampPositions();

    std::vector<std::string> m_fileNames;
    int m_loopPosition = 0;
    int m_currentPosition = 0;
};

}
