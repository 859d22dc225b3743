/*
 * Writes a tool's output files and clears earlier results from its folder, reporting failures on
 * standard output under the tool's name.
 */
#include "tools/common/ToolFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace Tovu {

bool WriteToolFile(const char* tool, const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::printf("%s: can't create %s\n", tool, path.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; its result counts
    // because buffered bytes may fail only when flushed.
    if (std::fclose(file) != 0 || !written) {
        std::printf("%s: can't write %s\n", tool, path.c_str());
        return false;
    }
    return true;
}

bool ClearToolFolder(const char* tool, const std::string& folder, const std::vector<std::string>& extensions)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Opening the iterator resets error, so a folder that could not be created is reported through
    // this step. Subfolders are not entered.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string extension = it->path().extension().string();
        for (const std::string& own : extensions) {
            // The match is exact, including the dot and letter case.
            if (extension == own && it->is_regular_file())
                std::filesystem::remove(it->path(), error);
        }
    }
    if (error) {
        std::printf("%s: can't clear %s: %s\n", tool, folder.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

}
