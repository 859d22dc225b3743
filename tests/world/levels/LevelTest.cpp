/*
 * Checks a Level on its own, without files or workers: which room is current, how its objects
 * reach the engine's registry, and what its rooms and objects point to once it is gone. Rooms and
 * objects are shared and may outlive the level, so the pointers back to it must be cleared in
 * time.
 */
#include "world/levels/Level.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Room.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/HeightWallSet.h"
#include "scene/solids/SolidComponent.h"
#include "tests/support/RecordingState.h"
#include "tests/support/TestGameObject.h"

#include <gtest/gtest.h>

namespace Tovu {
namespace {

// Counts OnEnter calls, which tells a room that was really entered from one that merely became
// current.
class CountingRoom : public Room {
public:
    explicit CountingRoom(int id) : Room(id) {}
    void OnEnter() override { ++enterCount; }
    int enterCount = 0;
};

TEST(LevelTest, NewLevelHasNoRoomAndDrawsNothing)
{
    Level level;
    EXPECT_EQ(-1, level.GetRoomId());
    EXPECT_EQ(0, level.DrawRoom());
    EXPECT_FALSE(level.IsIndoors());
    EXPECT_FALSE(level.GetScene());
    HeightWallSet set;
    BoundingSphere sphere(0, 0, 0, 100);
    level.AddRoomHeights(&set, &sphere);
    EXPECT_EQ(0, set.GetNumHeightPolys());
    // There is nothing to compare here; with no current room the call just has to return.
    level.ApplyRoomLighting();
}

// AddRoom makes the new room current without entering it, while SetRoom enters a room only when it
// differs from the current one.
TEST(LevelTest, AddedRoomBecomesCurrentAndSetRoomEntersOnce)
{
    Level level;
    SharedPtr<CountingRoom> first(new CountingRoom(0));
    SharedPtr<CountingRoom> second(new CountingRoom(1));
    level.AddRoom(first);
    level.AddRoom(second);
    EXPECT_EQ(1, level.GetRoomId());
    EXPECT_EQ(&level, first->GetLevel());
    EXPECT_EQ(0, second->enterCount);

    level.SetRoom(0);
    EXPECT_EQ(0, level.GetRoomId());
    EXPECT_EQ(1, first->enterCount);
    level.SetRoom(0);
    EXPECT_EQ(1, first->enterCount);

    // With rooms 0 and 1, both 2 and -1 are out of range and must leave room 0 current.
    level.SetRoom(2);
    level.SetRoom(-1);
    EXPECT_EQ(0, level.GetRoomId());
}

TEST(LevelTest, ObjectsRegisterUnderTheirOwnRoomAndComeBackAfterClearing)
{
    FreshEngine fresh;
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    Level level;
    level.SetId(4);
    // The level has no rooms at all: an object is registered under its own room id, whether or not
    // that room exists.
    SharedPtr<TestGameObject> inRoom3(new TestGameObject(7));
    inRoom3->SetRoomId(3);
    SharedPtr<TestGameObject> inRoom0(new TestGameObject(8));
    level.AddGameObject(inRoom3);
    level.AddGameObject(inRoom0);
    EXPECT_EQ(1, inRoom3->recalcCount);
    EXPECT_EQ(&level, inRoom3->GetLevel());
    EXPECT_EQ(1u, engine->GetGameObjectsInRoom(4, 3).count(7));
    EXPECT_EQ(1u, engine->GetGameObjectsInRoom(4, 0).count(8));

    engine->ClearGameObjects();
    EXPECT_FALSE(engine->GetGameObject(7));
    level.RegisterGameObjects();
    EXPECT_EQ(inRoom3.GetPtr(), engine->GetGameObject(7).GetPtr());
    EXPECT_EQ(1u, engine->GetGameObjectsInRoom(4, 3).count(7));
    EXPECT_EQ(1u, engine->GetGameObjectsInRoom(4, 0).count(8));
    EXPECT_EQ(2u, engine->GetGameObjects().size());
}

TEST(LevelTest, RoomsAndObjectsThatOutliveTheirLevelNoLongerPointAtIt)
{
    FreshEngine fresh;
    SharedPtr<Room> room(new Room(0));
    SharedPtr<TestGameObject> object(new TestGameObject(5));
    {
        Level level;
        level.AddRoom(room);
        level.AddGameObject(object);
        ASSERT_EQ(&level, room->GetLevel());
        ASSERT_EQ(&level, object->GetLevel());
    }
    // The registry still holds the object.
    EXPECT_EQ(object.GetPtr(), Singleton<SingleEngine>::Instance()->GetGameObject(5).GetPtr());
    EXPECT_EQ(nullptr, room->GetLevel());
    EXPECT_EQ(nullptr, object->GetLevel());
}

// When first is destroyed, it may clear the object's pointer only if that still points to first;
// clearing it regardless would cut the object off from second.
TEST(LevelTest, ObjectMovedToAnotherLevelKeepsItWhenTheFirstGoes)
{
    FreshEngine fresh;
    SharedPtr<TestGameObject> object(new TestGameObject(5));
    Level second;
    {
        Level first;
        first.AddGameObject(object);
        second.AddGameObject(object);
    }
    EXPECT_EQ(&second, object->GetLevel());
}

}
}
