#pragma once
#include "foundation/files/File.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Tovu {

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes. Path() ends in "/".
class TestTempDir {
public:
    TestTempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tovu-test-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern + "/";
    }
    ~TestTempDir()
    {
        if (!m_path.empty()) {
            std::error_code error;
            std::filesystem::remove_all(m_path, error);
        }
    }
    TestTempDir(const TestTempDir&) = delete;
    TestTempDir& operator=(const TestTempDir&) = delete;

    const std::string& Path() const { return m_path; }

    void Write(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(m_path + name).parent_path());
        std::ofstream(m_path + name, std::ios::binary) << bytes;
    }

    std::string Read(const std::string& name) const
    {
        std::ifstream in(m_path + name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

private:
    std::string m_path;
};

// Puts File's root at a folder for one scope and clears it afterwards.
class ScopedFileRoot {
public:
    explicit ScopedFileRoot(const std::string& root) { File::SetRoot(root, "/"); }
    ~ScopedFileRoot() { File::SetRoot("", "/"); }
};

}
