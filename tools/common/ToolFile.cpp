#include "tools/common/ToolFile.h"

#include <cstdio>

namespace Tovu {

bool WriteToolFile(const char* tool, const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::printf("%s: can't create %s\n", tool, path.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        std::printf("%s: can't write %s\n", tool, path.c_str());
        return false;
    }
    return true;
}

}
