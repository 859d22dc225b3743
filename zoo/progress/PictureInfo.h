#pragma once
#include "foundation/core/Shareable.h"

#include <string>
#include <vector>

namespace Tovu {

class File;

// The player's screenshots: their file names in the order they were taken
// and the id of the picture uploaded last (-1 when none was).
class PictureInfo : public Shareable {
public:
    // Appends the name; answers its index, the number of names before it.
    int AddPicture(const std::string& fileName);
    int GetNumPictures() const { return static_cast<int>(m_fileNames.size()); }

    // "// Pic info", the uploaded picture id, the number of names, the names.
    // Load replaces the names held: a record loaded twice lists its pictures
    // once. False after a report ("Expected uploaded pic ID", "Expected num
    // pics" or "Expected pic filename"); the values read before stay.
    bool Load(File& file);
    bool Save(File& file) const;

private:
    int m_uploadedId = -1;
    std::vector<std::string> m_fileNames;
};

}
