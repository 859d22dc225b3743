/*
 * Follows a fruit from hanging on its tree through falling, being carried and being eaten to
 * growing again, and checks how tree and food records are read, refused and saved. Each test plays
 * in a ZooTestWorld whose engine has a running state: AddTree plants a tree, Food looks up its
 * fruits by id from 6000 on, and Run moves time on frame by frame so that delayed events such as
 * the fall and the regrowth come due. The localised texts are shared by the whole program, so
 * SetUp replaces the two that matter here and TearDown puts the old ones back.
 */
#include "zoo/food/PetFood.h"

#include "foundation/files/Localise.h"
#include "foundation/math/Orientation.h"
#include "scene/solids/SolidComponent.h"
#include "world/levels/LevelWorkers.h"
#include "world/objects/SortScene.h"
#include "zoo/food/PetTree.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"
#include "zoo/workers/LevelWorkerAddPetFood.h"
#include "tests/support/LevelTestFiles.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/zoo/ZooDemoData.h"
#include "tests/zoo/ZooTestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// An exact binary fraction, so whole seconds are whole frames: five seconds are 160 of them.
constexpr float kFrame = 1.0f / 32;
constexpr int kTreeId = 21000;

// Fruit and trees from the shipped data, in a zoo whose running state
// delivers the engine's messages.
class PetFoodTest : public testing::Test {
protected:
    // The old texts are looked up here because SetUp loads the test's own table over them; any
    // later and there would be nothing to restore.
    PetFoodTest() : m_oldTexts{LookupLocalisedString(61), LookupLocalisedString(62)}
    {
        m_world.Engine()->RegisterEngineState("pet-main", new RecordingState(&m_stateLog, "zoo"));
        m_world.Engine()->ChangeState("pet-main", 1);
        PetTakeable::ActivateType(PetFood::kTypeName);
    }
    void SetUp() override
    {
        m_world.Write("table.txt", DataFile("2\n61=put down\n62=shake tree\n"));
        ASSERT_TRUE(LoadLocaliseStringTable("table.txt"));
        m_data.reset(new ZooDemoData);
        ASSERT_TRUE(m_data->IsReady());
    }
    void TearDown() override
    {
        m_data.reset();
        m_world.Write("restore.txt", DataFile("2\n61=" + m_oldTexts[0] + "\n62=" + m_oldTexts[1] + "\n"));
        Printed([] { LoadLocaliseStringTable("restore.txt"); });
    }

    // Id, room, position and food type are set before the tree meets the level, since its fruits
    // are placed and named by them. The level then takes a SharedPtr to the tree, so the returned
    // pointer is only borrowed.
    PetTree* AddTree(int id, float x, float z, int foodType, int roomId = 0)
    {
        PetTree* tree = new PetTree;
        tree->SetId(id);
        tree->SetRoomId(roomId);
        Orientation at;
        at.SetVertex(VertexBase(x, 0, z));
        tree->SetOrientation(at);
        EXPECT_TRUE(tree->SetFoodType(foodType));
        m_printed += Printed([&] { tree->OnAddToLevel(m_world.level.GetPtr()); });
        m_world.level->AddGameObject(SharedPtr<GameObject>(tree));
        return tree;
    }

    // Null both when the id is free and when it belongs to something that is no food. The pointer
    // is borrowed from the engine.
    PetFood* Food(int id) { return dynamic_cast<PetFood*>(m_world.Engine()->GetGameObject(id).GetPtr()); }

    // Frames of the objects for the seconds, the engine delivering its
    // messages.
    void Run(const std::vector<GameObject*>& objects, float seconds)
    {
        // The added half rounds to the nearest frame: 0.15 seconds are 4.8 frames and run as 5,
        // while 0.1 seconds are 3.2 and run as 3.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        m_printed += Printed([&] {
            for (int frame = 0; frame < frames; ++frame) {
                // The objects move before the engine delivers, so a change brought by a message is
                // first played by the objects in the next frame.
                m_world.Step(kFrame, objects);
                m_world.Engine()->Update();
            }
        });
    }

    ZooTestWorld m_world;
    std::string m_oldTexts[2];
    std::unique_ptr<ZooDemoData> m_data;
    std::vector<std::string> m_stateLog;
    std::string m_printed;
};

TEST_F(PetFoodTest, ATreeGrowsTwoFruitsOfItsKindOnEitherSide)
{
    AddTree(kTreeId, 4, -2, 2);
    // The fruits hang 1.5 to either side of the tree along x: 4 - 1.5 = 2.5 and 4 + 1.5 = 5.5.
    const float kX[] = {2.5f, 5.5f};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        PetFood* fruit = Food(6000 + i);
        ASSERT_NE(fruit, nullptr);
        EXPECT_EQ(fruit->GetState(), PetFood::kStateOnTree);
        // Kind 2 gives fruit3.comp: the number in the file name is one above the kind.
        EXPECT_EQ(fruit->GetFoodType(), "fruit3.comp");
        EXPECT_EQ(fruit->GetRoomId(), 0);
        EXPECT_FLOAT_EQ(fruit->GetPosition().x, kX[i]);
        EXPECT_FLOAT_EQ(fruit->GetPosition().y, 1.0f);
        EXPECT_FLOAT_EQ(fruit->GetPosition().z, -2);
        // Home is where an eaten fruit comes back to, so it has to match the hanging place from
        // the start.
        EXPECT_FLOAT_EQ(fruit->GetHome().GetX(), kX[i]);
        EXPECT_EQ(fruit->GetHomeRoom(), 0);
        // Without a volume nothing can touch the fruit while it hangs; it has one once it has
        // fallen.
        EXPECT_EQ(fruit->GetCollisionVolume(), nullptr);
    }
    EXPECT_FALSE(Food(6002));
    // The leaves are drawn by the room's sort scene.
    const std::string scene = m_world.Engine()->GetConfigValue("sortscene-id");
    // The id is kept as text, and std::stoi throws when the text holds no number, so a scene that
    // was never set up fails the test too.
    EXPECT_TRUE(dynamic_cast<SortScene*>(m_world.Engine()->GetGameObject(std::stoi(scene)).GetPtr()));
}

TEST_F(PetFoodTest, AFruitOnItsTreeNeitherFallsNorIsTouched)
{
    AddTree(kTreeId, 0, 0, 0);
    PetFood* fruit = Food(6000);
    ASSERT_NE(fruit, nullptr);
    // 64 frames, about three times what a shaken fruit needs to drop, so a fall without a shake
    // would show.
    Run({fruit}, 2);
    EXPECT_FLOAT_EQ(fruit->GetPosition().y, 1.0f);
    EXPECT_EQ(fruit->GetState(), PetFood::kStateOnTree);
    EXPECT_EQ(fruit->GetCollisionVolume(), nullptr);
}

TEST_F(PetFoodTest, ShakingTheTreeDropsTheFruitAfterTheDelay)
{
    AddTree(kTreeId, 0, 0, 1);
    PetFood* fruit = Food(6000);
    ASSERT_NE(fruit, nullptr);
    // Put at hand directly, because a hanging fruit has no collision volume by which the keeper
    // could come to touch it.
    m_world.keeper->SetObjectAtHand(fruit);
    ASSERT_EQ(m_world.keeper->GetObjectAtHand(), fruit);
    EXPECT_EQ(fruit->GetActionText(), "shake tree");
    ASSERT_TRUE(m_world.keeper->DoAction());
    // The first action only starts the fall: the fruit still hangs and stays at hand, but the text
    // offered changes at once.
    EXPECT_TRUE(fruit->IsFallPending());
    EXPECT_EQ(m_world.keeper->GetObjectAtHand(), fruit);
    EXPECT_EQ(fruit->GetActionText(), "pick up food");
    Run({fruit}, 0.5f);
    // 16 frames are too few for the drop, and the 5 that follow, 21 in all or about 0.66 seconds,
    // are enough; the delay lies between the two.
    EXPECT_EQ(fruit->GetState(), PetFood::kStateOnTree);
    Run({fruit}, 0.15f);
    EXPECT_EQ(fruit->GetState(), 0);
    // Fallen, it is still offered to be picked up; only hanging on its
    // tree again clears that.
    EXPECT_TRUE(fruit->IsFallPending());
    EXPECT_TRUE(fruit->IsFalling());
    EXPECT_NE(fruit->GetCollisionVolume(), nullptr);
    // Off its tree, the next touch picks it up.
    ASSERT_TRUE(m_world.keeper->DoAction());
    EXPECT_EQ(m_world.keeper->GetCarried(), fruit);
    EXPECT_EQ(fruit->GetActionText(), "put down");
}

TEST_F(PetFoodTest, AnEatenFruitGrowsAgainOnItsTree)
{
    AddTree(kTreeId, 0, 0, 0);
    PetFood* fruit = Food(6000);
    ASSERT_NE(fruit, nullptr);
    fruit->SetState(0);
    // Moved away from the tree first, so that the x of -1.5 checked after the regrowth can only
    // come from the fruit's home.
    Orientation away;
    away.SetVertex(VertexBase(3, 0, 3));
    fruit->SetOrientation(away);
    Pet* pet = nullptr;
    Printed([&] { pet = m_world.AddPet(5000, 3, 0, 3); });
    pet->SetStage(1);
    // Forgets the sounds made so far, so that the comparison below sees those of the meal alone.
    m_world.ClearPlayed();
    m_printed += Printed([&] { pet->Eat(fruit); });
    EXPECT_EQ(m_world.Played(), std::vector<std::string>{"burp.wav"});
    EXPECT_EQ(fruit->GetState(), PetFood::kStateEaten);
    // The meal itself leaves the growth at 1; only the frames that follow shrink it.
    EXPECT_FLOAT_EQ(fruit->GetGrowth(), 1);
    EXPECT_EQ(m_world.info->GetStat(2), 1);
    // It shrinks away in a second and is gone.
    Run({fruit}, 0.5f);
    EXPECT_NEAR(fruit->GetGrowth(), 0.5f, 0.05f);
    Run({fruit}, 0.55f);
    EXPECT_EQ(fruit->GetState(), GameObject::kStateHidden);
    EXPECT_FLOAT_EQ(fruit->GetGrowth(), 0);
    // Five seconds after the meal it hangs on its tree again and grows.
    Run({fruit}, 3.9f);
    // 16, 18 and 125 frames make 159, one short of five seconds; the 3 frames after this carry the
    // fruit past them.
    EXPECT_EQ(fruit->GetState(), GameObject::kStateHidden);
    Run({fruit}, 0.1f);
    EXPECT_EQ(fruit->GetState(), PetFood::kStateOnTree);
    EXPECT_FLOAT_EQ(fruit->GetPosition().x, -1.5f);
    EXPECT_FLOAT_EQ(fruit->GetPosition().y, 1);
    Run({fruit}, 0.5f);
    EXPECT_NEAR(fruit->GetGrowth(), 0.5f, 0.05f);
    // 16 and 19 frames are more than a second, so this also checks that the growth stops at 1.
    Run({fruit}, 0.6f);
    EXPECT_FLOAT_EQ(fruit->GetGrowth(), 1);
}

TEST_F(PetFoodTest, AFruitEatenInAnotherRoomGoesBackToItsTreesRoom)
{
    AddTree(kTreeId, 0, 0, 0);
    PetFood* fruit = Food(6000);
    ASSERT_NE(fruit, nullptr);
    fruit->SetState(0);
    // Goes through the engine, which keeps lists of objects by room, so the way home has to put
    // right both the lists and the fruit's own room.
    m_world.Engine()->SetGameObjectRoom(6000, 1);
    EXPECT_EQ(fruit->GetRoomId(), 1);
    // No pet is given: the regrowth must not depend on who ate the fruit.
    m_printed += Printed([&] { fruit->BeEaten(nullptr); });
    Run({fruit}, 5.1f);
    EXPECT_EQ(fruit->GetState(), PetFood::kStateOnTree);
    EXPECT_EQ(fruit->GetRoomId(), 0);
    // A fruit that changed only its own room number would pass the check above and still be listed
    // in room 1.
    EXPECT_EQ(m_world.Engine()->GetGameObjectsInRoom(0, 0).count(6000), 1u);
    EXPECT_EQ(m_world.Engine()->GetGameObjectsInRoom(0, 1).count(6000), 0u);
}

TEST_F(PetFoodTest, TreeRecordsAreReadAndRefusedWithTheirMessages)
{
    // Written with six decimals because the accepted record is saved again and compared character
    // by character.
    const std::string placement =
        "// Tree orientation\n// Translation x, y, z\n1.000000\n0.000000\n-6.000000\n"
        "// Rotation x, y, z\n0.000000\n0.000000\n0.000000\n";
    // Type 3 is accepted, 4 and -1 are refused. A record that ends early gives two messages, first
    // the reader's about the missing value, then the tree's about what it was loading.
    const struct {
        std::string record;
        bool isRead;
        std::string message;
    } kCases[] = {
        {placement + "// Food type\n3\n", true, ""},
        {placement + "// Food type\n4\n", false, "Bad food type for tree: 4\n"},
        {placement + "// Food type\n-1\n", false, "Bad food type for tree: -1\n"},
        {placement, false, "Unexpected end of file, wanted integer.\nExpected food type for tree\n"},
        {"// Tree orientation\n1\n2\n", false, "Expected orientation Z.\nFailed to load tree orientation\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.record);
        PetTree tree;
        const SharedPtr<File> file = MemoryFile(DataFile(c.record));
        bool isRead = false;
        const std::string printed = WithoutFileLines(Printed([&] { isRead = tree.Load(file.GetPtr()); }));
        EXPECT_EQ(isRead, c.isRead);
        EXPECT_EQ(printed, c.message);
        if (!isRead)
            continue;
        EXPECT_EQ(tree.GetFoodType(), 3);
        const SharedPtr<File> out = MemoryOutput();
        ASSERT_TRUE(tree.Save(out.GetPtr()));
        EXPECT_EQ(MemoryText(out), DataFile(c.record));
    }
}

// Only the tree's own fruit had a home; a fruit placed in a level file (or
// bought) grew again hanging at the origin of room 0 once eaten.
TEST_F(PetFoodTest, AFruitFromAFoodRecordGrowsAgainWhereItWasPut)
{
    // Room 1, the place and the turn of 45 all differ from a default orientation in room 0, so a
    // fruit sent back there would be noticed.
    const std::string record =
        "// Room ID\n1\nfruit2.comp\n// Translation x, y, z\n7.000000\n0.000000\n-3.000000\n"
        "// Rotation x, y, z\n0.000000\n45.000000\n0.000000\n";
    LevelWorkerAddPetFood worker;
    const SharedPtr<File> file = MemoryFile(DataFile(record));
    ASSERT_TRUE(worker.Load(file.GetPtr()));
    ASSERT_TRUE(worker.AddToLevel(m_world.level.GetPtr(), nullptr));
    PetFood* fruit = worker.GetFood().GetPtr();
    ASSERT_NE(fruit, nullptr);
    EXPECT_EQ(fruit->GetId(), 6000);
    EXPECT_EQ(fruit->GetState(), 0);
    EXPECT_EQ(fruit->GetRoomId(), 1);
    EXPECT_EQ(fruit->GetFoodType(), "fruit2.comp");
    m_printed += Printed([&] { fruit->BeEaten(nullptr); });
    Run({fruit}, 5.1f);
    EXPECT_EQ(fruit->GetState(), PetFood::kStateOnTree);
    EXPECT_EQ(fruit->GetRoomId(), 1);
    EXPECT_FLOAT_EQ(fruit->GetPosition().x, 7);
    EXPECT_FLOAT_EQ(fruit->GetPosition().z, -3);
    EXPECT_FLOAT_EQ(fruit->GetOrientation()->GetYRot(), 45);
    // Saved after the meal and the regrowth, the record must still be the one that was read.
    const SharedPtr<File> out = MemoryOutput();
    ASSERT_TRUE(worker.Save(out.GetPtr()));
    EXPECT_EQ(MemoryText(out), DataFile(record));
}

TEST_F(PetFoodTest, FoodRecordsAndFruitKindsAreRefusedWithTheirMessages)
{
    // Each record breaks off or goes wrong one step later than the one before: no name, a name
    // with a folder in it, an orientation without its z.
    const struct {
        std::string record;
        std::string message;
    } kCases[] = {
        {"// Room ID\n0\n", "Expected food name\n"},
        {"// Room ID\n0\n../fruit1.comp\n", "Bad file name, folders are not allowed: ../fruit1.comp\n"},
        {"// Room ID\n0\nfruit1.comp\n1\n2\n", "Expected orientation Z.\nFailed to load food or.\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.record);
        LevelWorkerAddPetFood worker;
        const SharedPtr<File> file = MemoryFile(DataFile(c.record));
        // Starts as true, so that the check below proves that Load itself reported the failure.
        bool isRead = true;
        const std::string printed = WithoutFileLines(Printed([&] { isRead = worker.Load(file.GetPtr()); }));
        EXPECT_FALSE(isRead);
        EXPECT_EQ(printed, c.message);
    }
    LevelWorkerAddPetFood grower;
    // One below and one above the kinds 0 to 3; the caller gets an empty pointer along with the
    // message.
    for (const int kind : {-1, 4}) {
        SharedPtr<PetFood> fruit;
        const std::string printed =
            Printed([&] { fruit = grower.AddFruit(m_world.level.GetPtr(), Orientation(), kind); });
        EXPECT_FALSE(fruit);
        EXPECT_EQ(printed, "Bad food type for fruit: " + std::to_string(kind) + "\n");
    }
}

TEST_F(PetFoodTest, WithEveryFoodIdTakenNoFruitIsMade)
{
    // Both ends are included, 1000 ids in all. The objects are no food, which shows that an id
    // counts as taken whatever holds it.
    for (int id = 6000; id <= 6999; ++id)
        m_world.Engine()->AddGameObject(0, 0, SharedPtr<GameObject>(new TestGameObject(id)));
    LevelWorkerAddPetFood grower;
    SharedPtr<PetFood> fruit;
    const std::string printed = Printed([&] { fruit = grower.AddFruit(m_world.level.GetPtr(), Orientation(), 0); });
    EXPECT_FALSE(fruit);
    EXPECT_EQ(printed, "No free game object id for food.\n");
}

}
}
