// The pet house of the first zoo stands on flat ground: its storeys stand
// at height 0, so no hill of the room's scenery may rise inside it (the
// keeper would climb a grass slope through the house's floor).
#include "zoo/registration/PetGameTypes.h"
#include "gameflow/tasks/PetTaskMaking.h"

#include "engine/core/GameConfig.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/HeightWallSet.h"
#include "scene/characters/SingleCharacterManager.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/levels/Room.h"
#include "zoo/houses/PetHouse.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Tovu {
namespace {

class FirstZooGround : public testing::Test {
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
        RegisterPetGameTypes();
        RegisterTaskTypes();
    }
    void TearDown() override
    {
        m_engine->ClearGameObjects();
        ForgetLevelGridSettings();
        ClearSceneCaches();
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot("", "/");
    }

    FreshEngine m_engine;
};

TEST_F(FirstZooGround, NoHillRisesInsideThePetHouse)
{
    LevelServeOnFly server;
    int result = 2;
    Printed([&] {
        for (int calls = 0; result == 2 && calls < 1000; ++calls)
            result = server.Load("level0.tovu2", false, 0, false);
    });
    ASSERT_EQ(result, 1);
    const SharedPtr<Level> level = server.GetLevel();
    ASSERT_TRUE(level);
    const PetHouse* ground = dynamic_cast<PetHouse*>(m_engine->GetGameObject(251).GetPtr());
    ASSERT_NE(ground, nullptr);
    Room* room = level->GetRoom(ground->GetRoomId());
    ASSERT_NE(room, nullptr);

    // The ground storey's inside, 3.7 units square, looked at on a grid of
    // quarter units.
    const BoundingBox& inside = ground->GetBox();
    ASSERT_GT(inside.GetXMax() - inside.GetXMin(), 3);
    ASSERT_GT(inside.GetZMax() - inside.GetZMin(), 3);
    const BoundingSphere around((inside.GetXMin() + inside.GetXMax()) / 2, 0,
                                (inside.GetZMin() + inside.GetZMax()) / 2, 4);
    HeightWallSet scenery;
    room->GetCollisionPolys(&scenery, &around);
    float highest = -1000;
    float highestX = 0;
    float highestZ = 0;
    for (float x = inside.GetXMin(); x <= inside.GetXMax(); x += 0.25f) {
        for (float z = inside.GetZMin(); z <= inside.GetZMax(); z += 0.25f) {
            float height = -1000;
            if (scenery.GetMaxHeight(x, z, height) && height > highest) {
                highest = height;
                highestX = x;
                highestZ = z;
            }
        }
    }
    // The ground is there, and flat.
    EXPECT_GT(highest, -0.05f);
    EXPECT_LT(highest, 0.05f) << "at " << highestX << ", " << highestZ;
}

}
}
