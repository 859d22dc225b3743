/*
 * Checks a room that is read from a text file naming a lighting file and a composite scene,
 * followed by an indoors flag and a fog density. The fixture writes small versions of those files,
 * and its Load writes the room file itself and keeps what was printed. From there the tests look
 * at the values read, the collision polygons, the renderer calls and the visibility graphs the
 * room caches. Reading goes in file order, so a failure leaves the earlier values in place.
 */
#include "world/levels/Room.h"

#include "world/levels/VisibilityGraph.h"
#include "foundation/math/HeightWallSet.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// A light set whose values show where each of them went.
const char* const kLightLines =
    "0.1\n0.2\n0.3\n1\n"
    "0\n1\n0\n"
    "0.05\n0.06\n0.07\n1\n"
    "0.5\n0.6\n0.7\n1\n"
    "0.25\n0.35\n0.45\n1\n";
// What the renderer is handed for it: the colours' red, green and blue,
// then the direction.
const char* const kLightDrawn = "DrawLighting(0.1,0.2,0.3,0.05,0.06,0.07,0.5,0.6,0.7,0.25,0.35,0.45,0,1,0)";

// Holds the scene files and the renderer's call log through m_files, so each test starts with the
// same light set, floor and composite scene.
class RoomTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_files.Write("room.lite", DataFile(kLightLines));
        m_files.Write("floor.leaf", LeafLines("4\n", 2, FloorSquare(), false, 1, 1));
        // The floor square moved 2 to the right.
        m_files.Write("yard.comp", DataFile("1\nfloor.leaf\n2\n0\n0\n0\n0\n0\n"));
    }

    // Loads the room file with the lines as "test.room"; what was printed
    // goes to m_printed.
    bool Load(Room& room, const std::string& lines)
    {
        // The same file name is written each time, so one test can load several different records
        // in turn.
        m_files.Write("test.room", DataFile(lines));
        bool isLoaded = false;
        m_printed = Printed([&] { isLoaded = room.Load("test.room"); });
        return isLoaded;
    }

    SolidFiles m_files;
    std::string m_printed;
};

TEST_F(RoomTest, IndoorsValueOneIsTheOnlyOutdoorRoom)
{
    // Any value other than 1 means indoors, which 2 shows as well as 0.
    const struct { const char* value; bool isIndoors; } kCases[] = {{"1", false}, {"0", true}, {"2", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.value);
        Room room(3);
        // The comment line between the values shows that the reader skips comments inside the
        // record.
        ASSERT_TRUE(Load(room, std::string("room.lite\nyard.comp\n// Indoors\n") + c.value + "\n0.25\n"));
        EXPECT_EQ(m_printed, "");
        EXPECT_EQ(room.IsIndoors(), c.isIndoors);
        EXPECT_FLOAT_EQ(room.GetFogDensity(), 0.25f);
        // 0.6 is the green of the third colour in kLightLines, so the lighting file was really
        // read and its values went to the right places.
        EXPECT_FLOAT_EQ(room.GetLighting().diffuse[1], 0.6f);
        ASSERT_TRUE(room.GetScenery());
    }
}

TEST_F(RoomTest, SceneryStandsAtTheOriginWithItsCollisionPolygons)
{
    Room room(0);
    ASSERT_TRUE(Load(room, "room.lite\nyard.comp\n1\n0\n"));
    HeightWallSet set;
    // The sphere is centred over the floor after its move by 2 in x, and its polygons are found at
    // world coordinates without any further transform.
    BoundingSphere sphere(2.5f, 0, 0.5f, 1);
    room.GetCollisionPolys(&set, &sphere);
    EXPECT_EQ(set.GetNumHeightPolys(), 2);
    // Starts below the floor, so the 0 checked later can only come from GetMaxHeight.
    float height = -1;
    EXPECT_TRUE(set.GetMaxHeight(2.5f, 0.5f, height));
    EXPECT_FLOAT_EQ(height, 0);
    // Nothing where the square would be if the scenery were not placed.
    HeightWallSet away;
    // This sphere ends at x 0.7, short of the moved floor but on the spot where it lay in its own
    // file.
    BoundingSphere before(0.5f, 0, 0.5f, 0.2f);
    room.GetCollisionPolys(&away, &before);
    EXPECT_EQ(away.GetNumHeightPolys(), 0);
}

TEST_F(RoomTest, CollisionSizeCountsEveryPartOfTheSceneryFarOrNear)
{
    // The floor square twice, the second 40 to the left, far from the first.
    m_files.Write("two.comp", DataFile("2\nfloor.leaf\n2\n0\n0\n0\n0\n0\nfloor.leaf\n-40\n0\n0\n0\n0\n0\n"));
    Room room(0);
    ASSERT_TRUE(Load(room, "room.lite\ntwo.comp\n1\n0\n"));
    // The floor square has two polygons and is placed twice, which makes 2 parts and 2 * 2 = 4
    // floors. No sphere is involved, so distance does not matter.
    const Room::CollisionSize& size = room.GetCollisionSize();
    EXPECT_EQ(size.parts, 2);
    EXPECT_EQ(size.floors, 4);
    EXPECT_EQ(size.walls, 0);

    // A room that was never loaded answers with zero counts.
    Room empty(1);
    EXPECT_EQ(empty.GetCollisionSize().parts, 0);
    EXPECT_EQ(empty.GetCollisionSize().floors, 0);
}

TEST_F(RoomTest, EachMissingValueIsReportedWithTheFileLineAndKeepsWhatWasRead)
{
    const struct {
        const char* lines;
        const char* report;
        bool hasLighting;
        bool hasScenery;
    } kCases[] = {
        {"", "test.room, Line 3: \nExpected lighting file name.\n", false, false},
        {"// only a comment\n", "test.room, Line 4: \nExpected lighting file name.\n", false, false},
        {"nosuch.lite\nyard.comp\n1\n0\n", "test.room, Line 4: \nFailed to load lighting for room.\n", false, false},
        {"room.lite\n", "test.room, Line 4: \nExpected composite scene name.\n", true, false},
        {"room.lite\nnosuch.comp\n1\n0\n", "test.room, Line 5: \nFailed to load scene.\n", true, false},
        {"room.lite\nyard.comp\n", "test.room, Line 5: \nExpected indoors flag.\n", true, true},
        {"room.lite\nyard.comp\n0\n", "test.room, Line 6: \nExpected fog density.\n", true, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.report);
        Room room(0);
        EXPECT_FALSE(Load(room, c.lines));
        EXPECT_NE(m_printed.find(c.report), std::string::npos) << m_printed;
        // Without a lighting file the diffuse green keeps its starting value of 1; with room.lite
        // it is 0.6.
        EXPECT_FLOAT_EQ(room.GetLighting().diffuse[1], c.hasLighting ? 0.6f : 1.0f);
        EXPECT_EQ(bool(room.GetScenery()), c.hasScenery);
    }
}

TEST_F(RoomTest, RoomCutAfterItsIndoorsValueKeepsTheFlag)
{
    Room room(0);
    // The flag is stored as soon as it is read, although the load as a whole fails for want of a
    // fog density. The return value is what tells a complete room from a partial one.
    EXPECT_FALSE(Load(room, "room.lite\nyard.comp\n0\n"));
    EXPECT_TRUE(room.IsIndoors());
    EXPECT_FLOAT_EQ(room.GetFogDensity(), 0);
}

TEST_F(RoomTest, MissingRoomFileCannotBeOpened)
{
    Room room(0);
    // Starts true, so the check below sees a real refusal.
    bool isLoaded = true;
    const std::string printed = Printed([&] { isLoaded = room.Load("nosuch.room"); });
    EXPECT_FALSE(isLoaded);
    EXPECT_EQ(printed, "nosuch.room, Line 0: \nCouldn't open file.\n");
}

TEST_F(RoomTest, RoomWithoutSceneryDrawsNothingAndPushesNoMatrix)
{
    Room room(0);
    // Forgets the calls made up to here, so what is found afterwards comes from the room alone.
    m_files.Recorder().ClearCalls();
    EXPECT_EQ(room.Draw(), 0);
    EXPECT_EQ(m_files.Recorder().Calls(), std::vector<std::string>());
    HeightWallSet set;
    // Big enough to reach anything near the origin: no polygons then means no scenery, not scenery
    // out of reach.
    BoundingSphere sphere(0, 0, 0, 100);
    room.GetCollisionPolys(&set, &sphere);
    EXPECT_EQ(set.GetNumHeightPolys(), 0);
}

TEST_F(RoomTest, SceneryIsDrawnBetweenAPushAndAPopOfTheMatrix)
{
    Room room(0);
    ASSERT_TRUE(Load(room, "room.lite\nyard.comp\n1\n0\n"));
    m_files.Recorder().ClearCalls();
    room.Draw();
    const std::vector<std::string>& calls = m_files.Recorder().Calls();
    // Stops the test here if nothing was recorded, since the first and last entry of an empty
    // vector must not be read.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.front(), "PushMatrix()");
    EXPECT_EQ(calls.back(), "PopMatrix()");
}

TEST_F(RoomTest, OnlyAnIndoorRoomHandsItsLightsOver)
{
    // An outdoor room, value 1, makes no renderer call at all; an indoor one makes the single call
    // with its own lights.
    const struct { const char* indoors; std::vector<std::string> calls; } kCases[] = {
        {"1", {}},
        {"0", {kLightDrawn}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.indoors);
        Room room(0);
        ASSERT_TRUE(Load(room, std::string("room.lite\nyard.comp\n") + c.indoors + "\n0\n"));
        m_files.Recorder().ClearCalls();
        room.ApplyLighting();
        EXPECT_EQ(m_files.Recorder().Calls(), c.calls);
    }
}

// A graph that counts how it is used.
class CountingGraph : public VisibilityGraph {
public:
    // The list belongs to the test and must be alive whenever Build runs.
    explicit CountingGraph(std::vector<float>* builds) : m_builds(builds) {}
    // Notes the radius and then does the normal build, so the room gets a working graph while the
    // test sees each build.
    void Build(float radius) override
    {
        m_builds->push_back(radius);
        VisibilityGraph::Build(radius);
    }

private:
    std::vector<float>* m_builds;
};

TEST_F(RoomTest, WithoutAGraphMakerThereIsNoGraph)
{
    Room room(0);
    EXPECT_FALSE(room.GetVisibilityGraph(0.5f));
    // A maker that makes nothing caches nothing either.
    int made = 0;
    // The maker runs once for each request, because an empty result is not kept: two requests, two
    // calls.
    room.SetVisibilityGraphMaker([&] {
        ++made;
        return SharedPtr<VisibilityGraph>();
    });
    EXPECT_FALSE(room.GetVisibilityGraph(0.5f));
    EXPECT_FALSE(room.GetVisibilityGraph(0.5f));
    EXPECT_EQ(made, 2);
}

TEST_F(RoomTest, GraphsAreMadeWithTheSceneryBuiltAndCachedPerRadius)
{
    Room room(0);
    ASSERT_TRUE(Load(room, "room.lite\nyard.comp\n1\n0\n"));
    std::vector<float> builds;
    room.SetVisibilityGraphMaker([&] { return SharedPtr<VisibilityGraph>(new CountingGraph(&builds)); });

    SharedPtr<VisibilityGraph> narrow = room.GetVisibilityGraph(0.5f);
    ASSERT_TRUE(narrow);
    // The maker sets no scene, so it was the room that gave the graph its scenery.
    EXPECT_EQ(narrow->GetScene().GetPtr(), room.GetScenery().GetPtr());
    EXPECT_EQ(room.GetVisibilityGraph(0.5f).GetPtr(), narrow.GetPtr());
    SharedPtr<VisibilityGraph> wide = room.GetVisibilityGraph(2.0f);
    ASSERT_TRUE(wide);
    EXPECT_NE(wide.GetPtr(), narrow.GetPtr());
    EXPECT_EQ(room.GetVisibilityGraph(2.0f).GetPtr(), wide.GetPtr());
    // Four requests but only two builds, one for each radius, in the order in which they were
    // first asked for.
    EXPECT_EQ(builds, (std::vector<float>{0.5f, 2.0f}));
}

}
}
