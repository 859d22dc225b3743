/*
 * Gives a test a whole game to go online with: a playable zoo built from the demo data, its save
 * files on disk and the same zoo's text published on the test server. Set-up loads the level,
 * saves it and keeps copies of what was written, so a test can later compare files and objects
 * with that starting point. The singletons and caches it fills outlive a test object, so tear-down
 * destroys or clears them before the next test. Downloaded zoos load over many frames, which a
 * helper here drives in place of a running screen.
 */
#pragma once
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/files/GlueFile.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/text/FontManager.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServeOnFly.h"
#include "zoo/registration/PetGameTypes.h"
#include "gameflow/online/ZooVisit.h"
#include "gameflow/tasks/PetTaskMaking.h"
#include "tests/gameflow/online/OnlineTestSupport.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace Tovu {

// Reads in binary, so line endings and null bytes compare exactly. A file that can't be opened
// gives an empty string, not an error, which is why the set-up asserts that the saved zoo isn't
// empty before tests compare against it.
inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Player 0's zoo running from the shipped first level and saved, with the
// demo data open as the game opens it; a published zoo 17 on the server.
class PetOnlineZoo : public OnlineFixture {
protected:
    void SetUp() override
    {
        OnlineFixture::SetUp();
        ASSERT_FALSE(DemoBuildDir().empty());
        ClearSceneCaches();
        ForgetLevelGridSettings();
        File::SetRoot(DemoBuildDir() + "/", "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
        ASSERT_TRUE(Singleton<SingleCharacterManager>::Instance()->Load("charlist.txt"));
        // The fonts of the organ's keys, which the first zoo's last task
        // brings.
        bool isLoaded = false;
        Printed([&] { isLoaded = Singleton<FontManager>::Instance()->Init(); });
        ASSERT_TRUE(isLoaded);
        RegisterPetGameTypes();
        RegisterTaskTypes();
        Singleton<LevelServeOnFly>::Destroy();
        // Load() is called again for as long as it returns 2, and 1 is the result the set-up
        // accepts. The step limit turns a load that never ends into a failed assertion instead of
        // a hang.
        int result = 2;
        Printed([&] {
            for (int steps = 0; result == 2 && steps < 10000; ++steps)
                result = Server()->Load("level0.tovu2", false, 0, false);
        });
        ASSERT_EQ(result, 1);
        ASSERT_TRUE(Printed([&] { EXPECT_TRUE(m_player->SaveGame()); }).find("Failed") == std::string::npos);
        m_savedZoo = ReadFile(m_player->GetZooFileName());
        m_savedProgress = ReadFile(m_player->GetProgressFileName());
        ASSERT_FALSE(m_savedZoo.empty());
        // The zoo is saved a second time into memory to get its text without the save file's path
        // or form. Saving a visit the same way must give these bytes again.
        File memory(true, File::kImplMemory);
        ASSERT_TRUE(memory.OpenWrite("memfile", File::kCurrentVersion, false, true, true));
        ASSERT_TRUE(Server()->SaveFactory(&memory));
        const auto& bytes = static_cast<FileImplMem*>(memory.GetImpl().GetPtr())->GetBuffer();
        m_zooText.assign(bytes.begin(), bytes.end());
        m_server.Publish(17, "kiwi", m_zooText);
    }
    void TearDown() override
    {
        Singleton<ZooVisit>::Destroy();
        OnlineFixture::TearDown();
        Singleton<LevelServeOnFly>::Destroy();
        m_engine->ClearGameObjects();
        ForgetLevelGridSettings();
        Singleton<FontManager>::Destroy();
        ClearSceneCaches();
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot("", "/");
    }

    static LevelServeOnFly* Server() { return Singleton<LevelServeOnFly>::Instance(); }
    static ZooVisit* Visit() { return Singleton<ZooVisit>::Instance(); }
    // The visit's frames until its zoo has loaded or failed; how many.
    static int WorkTheVisit()
    {
        // The cap ends the loop even if the visit never stops loading. A visit that isn't loading
        // gives 0.
        int frames = 0;
        for (; Visit()->IsLoading() && frames < 100000; ++frames)
            Visit()->Work();
        return frames;
    }

    // Player 0's record, zoo and save files as the set-up left them.
    void ExpectNothingChanged(const SharedPtr<LevelFactorySimple>& factory, const SharedPtr<Level>& level)
    {
        // Compares pointers, so a reloaded but equal level or factory counts as a change.
        ASSERT_EQ(m_engine->GetGameState()->GetNumPlayers(), 1);
        EXPECT_EQ(m_engine->GetGameState()->GetPlayer(0), m_player.GetPtr());
        EXPECT_EQ(Server()->GetLevelFactory().GetPtr(), factory.GetPtr());
        EXPECT_EQ(Server()->GetLevel().GetPtr(), level.GetPtr());
        EXPECT_EQ(ReadFile(m_player->GetZooFileName()), m_savedZoo);
        EXPECT_EQ(ReadFile(m_player->GetProgressFileName()), m_savedProgress);
    }

    std::string m_savedZoo;
    std::string m_savedProgress;
    std::string m_zooText;
};

}
