// The pet house and the shop of the first zoo and the fruit trees of the
// shipped levels stand on flat ground: the house's storeys, the shop front
// and the trees stand at height 0, so no hill of the room's scenery may
// rise inside the house (the keeper would climb a grass slope through its
// floor), under the shop (its doorway would stand in a slope) or under a
// tree and the places its fruit falls to (a trunk would stand half buried
// in a slope).
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/HeightWallSet.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/levels/Room.h"
#include "engine/core/SingleEngine.h"
#include "scene/solids/SolidComponent.h"
#include "zoo/food/PetTree.h"
#include "zoo/houses/PetHouse.h"
#include "zoo/collisions/ZooCollisionPass.h"
#include "foundation/math/Matrix.h"
#include "foundation/math/Orientation.h"
#include "zoo/pets/Pet.h"
#include "scene/characters/Character.h"
#include "gameflow/shop/ShopDoorway.h"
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

// A new player's first tasks are done in room 0 beside the eggs of a
// rabbit, a cat and a dog: no dinosaur is there to eat the first pets. Its
// egg waits in the meadow beyond the gateway, drawn with an egg of its own
// that no pet's egg shares.
TEST_F(FirstZooGround, TheFirstRoomHoldsPetsEggsOnlyAndTheDinosaursOwnEggWaitsInTheMeadow)
{
    const SharedPtr<Level> level = LoadLevel("level0.tovu2");
    ASSERT_TRUE(level);
    std::vector<std::string> petEggs;
    std::string dinosaurEgg;
    int dinosaurRoom = -1;
    for (const SharedPtr<GameObject>& object : level->GetGameObjects()) {
        const Pet* pet = dynamic_cast<const Pet*>(object.GetPtr());
        if (!pet)
            continue;
        const SharedPtr<PetStage> egg = pet->GetPetStage(0);
        ASSERT_TRUE(egg && egg->GetMesh(0)) << pet->GetId();
        if (pet->IsCarnivore()) {
            dinosaurEgg = egg->GetMesh(0)->GetName();
            dinosaurRoom = pet->GetRoomId();
        } else {
            EXPECT_EQ(pet->GetRoomId(), 0) << pet->GetId();
            petEggs.push_back(egg->GetMesh(0)->GetName());
        }
    }
    EXPECT_EQ(petEggs, (std::vector<std::string>{"kn-egg1", "kn-egg2", "kn-egg3"}));
    EXPECT_EQ(dinosaurRoom, 1);
    EXPECT_EQ(dinosaurEgg, "dino-egg");
}

// The pet house's roof turns see-through over the keeper on either floor:
// it is a storey of its own, over the upper storey, so that a keeper on the
// upper floor (whose own storey never fades for him) sees through it, and a
// keeper on the ground floor sees through the upper storey and the roof
// together.
TEST_F(FirstZooGround, ThePetHousesRoofTurnsSeeThroughOverTheKeeperOnEitherFloor)
{
    const SharedPtr<Level> level = LoadLevel("level0.tovu2");
    ASSERT_TRUE(level);
    level->SetRoom(0);
    const PetHouse* upper = dynamic_cast<PetHouse*>(m_engine->GetGameObject(252).GetPtr());
    const PetHouse* roof = dynamic_cast<PetHouse*>(m_engine->GetGameObject(253).GetPtr());
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(roof, nullptr);
    ASSERT_TRUE(roof->GetSolid());
    EXPECT_EQ(roof->GetSolid()->GetName(), "house-roof.comp");
    GameObject* keeper = m_engine->GetGameObject(1).GetPtr();
    ASSERT_NE(keeper, nullptr);
    const struct {
        const char* floor;
        float y;
        bool isUpperSeeThrough;
    } kFloors[] = {{"ground", 0.02f, true}, {"upper", 2.36f, false}};
    for (const auto& floor : kFloors) {
        SCOPED_TRACE(floor.floor);
        Orientation at = *keeper->GetOrientation();
        at.SetVertex(VertexBase(12, floor.y, -1));
        keeper->SetOrientation(at);
        keeper->RecalcTransform(IdentityMatrix());
        Occluder::SetAllOpaque();
        ASSERT_FALSE(roof->IsTranslucent());
        ZooCollisionPass pass;
        pass.CheckObject(*level, keeper);
        EXPECT_TRUE(roof->IsTranslucent());
        EXPECT_EQ(upper->IsTranslucent(), floor.isUpperSeeThrough);
    }
}

// The shop front (4 by 3 about (-5.5, 0)) and the door in its doorway's
// porch, a sphere of 0.7 at the keeper's middle height just inside the
// front at z 1.5, well away from where the keeper starts.
TEST_F(FirstZooGround, TheShopStandsOnFlatGroundWithItsDoorInItsDoorwayAwayFromTheStart)
{
    const SharedPtr<Level> level = LoadLevel("level0.tovu2");
    ASSERT_TRUE(level);
    PetDoorway* front = dynamic_cast<PetDoorway*>(m_engine->GetGameObject(271).GetPtr());
    ASSERT_NE(front, nullptr);
    ASSERT_TRUE(front->GetSolid());
    EXPECT_EQ(front->GetSolid()->GetName(), "shop-front.comp");
    EXPECT_FLOAT_EQ(front->GetPosition().x, -5.5f);
    EXPECT_FLOAT_EQ(front->GetPosition().z, 0);
    ShopDoorway* door = dynamic_cast<ShopDoorway*>(m_engine->GetGameObject(272).GetPtr());
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetRoomId(), 0);
    EXPECT_EQ(front->GetRoomId(), 0);
    const BoundingSphere* sphere = door->GetBoundingSphere();
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->GetCentre().x, -5.5f);
    EXPECT_FLOAT_EQ(sphere->GetCentre().y, 0.9f);
    EXPECT_FLOAT_EQ(sphere->GetCentre().z, 0.9f);
    EXPECT_FLOAT_EQ(sphere->GetRadius(), 0.7f);

    Room* room = level->GetRoom(0);
    ASSERT_NE(room, nullptr);
    const Highest highest = HighestGround(*room, -7.5f, -3.5f, -1.5f, 1.5f);
    EXPECT_GT(highest.height, -0.05f);
    EXPECT_LT(highest.height, 0.05f) << "at " << highest.x << ", " << highest.z;

    // The keeper starts 13 units away.
    const float dx = m_engine->GetConfigFloat("player-init-x") - sphere->GetCentre().x;
    const float dz = m_engine->GetConfigFloat("player-init-z") - sphere->GetCentre().z;
    EXPECT_GT(dx * dx + dz * dz, 12.0f * 12.0f);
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
