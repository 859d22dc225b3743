#include "world/behaviours/AvoidBehaviourBase.h"

#include "engine/core/SingleEngine.h"
#include "world/objects/Npc.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Orientation.h"
#include "foundation/math/WallPoly.h"
#include "tests/support/RecordingState.h"
#include "tests/support/StrictWeakOrder.h"
#include "tests/support/WorldTestConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// Writes each hook it receives into a log; the check interval is the
// base's own.
class ProbeAvoider : public AvoidBehaviourBase {
public:
    void OnWallAhead() override { log.push_back("WallAhead"); }
    void OnAvoidTimeUp() override { log.push_back("AvoidTimeUp"); }
    void OnWayClear() override { log.push_back("WayClear"); }

    std::vector<std::string> log;
};

// The ground-plane direction along a vertical wall facing (nx, nz).
VertexBase Along(float nx, float nz) { return VertexBase(nz, 0, -nx); }

// A vertical rectangle through (px, pz), 20 wide, from yBottom to yTop,
// facing along the ground-plane unit normal (nx, nz): two triangles.
void AddPanel(HeightWallSet& set, float px, float pz, float nx, float nz, float yBottom, float yTop)
{
    const VertexBase a = Along(nx, nz) * 10;
    const VertexBase c(px, 0, pz);
    const VertexBase bottom(0, yBottom, 0);
    const VertexBase top(0, yTop, 0);
    const VertexBase corners[4] = {c - a + bottom, c + a + bottom, c + a + top, c - a + top};
    const int triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const auto& t : triangles) {
        WallPoly poly;
        for (int i = 0; i < 3; ++i)
            poly.SetVertex(corners[t[i]], i);
        set.AddPoly(poly);
    }
}

// A wall triangle facing (nx, nz) whose centroid is (cx, cy, cz): 20 wide at
// its foot, 10 below the centroid, its tip 20 above it.
WallPoly WallAt(float cx, float cy, float cz, float nx, float nz)
{
    const VertexBase a = Along(nx, nz) * 10;
    const VertexBase c(cx, cy, cz);
    const VertexBase up(0, 1, 0);
    WallPoly wall;
    wall.SetVertex(c - a - up * 10, 0);
    wall.SetVertex(c + a - up * 10, 1);
    wall.SetVertex(c + up * 20, 2);
    return wall;
}

// A fresh engine with the built-in configuration ("avoid-look-height" 0.5)
// whose time step the tests choose (up to 1 second), and an NPC whose
// gathered walls the tests fill directly. Checks do not move the NPC, so it
// needs no mesh.
class AvoidBehaviourBaseTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadWorldTestConfig(m_engine));
        m_avoider.SetNpc(&m_npc);
    }
    void Place(float x, float y, float z, float heading)
    {
        Orientation placed;
        placed.SetVertex(VertexBase(x, y, z));
        m_npc.SetOrientation(placed);
        m_npc.SetHeading(heading);
    }
    void CheckAfter(AvoidBehaviourBase& avoider, float step)
    {
        m_engine->SetTime(m_engine->GetElapsedTime() + step);
        ASSERT_FLOAT_EQ(m_engine->GetDeltaTime(), step);
        avoider.CheckForWalls();
    }
    HeightWallSet& Walls() { return *m_npc.GetHeights(); }

    FreshEngine m_engine;
    Npc m_npc;
    ProbeAvoider m_avoider;
};

TEST_F(AvoidBehaviourBaseTest, StartsClearWithTheBuiltInReachAndAOneSecondInterval)
{
    const AvoidBehaviourBase plain;
    EXPECT_EQ(plain.GetNpc(), nullptr);
    EXPECT_FALSE(plain.GetTarget());
    EXPECT_FLOAT_EQ(plain.GetLookAheadDistance(), 4.0f);
    EXPECT_FLOAT_EQ(plain.GetProbeRadius(), 1.0f);
    EXPECT_FALSE(plain.IsAvoiding());
    EXPECT_FLOAT_EQ(plain.GetAvoidTime(), 0.0f);
    EXPECT_FLOAT_EQ(plain.GetCheckInterval(), 1.0f);
    EXPECT_FLOAT_EQ(plain.GetWall().GetD(), 0.0f);
    EXPECT_FLOAT_EQ(plain.GetWall().GetCentroid().Length(), 0.0f);
}

TEST_F(AvoidBehaviourBaseTest, ProbeReachesTheLookAheadDistanceAndRadiusAlongTheHeadingAtLookHeight)
{
    // The probe: a sphere of radius 1 from the NPC's position raised by 0.5
    // to 4 ahead along the heading (0 along +z, 90 along +x, 180 along -z).
    // It spans heights -0.5 to 1.5 above the NPC.
    const struct {
        const char* name;
        float x, y, z, heading;
        float px, pz, nx, nz, yBottom, yTop;
        bool isHit;
    } kCases[] = {
        {"wall 3 ahead", 0, 0, 0, 0, 0, 3, 0, -1, -10, 10, true},
        {"wall touched by the end sphere", 0, 0, 0, 0, 0, 4.9f, 0, -1, -10, 10, true},
        {"wall beyond reach plus radius", 0, 0, 0, 0, 0, 5.2f, 0, -1, -10, 10, false},
        {"wall behind beyond the radius", 0, 0, 0, 0, 0, -1.5f, 0, 1, -10, 10, false},
        {"heading 90, wall 3 along +x", 0, 0, 0, 90, 3, 0, -1, 0, -10, 10, true},
        {"heading 90, wall 3 along +z", 0, 0, 0, 90, 0, 3, 0, -1, -10, 10, false},
        {"kerb below the raised probe", 0, 0, 0, 0, 0, 3, 0, -1, -10, -0.7f, false},
        {"kerb reaching the raised probe", 0, 0, 0, 0, 0, 3, 0, -1, -10, -0.3f, true},
        {"overhang above the raised probe", 0, 0, 0, 0, 0, 3, 0, -1, 1.7f, 10, false},
        {"overhang reaching the raised probe", 0, 0, 0, 0, 0, 3, 0, -1, 1.3f, 10, true},
        {"NPC at (10, 2, -5), heading 180", 10, 2, -5, 180, 10, -8, 0, 1, -10, 10, true},
        {"NPC at (10, 2, -5), heading 180, wall behind", 10, 2, -5, 180, 10, -2, 0, -1, -10, 10, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ProbeAvoider avoider;
        avoider.SetNpc(&m_npc);
        Walls().Clear();
        Place(c.x, c.y, c.z, c.heading);
        AddPanel(Walls(), c.px, c.pz, c.nx, c.nz, c.y + c.yBottom, c.y + c.yTop);
        CheckAfter(avoider, 0.1f);
        EXPECT_EQ(avoider.IsAvoiding(), c.isHit);
        EXPECT_EQ(avoider.log, c.isHit ? std::vector<std::string>{"WallAhead"} : std::vector<std::string>{});
    }
}

TEST_F(AvoidBehaviourBaseTest, KeepsTheHitWallWhoseCentroidIsFarthestFromTheNpc)
{
    // Walls facing the NPC at the origin, which heads along +z. Centroid
    // distances: 3, 4.5, and sqrt(2² + 5²) = 5.39 for the wall 2 ahead
    // whose centroid is 5 up. A wall behind is not hit and does not count.
    const struct {
        const char* name;
        std::vector<WallPoly> walls;
        float farthestY, farthestZ;
    } kCases[] = {
        {"one wall", {WallAt(0, 0, 3, 0, -1)}, 0, 3},
        {"farthest along the heading",
         {WallAt(0, 0, 3, 0, -1), WallAt(0, 0, 4.5f, 0, -1), WallAt(0, 0, 2, 0, -1)}, 0, 4.5f},
        {"farthest by its height",
         {WallAt(0, 0, 3, 0, -1), WallAt(0, 5, 2, 0, -1), WallAt(0, 0, 4.5f, 0, -1)}, 5, 2},
        {"a farther wall behind is not hit", {WallAt(0, 0, 3, 0, -1), WallAt(0, 0, -20, 0, 1)}, 0, 3},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Walls().Clear();
        Place(0, 0, 0, 0);
        for (const WallPoly& wall : c.walls)
            Walls().AddPoly(wall);
        CheckAfter(m_avoider, 0.1f);
        ASSERT_TRUE(m_avoider.IsAvoiding());
        const VertexBase kept = m_avoider.GetWall().GetCentroid();
        EXPECT_NEAR(kept.x, 0, 1e-4);
        EXPECT_NEAR(kept.y, c.farthestY, 1e-4);
        EXPECT_NEAR(kept.z, c.farthestZ, 1e-4);
        EXPECT_NEAR(m_avoider.GetWall().GetC(), -1, 1e-4);
    }
}

TEST_F(AvoidBehaviourBaseTest, HooksComeInOrderAndTheAvoidTimeCountsOnlyWithWallsAhead)
{
    // The check interval is 1 second. The avoid time keeps its value over a
    // clear spell and must pass the interval, not reach it.
    struct Step {
        bool hasWall;
        std::vector<std::string> hooks;
        float avoidTime;
        bool isAvoiding;
    };
    const struct {
        const char* name;
        float dt;
        std::vector<Step> steps;
    } kCases[] = {
        {"time step 0.4",
         0.4f,
         {{true, {"WallAhead"}, 0.4f, true},
          {true, {"WallAhead"}, 0.8f, true},
          {false, {"WayClear"}, 0.8f, false},
          {false, {}, 0.8f, false},
          {true, {"AvoidTimeUp", "WallAhead"}, 0, true},
          {true, {"WallAhead"}, 0.4f, true},
          {false, {"WayClear"}, 0.4f, false}}},
        {"time step 0.5",
         0.5f,
         {{true, {"WallAhead"}, 0.5f, true},
          {true, {"WallAhead"}, 1.0f, true},
          {true, {"AvoidTimeUp", "WallAhead"}, 0, true},
          {true, {"WallAhead"}, 0.5f, true}}},
        {"clear from the start", 0.4f, {{false, {}, 0, false}, {false, {}, 0, false}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ProbeAvoider avoider;
        avoider.SetNpc(&m_npc);
        Place(0, 0, 0, 0);
        int index = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE("check " + std::to_string(++index));
            Walls().Clear();
            if (step.hasWall)
                AddPanel(Walls(), 0, 3, 0, -1, -10, 10);
            avoider.log.clear();
            CheckAfter(avoider, c.dt);
            EXPECT_EQ(avoider.log, step.hooks);
            EXPECT_NEAR(avoider.GetAvoidTime(), step.avoidTime, 1e-5);
            EXPECT_EQ(avoider.IsAvoiding(), step.isAvoiding);
        }
    }
}

TEST_F(AvoidBehaviourBaseTest, WithoutAnNpcACheckDoesNothing)
{
    Place(0, 0, 0, 0);
    AddPanel(Walls(), 0, 3, 0, -1, -10, 10);
    ProbeAvoider unattached;
    CheckAfter(unattached, 0.1f);
    EXPECT_TRUE(unattached.log.empty());
    EXPECT_FALSE(unattached.IsAvoiding());
}

TEST(NearestWallSorter, RanksTheFartherCentroidFirstMeasuredInThreeDimensions)
{
    // From (0, 10, 0): the centroid (0, 0, 5) lies sqrt(125) = 11.18 away,
    // (0, 9, 7) sqrt(50) = 7.07 away, though it is farther on the ground.
    const WallPoly low = WallAt(0, 0, 5, 0, -1);
    const WallPoly high = WallAt(0, 9, 7, 0, -1);
    const NearestWallSorter fromAbove(0, 10, 0);
    EXPECT_TRUE(fromAbove(low, high));
    EXPECT_FALSE(fromAbove(high, low));
    EXPECT_FALSE(fromAbove(low, low));

    const NearestWallSorter fromGround(VertexBase(0, 0, 0));
    EXPECT_TRUE(fromGround(high, low));
    EXPECT_FALSE(fromGround(low, high));
}

TEST(NearestWallSorter, IsAStrictWeakOrderThatPutsTheFarthestFirst)
{
    // Centroid distances from (1, 0, 1): 2, 5, 2 (a tie), 8 and 1.
    std::vector<WallPoly> walls = {WallAt(3, 0, 1, -1, 0), WallAt(1, 0, 6, 0, -1), WallAt(1, 0, -1, 0, 1),
                                   WallAt(1, 0, 9, 0, -1), WallAt(0, 0, 1, 1, 0)};
    const NearestWallSorter sorter(1, 0, 1);
    ExpectStrictWeakOrder(walls, sorter);
    std::nth_element(walls.begin(), walls.begin(), walls.end(), sorter);
    EXPECT_NEAR(walls.front().GetCentroid().z, 9, 1e-4);
}

}
}
