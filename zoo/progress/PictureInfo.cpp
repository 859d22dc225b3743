/*
 * Holds the list of a player's screenshot names and reads and writes it as one section of the
 * progress record. Load takes the values in the order Save puts them: uploaded id, count, names.
 */
#include "zoo/progress/PictureInfo.h"
#include "foundation/files/File.h"

namespace Tovu {

int PictureInfo::AddPicture(const std::string& fileName)
{
    m_fileNames.push_back(fileName);
    return GetNumPictures() - 1;
}

bool PictureInfo::Load(File& file)
{
    m_fileNames.clear();
    if (!file.GetInteger(m_uploadedId)) {
        file.ReportError("Expected uploaded pic ID");
        return false;
    }
    int count = 0;
    if (!file.GetInteger(count)) {
        file.ReportError("Expected num pics");
        return false;
    }
    // Without this test a negative count would skip the loop and pass as an empty list.
    if (count < 0) {
        file.ReportError("Bad num pics");
        return false;
    }
    // A count beyond the file's end stops at the first missing name.
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!file.GetDataLine(name)) {
            file.ReportError("Expected pic filename");
            return false;
        }
        m_fileNames.push_back(name);
    }
    return true;
}

bool PictureInfo::Save(File& file) const
{
    // The && chain stops at the first refused write, and the loop below then writes no further
    // names.
    bool isWritten = file.WriteComment("// Pic info") && file.WriteInteger(m_uploadedId) &&
                     file.WriteInteger(GetNumPictures());
    for (const std::string& name : m_fileNames)
        isWritten = isWritten && file.Write(name);
    return isWritten;
}

}
