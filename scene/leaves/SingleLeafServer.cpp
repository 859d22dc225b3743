#include "scene/leaves/SingleLeafServer.h"

#include "foundation/files/File.h"
#include "scene/leaves/LeafData.h"

namespace Tovu {

namespace {

// File::OpenRead answers false both when the file is missing and when it
// opened but its version could not be read; only a File that opened has
// read a version (0 when it found none).
bool HasOpened(const File& file)
{
    return file.GetVersion() != -1;
}

}

SingleLeafServer::SingleLeafServer() = default;

SingleLeafServer::~SingleLeafServer()
{
    Clear();
}

LeafData* SingleLeafServer::GetLeafData(const std::string& fileName)
{
    auto found = m_leaves.find(fileName);
    if (found != m_leaves.end())
        return found->second.get();

    File binaryFile(true, File::kImplGlue);
    File textFile(true, File::kImplGlue);
    File* file = nullptr;
    if (binaryFile.OpenRead(fileName + "b", true)) {
        file = &binaryFile;
    } else if (HasOpened(binaryFile)) {
        // A binary file too short for its version is damaged, not absent.
        binaryFile.ReportError("Expected file version.");
        return nullptr;
    } else if (textFile.OpenRead(fileName, false)) {
        file = &textFile;
    } else if (HasOpened(textFile)) {
        // File has reported the missing number already.
        textFile.ReportError("Expected file version.");
        return nullptr;
    } else {
        textFile.ReportError("Couldn't open file.");
        return nullptr;
    }

    auto leafData = std::make_unique<LeafData>(fileName);
    if (!leafData->Load(*file))
        return nullptr;
    LeafData* result = leafData.get();
    m_leaves[fileName] = std::move(leafData);
    return result;
}

void SingleLeafServer::Clear()
{
    m_leaves.clear();
}

}
