#pragma once
#include "engine/core/GameConfig.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "tests/support/RecordingState.h"
#include "tests/support/TestGameObject.h"
#include "tests/support/TestTempDir.h"

#include <string>

namespace Tovu {

// A game object with a one-number record, written as "// Value" and the
// number; it counts the levels it was told it joined.
class RecordObject : public TestGameObject {
public:
    RecordObject() : TestGameObject(0, "test-record") {}
    bool Load(File* file) override { return file->GetInteger(value); }
    bool Save(File* file) override { return file->WriteComment("// Value") && file->WriteInteger(value); }
    void OnAddToLevel(Level*) override { ++addedCount; }

    int value = 0;
    int addedCount = 0;
};

// The lines of a level-factory text file of version 11 holding body.
inline std::string FactoryText(const std::string& body)
{
    return "// File version\n11\n\n" + body;
}

// A versioned memory file holding text, opened for reading under name.
inline SharedPtr<File> MemoryFile(const std::string& text, const std::string& name = "mem.tovu2", bool binary = false)
{
    SharedPtr<File> file(new File(true, File::kImplMemory));
    static_cast<FileImplMem*>(file->GetImpl().GetPtr())->SetData(text);
    file->OpenRead(name, binary, false);
    return file;
}

// A versioned memory file open for writing text.
inline SharedPtr<File> MemoryOutput()
{
    SharedPtr<File> file(new File(true, File::kImplMemory));
    file->OpenWrite("out.tovu2", File::kCurrentVersion, false, false, true);
    return file;
}

inline std::string MemoryText(const SharedPtr<File>& file)
{
    const std::vector<unsigned char>& bytes = static_cast<FileImplMem*>(file->GetImpl().GetPtr())->GetBuffer();
    return std::string(bytes.begin(), bytes.end());
}

// What each level test needs: a fresh engine with the built-in game
// configuration (play area 70, grid spacing 4), a temporary folder that is
// File's root and holds two room files ("hall.room" indoors with fog 0.25,
// "yard.room" outdoors) over an empty scenery and a lighting file, and the
// game-object types "test-plain" (no record) and "test-record" registered,
// which are unregistered again afterwards.
class LevelFiles {
public:
    LevelFiles() : m_root(m_dir.Path())
    {
        SetGameConfigDefaults();
        Write("light.lite", "// File version\n11\n\n0.9\n0.6\n0.6\n1\n// Position\n1\n1\n1\n0\n0\n0\n1\n1\n1\n1\n1\n1\n1\n1\n1\n");
        Write("empty.comp", "// File version\n11\n\n0\n");
        Write("hall.room", "// File version\n11\n\nlight.lite\nempty.comp\n0\n0.25\n");
        Write("yard.room", "// File version\n11\n\nlight.lite\nempty.comp\n1\n0\n");
        SingleGameObjectFactory* factory = Singleton<SingleGameObjectFactory>::Instance();
        factory->Add("test-plain", []() -> GameObject* { return new TestGameObject(0, "test-plain"); });
        factory->Add("test-record", []() -> GameObject* { return new RecordObject; });
    }
    ~LevelFiles()
    {
        SingleGameObjectFactory* factory = Singleton<SingleGameObjectFactory>::Instance();
        factory->Add("test-plain", nullptr);
        factory->Add("test-record", nullptr);
    }
    LevelFiles(const LevelFiles&) = delete;
    LevelFiles& operator=(const LevelFiles&) = delete;

    void Write(const std::string& name, const std::string& bytes) const { m_dir.Write(name, bytes); }
    std::string Read(const std::string& name) const { return m_dir.Read(name); }
    const std::string& Path() const { return m_dir.Path(); }
    SingleEngine* Engine() const { return Singleton<SingleEngine>::Instance(); }

private:
    FreshEngine m_engine;
    TestTempDir m_dir;
    ScopedFileRoot m_root;
};

}
