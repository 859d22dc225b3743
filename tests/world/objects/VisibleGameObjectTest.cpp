/*
 * Checks how a visible object looks after its shadow, the floors gathered beneath it, its
 * collision volume, its culling and the platform that carries it. Test doubles record calls or
 * return chosen values, so results can be read as counts and positions. The room tests load a
 * level with one floor square and plant marker polygons, which a new gathering would drop. The
 * platform tests choose a platform by its floor, then let Update move the object by the platform's
 * placement change.
 */
#include "world/objects/VisibleGameObject.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/Room.h"
#include "world/objects/Platform.h"
#include "foundation/math/Frustum.h"
#include "scene/shadows/BasicShadow.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestGameObject.h"
#include "tests/support/TestVisibleObject.h"
#include "tests/support/TestWalker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// A shadow that records what it is asked to draw and how often it works
// its pieces out again.
class RecordingShadow : public Shadow {
public:
    // The floor count is copied during the call, because the ground arrives only as a reference
    // and may hold other polygons by the time a test looks.
    struct DrawCall {
        float x, y, z, size;
        int floors;
    };

    void BindTexture() override {}
    void DrawPolygons(float x, float y, float z, float size, const HeightWallSet& ground) override
    {
        draws.push_back({x, y, z, size, ground.GetNumHeightPolys()});
    }
    void Recalculate(float, float, float, float, const HeightWallSet&) override { ++recalculations; }

    std::vector<DrawCall> draws;
    int recalculations = 0;
};

// A visible object that chooses its own kind of shadow.
class ObjectWithOwnShadow : public TestVisibleObject {
public:
    // A virtual call made while the base class is being constructed cannot reach this class's
    // override, so the constructor calls CreateShadow itself. Otherwise Recording would cast the
    // base's shadow to the wrong type.
    ObjectWithOwnShadow() { CreateShadow(); }

    void CreateShadow() override
    {
        m_shadow = SharedPtr<Shadow>(new RecordingShadow);
        m_shadow->SetCaster(this);
    }
    RecordingShadow* Recording() const { return static_cast<RecordingShadow*>(m_shadow.GetPtr()); }
};

// A platform that reports a chosen placement change and centre.
class TestPlatform : public Platform {
public:
    void Draw() override {}
    const BoundingSphere* GetBoundingSphere() override { return nullptr; }
    void RecalcTransform(const Matrix&) override {}
    bool Save(File*) override { return true; }
    // The same change is reported at each call, so two updates in a row carry an object twice.
    void GetOrientationDelta(Orientation& out) override { out = delta; }
    VertexBase GetPosition() override { return centre; }

    Orientation delta;
    VertexBase centre;
};

Orientation Delta(float x, float y, float z, float yRot)
{
    Orientation delta;
    delta.SetVertex(VertexBase(x, y, z));
    delta.SetYRot(yRot);
    return delta;
}

TEST(VisibleGameObjectTest, NewObjectCastsABasicShadowAndHasNothingGathered)
{
    TestVisibleObject object;
    EXPECT_FLOAT_EQ(object.GetShadowSize(), 0.5f);
    SharedPtr<Shadow> shadow = object.GetShadow();
    ASSERT_TRUE(shadow);
    EXPECT_NE(dynamic_cast<BasicShadow*>(shadow.GetPtr()), nullptr);
    EXPECT_EQ(shadow->GetCaster(), &object);
    EXPECT_EQ(object.GetHeights()->GetNumHeightPolys(), 0);
    EXPECT_EQ(object.GetHeights()->GetNumWallPolys(), 0);
    EXPECT_EQ(object.GetCollisionVolume()->GetNumHeightPolys(), 0);
    EXPECT_EQ(object.GetCollisionVolume()->GetNumWallPolys(), 0);
    EXPECT_TRUE(object.IsSeen());
    EXPECT_TRUE(object.IsVisible());
    EXPECT_EQ(object.GetPlatform(), nullptr);
}

TEST(VisibleGameObjectTest, DerivedClassMakesItsOwnKindOfShadowInItsConstructor)
{
    ObjectWithOwnShadow object;
    ASSERT_NE(object.Recording(), nullptr);
    EXPECT_EQ(object.GetShadow()->GetCaster(), &object);
}

// A null volume means no floor, no wall and no solid to make them from. A solid alone is enough
// for a volume, even when it yields no polygons, so a caller can be handed an empty one.
TEST(VisibleGameObjectTest, HasACollisionVolumeWithPolygonsInItOrASolidToBuildThemFrom)
{
    const struct { const char* name; bool hasSolid; bool hasFloor; bool hasWall; bool hasVolume; } kCases[] = {
        {"nothing", false, false, false, false},
        {"a floor", false, true, false, true},
        {"a wall", false, false, true, true},
        {"a solid that gives nothing", true, false, false, true},
        {"a solid and a floor", true, true, false, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TestVisibleObject object;
        object.hasCollisionSolid = c.hasSolid;
        if (c.hasFloor)
            AddFloorSquare(object.CollisionVolume(), 0, 1, 0, 1, 0);
        if (c.hasWall) {
            WallPoly wall;
            wall.SetVertex(VertexBase(0, 0, 0), 0);
            wall.SetVertex(VertexBase(0, 1, 0), 1);
            wall.SetVertex(VertexBase(0, 0, 1), 2);
            object.CollisionVolume().AddPoly(wall);
            ASSERT_EQ(object.CollisionVolume().GetNumWallPolys(), 1);
        }
        EXPECT_EQ(object.GetCollisionVolume() != nullptr, c.hasVolume);
        if (c.hasVolume)
            EXPECT_EQ(object.GetCollisionVolume(), &object.CollisionVolume());
    }
}

// Both conditions must hold: a size of exactly 0 draws no more than -1 does, and 0.5 is not enough
// without a sphere.
TEST(VisibleGameObjectTest, ShadowIsDrawnOnlyWithASizeAboveZeroAndABoundingSphere)
{
    const struct { float size; bool hasSphere; bool draws; } kCases[] = {
        {0.5f, true, true}, {2.0f, true, true}, {0.0f, true, false}, {-1.0f, true, false}, {0.5f, false, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.size);
        ObjectWithOwnShadow object;
        object.PlaceAt(1, 2, 3);
        object.hasSphere = c.hasSphere;
        object.SetShadowSize(c.size);
        HeightWallSet ground;
        // The square is stored as two triangles, which is why the shadow later reports two floors.
        AddFloorSquare(ground, 0, 2, 0, 4, 0);
        object.AddHeights(ground);
        object.DrawShadow();
        const std::vector<RecordingShadow::DrawCall>& draws = object.Recording()->draws;
        ASSERT_EQ(draws.size(), c.draws ? 1u : 0u);
        if (c.draws) {
            EXPECT_FLOAT_EQ(draws[0].x, 1);
            EXPECT_FLOAT_EQ(draws[0].y, 2);
            EXPECT_FLOAT_EQ(draws[0].z, 3);
            EXPECT_FLOAT_EQ(draws[0].size, c.size);
            EXPECT_EQ(draws[0].floors, 2);
        }
    }
}

// The seen flag follows the latest CullAndDraw and goes both ways: true at z -10, false at z 10
// and true again at z -5.
TEST(VisibleGameObjectTest, CullAndDrawDrawsWhatIsInViewAndRemembersWhetherItWasSeen)
{
    const Frustum view = ViewDownMinusZ();
    Frustum frustum = view;
    TestVisibleObject object;
    object.PlaceAt(0, 0, -10);
    object.CullAndDraw(&frustum);
    EXPECT_EQ(object.drawCount, 1);
    EXPECT_TRUE(object.IsSeen());

    object.PlaceAt(0, 0, 10);   // behind the eye
    object.CullAndDraw(&frustum);
    EXPECT_EQ(object.drawCount, 1);
    EXPECT_FALSE(object.IsSeen());

    object.PlaceAt(0.5f, 0, -5);
    object.CullAndDraw(&frustum);
    EXPECT_EQ(object.drawCount, 2);
    EXPECT_TRUE(object.IsSeen());
}

// One room whose scenery is the floor square from (0, 0, 0) to (1, 0, 1).
class VisibleGameObjectRoomTest : public testing::Test {
protected:
    // The room file names the light and floor files, so all three are written before Load follows
    // those names.
    void SetUp() override
    {
        m_files.Write("room.lite", DataFile("0.1\n0.2\n0.3\n1\n0\n1\n0\n0\n0\n0\n1\n1\n1\n1\n1\n1\n1\n1\n1\n"));
        m_files.Write("floor.leaf", LeafLines("4\n", 2, FloorSquare(), false, 1, 1));
        m_files.Write("yard.room", DataFile("room.lite\nfloor.leaf\n1\n0\n"));
        SharedPtr<Room> room(new Room(0));
        ASSERT_TRUE(room->Load("yard.room"));
        m_level.AddRoom(room);
        m_object.SetLevel(&m_level);
    }
    // Puts something into the gathered polygons that a new gathering would
    // clear: two floors far from the room's.
    void AddMarker()
    {
        // AddHeights adds to the polygons already there, so a marker raises the room's 2 floors to
        // 4. A new gathering there brings the count back to 2; a count of 4 shows that none took
        // place.
        HeightWallSet marker;
        AddFloorSquare(marker, 50, 51, 50, 51, 7);
        m_object.AddHeights(marker);
    }
    int Floors() { return m_object.GetHeights()->GetNumHeightPolys(); }

    SolidFiles m_files;
    Level m_level;
    ObjectWithOwnShadow m_object;
};

// RefreshHeights does nothing while the sphere stays where it was at the last gathering. The
// comparison is exact, so a step to the next float above 0.5 gathers again.
TEST_F(VisibleGameObjectRoomTest, GathersTheRoomFloorsOnlyWhenTheSphereMoved)
{
    m_object.PlaceAt(0.5f, 0, 0.5f);
    m_object.RefreshHeights();
    ASSERT_EQ(Floors(), 2);
    float height = 1;
    EXPECT_TRUE(m_object.GetHeights()->GetMaxHeight(0.25f, 0.25f, height));
    EXPECT_FLOAT_EQ(height, 0);

    AddMarker();
    m_object.RefreshHeights();   // not moved: nothing gathered, nothing cleared
    EXPECT_EQ(Floors(), 4);

    m_object.PlaceAt(std::nextafter(0.5f, 1.0f), 0, 0.5f);   // the smallest move counts
    m_object.RefreshHeights();
    EXPECT_EQ(Floors(), 2);

    m_object.PlaceAt(5, 0, 5);
    m_object.RefreshHeights();
    EXPECT_EQ(Floors(), 0);
}

// The shadow is worked out at the first DrawShadow after a gathering and reused by the next, hence
// one recalculation for two draws. RefreshHeightsNow skips the test for movement: it drops the
// marker and makes the next draw work the shadow out again.
TEST_F(VisibleGameObjectRoomTest, RefreshHeightsNowGathersUnmovedAndRecalculatesTheShadow)
{
    m_object.PlaceAt(0.5f, 0, 0.5f);
    m_object.RefreshHeights();
    m_object.DrawShadow();
    m_object.DrawShadow();
    EXPECT_EQ(m_object.Recording()->recalculations, 1);

    AddMarker();
    m_object.RefreshHeightsNow();
    EXPECT_EQ(Floors(), 2);
    m_object.DrawShadow();
    EXPECT_EQ(m_object.Recording()->recalculations, 2);
}

TEST_F(VisibleGameObjectRoomTest, NothingIsGatheredWithoutALevelOrACollisionSphere)
{
    // The marker must survive: a refresh that cannot gather leaves the old polygons alone instead
    // of clearing them.
    AddMarker();
    m_object.hasSphere = false;
    m_object.RefreshHeights();
    EXPECT_EQ(Floors(), 2);

    m_object.PlaceAt(0.5f, 0, 0.5f);
    m_object.SetLevel(nullptr);
    m_object.RefreshHeights();
    EXPECT_EQ(Floors(), 2);
}

// A level that goes while the engine's registry still holds one of its
// objects: the object keeps nothing of the level's rooms, whose floors and
// walls have gone with them.
TEST_F(VisibleGameObjectRoomTest, AnObjectThatOutlivesItsLevelKeepsNothingOfItsRooms)
{
    SharedPtr<Level> level(new Level);
    SharedPtr<Room> room(new Room(0));
    ASSERT_TRUE(room->Load("yard.room"));
    level->AddRoom(room);
    // Gives up the test's own hold on the room; otherwise the room and its polygons would outlive
    // the level.
    room = SharedPtr<Room>();
    SharedPtr<ObjectWithOwnShadow> object(new ObjectWithOwnShadow);
    object->SetId(7001);
    level->AddGameObject(object);
    object->PlaceAt(0.5f, 0, 0.5f);
    object->RefreshHeights();
    ASSERT_EQ(object->GetHeights()->GetNumHeightPolys(), 2);
    // One that moves on its own: the room's floors and the volumes it meets.
    SharedPtr<TestWalker> walker(new TestWalker(7002));
    level->AddGameObject(walker);
    walker->PlaceAt(0.5f, 0, 0.5f);
    walker->RefreshHeights();
    ASSERT_EQ(walker->GetHeights()->GetNumHeightPolys(), 2);

    // Releasing the level must also clear the heights gathered by both objects. They would
    // otherwise refer to polygons destroyed with the room, which the height query and DrawShadow
    // below would read.
    level = SharedPtr<Level>();
    EXPECT_EQ(object->GetLevel(), nullptr);
    float height = 1;
    for (VisibleGameObject* kept : {static_cast<VisibleGameObject*>(object.GetPtr()),
                                    static_cast<VisibleGameObject*>(walker.GetPtr())}) {
        EXPECT_EQ(kept->GetHeights()->GetNumHeightPolys(), 0);
        EXPECT_FALSE(kept->GetHeights()->GetMaxHeight(0.25f, 0.25f, height));
    }
    object->DrawShadow();
    // The registry belongs to the engine singleton and outlasts this test, so both objects are
    // taken out by id before they can turn up in another one.
    Singleton<SingleEngine>::Instance()->EraseGameObject(7001);
    Singleton<SingleEngine>::Instance()->EraseGameObject(7002);
}

// A platform whose collision volume is one floor over x and z in [-1, 5] at
// height 2.
class PlatformTest : public testing::Test {
protected:
    void SetUp() override { AddFloorSquare(m_platform.CollisionVolume(), -1, 5, -1, 5, 2); }

    TestPlatform m_platform;
    TestVisibleObject m_object;
};

// SetPlatform itself looks for a floor no higher than 1 above the object. At y 1.5 the limit is
// 2.5 and the floor at 2 counts; at y 0.5 it is 1.5 and the floor is too high. One object runs
// through all cases, so the null after the third also shows that a refused candidate drops the
// earlier platform.
TEST_F(PlatformTest, ObjectStandsOnAPlatformWhoseFloorIsUnderIt)
{
    const struct { float x, y, z; bool stands; } kCases[] = {
        {1, 2.5f, 1, true},    // 0.5 above the floor
        {1, 7, 1, true},       // 5 above
        {3, 1.5f, 3, true},    // 0.5 below: the floor is within 1 above
        {1, 0.5f, 1, false},   // 1.5 below
        {6, 2.5f, 1, false},   // beside the floor
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.y);
        m_object.PlaceAt(c.x, c.y, c.z);
        m_object.SetPlatform(&m_platform);
        EXPECT_EQ(m_object.GetPlatform(), c.stands ? &m_platform : nullptr);
    }
}

TEST_F(PlatformTest, NoPlatformForANullOrVolumelessCandidateOrAnObjectWithoutPlacement)
{
    TestGameObject invisible;
    TestVisibleObject volumeless;
    volumeless.hasCollisionVolume = false;
    const struct { const char* name; GameObject* candidate; bool hasOrientation; } kCases[] = {
        {"null", nullptr, true},
        {"not visible", &invisible, true},
        {"no volume", &volumeless, true},
        {"no orientation", &m_platform, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        m_object.PlaceAt(1, 2.5f, 1);
        // Each pass starts with the object on a real platform, so a null at the end means that it
        // was dropped.
        m_object.SetPlatform(&m_platform);
        ASSERT_EQ(m_object.GetPlatform(), &m_platform);
        m_object.hasOrientation = c.hasOrientation;
        m_object.SetPlatform(c.candidate);
        EXPECT_EQ(m_object.GetPlatform(), nullptr);
    }
}

// Without a turn the offset is simply added: (3, 2.5, 1) plus (1, 0.5, -2) gives (4, 3, -1), and
// the object's own rotation of 30 stays.
TEST_F(PlatformTest, SlidingPlatformCarriesTheObjectByItsOffset)
{
    m_object.PlaceAt(3, 2.5f, 1);
    m_object.orientation.SetYRot(30);
    m_object.SetPlatform(&m_platform);
    m_platform.delta = Delta(1, 0.5f, -2, 0);
    m_object.Update();
    EXPECT_FLOAT_EQ(m_object.orientation.GetX(), 4);
    EXPECT_FLOAT_EQ(m_object.orientation.GetY(), 3);
    EXPECT_FLOAT_EQ(m_object.orientation.GetZ(), -1);
    EXPECT_FLOAT_EQ(m_object.orientation.GetYRot(), 30);
}

// The turn acts on the object's x and z offset from the platform's centre and adds to its own
// rotation, leaving its height alone. The offset (0, 2) becomes (2, 0), which puts the object at x
// 4, z 2, and 30 plus 90 gives 120.
TEST_F(PlatformTest, TurningPlatformCarriesTheObjectThroughAQuarterCircle)
{
    // Standing 2 from the centre (2, 2, 2), along +z.
    m_object.PlaceAt(2, 2.5f, 4);
    m_object.orientation.SetYRot(30);
    m_object.SetPlatform(&m_platform);
    m_platform.centre = VertexBase(2, 2, 2);
    m_platform.delta = Delta(0, 0, 0, 90);
    m_object.Update();
    EXPECT_NEAR(m_object.orientation.GetX(), 4, 1e-5);
    EXPECT_FLOAT_EQ(m_object.orientation.GetY(), 2.5f);
    EXPECT_NEAR(m_object.orientation.GetZ(), 2, 1e-5);
    EXPECT_FLOAT_EQ(m_object.orientation.GetYRot(), 120);

    // A slide and a turn together: the offset of the turn adds to the slide.
    m_platform.delta = Delta(1, 0, 0, 90);
    // The object now stands at offset (2, 0), which turns into (0, -2), or x 2, z 0; the slide of
    // 1 then makes x 3. The rotation goes from 120 to 210.
    m_object.Update();
    EXPECT_NEAR(m_object.orientation.GetX(), 3, 1e-5);
    EXPECT_NEAR(m_object.orientation.GetZ(), 0, 1e-5);
    EXPECT_FLOAT_EQ(m_object.orientation.GetYRot(), 210);
}

TEST_F(PlatformTest, NothingCarriesAnObjectOffEveryPlatformOrOnAnObjectThatIsNoPlatform)
{
    m_object.PlaceAt(1, 2.5f, 1);
    m_platform.delta = Delta(1, 1, 1, 90);
    m_object.Update();
    EXPECT_FLOAT_EQ(m_object.orientation.GetX(), 1);

    TestVisibleObject block;
    AddFloorSquare(block.CollisionVolume(), 0, 4, 0, 4, 2);
    // The block has a floor to stand on and is accepted, but as it is no Platform it has no
    // placement change to report, and Update leaves the object in place.
    m_object.SetPlatform(&block);
    ASSERT_EQ(m_object.GetPlatform(), &block);
    m_object.Update();
    EXPECT_FLOAT_EQ(m_object.orientation.GetX(), 1);
    EXPECT_FLOAT_EQ(m_object.orientation.GetYRot(), 0);
}

}
}
