// gluepack: builds a glue archive from files and folders, or lists one.
//
//   gluepack ARCHIVE [FILE | FOLDER]...
//       Creates ARCHIVE (replacing it) and adds each FILE under its bare file
//       name and every regular file below each FOLDER under its path relative
//       to that folder, in sorted order. Names are stored in lower case. With
//       no inputs the archive is valid and empty.
//   gluepack --list ARCHIVE
//       Prints one line per directory entry: size, data offset and name.
//
// Exits with 0 on success, 1 when packing or reading fails (a half-written
// archive is removed) and 2 on wrong usage.
#include "foundation/files/GlueFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Input {
    fs::path folder;  // the directory to stand in while adding
    std::string name; // the path given to AddFile, relative to folder
};

void PrintUsage()
{
    std::fprintf(stderr, "usage: gluepack ARCHIVE [FILE | FOLDER]...\n"
                         "       gluepack --list ARCHIVE\n");
}

bool CollectInputs(const std::string& argument, std::vector<Input>& inputs)
{
    std::error_code error;
    const fs::path path = fs::absolute(argument, error);
    if (error || !fs::exists(path, error)) {
        std::fprintf(stderr, "gluepack: no such file or folder: %s\n", argument.c_str());
        return false;
    }
    if (!fs::is_directory(path, error)) {
        inputs.push_back({path.parent_path(), path.filename().string()});
        return true;
    }
    std::vector<std::string> names;
    for (fs::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error))
            names.push_back(fs::relative(it->path(), path, error).generic_string());
    }
    if (error) {
        std::fprintf(stderr, "gluepack: cannot read folder %s: %s\n", argument.c_str(), error.message().c_str());
        return false;
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        inputs.push_back({path, name});
    return true;
}

int Pack(const std::string& archive, const std::vector<std::string>& arguments)
{
    std::vector<Input> inputs;
    for (const std::string& argument : arguments) {
        if (!CollectInputs(argument, inputs))
            return 1;
    }
    std::error_code error;
    const fs::path archivePath = fs::absolute(archive, error);
    const fs::path startFolder = fs::current_path(error);
    bool isOk = true;
    {
        Tovu::GlueFile glue;
        isOk = glue.CreateGlueFile(archivePath.string());
        // Members are named by the path given to AddFile, so each file is
        // added from inside its own folder.
        for (const Input& input : inputs) {
            if (!isOk)
                break;
            fs::current_path(input.folder, error);
            if (error) {
                std::fprintf(stderr, "gluepack: cannot enter %s\n", input.folder.c_str());
                isOk = false;
                break;
            }
            isOk = glue.AddFile(input.name);
        }
    }
    fs::current_path(startFolder, error);
    if (!isOk) {
        fs::remove(archivePath, error);
        std::fprintf(stderr, "gluepack: failed to pack %s\n", archive.c_str());
        return 1;
    }
    return 0;
}

int List(const std::string& archive)
{
    Tovu::GlueFile glue;
    if (!glue.OpenGlueFile(archive, true)) {
        std::fprintf(stderr, "gluepack: cannot open glue file %s\n", archive.c_str());
        return 1;
    }
    std::vector<std::string> names;
    glue.GetMemberNames(names);
    unsigned long long total = 0;
    for (const std::string& name : names) {
        uint32_t offset = 0;
        glue.GetMemberPos(name, offset);
        const uint32_t size = glue.GetMemberSize(name);
        total += size;
        std::printf("%10u %10u %s\n", size, offset, name.c_str());
    }
    std::printf("%zu members, %llu bytes\n", names.size(), total);
    return 0;
}

}

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 2 && arguments[0] == "--list")
        return List(arguments[1]);
    if (arguments.empty() || arguments[0].rfind("-", 0) == 0) {
        PrintUsage();
        return 2;
    }
    return Pack(arguments[0], std::vector<std::string>(arguments.begin() + 1, arguments.end()));
}
