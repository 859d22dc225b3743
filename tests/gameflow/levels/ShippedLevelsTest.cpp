// The zoo levels the build ships ("level0.tovu2", a new player's zoo, and
// "demo.tovu2", the attract mode's) load through the zoo's workers with
// every zoo type registered, hold the rooms, keeper and gateways the game
// counts on, and are written back by the game word for word.
#include "foundation/files/File.h"
#include "foundation/files/GlueFile.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/levels/Room.h"
#include "world/objects/Portal.h"
#include "zoo/player/PetPlayer.h"
#include "tests/gameflow/levels/ShippedLevelFixture.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Tovu {
namespace {

class ShippedLevels : public ShippedLevelFixture {
protected:
    static std::string Shipped(const std::string& name)
    {
        std::ifstream in(DemoBuildDir() + "/gen/levels/" + name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

TEST_F(ShippedLevels, BothLevelsHoldTheirRoomsKeeperAndGatewaysAndSaveBackWordForWord)
{
    const struct { const char* name; int rooms; } kLevels[] = {{"level0.tovu2", 2}, {"demo.tovu2", 4}};
    for (const auto& shipped : kLevels) {
        SCOPED_TRACE(shipped.name);
        LevelServeOnFly server;
        ASSERT_TRUE(LoadWhole(server, shipped.name, false));
        const SharedPtr<Level> level = server.GetLevel();
        ASSERT_TRUE(level);
        EXPECT_EQ(level->GetNumRooms(), shipped.rooms);
        // The keeper is the zoo's, object 1, in the last room added until
        // the running zoo brings it into room 0.
        const PetPlayer* keeper = dynamic_cast<PetPlayer*>(m_engine->GetGameObject(1).GetPtr());
        ASSERT_NE(keeper, nullptr);
        EXPECT_EQ(keeper->GetRoomId(), shipped.rooms - 1);
        ASSERT_EQ(keeper->GetCharacters().size(), 1u);
        // The gateways: a portal in each of the first two rooms leading to
        // the landing place in the other.
        const struct { int id; const char* type; int room; } kObjects[] = {
            {101, "portal", 0}, {102, "portaldest", 0}, {103, "portal", 1}, {104, "portaldest", 1}};
        for (const auto& expected : kObjects) {
            SCOPED_TRACE(expected.id);
            const SharedPtr<GameObject> object = m_engine->GetGameObject(expected.id);
            ASSERT_TRUE(object);
            EXPECT_STREQ(object->GetTypeName(), expected.type);
            EXPECT_EQ(object->GetRoomId(), expected.room);
        }
        EXPECT_EQ(static_cast<Portal*>(m_engine->GetGameObject(101).GetPtr())->GetDestinationId(), 104);
        EXPECT_EQ(static_cast<Portal*>(m_engine->GetGameObject(103).GetPtr())->GetDestinationId(), 102);

        // Saved as the game saves a zoo, and that save read back, both are
        // the shipped file word for word.
        TestTempDir saves;
        ASSERT_TRUE(server.SaveLevel(saves.Path() + "first.tovu2", false));
        EXPECT_EQ(saves.Read("first.tovu2"), Shipped(shipped.name));
        m_engine->ClearGameObjects();
        server.ClearCache();
        ASSERT_TRUE(LoadWhole(server, saves.Path() + "first.tovu2", true));
        ASSERT_TRUE(server.SaveLevel(saves.Path() + "again.tovu2", false));
        EXPECT_EQ(saves.Read("again.tovu2"), Shipped(shipped.name));
        m_engine->ClearGameObjects();
    }
}

}
}
