/*
 * Hands out task file names one by one, wrapping to the loop position after the last, and reads
 * and writes the list with both positions. Load checks each name before keeping it and clamps the
 * positions at the end; GetNextTaskFile clamps again before it indexes.
 */
#include "zoo/tasks/TaskList.h"

#include "foundation/files/File.h"

#include <algorithm>

namespace Tovu {

std::string TaskList::GetNextTaskFile()
{
    if (m_fileNames.empty())
        return std::string();
    ClampPositions();
    const std::string fileName = m_fileNames[static_cast<size_t>(m_currentPosition)];
    ++m_currentPosition;
    // With three files and loop position 1, handing out index 2 moves the position to 3, which
    // equals the size, so it returns to 1.
    if (m_currentPosition >= GetSize())
        m_currentPosition = m_loopPosition;
    return fileName;
}

bool TaskList::IsInsideDataFolder(const std::string& fileName)
{
    // Only the text is examined: "a..b" is refused as well as "../a", while an empty name passes.
    const bool isFromRoot = !fileName.empty() && (fileName[0] == '/' || fileName[0] == '\\');
    return !isFromRoot && fileName.find("..") == std::string::npos;
}

bool TaskList::Load(File* file)
{
    int count = 0;
    if (!file->GetInteger(count)) {
        file->ReportError("Expected tasklist size");
        return false;
    }
    // A count larger than the file ends at its first missing name: nothing
    // is reserved ahead of what is read.
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!file->GetDataLine(name)) {
            file->ReportError("Expected tasklist string");
            return false;
        }
        // Level records may come from a downloaded zoo.
        if (!IsInsideDataFolder(name)) {
            file->ReportError("Bad task file name: " + name);
            return false;
        }
        m_fileNames.push_back(name);
    }
    if (!file->GetInteger(m_loopPosition)) {
        file->ReportError("Expected tasklist loop pos");
        return false;
    }
    if (!file->GetInteger(m_currentPosition)) {
        file->ReportError("Expected tasklist current pos");
        return false;
    }
    ClampPositions();
    return true;
}

bool TaskList::Save(File* file) const
{
    bool isWritten = file->WriteComment("// Tasklist: size, filenames") && file->WriteInteger(GetSize());
    // After a refused write the loop still runs, but isWritten stops any further writing.
    for (const std::string& name : m_fileNames)
        isWritten = isWritten && file->Write(name);
    isWritten = isWritten && file->WriteComment("// Tasklist loop pos") && file->WriteInteger(m_loopPosition);
    isWritten =
        isWritten && file->WriteComment("// Tasklist current pos") && file->WriteInteger(m_currentPosition);
    return isWritten;
}

void TaskList::ClampPositions()
{
    // The floor of 0 keeps the upper bound from being -1 for an empty list, as std::clamp needs
    // bounds in order. With three names last is 2, so 7 becomes 2 and -4 becomes 0.
    const int last = std::max(0, GetSize() - 1);
    m_loopPosition = std::clamp(m_loopPosition, 0, last);
    m_currentPosition = std::clamp(m_currentPosition, 0, last);
}

}
