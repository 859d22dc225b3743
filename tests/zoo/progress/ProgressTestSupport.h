#pragma once
#include "world/levels/LevelServeOnFly.h"
#include "zoo/takeables/PetTakeable.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/FileSystem.h"
#include "tests/support/LevelTestFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Tovu {

// The lines of a progress file of version 1 holding body.
inline std::string ProgressText(const std::string& body)
{
    return "// File version\n1\n\n" + body;
}

// count copies of line.
inline std::string Repeated(int count, const std::string& line)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += line;
    return text;
}

// A player record as it stands in a progress file: player 0, flags 1 and
// 0, 250 hearts, an hour of play, online id 42, two completed tasks, the
// activated types "pet" and "pet-food", tutorial flags 0 and 1 set, two
// pictures (the last uploaded one 3) and the first two counters 5 and 7.
inline std::string SampleRecord()
{
    return "0\n1\n0\n"
           "250\n"
           "3600.500000\n"
           "42\n"
           "2\n1200000000\n17\n1200000100\n-1\n"
           "2\npet\npet-food\n" +
           Repeated(2, "1\n") + Repeated(98, "0\n") +
           "// Pic info\n3\n2\n/saves/ann-img-0.png\n/saves/ann-img-1.png\n" + "5\n7\n" + Repeated(98, "0\n");
}

// Keeps the takeables' activated types as a test found them.
class ScopedActivatedTypes {
public:
    ScopedActivatedTypes() : m_saved(PetTakeable::GetActivatedTypes()) {}
    ~ScopedActivatedTypes()
    {
        PetTakeable::ClearActivatedTypes();
        for (const std::string& name : m_saved)
            PetTakeable::ActivateType(name);
    }
    ScopedActivatedTypes(const ScopedActivatedTypes&) = delete;
    ScopedActivatedTypes& operator=(const ScopedActivatedTypes&) = delete;

private:
    std::set<std::string> m_saved;
};

// What a zoo save needs: the level test files (a fresh engine with its own
// save folder, File's root with rooms, the test object types), the level
// server singleton (destroyed afterwards when it was made here) and the
// activated types restored afterwards. Save-folder files are named without
// the folder.
class ZooSaveFiles {
public:
    ZooSaveFiles() : m_serverExisted(Singleton<LevelServeOnFly>::Exists()) {}
    ~ZooSaveFiles()
    {
        if (!m_serverExisted)
            Singleton<LevelServeOnFly>::Destroy();
    }
    ZooSaveFiles(const ZooSaveFiles&) = delete;
    ZooSaveFiles& operator=(const ZooSaveFiles&) = delete;

    // Makes the level of a factory text the current one, read as a user's
    // file from outside the save folder; false when it does not load.
    bool LoadZoo(const std::string& factoryText)
    {
        m_files.Write("source.tovu2", factoryText);
        return LoadZooFile(m_files.Path() + "source.tovu2");
    }
    bool LoadZooFile(const std::string& path)
    {
        LevelServeOnFly* server = Singleton<LevelServeOnFly>::Instance();
        server->ClearCache();
        int result = 2;
        while (result == 2)
            result = server->Load(path, true, 0, false);
        return result == 1;
    }

    std::string SaveDir() const { return GetSaveDir(); }
    std::string SavePath(const std::string& name) const { return GetSaveDir() + name; }
    void WriteSave(const std::string& name, const std::string& text) const
    {
        std::ofstream(SavePath(name), std::ios::binary) << text;
    }
    std::string ReadSave(const std::string& name) const
    {
        std::ifstream in(SavePath(name), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    bool HasSave(const std::string& name) const { return std::filesystem::exists(SavePath(name)); }
    // The names in the save folder, sorted.
    std::vector<std::string> SaveFolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(GetSaveDir()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    LevelFiles& Files() { return m_files; }

private:
    LevelFiles m_files;
    ScopedActivatedTypes m_activatedTypes;
    bool m_serverExisted;
};

// A small zoo: one room and one object with a record.
inline std::string SmallZoo(int value)
{
    return FactoryText("2\nadd_room\n1\nhall.room\ngame_objects\n7\ntest-record\n0\n// Value\n" +
                       std::to_string(value) + "\nend\n");
}

}
