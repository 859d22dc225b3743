/*
 * Lets a test write a record into a memory file, take out its bytes and read them back through a
 * second file.
 */
#pragma once
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"

#include <memory>
#include <string>

namespace Tovu {

// Memory files for the round trips of the math types' records.
inline std::unique_ptr<File> MathWriteFile(bool binary)
{
    auto file = std::make_unique<File>(false, File::kImplMemory);
    file->OpenWrite("mem", 0, binary);
    return file;
}

inline std::string MathFileBytes(const File& file)
{
    // The cast is unchecked, so file must have been made with File::kImplMemory.
    const std::vector<unsigned char>& data = static_cast<FileImplMem*>(file.GetImpl().GetPtr())->GetBuffer();
    return std::string(data.begin(), data.end());
}

inline std::unique_ptr<File> MathReadFile(const std::string& bytes, bool binary = false)
{
    auto file = std::make_unique<File>(false, File::kImplMemory);
    // The contents go in before OpenRead, so the file already holds them when it opens.
    static_cast<FileImplMem*>(file->GetImpl().GetPtr())->SetData(bytes);
    file->OpenRead("mem", binary);
    return file;
}

}
