// The pet house of the first zoo and the fruit trees of the shipped levels
// stand on flat ground: the house's storeys and the trees stand at height
// 0, so no hill of the room's scenery may rise inside the house (the keeper
// would climb a grass slope through its floor) or under a tree and the
// places its fruit falls to (a trunk would stand half buried in a slope).
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/HeightWallSet.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/levels/Room.h"
#include "zoo/food/PetTree.h"
#include "zoo/houses/PetHouse.h"
#include "tests/gameflow/levels/ShippedLevelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tovu {
namespace {

class FirstZooGround : public ShippedLevelFixture {
protected:
    static SharedPtr<Level> LoadLevel(const char* name)
    {
        LevelServeOnFly server;
        const bool isLoaded = LoadWhole(server, name, false);
        EXPECT_TRUE(isLoaded) << name;
        return isLoaded ? server.GetLevel() : SharedPtr<Level>();
    }
};

// The highest point of the room's scenery over the rectangle, looked at on
// a grid of quarter units, and where it is.
struct Highest {
    float height = -1000;
    float x = 0;
    float z = 0;
};

Highest HighestGround(Room& room, float xMin, float xMax, float zMin, float zMax)
{
    const BoundingSphere around((xMin + xMax) / 2, 0, (zMin + zMax) / 2,
                                std::max(xMax - xMin, zMax - zMin) + 1);
    HeightWallSet scenery;
    room.GetCollisionPolys(&scenery, &around);
    Highest highest;
    for (float x = xMin; x <= xMax; x += 0.25f) {
        for (float z = zMin; z <= zMax; z += 0.25f) {
            float height = -1000;
            if (scenery.GetMaxHeight(x, z, height) && height > highest.height)
                highest = {height, x, z};
        }
    }
    return highest;
}

TEST_F(FirstZooGround, NoHillRisesInsideThePetHouse)
{
    const SharedPtr<Level> level = LoadLevel("level0.tovu2");
    ASSERT_TRUE(level);
    const PetHouse* ground = dynamic_cast<PetHouse*>(m_engine->GetGameObject(251).GetPtr());
    ASSERT_NE(ground, nullptr);
    Room* room = level->GetRoom(ground->GetRoomId());
    ASSERT_NE(room, nullptr);

    // The ground storey's inside, 3.7 units square.
    const BoundingBox& inside = ground->GetBox();
    ASSERT_GT(inside.GetXMax() - inside.GetXMin(), 3);
    ASSERT_GT(inside.GetZMax() - inside.GetZMin(), 3);
    const Highest highest =
        HighestGround(*room, inside.GetXMin(), inside.GetXMax(), inside.GetZMin(), inside.GetZMax());
    // The ground is there, and flat.
    EXPECT_GT(highest.height, -0.05f);
    EXPECT_LT(highest.height, 0.05f) << "at " << highest.x << ", " << highest.z;
}

// Each tree's fruit hangs 1.5 to either side of its trunk and falls
// about there: the ground two units round the trunk is flat.
TEST_F(FirstZooGround, NoHillRisesUnderAFruitTree)
{
    const struct { const char* level; std::vector<int> trees; } kCases[] = {
        {"level0.tovu2", {401, 402, 403, 404}},
        {"demo.tovu2", {401, 402, 403, 404, 405}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.level);
        const SharedPtr<Level> level = LoadLevel(c.level);
        ASSERT_TRUE(level);
        for (int id : c.trees) {
            SCOPED_TRACE(id);
            PetTree* tree = dynamic_cast<PetTree*>(m_engine->GetGameObject(id).GetPtr());
            ASSERT_NE(tree, nullptr);
            Room* room = level->GetRoom(tree->GetRoomId());
            ASSERT_NE(room, nullptr);
            const float x = tree->GetTreeOrientation().GetX();
            const float z = tree->GetTreeOrientation().GetZ();
            const Highest highest = HighestGround(*room, x - 2, x + 2, z - 2, z + 2);
            EXPECT_GT(highest.height, -0.05f);
            EXPECT_LT(highest.height, 0.05f) << "at " << highest.x << ", " << highest.z;
        }
        m_engine->ClearGameObjects();
    }
}

}
}
