#pragma once
#include <cstddef>
#include <vector>

namespace Tovu {

class File;

// One completed task: when it was completed (calendar time in whole
// seconds) and the id of the object that set it (-1 for a task without a
// setter).
struct TaskHistoryEntry {
    int taskTime = 0;
    int setterId = -1;
};

// The player's completed tasks in the order they were completed, kept in
// the progress record and saved in the progress file.
class TaskHistory {
public:
    // Appends an entry stamped with the current time. The task passes its
    // setter id: the history lives below the tasks and knows them only by it.
    void Add(int setterId);

    int GetSize() const { return static_cast<int>(m_entries.size()); }
    // i from 0 to GetSize() - 1.
    const TaskHistoryEntry& GetEntry(int i) const { return m_entries[static_cast<size_t>(i)]; }
    void Clear() { m_entries.clear(); }

    // The number of entries, then each entry's time and setter id, one
    // integer a line, no comment lines. Load empties the history first; a
    // number of 0 or less gives an empty history. False after a report at
    // the first missing value; the entries read before it stay.
    bool Load(File& file);
    // False, after "Failed to save task", when the file refused a write.
    bool Save(File& file) const;

private:
    std::vector<TaskHistoryEntry> m_entries;
};

}
