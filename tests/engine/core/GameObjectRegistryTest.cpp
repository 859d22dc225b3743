/*
 * Checks how the engine files game objects: by id in one map of all objects, and again in a map
 * for each pair of numbers, the second of which is the room. Adding, moving, erasing and clearing
 * must keep both in step. The tests hold shared pointers of their own, so they can still look at
 * an object after the engine has let go of it.
 */
#include "engine/core/SingleEngine.h"

#include "tests/support/RecordingState.h"
#include "tests/support/TestGameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovu;

namespace {

using NamedObject = TestGameObject;

class GameObjectRegistryTest : public ::testing::Test {
protected:
    FreshEngine m_engine;
};

TEST_F(GameObjectRegistryTest, IdClashIsPrintedAndNewObjectWinsEverywhere)
{
    SharedPtr<GameObject> first(new NamedObject(7, "pet"));
    SharedPtr<GameObject> second(new NamedObject(7, "tree"));
    m_engine->AddGameObject(3, 1, first);
    // Capturing starts after the first object is in, so the output holds just what the clash
    // prints.
    testing::internal::CaptureStdout();
    m_engine->AddGameObject(3, 2, second);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GAME OBJECT ID CLASH!! object ID 7  OLD OBJ: pet  NEW OBJ: tree\n");
    EXPECT_EQ(m_engine->GetGameObject(7).GetPtr(), second.GetPtr());
    // The old object no longer lingers in its room.
    EXPECT_TRUE(m_engine->GetGameObjectsInRoom(3, 1).empty());
    ASSERT_EQ(m_engine->GetGameObjectsInRoom(3, 2).size(), 1u);
    EXPECT_EQ(m_engine->GetGameObjectsInRoom(3, 2)[7].GetPtr(), second.GetPtr());
    // Only the test's own pointer is left, which shows that neither map still holds the old
    // object.
    EXPECT_EQ(first->RefCount(), 1);
}

TEST_F(GameObjectRegistryTest, AddingTellsCurrentState)
{
    std::vector<std::string> log;
    m_engine->RegisterEngineState("a", new RecordingState(&log, "a"));
    m_engine->ChangeState("a", 1);
    // Drops whatever the state change recorded, so the log holds only what adding the object
    // causes.
    log.clear();
    m_engine->AddGameObject(0, 0, SharedPtr<GameObject>(new NamedObject(12, "pet")));
    EXPECT_EQ(log, std::vector<std::string>{"a:Hook40(12)"});
}

TEST_F(GameObjectRegistryTest, MovingToAnotherRoomUpdatesMapsAndRoomId)
{
    SharedPtr<GameObject> object(new NamedObject(7, "pet"));
    object->SetRoomId(1);
    m_engine->AddGameObject(3, 1, object);
    // Only the room is given; the first number, 3, stays as it was when the object was added.
    m_engine->SetGameObjectRoom(7, 2);
    EXPECT_EQ(m_engine->GetGameObjectsInRoom(3, 1).count(7), 0u);
    EXPECT_EQ(m_engine->GetGameObjectsInRoom(3, 2).count(7), 1u);
    EXPECT_EQ(object->GetRoomId(), 2);
    // The object must not turn up under a first number it was not added with.
    EXPECT_EQ(m_engine->GetGameObjectsInRoom(0, 2).count(7), 0u);

    // Unknown ids are ignored.
    m_engine->SetGameObjectRoom(99, 2);
    // Still 1, so the unknown id did not leave an entry behind.
    EXPECT_EQ(m_engine->GetGameObjects().size(), 1u);
}

TEST_F(GameObjectRegistryTest, ErasingRemovesFromBothMapsAndKeepsEmptyRoom)
{
    // Asking for a room that has no objects yet creates it. The reference is kept across the adds,
    // erasures and clearing below, so the engine must go on using this same map.
    GameObjectMap& room = m_engine->GetGameObjectsInRoom(3, 1);
    EXPECT_TRUE(room.empty());
    m_engine->AddGameObject(3, 1, SharedPtr<GameObject>(new NamedObject(7, "pet")));
    m_engine->AddGameObject(3, 1, SharedPtr<GameObject>(new NamedObject(8, "pet")));
    m_engine->EraseGameObject(7);
    // Erasing an unknown id does nothing.
    m_engine->EraseGameObject(99);
    EXPECT_FALSE(m_engine->GetGameObject(7));
    EXPECT_TRUE(m_engine->GetGameObject(8));
    EXPECT_EQ(&m_engine->GetGameObjectsInRoom(3, 1), &room);
    EXPECT_EQ(room.count(7), 0u);
    EXPECT_EQ(room.count(8), 1u);

    m_engine->ClearGameObjects();
    EXPECT_TRUE(m_engine->GetGameObjects().empty());
    // Read through the old reference, so clearing has to empty the room's map in place and not
    // drop it.
    EXPECT_TRUE(room.empty());
}

TEST_F(GameObjectRegistryTest, StartGameResetsObjectStatesOnlyWhenAsked)
{
    SharedPtr<GameObject> object(new NamedObject(7, "pet"));
    m_engine->AddGameObject(0, 0, object);
    // Any value but 0 would do, as 0 is what the reset gives.
    object->SetState(5);
    m_engine->StartGame(false);
    EXPECT_EQ(object->GetState(), 5);
    m_engine->StartGame(true);
    EXPECT_EQ(object->GetState(), 0);
}

}
