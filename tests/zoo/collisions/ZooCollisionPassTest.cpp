#include "zoo/collisions/ZooCollisionPass.h"

#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Orientation.h"
#include "world/levels/Level.h"
#include "world/levels/Room.h"
#include "zoo/pets/Pet.h"
#include "tests/support/TestGameObject.h"
#include "tests/zoo/ZooTestWorld.h"
#include "tests/zoo/collisions/MeetingPet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// The pass over room 0 of the zoo test world, the keeper (id 1) in it.
class ZooCollisionPassTest : public testing::Test {
protected:
    ZooCollisionPassTest() { m_world.level->AddRoom(SharedPtr<Room>(new Room(0))); }

    MeetingPet* AddMeetingPet(int id, float radius)
    {
        MeetingPet* pet = m_world.Add(new MeetingPet(id, -10, &m_log));
        pet->sphere = BoundingSphere(-10, 0, -10, radius);
        return pet;
    }

    ZooTestWorld m_world;
    ZooCollisionPass m_pass;
    std::vector<std::string> m_log;
};

TEST_F(ZooCollisionPassTest, ThePassGoesRoundPastTheLargestId)
{
    // A zoo from elsewhere may number an object with the largest id there
    // is; after it the pass starts again at the room's first object.
    TestGameObject* last = m_world.Add(new TestGameObject(2147483647));
    last->hasSphere = true;
    last->sphere = BoundingSphere(-20, 0, -20, 0.5f);
    m_world.Add(new TestGameObject(300));
    std::vector<int> ids;
    for (const auto& entry : m_world.Engine()->GetGameObjectsInRoom(m_world.level->GetId(), 0))
        ids.push_back(entry.first);
    ASSERT_EQ(ids, (std::vector<int>{1, 300, 2147483647}));
    std::vector<int> checked;
    for (size_t frame = 0; frame < ids.size() + 2; ++frame) {
        m_pass.Run(*m_world.level);
        checked.push_back(static_cast<int>(m_pass.GetCursor() - 1));
    }
    EXPECT_EQ(checked, (std::vector<int>{1, 300, 2147483647, 1, 300}));
}

TEST_F(ZooCollisionPassTest, ACollisionThatTakesObjectsOutOfTheRoomLeavesTheWalkSound)
{
    MeetingPet* a = AddMeetingPet(5000, 3);
    for (int id : {5001, 5002, 5003})
        AddMeetingPet(id, 1);
    // Meeting the first takes all three out of the registry, as eating
    // them would.
    a->onMeet = [&](GameObject*) {
        for (int id : {5001, 5002, 5003})
            m_world.Engine()->EraseGameObject(id);
    };
    m_pass.CheckObject(*m_world.level, a);
    // The walk went on over what the room held when it began.
    EXPECT_EQ(m_log, (std::vector<std::string>{"5000 meets 5001", "5000 meets 5002", "5000 meets 5003"}));
}

TEST_F(ZooCollisionPassTest, OnlyPetsAndTheKeeperAreChecked)
{
    MeetingPet* a = AddMeetingPet(5000, 1);
    MeetingPet* b = AddMeetingPet(5001, 1);
    for (int state : {GameObject::kStateHidden, GameObject::kStateDying}) {
        m_log.clear();
        b->SetState(state);
        m_pass.CheckObject(*m_world.level, a);
        m_pass.CheckObject(*m_world.level, b);
        EXPECT_TRUE(m_log.empty()) << state;
    }
    m_log.clear();
    b->SetState(0);
    TestGameObject* plain = m_world.Add(new TestGameObject(300));
    plain->hasSphere = true;
    plain->sphere = BoundingSphere(-10, 0, -10, 1);
    m_pass.CheckObject(*m_world.level, nullptr);
    m_pass.CheckObject(*m_world.level, plain);
    EXPECT_TRUE(m_log.empty());
}

}
}
