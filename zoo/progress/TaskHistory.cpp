/*
 * Records completed tasks with their time and setter, and stores them as plain integers in the
 * progress record. The leading count tells Load how many pairs follow, since the list has no end
 * mark.
 */
#include "zoo/progress/TaskHistory.h"
#include "foundation/core/Time.h"
#include "foundation/files/File.h"

namespace Tovu {

void TaskHistory::Add(int setterId)
{
    TaskHistoryEntry entry;
    entry.taskTime = static_cast<int>(Time::Now().ToSeconds());
    entry.setterId = setterId;
    m_entries.push_back(entry);
}

bool TaskHistory::Load(File& file)
{
    m_entries.clear();
    int count = 0;
    if (!file.GetInteger(count)) {
        file.ReportError("Expected num tasks");
        return false;
    }
    if (count < 0) {
        file.ReportError("Bad num tasks");
        return false;
    }
    // A count larger than the file ends at its first missing value: nothing
    // is reserved ahead of what is actually read.
    for (int i = 0; i < count; ++i) {
        // The entry is appended only once both numbers are read, so a file that ends between them
        // leaves no half-filled task in the history.
        TaskHistoryEntry entry;
        if (!file.GetInteger(entry.taskTime)) {
            file.ReportError("Expected task time");
            file.ReportError("Failed to load task");
            return false;
        }
        if (!file.GetInteger(entry.setterId)) {
            file.ReportError("Expected setter ID");
            file.ReportError("Failed to load task");
            return false;
        }
        m_entries.push_back(entry);
    }
    return true;
}

// Two tasks make five integers: 2, then time and setter id of the first, then of the second.
bool TaskHistory::Save(File& file) const
{
    if (!file.WriteInteger(GetSize()))
        return false;
    for (const TaskHistoryEntry& entry : m_entries) {
        if (!file.WriteInteger(entry.taskTime) || !file.WriteInteger(entry.setterId)) {
            file.ReportError("Failed to save task");
            return false;
        }
    }
    return true;
}

}
