// The shop's doorway in a small zoo: touched by the keeper it fades the
// zoo out and opens the shop, once per visit; it waits while the tutorial
// box shows; its level record is its sphere alone; and it forgets a keeper
// who is erased without reading him again.
#include "gameflow/shop/ShopDoorway.h"

#include "foundation/core/Singleton.h"
#include "foundation/math/Matrix.h"
#include "foundation/math/Orientation.h"
#include "engine/core/SingleEngine.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/objects/CharacterGameObject.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/lookup/ZooLookup.h"
#include "tests/support/LevelTestFiles.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/zoo/ZooTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr double kFrame = 1.0 / 32;

// The record of a doorway about (0, 0.9, 0) of radius 0.7, as the level
// tool writes it and the doorway saves it. The keeper's sphere of 0.4
// rides 0.9 above his feet: the two meet while he stands less than 1.1
// from the doorway's middle.
const char* const kDoorRecord =
    "// Target bounding sphere\n// Sphere x, y, z, r\n0.000000\n0.900000\n0.000000\n0.700000\n";

// The zoo test world (the keeper, id 1, in room 0) with a doorway (id 272)
// about (0, 0.9, 0) of radius 0.7 in room 0, and two states that log what
// they are told: "pet-main", current, and "pet-shop".
class ShopDoorwayTest : public testing::Test {
protected:
    ShopDoorwayTest()
    {
        Engine()->RegisterEngineState(kZooPlayStateName, new RecordingState(&m_log, "main"));
        Engine()->RegisterEngineState(kShopStateName, new RecordingState(&m_log, "shop"));
        Engine()->ChangeState(kZooPlayStateName, 1);
        m_door = new ShopDoorway;
        m_door->SetId(272);
        const SharedPtr<File> record = MemoryFile(std::string("// File version\n11\n\n") + kDoorRecord);
        EXPECT_TRUE(m_door->Load(record.GetPtr()));
        m_world.Add(m_door);
        m_log.clear();
    }

    SingleEngine* Engine() const { return m_world.Engine(); }
    std::string Current() const
    {
        const EngineState* state = Engine()->GetCurrentState().GetPtr();
        if (state == Engine()->GetEngineState(kShopStateName).GetPtr())
            return "shop";
        return state == Engine()->GetEngineState(kZooPlayStateName).GetPtr() ? "main" : "other";
    }

    // The character stands with its feet at (x, 0, z); its sphere follows.
    static void Stand(CharacterGameObject* character, float x, float z)
    {
        Orientation at;
        at.SetVertex(VertexBase(x, 0, z));
        character->SetOrientation(at);
        character->RecalcTransform(Matrix());
    }

    // Frames of the engine's draw, which runs its fades, while the doorway
    // updates and, when touching, the keeper touches it.
    void Frames(int count, CharacterGameObject* toucher = nullptr)
    {
        for (int frame = 0; frame < count; ++frame) {
            m_time += kFrame;
            Engine()->SetTime(m_time);
            m_door->Update();
            if (toucher)
                m_door->OnPlayerCollision(toucher);
            Engine()->Draw();
        }
    }

    // The frames the engine takes to change to the shop while the keeper
    // keeps touching the doorway; -1 when it does not within four seconds.
    int FramesUntilTheShop(CharacterGameObject* toucher)
    {
        for (int frame = 1; frame <= 128; ++frame) {
            Frames(1, toucher);
            if (Current() == "shop")
                return frame;
        }
        return -1;
    }

    // The states' activations and deactivations logged, in order.
    std::vector<std::string> Activations() const
    {
        std::vector<std::string> calls;
        for (const std::string& call : m_log) {
            if (call.find(":SetActive(") != std::string::npos)
                calls.push_back(call);
        }
        return calls;
    }

    // What the shop does as it lets the keeper go: the zoo at once.
    void LeaveTheShop() { Engine()->ChangeState(kZooPlayStateName, 1); }

    ZooTestWorld m_world;
    std::vector<std::string> m_log;
    ShopDoorway* m_door = nullptr;  // owned by the level
    double m_time = 0;
};

TEST_F(ShopDoorwayTest, ATouchFadesToTheShopOnceAndOnlyLeavingTheSphereOpensItAgain)
{
    PetPlayer* keeper = m_world.keeper;
    Stand(keeper, 0, 0.8f);
    ASSERT_TRUE(m_door->SpheresIntersect(keeper));
    // The zoo fades out first: no change at once, then the shop once the
    // fade (half the brightness a second) has run its two seconds.
    m_door->OnPlayerCollision(keeper);
    EXPECT_EQ(Current(), "main");
    EXPECT_EQ(m_door->GetEntrant(), keeper);
    const int frames = FramesUntilTheShop(keeper);
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 66);
    EXPECT_EQ(Activations(), (std::vector<std::string>{"main:SetActive(0)", "shop:SetActive(1)"}));

    // Back in the zoo with the keeper still in the doorway: however long
    // he stays and touches it, the shop does not open again.
    LeaveTheShop();
    m_log.clear();
    Frames(128, keeper);
    EXPECT_EQ(Current(), "main");
    EXPECT_TRUE(Activations().empty());
    EXPECT_EQ(m_door->GetEntrant(), keeper);

    // Out of the sphere the doorway forgets him, and only then; his next
    // touch opens the shop again.
    Stand(keeper, 0, 1.05f);
    Frames(1);
    EXPECT_EQ(m_door->GetEntrant(), keeper);
    Stand(keeper, 0, 1.15f);
    Frames(1);
    EXPECT_EQ(m_door->GetEntrant(), nullptr);
    Stand(keeper, 0, 0.8f);
    EXPECT_GT(FramesUntilTheShop(keeper), 0);
    EXPECT_EQ(m_door->GetEntrant(), keeper);
}

TEST_F(ShopDoorwayTest, StandingInTheDoorwayWhileTheTutorialShowsOpensTheShopOnlyAtTheFirstTouchAfterItCloses)
{
    PetPlayer* keeper = m_world.keeper;
    Stand(keeper, 0, 0.5f);
    Tutorial* tutorial = m_world.GetTutorial();
    tutorial->Show("Welcome to your very own zoo!");
    ASSERT_TRUE(tutorial->IsVisible());
    Frames(128, keeper);
    EXPECT_EQ(Current(), "main");
    EXPECT_EQ(m_door->GetEntrant(), nullptr);

    // The box closes; the keeper has not moved, and his next touch opens
    // the shop.
    tutorial->Clear();
    ASSERT_FALSE(tutorial->IsVisible());
    Frames(4);
    EXPECT_EQ(Current(), "main");
    EXPECT_GT(FramesUntilTheShop(keeper), 0);
}

TEST_F(ShopDoorwayTest, TheContactEndingDoesNothing)
{
    m_door->OnPlayerCollision(nullptr);
    Frames(96);
    EXPECT_EQ(Current(), "main");
    EXPECT_EQ(m_door->GetEntrant(), nullptr);
}

// A visitor who is erased while the doorway remembers him is forgotten at
// its next update, and never read: the address sanitizer would stop a
// read of the freed character.
TEST_F(ShopDoorwayTest, AnErasedEntrantIsForgottenWithoutBeingRead)
{
    // Held by the engine's registry alone, so that erasing it frees it.
    CharacterGameObject* visitor = new CharacterGameObject;
    visitor->SetId(7);
    visitor->SetRoomId(0);
    Stand(visitor, 0, 0.5f);
    Engine()->AddGameObject(0, 0, SharedPtr<GameObject>(visitor));
    m_door->OnPlayerCollision(visitor);
    ASSERT_EQ(m_door->GetEntrant(), visitor);
    ASSERT_GT(FramesUntilTheShop(nullptr), 0);
    LeaveTheShop();

    Engine()->EraseGameObject(7);
    ASSERT_FALSE(Engine()->GetGameObject(7));
    EXPECT_EQ(m_door->GetEntrant(), nullptr);
    Frames(1);
    // The keeper walks in afterwards: the doorway has let the visitor go and
    // opens the shop for him.
    Stand(m_world.keeper, 0, 0.5f);
    EXPECT_GT(FramesUntilTheShop(m_world.keeper), 0);
    EXPECT_EQ(m_door->GetEntrant(), m_world.keeper);
}

// A level of one room holding a doorway, read through the level server as
// the game reads a zoo and saved back as the game saves one.
TEST(ShopDoorwayRecord, TheDoorwayOfALevelIsItsSphereAndSavesBackWordForWordAfterAVisit)
{
    LevelFiles files;
    RegisterShopDoorway();
    std::vector<std::string> log;
    files.Engine()->RegisterEngineState(kShopStateName, new RecordingState(&log, "shop"));
    Singleton<LevelServeOnFly>::Destroy();
    const std::string body = std::string("2\nadd_room\n1\nyard.room\ngame_objects\n272\npet-shop-door\n0\n") +
                             kDoorRecord + "end\n";
    files.Write("door.tovu2", FactoryText(body));
    LevelServeOnFly* server = Singleton<LevelServeOnFly>::Instance();
    int result = 2;
    const std::string printed = Printed([&] {
        for (int step = 0; result == 2 && step < 10; ++step)
            result = server->Load("door.tovu2", false, 0, false);
    });
    ASSERT_EQ(result, 1) << printed;

    ShopDoorway* door = dynamic_cast<ShopDoorway*>(files.Engine()->GetGameObject(272).GetPtr());
    ASSERT_NE(door, nullptr);
    EXPECT_STREQ(door->GetTypeName(), "pet-shop-door");
    EXPECT_EQ(door->GetRoomId(), 0);
    const BoundingSphere* sphere = door->GetBoundingSphere();
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->GetCentre().x, 0);
    EXPECT_FLOAT_EQ(sphere->GetCentre().y, 0.9f);
    EXPECT_FLOAT_EQ(sphere->GetCentre().z, 0);
    EXPECT_FLOAT_EQ(sphere->GetRadius(), 0.7f);

    // A visit leaves nothing in the record.
    CharacterGameObject visitor;
    visitor.RecalcTransform(Matrix());
    door->OnPlayerCollision(&visitor);
    ASSERT_TRUE(server->SaveLevel(files.Path() + "saved.tovu2", false));
    EXPECT_EQ(files.Read("saved.tovu2"), FactoryText(body));
    files.Engine()->ClearGameObjects();
    Singleton<LevelServeOnFly>::Destroy();
}

}
}
