#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Tovu {

// Writes the bytes to path, replacing what was there. False after printing
// "TOOL: can't create PATH" or "TOOL: can't write PATH".
bool WriteToolFile(const char* tool, const std::string& path, const std::vector<uint8_t>& bytes);

}
