/*
 * Checks how a free-moving object moves, turns, falls, lands and collects floor heights from
 * neighbours. Tests advance the engine clock with SetTimeStep, and Move reads the step from the
 * engine instead of taking it as an argument. Results are read back through getters and through
 * the counters of TestMover. The neighbour fixture puts a mover in a level and compares the floors
 * that RefreshHeights gathers, in list order. Default gravity is process-wide and is taken when an
 * object is constructed, so tests that change it hold a guard, created before the objects that
 * should feel the change.
 */
#include "world/objects/FreeMovingGameObject.h"

#include "engine/core/LoadStep.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/Room.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestGameObject.h"
#include "tests/support/TestVisibleObject.h"
#include "tests/support/WorldTestConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// A free-moving object whose bounding sphere (radius 1 unless changed)
// follows its position, counting the calls it gets.
class TestMover : public FreeMovingGameObject {
public:
    explicit TestMover(int id = 0) { SetId(id); }

    void Draw() override {}
    // Null when hasSphere is off, which lets tests cover objects that cannot collide.
    const BoundingSphere* GetBoundingSphere() override { return hasSphere ? &sphere : nullptr; }
    // The matrix is ignored and the position is read from m_orientation, so the base class must
    // have updated m_orientation before this call. The falling test relies on that when it expects
    // the sphere at the new height.
    void RecalcTransform(const Matrix&) override
    {
        ++recalcTransformCount;
        sphere.SetCentre(m_orientation.GetVertex());
    }
    const char* GetTypeName() override { return "test_mover"; }
    bool Save(File*) override { return true; }
    void RecalcCollisionVolume() override { ++recalcVolumeCount; }
    void OnHitGround() override { ++hitGroundCount; }
    void OnStopFalling() override { ++stopFallingCount; }

    // Starts from a default Orientation, so a rotation set earlier is lost.
    void SetPosition(float x, float y, float z)
    {
        Orientation placed;
        placed.SetVertex(VertexBase(x, y, z));
        SetOrientation(placed);
    }

    bool hasSphere = true;
    BoundingSphere sphere{0, 0, 0, 1};
    int recalcTransformCount = 0;
    int recalcVolumeCount = 0;
    int hitGroundCount = 0;
    int stopFallingCount = 0;
};

class RecordingController : public Controller {
public:
    // The pointers are kept for comparison and are not dereferenced.
    void Update(FreeMovingGameObject* object) override { updated.push_back(object); }
    std::vector<FreeMovingGameObject*> updated;
};

// Sets the process-wide default gravity for one scope.
class ScopedDefaultGravity {
public:
    // The old value is read in the initialiser list, before the body overwrites it. Nested guards
    // therefore unwind correctly, the innermost first.
    explicit ScopedDefaultGravity(float gravity) : m_old(FreeMovingGameObject::GetDefaultGravity())
    {
        FreeMovingGameObject::SetDefaultGravity(gravity);
    }
    ~ScopedDefaultGravity() { FreeMovingGameObject::SetDefaultGravity(m_old); }

private:
    float m_old;
};

// A fresh engine with the built-in configuration, whose time step the
// tests choose (up to 1 second).
class FreeMovingTest : public testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs on an unconfigured
    // engine.
    void SetUp() override { ASSERT_TRUE(LoadWorldTestConfig(m_engine)); }
    // Moves the clock on from where it stands, because the step is the difference between two
    // times. The step stays in force until the next call, so two Move calls after one SetTimeStep
    // both use it in full.
    void SetTimeStep(float step) { m_engine->SetTime(m_engine->GetElapsedTime() + step); }

    FreshEngine m_engine;
};

TEST_F(FreeMovingTest, NewObjectStartsAtRestWithTheDefaultGravity)
{
    EXPECT_FLOAT_EQ(FreeMovingGameObject::GetDefaultGravity(), 3.0f);
    TestMover object;
    EXPECT_FLOAT_EQ(object.GetGravity(), 3.0f);
    EXPECT_FLOAT_EQ(object.GetVerticalVel(), 0);
    EXPECT_FALSE(object.IsFalling());
    EXPECT_FLOAT_EQ(object.GetFallTime(), 0);
    EXPECT_FLOAT_EQ(object.GetBounceFactor(), 0.5f);
    EXPECT_FLOAT_EQ(object.GetForwardVel(), 0);
    EXPECT_FLOAT_EQ(object.GetHeading(), 0);
    EXPECT_EQ(object.GetOrientation()->ToString(), Orientation().ToString());
    // Both start at 1 so that the zeros below can only come from the call. A new object has
    // heading 0 but the direction (0, 0), where a heading of 0 that was really set gives (0, 1).
    float s = 1;
    float c = 1;
    object.GetHeadingVector(&s, &c);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(object.GetStuckCount(), 0);
    EXPECT_FALSE(object.GetController());
    EXPECT_FALSE(object.GetCollisionSolid());
    EXPECT_EQ(object.GetWater(), nullptr);
}

TEST_F(FreeMovingTest, LoadingGravityAppliesToObjectsMadeAfterwards)
{
    // Passing the current value changes nothing now. The guard is here to undo the hook call
    // below, which alters the process-wide default.
    ScopedDefaultGravity restore(FreeMovingGameObject::GetDefaultGravity());
    TestMover before;
    ASSERT_NE(GetLoadStepHooks().setDefaultGravity, nullptr);
    GetLoadStepHooks().setDefaultGravity(100);
    TestMover after;
    // Gravity is copied at construction, so an object that already exists keeps 3.
    EXPECT_FLOAT_EQ(before.GetGravity(), 3.0f);
    EXPECT_FLOAT_EQ(after.GetGravity(), 100.0f);
}

TEST_F(FreeMovingTest, ObjectWithoutAHeadingDoesNotMoveForwardUntilGivenOne)
{
    TestMover object;
    object.SetForwardVel(2);
    SetTimeStep(0.5f);
    object.Move();
    EXPECT_FLOAT_EQ(object.GetOrientation()->GetX(), 0);
    EXPECT_FLOAT_EQ(object.GetOrientation()->GetZ(), 0);

    // The heading is already 0, yet setting it must still work out the direction. A shortcut for
    // unchanged values would leave the object unable to move. The next Move then covers 2 * 0.5 =
    // 1 along z.
    object.SetHeading(0);
    object.Move();
    EXPECT_FLOAT_EQ(object.GetOrientation()->GetX(), 0);
    EXPECT_FLOAT_EQ(object.GetOrientation()->GetZ(), 1);

    // Any placement works out the direction too.
    TestMover placed;
    placed.SetY(3);
    placed.SetForwardVel(2);
    placed.Move();
    EXPECT_FLOAT_EQ(placed.GetY(), 3);
    EXPECT_FLOAT_EQ(placed.GetOrientation()->GetZ(), 1);
}

TEST_F(FreeMovingTest, MoveGoesAlongTheHeadingWithAccelerationAndBraking)
{
    // The speed changes before the distance is worked out. Accelerating gives 1 + 2 * 0.5 = 2,
    // then 2 * 0.5 = 1 along z; braking gives 1 - 0.5 = 0.5, then 0.25. Braking by 4 would reach
    // -1, so speed and acceleration both become 0 instead of reversing. In the last case the
    // distance of 0.00004 is too small and is dropped, while the speed is kept.
    const struct {
        const char* name;
        float heading, speed, acceleration, step;
        float dx, dz, speedAfter, accelerationAfter;
    } kCases[] = {
        {"east", 90, 2, 0, 0.5f, 1, 0, 2, 0},
        {"north", 0, 2, 0, 0.5f, 0, 1, 2, 0},
        {"accelerating", 0, 1, 2, 0.5f, 0, 1, 2, 2},
        {"braking stops at 0", 0, 1, -4, 0.5f, 0, 0, 0, 0},
        {"braking", 0, 1, -1, 0.5f, 0, 0.25f, 0.5f, -1},
        {"below the tolerance", 0, 0.001f, 0, 0.04f, 0, 0, 0.001f, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TestMover object;
        object.SetPosition(10, 0, 20);
        object.SetHeading(c.heading);
        object.SetForwardVel(c.speed);
        object.SetAcceleration(c.acceleration);
        SetTimeStep(c.step);
        object.Move();
        EXPECT_NEAR(object.GetOrientation()->GetX() - 10, c.dx, 1e-6);
        EXPECT_NEAR(object.GetOrientation()->GetZ() - 20, c.dz, 1e-6);
        EXPECT_FLOAT_EQ(object.GetForwardVel(), c.speedAfter);
        EXPECT_FLOAT_EQ(object.GetAcceleration(), c.accelerationAfter);
    }
}

TEST_F(FreeMovingTest, MoveTurnsTheHeadingButNotTheOrientation)
{
    TestMover object;
    object.SetTurnVel(90);
    SetTimeStep(0.5f);
    object.Move();
    // 90 * 0.5 = 45 degrees. Heading and facing are separate: the direction vector becomes the
    // sine and cosine of 45, while the rotation of the orientation stays 0.
    EXPECT_FLOAT_EQ(object.GetHeading(), 45);
    EXPECT_FLOAT_EQ(object.GetOrientation()->GetYRot(), 0);
    float s = 0;
    float c = 0;
    object.GetHeadingVector(&s, &c);
    EXPECT_NEAR(s, 0.70710678f, 1e-6);
    EXPECT_NEAR(c, 0.70710678f, 1e-6);
    EXPECT_GE(object.recalcTransformCount, 1);

    // Headings are not reduced.
    object.SetTurnVel(720);
    object.Move();
    // 45 + 720 * 0.5 = 405, not wrapped back to 45.
    EXPECT_FLOAT_EQ(object.GetHeading(), 405);
}

TEST_F(FreeMovingTest, HeadingDirectionUsesTheElevenDigitPi)
{
    TestMover object;
    object.SetHeading(180);
    float s = 0;
    float c = 0;
    object.GetHeadingVector(&s, &c);
    // sin(3.14159265359) = -2.0682311e-13; a closer pi would give about 1.2e-16.
    EXPECT_NEAR(s, -2.0682311e-13f, 1e-19);
    EXPECT_FLOAT_EQ(c, -1);
}

TEST_F(FreeMovingTest, FallingObjectGainsSpeedAndDropsAndNeitherAcceleratesNorTurns)
{
    // Must come before the object, which takes its gravity when constructed.
    ScopedDefaultGravity gravity(100);
    TestMover object;
    object.SetPosition(0, 10, 0);
    object.SetHeading(0);
    object.SetAcceleration(5);
    object.SetTurnVel(90);
    object.SetFalling(true);
    SetTimeStep(0.04f);
    object.Move();
    // Downward speed is positive. The speed grows first, 100 * 0.04 = 4, and the drop uses the new
    // speed: 10 - 4 * 0.04 = 9.84.
    EXPECT_NEAR(object.GetVerticalVel(), 4, 1e-5);
    EXPECT_NEAR(object.GetY(), 9.84f, 1e-5);
    EXPECT_NEAR(object.GetFallTime(), 0.04f, 1e-7);
    // On the ground this step would have added 5 * 0.04 = 0.2 to the speed and 90 * 0.04 = 3.6
    // degrees to the heading.
    EXPECT_FLOAT_EQ(object.GetForwardVel(), 0);
    EXPECT_FLOAT_EQ(object.GetHeading(), 0);
    EXPECT_NEAR(object.sphere.GetCentre().y, 9.84f, 1e-5);

    // The same value again changes nothing; a change restarts the fall.
    object.SetFalling(true);
    EXPECT_NEAR(object.GetVerticalVel(), 4, 1e-5);
    object.SetFalling(false);
    EXPECT_FLOAT_EQ(object.GetVerticalVel(), 0);
    EXPECT_FLOAT_EQ(object.GetFallTime(), 0);
}

TEST_F(FreeMovingTest, LandingBouncesAboveTheBounceStopAndEndsTheFallOtherwise)
{
    // A bounce multiplies the speed by -0.5, the default bounce factor, so 10 becomes -5. The size
    // of the speed decides, not its sign, since -10 bounces too. 2.5 still ends the fall and 3
    // bounces.
    const struct { float speed; bool bounces; float speedAfter; } kCases[] = {
        {10, true, -5}, {-10, true, 5}, {3, true, -1.5f}, {2.5f, false, 0}, {2, false, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.speed);
        TestMover object;
        object.SetFalling(true);
        SetTimeStep(0.04f);
        // Gives the object some fall time, so that the 0 expected after landing shows a real
        // reset.
        object.Fall(0.04f);
        ASSERT_GT(object.GetFallTime(), 0);
        object.SetVerticalVel(c.speed);
        object.HitGround();
        EXPECT_FLOAT_EQ(object.GetVerticalVel(), c.speedAfter);
        EXPECT_EQ(object.IsFalling(), c.bounces);
        EXPECT_FLOAT_EQ(object.GetFallTime(), 0);
        // OnHitGround comes with both outcomes, OnStopFalling just when the fall ends.
        EXPECT_EQ(object.hitGroundCount, 1);
        EXPECT_EQ(object.stopFallingCount, c.bounces ? 0 : 1);
    }
}

TEST_F(FreeMovingTest, SpeedSetWhileFallingBecomesAFullStopAfterLanding)
{
    TestMover object;
    object.SetHeading(0);
    object.SetForwardVel(1);
    object.SetAcceleration(2);
    object.SetTurnVel(10);
    object.SetFalling(true);
    // In mid-air the new value 3 is not stored. The speed stays 1 and a stop is noted for later.
    object.SetForwardVel(3);
    EXPECT_FLOAT_EQ(object.GetForwardVel(), 1);
    EXPECT_TRUE(object.IsStopOnLanding());

    // Landing alone does not stop the object. The next Move carries out the noted stop, clears the
    // note, and does so before moving, so z stays 0.
    object.SetFalling(false);
    SetTimeStep(0.04f);
    object.Move();
    EXPECT_FLOAT_EQ(object.GetForwardVel(), 0);
    EXPECT_FLOAT_EQ(object.GetAcceleration(), 0);
    EXPECT_FLOAT_EQ(object.GetTurnVel(), 0);
    EXPECT_FALSE(object.IsStopOnLanding());
    EXPECT_FLOAT_EQ(object.GetOrientation()->GetZ(), 0);
}

TEST_F(FreeMovingTest, CollisionSphereWidensWhileFallingFast)
{
    // The radius is multiplied by the overall speed: for 3 and 4 that is 5, so 2 becomes 10, and
    // for 1.5 and 2 it is 2.5, giving 5. A downward speed of 1 is too slow to widen the sphere,
    // and rising at 3 does not count.
    const struct { float vertical, forward, radius; } kCases[] = {
        {3, 4, 10}, {1, 4, 2}, {0, 4, 2}, {-3, 4, 2}, {1.5f, 2, 5}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.vertical);
        TestMover object;
        object.sphere.SetRadius(2);
        object.SetVerticalVel(c.vertical);
        object.SetForwardVel(c.forward);
        const BoundingSphere* sphere = object.GetCollisionSphere();
        ASSERT_NE(sphere, nullptr);
        EXPECT_FLOAT_EQ(sphere->GetRadius(), c.radius);
        // The widened sphere is separate from the object's own, which would otherwise grow with
        // repeated calls.
        EXPECT_FLOAT_EQ(object.sphere.GetRadius(), 2);
    }
    TestMover sphereless;
    sphereless.hasSphere = false;
    EXPECT_EQ(sphereless.GetCollisionSphere(), nullptr);
}

TEST_F(FreeMovingTest, ControllerRunsOnlyWhenThereIsOne)
{
    TestMover object;
    // Without a controller the call must simply return.
    object.RunController();
    SharedPtr<RecordingController> controller(new RecordingController);
    object.SetController(controller);
    object.RunController();
    object.RunController();
    EXPECT_EQ(controller->updated, (std::vector<FreeMovingGameObject*>{&object, &object}));
}

TEST_F(FreeMovingTest, CollisionVolumeSolidGetsItsSphereUnderTheIdentity)
{
    std::vector<std::string> log;
    TestMover object;
    object.SetCollisionVolume(SharedPtr<SolidComponent>(new ProbeNode(&log, "body")));
    EXPECT_EQ(log, std::vector<std::string>{"body:CreateBoundingSphere(0,0,0)"});
    EXPECT_EQ(object.recalcVolumeCount, 1);
    EXPECT_TRUE(object.GetCollisionSolid());
}

TEST_F(FreeMovingTest, StuckFramesCountUntilAFrameIsNotStuck)
{
    TestMover object;
    object.CountStuckFrame(true);
    object.CountStuckFrame(true);
    EXPECT_EQ(object.GetStuckCount(), 2);
    // One free frame sets the count straight back to 0 instead of lowering it by one.
    object.CountStuckFrame(false);
    EXPECT_EQ(object.GetStuckCount(), 0);
}

// Level 3 with an empty room 0, a mover (id 5) at the origin and
// neighbours whose collision volumes are floors at heights of their own.
class FreeMovingNeighboursTest : public FreeMovingTest {
protected:
    void SetUp() override
    {
        FreeMovingTest::SetUp();
        m_level.SetId(3);
        m_level.AddRoom(SharedPtr<Room>(new Room(0)));
        m_mover = SharedPtr<TestMover>(new TestMover(5));
        m_level.AddGameObject(m_mover);
    }
    // A neighbour touching the mover's sphere (or at x when given), lending
    // a floor at the height.
    SharedPtr<TestVisibleObject> AddNeighbour(int id, float height, float x = 1.5f)
    {
        SharedPtr<TestVisibleObject> neighbour(new TestVisibleObject(id));
        neighbour->PlaceAt(x, 0, 0);
        AddFloorSquare(neighbour->CollisionVolume(), -10, 10, -10, 10, height);
        m_level.AddGameObject(neighbour);
        return neighbour;
    }
    // The heights of the gathered floors under (0, 0), in list order.
    std::vector<float> Heights()
    {
        std::vector<float> heights;
        const HeightWallSet* all = m_mover->GetHeights();
        // A floor square is stored as two polygons of the same height, so steps of 2 read each
        // square once.
        for (int i = 0; i < all->GetNumHeightPolys(); i += 2)
            heights.push_back(all->GetHeightPoly(i).GetY(0, 0));
        return heights;
    }

    Level m_level;
    SharedPtr<TestMover> m_mover;
};

TEST_F(FreeMovingNeighboursTest, TouchingNeighboursLendTheirVolumesInIdOrder)
{
    // Added in the order 9, 7 so that the expected 7, 9 can only come from sorting by id.
    AddNeighbour(9, 9);
    AddNeighbour(7, 7);
    AddNeighbour(2, 2, 5);   // too far away to touch
    // The objects from here on each lack one requirement: this one is not a visible object, the
    // next has no volume and the last has no sphere.
    SharedPtr<TestGameObject> invisible(new TestGameObject(3));
    invisible->hasSphere = true;
    m_level.AddGameObject(invisible);
    SharedPtr<TestVisibleObject> volumeless = AddNeighbour(4, 4);
    volumeless->hasCollisionVolume = false;
    SharedPtr<TestVisibleObject> sphereless = AddNeighbour(6, 6);
    sphereless->hasSphere = false;
    // The mover's own floor at 5 must not turn up among its neighbours' floors.
    AddFloorSquare(m_mover->CollisionVolume(), -10, 10, -10, 10, 5);

    m_mover->RefreshHeights();
    EXPECT_EQ(Heights(), (std::vector<float>{7, 9}));
    EXPECT_EQ(m_mover->recalcVolumeCount, 1);
}

TEST_F(FreeMovingNeighboursTest, NeighboursInStatesNineFiveAndTwoLendNothing)
{
    // One neighbour goes through all the states, and state 10 at the end shows that it can lend
    // again after being refused.
    const struct { int state; bool lends; } kCases[] = {{0, true}, {9, false}, {5, false}, {2, false}, {10, true}};
    SharedPtr<TestVisibleObject> neighbour = AddNeighbour(8, 8);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.state);
        neighbour->SetState(c.state);
        m_mover->RefreshHeights();
        EXPECT_EQ(Heights(), c.lends ? std::vector<float>{8} : std::vector<float>{});
    }
}

TEST_F(FreeMovingNeighboursTest, VolumesAreGatheredAgainEvenWhenTheMoverStoodStill)
{
    SharedPtr<TestVisibleObject> neighbour = AddNeighbour(8, 8);
    m_mover->RefreshHeights();
    ASSERT_EQ(Heights(), std::vector<float>{8});

    // The room's part is kept while unmoved and heads the list.
    HeightWallSet own;
    AddFloorSquare(own, -10, 10, -10, 10, 1);
    m_mover->AddHeights(own);
    neighbour->PlaceAt(1.5f, 0, 0);
    AddFloorSquare(neighbour->CollisionVolume(), -10, 10, -10, 10, 3);
    m_mover->RefreshHeights();
    // 8 appears once although it was gathered before: the neighbours' part is dropped and rebuilt
    // at each refresh, while the room's floor at 1 stays.
    EXPECT_EQ(Heights(), (std::vector<float>{1, 8, 3}));
    EXPECT_EQ(m_mover->recalcVolumeCount, 2);
}

TEST_F(FreeMovingNeighboursTest, FastFallReachesNeighboursFurtherAway)
{
    AddNeighbour(8, 8, 3.5f);
    m_mover->RefreshHeights();
    EXPECT_EQ(Heights(), std::vector<float>{});
    // Comes before the vertical speed because a change of falling resets that speed to 0. The
    // forward speed given during the fall does not take effect, so the fall alone widens the
    // sphere from radius 1 to 1 * 3 = 3, enough to touch the neighbour at x = 3.5.
    m_mover->SetFalling(true);
    m_mover->SetVerticalVel(3);
    m_mover->SetForwardVel(4);
    m_mover->RefreshHeights();
    EXPECT_EQ(Heights(), std::vector<float>{8});
}

TEST_F(FreeMovingNeighboursTest, NothingIsGatheredOutsideALevel)
{
    AddNeighbour(8, 8);
    m_mover->SetLevel(nullptr);
    m_mover->RefreshHeights();
    EXPECT_EQ(Heights(), std::vector<float>{});
    // The refresh returns before it recalculates the mover's volume.
    EXPECT_EQ(m_mover->recalcVolumeCount, 0);
}

}
}
