#pragma once
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace Tovu {

// A benchmark's whole-number argument from low to high; -1 for anything
// else.
inline long BenchNumber(const char* text, long low, long high)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end && end != text && *end == '\0' && value >= low && value <= high ? value : -1;
}

// Makes the benchmark's data readable: a ".glue" archive is opened from its
// folder, anything else is taken as the folder of loose files. False after a
// message naming the program.
inline bool OpenBenchData(const std::string& data, const char* program)
{
    const std::string glue = ".glue";
    if (data.size() > glue.size() && data.compare(data.size() - glue.size(), glue.size(), glue) == 0) {
        const size_t slash = data.rfind('/');
        File::SetRoot(slash == std::string::npos ? "" : data.substr(0, slash + 1), "/");
        if (!FileImplGlue::OpenGlueFile(slash == std::string::npos ? data : data.substr(slash + 1))) {
            std::printf("%s: can't open the archive %s\n", program, data.c_str());
            return false;
        }
        return true;
    }
    File::SetRoot(data, "/");
    return true;
}

}
