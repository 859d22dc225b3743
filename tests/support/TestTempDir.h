#pragma once
#include "foundation/files/File.h"
#include "foundation/files/FileSystem.h"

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

// Gives an environment variable a value for one scope; afterwards it has its
// old value again, or is unset when it was unset.
class ScopedEnvironment {
public:
    ScopedEnvironment(const std::string& name, const std::string& value) : m_name(name)
    {
        const char* old = std::getenv(name.c_str());
        m_hadOld = old != nullptr;
        if (old)
            m_old = old;
        setenv(name.c_str(), value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (m_hadOld)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    bool m_hadOld = false;
    std::string m_old;
};

// Points XDG_DATA_HOME at a folder for one scope, so that the save folder is
// "<dataHome>/Tovu Kolbrin/"; afterwards the variable has its old value again
// and the save folder is worked out anew.
class ScopedSaveDir {
public:
    explicit ScopedSaveDir(const std::string& dataHome) : m_variable("XDG_DATA_HOME", dataHome) { ForgetSaveDir(); }
    ~ScopedSaveDir() { ForgetSaveDir(); }
    ScopedSaveDir(const ScopedSaveDir&) = delete;
    ScopedSaveDir& operator=(const ScopedSaveDir&) = delete;

private:
    ScopedEnvironment m_variable;
};

// Makes a folder the current directory for one scope and goes back to the
// old one afterwards. IsEntered() tells whether the change worked.
class ScopedCurrentDir {
public:
    explicit ScopedCurrentDir(const std::string& dir)
    {
        std::error_code error;
        m_old = std::filesystem::current_path(error);
        if (!error)
            std::filesystem::current_path(dir, error);
        m_isEntered = !error;
    }
    ~ScopedCurrentDir()
    {
        std::error_code error;
        if (m_isEntered)
            std::filesystem::current_path(m_old, error);
    }
    ScopedCurrentDir(const ScopedCurrentDir&) = delete;
    ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

    bool IsEntered() const { return m_isEntered; }

private:
    std::filesystem::path m_old;
    bool m_isEntered = false;
};

}
