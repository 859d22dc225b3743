/*
 * Exercises portals, their destinations, targets and character lists against an engine whose level
 * is read from a record file written by the fixture. LoadLevel drives the level server to
 * completion and empties the state log, AddToYard puts an object into the yard, and the test then
 * calls the portal's collision method directly, with no frame loop or movement. Results are read
 * back from the object's orientation, the engine's room lists, the level's current room, the log
 * and captured printed text. The level server, character manager and object factory are singletons
 * shared between tests, so the fixture resets them.
 */
#include "world/objects/Portal.h"

#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/objects/CharacterGameObject.h"
#include "world/objects/CharacterList.h"
#include "world/objects/Target.h"
#include "world/running/EngineRunningBase.h"
#include "foundation/core/Singleton.h"
#include "scene/characters/SingleCharacterManager.h"
#include "tests/support/LevelTestFiles.h"
#include "tests/support/RunningTestSupport.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TinyCharacterList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// Passed to the level server when loading and used again for room lookups; the two must agree, or
// the lookups would ask about another level.
constexpr int kLevelId = 4;

bool HasId(const GameObjectMap& objects, int id)
{
    return objects.find(id) != objects.end();
}

// A running level of two rooms, "hall.room" (0) and "yard.room" (1, the
// current one after loading), read through the level server with the
// portal types registered: portal 10 stands in the yard around (1, 2, 3)
// with radius 1.5 and leads to destination 11 in the hall, at (7, 8, 9)
// turned by (0, 90, 45). The running state is current; two more states
// log what they are told.
class PortalTest : public testing::Test {
protected:
    PortalTest()
    {
        // Drops any server left by an earlier test, so that loading begins with a new one.
        Singleton<LevelServeOnFly>::Destroy();
        RegisterPortal();
        RegisterPortalDestination();
        m_running = new EngineRunningBase;
        Engine()->RegisterEngineState("running", m_running.GetPtr());
        Engine()->RegisterEngineState("a", new RecordingState(&m_log, "a"));
        Engine()->RegisterEngineState("b", new RecordingState(&m_log, "b"));
        Engine()->ChangeState("running", 1);
    }
    ~PortalTest() override
    {
        Singleton<LevelServeOnFly>::Destroy();
        Singleton<SingleCharacterManager>::Instance()->Clear();
        // The factory outlives the fixture, so both types registered by the constructor are set
        // back to no maker.
        SingleGameObjectFactory* factory = Singleton<SingleGameObjectFactory>::Instance();
        factory->Add("portal", nullptr);
        factory->Add("portaldest", nullptr);
    }

    SingleEngine* Engine() const { return m_files.Engine(); }

    // Loads the level; the portal leads to destinationId.
    Level* LoadLevel(int destinationId = 11)
    {
        // Each game_objects record gives the id, the type name and the room index, then the
        // object's own data up to "end". Portal 10 is therefore in room 1 and destination 11 in
        // room 0. The portal's data is its sphere followed by the destination id.
        const std::string body = "3\nadd_room\n2\nhall.room\nyard.room\n"
                                 "game_objects\n10\nportal\n1\n// Portal b. sphere\n// Sphere x, y, z, r\n1\n2\n3\n1.5\n"
                                 "// Portal destination ID\n" +
                                 std::to_string(destinationId) +
                                 "\nend\n"
                                 "game_objects\n11\nportaldest\n0\n// Translation x, y, z\n7\n8\n9\n"
                                 "// Rotation x, y, z\n0\n90\n45\nend\n";
        m_files.Write("two.tovu2", FactoryText(body));
        // Load works in steps: 2 means call again and 1 means done. Starting at 2 gets the loop
        // going, and the limit of 10 calls keeps a load that never finishes from hanging the test.
        int result = 2;
        Printed([&] {
            for (int i = 0; result == 2 && i < 10; ++i)
                result = Singleton<LevelServeOnFly>::Instance()->Load("two.tovu2", false, kLevelId, false);
        });
        // EXPECT is used because gtest's ASSERT macros need a function returning void; callers
        // that use the level check the returned pointer themselves.
        EXPECT_EQ(result, 1);
        Level* level = Singleton<LevelServeOnFly>::Instance()->GetLevel().GetPtr();
        EXPECT_NE(level, nullptr);
        // Forgets whatever the states logged during loading, so tests see just what the portal
        // causes.
        m_log.clear();
        return level;
    }

    // The cast gives null if object 10 is of another type.
    Portal* GetPortal() const { return dynamic_cast<Portal*>(Engine()->GetGameObject(10).GetPtr()); }

    // A game object of the yard, registered under the id.
    template <class T>
    T* AddToYard(T* object, int id)
    {
        // Id and room are set before the object is handed over, so it is registered with both in
        // place. The SharedPtr takes ownership: pass a newly made object, and use the returned
        // pointer only while the object is still held.
        object->SetId(id);
        object->SetRoomId(1);
        Engine()->AddGameObject(kLevelId, 1, SharedPtr<GameObject>(object));
        return object;
    }

    // Declared first, so it exists before the constructor body needs the engine and is destroyed
    // after the other members.
    LevelFiles m_files;
    std::vector<std::string> m_log;
    SharedPtr<EngineRunningBase> m_running;
};

TEST_F(PortalTest, ThePlayerGoesToTheDestinationAndItsRoomBecomesCurrent)
{
    Level* level = LoadLevel();
    ASSERT_TRUE(level);
    ASSERT_EQ(level->GetRoomId(), 1);
    Portal* portal = GetPortal();
    ASSERT_TRUE(portal);
    CharacterGameObject* player = AddToYard(new CharacterGameObject, 1);

    portal->OnPlayerCollision(player);

    const Orientation* at = player->GetOrientation();
    ASSERT_TRUE(at);
    EXPECT_FLOAT_EQ(at->GetX(), 7.0f);
    EXPECT_FLOAT_EQ(at->GetY(), 8.0f);
    EXPECT_FLOAT_EQ(at->GetZ(), 9.0f);
    EXPECT_FLOAT_EQ(at->GetXRot(), 0.0f);
    EXPECT_FLOAT_EQ(at->GetYRot(), 90.0f);
    EXPECT_FLOAT_EQ(at->GetZRot(), 45.0f);
    EXPECT_EQ(level->GetRoomId(), 0);
    // Both states are told exactly once, in this order, although neither is the current state.
    EXPECT_EQ(m_log, (std::vector<std::string>{"a:OnNewRoom", "b:OnNewRoom"}));

    // The contact ending does nothing.
    portal->OnPlayerCollision(nullptr);
    EXPECT_EQ(m_log.size(), 2u);
}

TEST_F(PortalTest, APushedBlockChangesRoomListButNotTheCurrentRoom)
{
    Level* level = LoadLevel();
    ASSERT_TRUE(level);
    // A free-moving object plays the block: it keeps the placement it is given.
    CharacterGameObject* block = AddToYard(new CharacterGameObject, 20);

    GetPortal()->OnObjectCollision(block);

    EXPECT_FLOAT_EQ(block->GetOrientation()->GetX(), 7.0f);
    EXPECT_FLOAT_EQ(block->GetOrientation()->GetYRot(), 90.0f);
    // Both lists are checked, since an object added to the hall but not taken out of the yard
    // would be in two rooms.
    EXPECT_TRUE(HasId(Engine()->GetGameObjectsInRoom(kLevelId, 0), 20));
    EXPECT_FALSE(HasId(Engine()->GetGameObjectsInRoom(kLevelId, 1), 20));
    EXPECT_EQ(level->GetRoomId(), 1);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(PortalTest, ADestinationThatNamesNoObjectIsReportedAndTheContactIgnored)
{
    Level* level = LoadLevel(99);
    ASSERT_TRUE(level);
    CharacterGameObject* player = AddToYard(new CharacterGameObject, 1);
    // A start at x = 1 can be told apart from the destination's x = 7, so the later check shows
    // that the player was not moved.
    Orientation start;
    start.SetVertex(VertexBase(1, 2, 3));
    player->SetOrientation(start);

    const std::string out = Printed([&] { GetPortal()->OnPlayerCollision(player); });

    EXPECT_NE(out.find("no destination with ID 99"), std::string::npos) << out;
    EXPECT_FLOAT_EQ(player->GetOrientation()->GetX(), 1.0f);
    EXPECT_EQ(level->GetRoomId(), 1);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(PortalTest, ADestinationWithoutAPlacementIsReportedAndTheContactIgnored)
{
    LoadLevel();
    // Object 12 exists but has no orientation to stand the toucher on.
    AddToYard(new TestGameObject(12), 12);
    // This portal is not added to the engine; it needs just its record: centre (0, 0, 0), radius
    // 1, destination 12.
    Portal portal;
    ASSERT_TRUE(portal.Load(MemoryFile(FactoryText("0\n0\n0\n1\n12\n")).GetPtr()));
    CharacterGameObject* block = AddToYard(new CharacterGameObject, 20);
    Orientation start;
    start.SetVertex(VertexBase(1, 2, 3));
    block->SetOrientation(start);

    const std::string out = Printed([&] { portal.OnObjectCollision(block); });

    // An object without an orientation gives the same message as an id that names nothing.
    EXPECT_NE(out.find("no destination with ID 12"), std::string::npos) << out;
    EXPECT_FLOAT_EQ(block->GetOrientation()->GetX(), 1.0f);
    EXPECT_TRUE(HasId(Engine()->GetGameObjectsInRoom(kLevelId, 1), 20));
}

TEST_F(PortalTest, PortalAndDestinationPlacementsAndRecords)
{
    LoadLevel();
    Portal* portal = GetPortal();
    ASSERT_TRUE(portal);
    Orientation* placed = portal->GetOrientation();
    EXPECT_FLOAT_EQ(placed->GetX(), 1.0f);
    EXPECT_FLOAT_EQ(placed->GetZ(), 3.0f);
    EXPECT_FLOAT_EQ(placed->GetYRot(), 0.0f);

    Orientation moved;
    // Moving the portal shifts the sphere's centre to x = -4 and keeps the radius of 1.5, while
    // the turn of 30 is dropped: the portal still reports 0.
    moved.SetVertex(VertexBase(-4, 0, 6));
    moved.SetYRot(30);
    portal->SetOrientation(moved);
    EXPECT_FLOAT_EQ(portal->GetBoundingSphere()->GetCentre().x, -4.0f);
    EXPECT_FLOAT_EQ(portal->GetBoundingSphere()->GetRadius(), 1.5f);
    EXPECT_FLOAT_EQ(portal->GetOrientation()->GetYRot(), 0.0f);

    SharedPtr<File> out = MemoryOutput();
    ASSERT_TRUE(portal->Save(out.GetPtr()));
    // The saved sphere has the moved centre, and the destination id 11 survives the move.
    EXPECT_NE(MemoryText(out).find("// Portal b. sphere\n// Sphere x, y, z, r\n-4.000000\n0.000000\n6.000000\n"
                                   "1.500000\n// Portal destination ID\n11\n"),
              std::string::npos)
        << MemoryText(out);

    GameObject* destination = Engine()->GetGameObject(11).GetPtr();
    ASSERT_STREQ(destination->GetTypeName(), "portaldest");
    const BoundingSphere* sphere = destination->GetBoundingSphere();
    // The destination's record holds no radius, yet its sphere has radius 1, centred on the
    // record's translation.
    EXPECT_FLOAT_EQ(sphere->GetRadius(), 1.0f);
    EXPECT_FLOAT_EQ(sphere->GetCentre().y, 8.0f);
}

TEST(PortalRecords, SavesFailWhenTheFileTakesNoWrites)
{
    // A plain file never opened answers false to every write.
    Portal portal;
    PortalDestination destination;
    Target target;
    GameObject* const objects[] = {&portal, &destination, &target};
    for (GameObject* object : objects) {
        SCOPED_TRACE(object->GetTypeName());
        File unopened(true, File::kImplPlain);
        EXPECT_FALSE(object->Save(&unopened));
    }
}

TEST_F(PortalTest, APortalRecordWithoutADestinationIdFails)
{
    Portal portal;
    SharedPtr<File> file = MemoryFile(FactoryText("1\n2\n3\n1.5\n"));
    // Starts as true, so that false can only have come from Load.
    bool loaded = true;
    const std::string out = Printed([&] { loaded = portal.Load(file.GetPtr()); });
    EXPECT_FALSE(loaded);
    EXPECT_NE(out.find("Expected ID for portal destination."), std::string::npos) << out;
}

// Unlike a portal, which reports no turn after being given one, a target hands back the 60 degrees
// it was set to; its radius of 3 stays as loaded.
TEST_F(PortalTest, ATargetKeepsItsTurnAndTakesItsSphereCentreAsPosition)
{
    Target target;
    SharedPtr<File> file = MemoryFile(FactoryText("// Sphere x, y, z, r\n5\n0\n-2\n3\n"));
    ASSERT_TRUE(target.Load(file.GetPtr()));
    EXPECT_FLOAT_EQ(target.GetOrientation()->GetX(), 5.0f);
    EXPECT_FLOAT_EQ(target.GetOrientation()->GetZ(), -2.0f);

    Orientation turned;
    turned.SetVertex(VertexBase(1, 1, 1));
    turned.SetYRot(60);
    target.SetOrientation(turned);
    EXPECT_FLOAT_EQ(target.GetBoundingSphere()->GetCentre().x, 1.0f);
    EXPECT_FLOAT_EQ(target.GetBoundingSphere()->GetRadius(), 3.0f);
    EXPECT_FLOAT_EQ(target.GetOrientation()->GetYRot(), 60.0f);
}

TEST_F(PortalTest, ACharacterListRefusesAnUnknownCharacter)
{
    ASSERT_TRUE(LoadTinyCharacterList(m_files, {"keeper"}));
    CharacterList list;
    EXPECT_FALSE(list.Add("nobody"));
    // The refused name leaves no empty entry behind, so "keeper" then takes index 0.
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_TRUE(list.Add("keeper"));
    ASSERT_EQ(list.GetSize(), 1);
    ASSERT_TRUE(list.Get(0));
    // No result is checked here; the drawing just has to run through for a listed character.
    list.DrawOne(0);
}

}
}
