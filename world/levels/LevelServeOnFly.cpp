#include "world/levels/LevelServeOnFly.h"
#include "engine/core/LoadStep.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "foundation/core/Singleton.h"
#include "foundation/core/StringUtils.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/files/Localise.h"

#include <vector>

namespace Tovu {

namespace {

int LoadDemoLevel()
{
    return Singleton<LevelServeOnFly>::Instance()->Load("demo.tovu2", false, 1, false);
}

const bool s_demoLevelPluggedIn = (GetLoadStepHooks().loadDemoLevel = &LoadDemoLevel, true);

}

LevelServeOnFly::LevelServeOnFly() : m_factory(new LevelFactorySimple) {}

LevelServeOnFly::~LevelServeOnFly() = default;

SharedPtr<Level> LevelServeOnFly::GetLevel() const
{
    return m_level;
}

SharedPtr<LevelFactorySimple> LevelServeOnFly::GetLevelFactory() const
{
    return m_factory;
}

bool LevelServeOnFly::OpenFile(const std::string& name, bool userDefined)
{
    m_file = nullptr;
    if (userDefined) {
        // A user's file is a save: damage in it must fail the load.
        SharedPtr<File> file(new File(true, File::kImplPlain));
        file->SetStrict(true);
        if (!file->OpenRead(name, false, false)) {
            file->ReportError("Couldn't open user-defined level factory file.");
            return false;
        }
        m_file = file;
        return true;
    }
    const std::string bareName = StripPath(name);
    const bool endsInB = !bareName.empty() && bareName.back() == 'b';
    SharedPtr<File> binary(new File(true, File::kImplGlue));
    if (binary->OpenReadIfPresent(endsInB ? bareName : bareName + "b", true, true)) {
        m_file = binary;
        return true;
    }
    SharedPtr<File> text(new File(true, File::kImplGlue));
    if (!text->OpenRead(bareName, false, true)) {
        text->ReportError("Couldn't open level factory file.");
        return false;
    }
    m_file = text;
    return true;
}

int LevelServeOnFly::Load(const std::string& name, bool userDefined, int levelId, bool factoryOnly)
{
    const auto cached = m_cache.find(name);
    if (cached != m_cache.end()) {
        m_level = cached->second.level;
        m_factory = cached->second.factory;
        m_level->RegisterGameObjects();
        // A load under way is abandoned: its factory is no longer current,
        // so asking for it again must start from the top of its file.
        m_fileName.clear();
        m_file = nullptr;
        return 1;
    }
    const bool isNewName = name != m_fileName || !m_file;
    m_fileName = name;
    if (isNewName) {
        if (!OpenFile(name, userDefined)) {
            m_fileName.clear();
            return 0;
        }
        NewFactory();
    }
    const int result = LoadFromFile(m_file.GetPtr(), name, levelId, factoryOnly);
    if (result == 0) {
        // The file stopped at its fault; a retry must start from its top.
        m_fileName.clear();
        m_file = nullptr;
    }
    return result;
}

int LevelServeOnFly::LoadFromFile(File* file, const std::string& name, int levelId, bool factoryOnly)
{
    if (!file)
        return 0;
    int result = m_factory->Load(file);
    if (result != 1)
        return result;
    if (factoryOnly)
        return 1;
    result = m_factory->CreateLevel(levelId);
    if (result != 1)
        return result;
    // A file of garbage reads as a count of no workers: without this it
    // would play as an empty sky with no word of what went wrong. The file
    // is named, so that the player knows which one.
    if (!m_factory->GetLevel() || m_factory->GetLevel()->GetNumRooms() == 0) {
        file->ReportError("Level has no rooms.");
        return 0;
    }
    m_level = m_factory->GetLevel();
    m_cache[name] = CachedLevel{m_level, m_factory};
    return 1;
}

void LevelServeOnFly::NewFactory()
{
    m_factory = new LevelFactorySimple;
    Singleton<SingleEngine>::Instance()->ClearGameObjects();
}

void LevelServeOnFly::ClearCache()
{
    m_cache.clear();
    m_fileName.clear();
}

bool LevelServeOnFly::SaveLevel(const std::string& name, bool binary)
{
    if (binary)
        return true;
    // The factory is written into memory first, and the file only once the
    // whole text is there: a worker that fails to save half way must not
    // leave half a level in the player's file. The file layer writes a
    // temporary file and puts it in place only when it is complete.
    File memory(true, File::kImplMemory);
    memory.OpenWrite(name, File::kCurrentVersion, false, false, true);
    if (!SaveFactory(&memory)) {
        memory.ReportError("Level save: failed to save factory (NON binary)");
        return false;
    }
    // The file layer has named the file and the system's reason: a line
    // number would say nothing about a file being written.
    File file(false, File::kImplPlain);
    if (!file.OpenWrite(name, 0, false, false, true)) {
        ReportError("Couldn't open level factory file for saving.");
        return false;
    }
    const std::vector<unsigned char>& bytes = static_cast<FileImplMem*>(memory.GetImpl().GetPtr())->GetBuffer();
    if (!file.WriteBinary(bytes.data(), static_cast<int>(bytes.size())) || !file.Close()) {
        ReportError("Level save: failed to save factory (NON binary)");
        return false;
    }
    return true;
}

bool LevelServeOnFly::SaveFactory(File* file)
{
    return m_factory->Save(file);
}

}
