#include "world/objects/Controller.h"

#include "engine/core/LoadStep.h"
#include "engine/core/SingleEngine.h"
#include "world/objects/FreeMovingGameObject.h"
#include "foundation/math/WallPoly.h"
#include "tests/support/RecordingState.h"
#include "tests/support/TestVisibleObject.h"
#include "tests/support/WorldTestConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Tovu {
namespace {

// A free-moving object whose bounding sphere (radius 1) follows its
// position; the floors and walls are put straight into its gathered set.
class Mover : public FreeMovingGameObject {
public:
    void Draw() override {}
    const BoundingSphere* GetBoundingSphere() override { return &sphere; }
    void RecalcTransform(const Matrix&) override { sphere.SetCentre(m_orientation.GetVertex()); }
    const char* GetTypeName() override { return "test_mover"; }
    bool Save(File*) override { return true; }
    void RecalcCollisionVolume() override {}

    void SetPosition(float x, float y, float z)
    {
        Orientation placed;
        placed.SetVertex(VertexBase(x, y, z));
        SetOrientation(placed);
    }
    float X() { return GetOrientation()->GetX(); }
    float Z() { return GetOrientation()->GetZ(); }
    // Level ground at height y under the whole test area.
    void AddFloor(float y) { AddFloorSquare(*GetHeights(), -40, 40, -40, 40, y); }
    // A large vertical wall through (px, pz) facing along the ground-plane
    // unit normal (nx, nz).
    void AddWall(float px, float pz, float nx, float nz)
    {
        const VertexBase centre(px, 0, pz);
        const VertexBase along(nz, 0, -nx);
        const VertexBase up(0, 1, 0);
        WallPoly wall;
        wall.SetVertex(centre - along * 10 - up * 10, 0);
        wall.SetVertex(centre + along * 10 - up * 10, 1);
        wall.SetVertex(centre + up * 20, 2);
        GetHeights()->AddPoly(wall);
    }
    // A large ceiling at height y, facing down.
    void AddCeiling(float y)
    {
        WallPoly ceiling;
        ceiling.SetVertex(VertexBase(-40, y, -40), 0);
        ceiling.SetVertex(VertexBase(40, y, -40), 1);
        ceiling.SetVertex(VertexBase(-40, y, 40), 2);
        GetHeights()->AddPoly(ceiling);
    }
    // Moving along the heading at the speed (set before any fall starts).
    void Go(float heading, float speed)
    {
        SetHeading(heading);
        SetForwardVel(speed);
    }

    BoundingSphere sphere{0, 0, 0, 1};
};

// A fresh engine with the built-in configuration, whose time step the tests
// choose (up to 1 second).
class ControllerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadWorldTestConfig(m_engine));
        Controller::LoadSettings();
    }
    void SetTimeStep(float step) { m_engine->SetTime(m_engine->GetElapsedTime() + step); }

    FreshEngine m_engine;
    CharacterControl m_control;
};

TEST_F(ControllerTest, WallsPushTheCharacterBackAlongTheirNormal)
{
    // A wall facing -x at x = 1.05: a sphere of radius 1 at the origin just
    // clears it. The time step is 0.1.
    const struct {
        const char* name;
        float startX;
        float heading;
        float speed;
        bool falling;
        float x;
        float z;
    } kCases[] = {
        // 0.1 straight in: back by max(0.04, 0.1 * 1.05) = 0.105.
        {"straight in", 0, 90, 1, false, -0.005f, 0},
        // Parallel to the wall while overlapping it: approach 0, still the
        // least push of 0.04, or 0.4 while falling.
        {"parallel", 0.06f, 0, 1, false, 0.02f, 0.1f},
        {"parallel falling", 0.06f, 0, 1, true, -0.34f, 0.1f},
        // Moving away from the overlapped wall: no push.
        {"away", 0.5f, 270, 1, false, 0.4f, 0},
    };
    SetTimeStep(0.1f);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Mover object;
        object.SetPosition(c.startX, 0, 0);
        object.AddWall(1.05f, 0, -1, 0);
        object.Go(c.heading, c.speed);
        if (c.falling) {
            object.SetFalling(true);
            object.SetLandingHeight(-1000);
        } else {
            object.AddFloor(0);
        }
        m_control.CollideWithWalls(&object, 1.6f);
        EXPECT_NEAR(object.X(), c.x, 1e-5);
        EXPECT_NEAR(object.Z(), c.z, 1e-5);
        EXPECT_EQ(object.IsFalling(), c.falling);
    }
}

TEST_F(ControllerTest, TwoWallsPushInPlaneOrderTheSecondFromTheFirstsResult)
{
    // Into a corner of a wall facing -x and one facing (-0.6, -0.8), moving
    // (0.1, 0.1). The -x wall sorts first: back by 0.105 to (-0.005, 0.1);
    // from there 0.077 went into the other wall: back by 0.08085 along
    // (-0.6, -0.8). The other order would end at (-0.0282, -0.0176).
    SetTimeStep(0.1f);
    Mover object;
    object.AddFloor(0);
    object.AddWall(0.63f, 0.84f, -0.6f, -0.8f);
    object.AddWall(1.05f, 0, -1, 0);
    object.Go(45, 1.41421356f);
    m_control.Update(&object);
    EXPECT_NEAR(object.X(), -0.05351f, 1e-4);
    EXPECT_NEAR(object.Z(), 0.03532f, 1e-4);
}

TEST_F(ControllerTest, RisingIntoACeilingStopsEveryPushForTheFrame)
{
    // Lifted onto a floor 0.5 up while walking into a wall, under a ceiling
    // at 1.3 that the lifted sphere reaches.
    SetTimeStep(0.1f);
    const struct {
        bool ceiling;
        float x;
    } kCases[] = {{false, -0.005f}, {true, 0.1f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.ceiling);
        Mover object;
        object.AddFloor(0.5f);
        object.AddWall(1.05f, 0, -1, 0);
        if (c.ceiling)
            object.AddCeiling(1.3f);
        object.Go(90, 1);
        m_control.CollideWithWalls(&object, 1.6f);
        EXPECT_FLOAT_EQ(object.GetY(), 0.5f);
        EXPECT_NEAR(object.X(), c.x, 1e-5);
    }
}

TEST_F(ControllerTest, RestingCharacterStepsOntoFloorsInTheBandAndFallsOtherwise)
{
    // Time step 0.1; at rest the band reaches 1 up and down.
    const struct {
        float startY;
        float floorY;
        float y;
        bool falling;
        float verticalVel;
    } kCases[] = {
        // Down 0.5: on the floor at once, with the step's speed (0 - 0.5) / 0.1.
        {0.5f, 0, 0, false, -5},
        // A floor 0.5 above: lifted onto it.
        {0, 0.5f, 0.5f, false, 5},
        // Within 0.001 of the floor: left where it is.
        {0.0005f, 0, 0.0005f, false, 0},
        // 1.5 above: outside the band, so the floor counts as -1000.
        {1.5f, 0, 1.5f, true, 0},
    };
    SetTimeStep(0.1f);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.startY);
        Mover object;
        object.SetPosition(0, c.startY, 0);
        object.AddFloor(c.floorY);
        m_control.Update(&object);
        EXPECT_FLOAT_EQ(object.GetY(), c.y);
        EXPECT_EQ(object.IsFalling(), c.falling);
        EXPECT_NEAR(object.GetVerticalVel(), c.verticalVel, 1e-4);
        if (c.falling) {
            EXPECT_FLOAT_EQ(object.GetLandingHeight(), -1000);
            EXPECT_FLOAT_EQ(object.GetFallStartHeight(), 1.5f);
        }
    }
}

TEST_F(ControllerTest, CharacterFallingFromOneAndAHalfLandsOnTheFloor)
{
    // The first frame starts the fall. Gravity 3 at 0.1 a frame then drops
    // 0.03, 0.06, ...: nine frames of falling reach 0.15, the tenth ends at
    // -0.15, under the floor at 0, and puts the character onto it.
    SetTimeStep(0.1f);
    Mover object;
    object.SetPosition(0, 1.5f, 0);
    object.AddFloor(0);
    m_control.Update(&object);
    ASSERT_TRUE(object.IsFalling());
    for (int frame = 1; frame <= 9; ++frame)
        m_control.Update(&object);
    EXPECT_NEAR(object.GetY(), 0.15f, 1e-5);
    EXPECT_FLOAT_EQ(object.GetLandingHeight(), -1000);
    m_control.Update(&object);
    EXPECT_FLOAT_EQ(object.GetY(), 0);
    int frames = 0;
    while (object.IsFalling() && frames < 100) {
        m_control.Update(&object);
        ++frames;
    }
    EXPECT_FALSE(object.IsFalling());
    EXPECT_FLOAT_EQ(object.GetY(), 0);
}

TEST_F(ControllerTest, AStepsSpeedLastsOneFrame)
{
    // Stepping down 0.5 leaves the speed -5, which widens the next frame's
    // band to 1.25; a frame on the same floor without a step clears it, so
    // the band and the collision sphere are back to their resting size.
    SetTimeStep(0.1f);
    Mover object;
    object.SetPosition(0, 0.5f, 0);
    object.AddFloor(0);
    m_control.Update(&object);
    ASSERT_FLOAT_EQ(object.GetVerticalVel(), -5);
    m_control.Update(&object);
    EXPECT_EQ(object.GetVerticalVel(), 0);
    EXPECT_FLOAT_EQ(object.GetCollisionSphere()->GetRadius(), 1);

    // The widened band of the frame after the step still reaches a floor
    // 1.2 above.
    Mover lifted;
    lifted.SetPosition(0, 0.5f, 0);
    lifted.AddFloor(0);
    m_control.Update(&lifted);
    lifted.AddFloor(1.2f);
    m_control.Update(&lifted);
    EXPECT_FLOAT_EQ(lifted.GetY(), 1.2f);
}

TEST_F(ControllerTest, FrameWithoutTimeMovesNothingAndGivesNoSpeed)
{
    SetTimeStep(0);
    Mover walking;
    walking.AddFloor(0);
    walking.AddWall(1.05f, 0, -1, 0);
    walking.Go(90, 1);
    m_control.Update(&walking);
    EXPECT_EQ(walking.X(), 0);
    EXPECT_EQ(walking.GetY(), 0);
    EXPECT_EQ(walking.Z(), 0);
    EXPECT_FALSE(walking.IsFalling());
    EXPECT_EQ(walking.GetVerticalVel(), 0);

    // A step still happens, but its speed would be infinite.
    Mover stepping;
    stepping.SetPosition(0, 0.5f, 0);
    stepping.AddFloor(0);
    m_control.Update(&stepping);
    EXPECT_FLOAT_EQ(stepping.GetY(), 0);
    EXPECT_EQ(stepping.GetVerticalVel(), 0);
    EXPECT_FLOAT_EQ(stepping.GetCollisionSphere()->GetRadius(), 1);
}

TEST_F(ControllerTest, CharacterIsKeptInsideThePlayArea)
{
    const struct {
        float x;
        float z;
        float clampedX;
        float clampedZ;
    } kCases[] = {
        {25, 0, 19, 0},
        {-25, 15, -19, 12},
        {0, -30, 0, -19},
        {18, 11, 18, 11},
    };
    SetTimeStep(0.1f);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.x);
        Mover object;
        object.SetPosition(c.x, 0, c.z);
        object.AddFloor(0);
        m_control.Update(&object);
        EXPECT_FLOAT_EQ(object.X(), c.clampedX);
        EXPECT_FLOAT_EQ(object.Z(), c.clampedZ);
    }
}

TEST_F(ControllerTest, CharacterStandingInsideAWallIsPushedOutToTouchIt)
{
    // 0.55 from the wall with radius 1: out by 0.45.
    SetTimeStep(0.1f);
    Mover object;
    object.SetPosition(0.5f, 0, 0);
    object.AddFloor(0);
    object.AddWall(1.05f, 0, -1, 0);
    m_control.Update(&object);
    EXPECT_NEAR(object.X(), 0.05f, 1e-5);
    EXPECT_FLOAT_EQ(object.Z(), 0);
}

TEST_F(ControllerTest, FallDownControllerOnlyMovesFallingObjects)
{
    FallDownController control;
    SetTimeStep(0.1f);
    Mover resting;
    resting.SetPosition(0, 0.5f, 0);
    resting.AddFloor(0);
    control.Update(&resting);
    EXPECT_FLOAT_EQ(resting.GetY(), 0.5f);
    EXPECT_FALSE(resting.IsFalling());

    // Drops 0.03, then 0.06 to -0.04, under the floor: lands at 0 slowly
    // enough (0.6) to stay.
    Mover falling;
    falling.SetPosition(0, 0.05f, 0);
    falling.AddFloor(0);
    falling.SetFalling(true);
    control.Update(&falling);
    EXPECT_NEAR(falling.GetY(), 0.02f, 1e-6);
    control.Update(&falling);
    EXPECT_FLOAT_EQ(falling.GetY(), 0);
    EXPECT_FALSE(falling.IsFalling());
    // The landing's speed does not stay with the resting object.
    control.Update(&falling);
    EXPECT_EQ(falling.GetVerticalVel(), 0);
}

TEST_F(ControllerTest, PushBackAndTurnReflectsTheRotationAboutTheWall)
{
    const struct {
        float nx;
        float nz;
        float yRot;
        float newX;
        float newZ;
        float outX;
        float outZ;
        float turned;
    } kCases[] = {
        // Facing 170 into a wall facing +z: h = -10, diff = 350, -10 - 700
        // = -710, which is -350 (the direction 10) once reduced.
        {0, 1, 170, 0, -0.1f, 0, 0.005f, -350},
        // Facing 240 into a wall facing +x: h = 60, diff = 330, 60 - 660 =
        // -600, reduced -240 (the direction 120).
        {1, 0, 240, -0.1f, 0, 0.005f, 0, -240},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.yRot);
        Mover object;
        Orientation placed;
        placed.SetYRot(c.yRot);
        object.SetOrientation(placed);
        object.AddWall(0, 0, c.nx, c.nz);
        const WallPoly& wall = object.GetHeights()->GetWallPoly(0);
        float outX = 0;
        float outZ = 0;
        m_control.PushBackAndTurn(&object, &wall, 0, 0, c.newX, c.newZ, &outX, &outZ);
        EXPECT_NEAR(outX, c.outX, 1e-5);
        EXPECT_NEAR(outZ, c.outZ, 1e-5);
        EXPECT_NEAR(object.GetOrientation()->GetYRot(), c.turned, 1e-3);
        EXPECT_EQ(object.X(), 0);
        EXPECT_EQ(object.Z(), 0);
    }
}

TEST_F(ControllerTest, HitsWallOnlyForASphereRunningIntoAWall)
{
    Mover object;
    object.AddWall(1.05f, 0, -1, 0);
    const BoundingSphere start(0, 0, 0, 1);
    const BoundingSphere into(0.1f, 0, 0, 1);
    const BoundingSphere back(-0.1f, 0, 0, 1);
    EXPECT_TRUE(m_control.HitsWall(&object, &start, &into));
    EXPECT_FALSE(m_control.HitsWall(&object, &start, &back));
    EXPECT_FALSE(m_control.HitsWall(&object, nullptr, &into));
}

TEST_F(ControllerTest, LoadingReadsTheSettingsFromTheConfiguration)
{
    ASSERT_EQ(GetLoadStepHooks().loadControllerSettings, &Controller::LoadSettings);
    // A least push of 0.5 for the parallel walk along the wall.
    m_engine->SetConfigValue("smallest_reverse_dist", "0.5");
    GetLoadStepHooks().loadControllerSettings();
    SetTimeStep(0.1f);
    Mover object;
    object.SetPosition(0.06f, 0, 0);
    object.AddFloor(0);
    object.AddWall(1.05f, 0, -1, 0);
    object.Go(0, 1);
    m_control.Update(&object);
    m_engine->SetConfigValue("smallest_reverse_dist", "0.04");
    Controller::LoadSettings();
    EXPECT_NEAR(object.X(), -0.44f, 1e-5);
}

}
}
