#pragma once
#include "zoo/registration/PetGameTypes.h"
#include "gameflow/tasks/PetTaskMaking.h"

#include "engine/core/GameConfig.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/text/FontManager.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServeOnFly.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Tovu {

// The build's data archive open, its characters and fonts loaded and every
// zoo type registered (the first zoo's tasks too), so that the shipped
// levels load as the game loads them; all of it put back afterwards.
class ShippedLevelFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(DemoBuildDir().empty());
        ClearSceneCaches();
        SetGameConfigDefaults();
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
    }
    void TearDown() override
    {
        m_engine->ClearGameObjects();
        ForgetLevelGridSettings();
        Singleton<FontManager>::Destroy();
        ClearSceneCaches();
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot("", "/");
    }

    // The level built whole, without a failure reported.
    static bool LoadWhole(LevelServeOnFly& server, const std::string& name, bool isUserFile)
    {
        int result = 2;
        const std::string printed = Printed([&] {
            for (int calls = 0; result == 2 && calls < 1000; ++calls)
                result = server.Load(name, isUserFile, 0, false);
        });
        // A level is looked for in its binary form first.
        EXPECT_EQ(printed.find("Failed"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("Bad"), std::string::npos) << printed;
        return result == 1;
    }

    FreshEngine m_engine;
};

}
