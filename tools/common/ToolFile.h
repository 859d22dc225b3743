#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Tovu {

// Writes the bytes to path, replacing what was there. False after printing
// "TOOL: can't create PATH" or "TOOL: can't write PATH".
bool WriteToolFile(const char* tool, const std::string& path, const std::vector<uint8_t>& bytes);

// Makes the folder if needed and removes the files with one of the
// extensions (".room", ...) that an earlier run of the tool left there.
// False after printing "TOOL: can't clear FOLDER: REASON".
bool ClearToolFolder(const char* tool, const std::string& folder, const std::vector<std::string>& extensions);

}
