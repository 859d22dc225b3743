/*
 * Loads Platform objects from short text records and checks how they turn, stop, carry a rider,
 * save and refuse damaged input. The fixture writes a slab, a moving solid that turns it and an
 * empty composite. Time passes by hand: Tick moves the engine's clock and the platform turns at
 * its next Update, so a test needs both calls in that order. The riding tests place the platform,
 * set its state and rebuild its collision volume before an object is set down on it.
 */
#include "world/objects/Platform.h"

#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/math/Orientation.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestWalker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// A 32nd of a second has an exact binary value, so 32 steps add up to exactly 1.0. One step turns
// the turntable by 90 / 32 = 2.8125 degrees.
constexpr double kStep = 1.0 / 32.0;

// A solid floor from -4 to 4 on x and z at height 0.
std::vector<LeafVertex> Slab()
{
    return {{-4, 0, -4, 0, 0}, {-4, 0, 4, 0, 1}, {4, 0, -4, 1, 0},
            {4, 0, -4, 1, 0},  {-4, 0, 4, 0, 1}, {4, 0, 4, 1, 1}};
}

class PlatformObjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_files.Write("slab.leaf", LeafLines("4\n", 2, Slab(), false, 1, 1));
        // A quarter turn a second about y, the slab's centre at the origin.
        m_files.Write("turntable.move", DataFile("slab.leaf\n0\n0\n0\n0\n0\n0\nrotate\n0\n90\n0\n"));
        m_files.Write("empty.comp", DataFile("0\n"));
        m_files.Engine()->SetTime(0.0);
    }
    // Reads a platform record from the text; what was printed goes to
    // m_output.
    bool LoadRecord(Platform& platform, const std::string& text)
    {
        File file(true, File::kImplMemory);
        static_cast<FileImplMem*>(file.GetImpl().GetPtr())->SetData("11\n" + text);
        EXPECT_TRUE(file.OpenRead("level.txt"));
        // The capture starts once the file is open, so m_output holds what Load printed.
        // GoogleTest allows one capture of stdout at a time, so it has to end before the next
        // record is loaded.
        testing::internal::CaptureStdout();
        const bool loaded = platform.Load(&file);
        m_output = testing::internal::GetCapturedStdout();
        return loaded;
    }
    void Tick()
    {
        m_time += kStep;
        m_files.Engine()->SetTime(m_time);
    }
    float ChildYRot(Platform& platform) const
    {
        return platform.GetMovingSolid()->GetSolid()->GetOrientation().GetYRot();
    }

    SolidFiles m_files;
    std::string m_output;
    double m_time = 0.0;
};

TEST_F(PlatformObjectTest, RecordZeroStaysStillAfterAResetAndOneMovesAtOnce)
{
    struct Case {
        const char* record;
        bool isStill;
        int stateAfterReset;
        float yRotAfterASecond;
    };
    // The number after the name decides. With 0 the state is 0 after the room is entered and 32
    // updates turn nothing; with 1 the state is 6 and the same 32 steps of 2.8125 degrees add up
    // to 90.
    const Case cases[] = {{"turntable.move\n0\n", true, 0, 0}, {"turntable.move\n1\n", false, 6, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        Platform platform;
        ASSERT_TRUE(LoadRecord(platform, c.record)) << m_output;
        EXPECT_EQ(platform.IsStillAfterReset(), c.isStill);
        EXPECT_STREQ(platform.GetTypeName(), "platform");
        m_files.Engine()->SetTime(m_time);  // a step of 0 for the reset's own update
        platform.OnRoomEntry();
        EXPECT_EQ(platform.GetState(), c.stateAfterReset);
        for (int i = 0; i < 32; ++i) {
            Tick();
            platform.Update();
        }
        EXPECT_NEAR(ChildYRot(platform), c.yRotAfterASecond, 1e-3);
    }
}

// State 7 freezes the animation and state 8 lets it go on from the same angle. Eight steps reach 8
// * 2.8125 = 22.5, eight more in state 7 add nothing, and one step in state 8 gives 25.3125, so
// the time spent stopped is not made up.
TEST_F(PlatformObjectTest, StateSevenStopsItWhereItIsWithItsPolygons)
{
    Platform platform;
    ASSERT_TRUE(LoadRecord(platform, "turntable.move\n1\n"));
    platform.RecalcTransform(IdentityMatrix());  // as the level places it
    platform.SetState(0);
    for (int i = 0; i < 8; ++i) {
        Tick();
        platform.Update();
    }
    EXPECT_NEAR(ChildYRot(platform), 22.5f, 1e-3);
    const int polygons = platform.GetCollisionVolume()->GetNumHeightPolys();
    // Without this check the comparison after the stop would also pass with no polygons at all, as
    // 0 equals 0.
    EXPECT_GT(polygons, 0);
    platform.SetState(7);
    for (int i = 0; i < 8; ++i) {
        Tick();
        platform.Update();
    }
    EXPECT_NEAR(ChildYRot(platform), 22.5f, 1e-3);
    EXPECT_EQ(platform.GetCollisionVolume()->GetNumHeightPolys(), polygons);
    platform.SetState(8);
    Tick();
    platform.Update();
    EXPECT_NEAR(ChildYRot(platform), 22.5f + 90.0f / 32, 1e-3);
}

TEST_F(PlatformObjectTest, DamagedRecordsAreRefusedWithTheirMessages)
{
    struct Case {
        const char* record;
        const char* message;
    };
    const Case cases[] = {
        {"", "Expected Solid name."},
        {"empty.comp\n1\n", "Moving solid is wrong type."},
        {"missing.move\n1\n", "Moving solid is wrong type."},
        {"turntable.move\n", "Expected initial platform state."},
        // Names from a downloaded zoo may not lead out of the data folder,
        // even to a file that is there.
        {"sub/turntable.move\n1\n", "Bad file name, folders are not allowed: sub/turntable.move"},
        {"sub\\turntable.move\n1\n", "Bad file name, folders are not allowed: sub\\turntable.move"},
        {"..turntable.move\n1\n", "Bad file name, folders are not allowed: ..turntable.move"},
    };
    // Two of the refused names exist as files here, so their refusal has to come from the name and
    // not from a file that cannot be opened.
    for (const char* name : {"sub/turntable.move", "..turntable.move"})
        m_files.Write(name, DataFile("slab.leaf\n0\n0\n0\n0\n0\n0\nrotate\n0\n90\n0\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        Platform platform;
        EXPECT_FALSE(LoadRecord(platform, c.record));
        // The message has to fill a whole printed line with a line break before it, so the same
        // words inside a longer line would not count.
        EXPECT_NE(m_output.find(std::string("\n") + c.message + "\n"), std::string::npos) << m_output;
    }
}

TEST_F(PlatformObjectTest, RecordWritesTheBareNameAndZeroForStill)
{
    for (const char* state : {"0", "1"}) {
        Platform platform;
        ASSERT_TRUE(LoadRecord(platform, std::string("turntable.move\n") + state + "\n"));
        File out(true, File::kImplMemory);
        ASSERT_TRUE(out.OpenWrite("saved.txt", 11));
        EXPECT_TRUE(platform.Save(&out));
        const std::vector<unsigned char>& bytes = static_cast<FileImplMem*>(out.GetImpl().GetPtr())->GetBuffer();
        const std::string written(bytes.begin(), bytes.end());
        const std::string record = std::string("// Solid name\nturntable.move\n// Reset to stationary ?\n") + state + "\n";
        // The sizes are unsigned, so for a text shorter than the record the subtraction below
        // would wrap round and substr would throw; the assertion ends the test before that.
        ASSERT_GE(written.size(), record.size()) << written;
        EXPECT_EQ(written.substr(written.size() - record.size()), record);
    }
}

TEST_F(PlatformObjectTest, CarriesAnObjectStandingOnItRoundAQuarterTurn)
{
    Platform platform;
    ASSERT_TRUE(LoadRecord(platform, "turntable.move\n1\n"));
    platform.RecalcTransform(IdentityMatrix());
    platform.SetState(0);
    platform.RecalcCollisionVolume();
    TestWalker walker;
    Orientation start;
    // Half a unit above the slab, which lies at height 0, and 2 away from the axis. The height
    // must come out unchanged, since the turn is about y.
    start.SetVertex(VertexBase(2, 0.5f, 0));
    walker.SetOrientation(start);
    platform.OnObjectCollision(&walker);
    ASSERT_EQ(walker.GetPlatform(), &platform);
    for (int i = 0; i < 32; ++i) {
        Tick();
        platform.Update();
        // The qualified name calls VisibleGameObject's own Update directly and passes by any
        // override in TestWalker.
        walker.VisibleGameObject::Update();
    }
    // Turned +90 about the origin: 2 along x becomes 2 along -z.
    EXPECT_NEAR(walker.GetOrientation()->GetX(), 0, 1e-3);
    EXPECT_NEAR(walker.GetOrientation()->GetY(), 0.5f, 1e-5);
    EXPECT_NEAR(walker.GetOrientation()->GetZ(), -2, 1e-3);
    EXPECT_NEAR(walker.GetOrientation()->GetYRot(), 90, 1e-3);

    platform.OnObjectCollision(nullptr);
    EXPECT_EQ(walker.GetPlatform(), nullptr);
    EXPECT_EQ(platform.GetCarried(), nullptr);
}

TEST_F(PlatformObjectTest, NewRiderReleasesTheOldAndADeletedRiderIsForgotten)
{
    Platform platform;
    ASSERT_TRUE(LoadRecord(platform, "turntable.move\n1\n"));
    platform.RecalcTransform(IdentityMatrix());
    platform.SetState(0);
    platform.RecalcCollisionVolume();
    Orientation onIt;
    onIt.SetVertex(VertexBase(1, 0.2f, 1));
    TestWalker first(1);
    first.SetOrientation(onIt);
    platform.OnObjectCollision(&first);
    ASSERT_EQ(first.GetPlatform(), &platform);
    {
        // Held by a pointer so that the closing brace deletes this rider while the platform is
        // still alive and carrying it.
        auto second = std::make_unique<TestWalker>(2);
        second->SetOrientation(onIt);
        platform.OnObjectCollision(second.get());
        EXPECT_EQ(second->GetPlatform(), &platform);
        EXPECT_EQ(first.GetPlatform(), nullptr);
        EXPECT_EQ(platform.GetCarried(), second.get());
    }
    EXPECT_EQ(platform.GetCarried(), nullptr);
    platform.OnObjectCollision(nullptr);  // nothing left to release
}

// The room set-up stands objects on platforms without the platform
// remembering them; deleting the platform must still leave no rider
// pointing at it.
TEST_F(PlatformObjectTest, DeletedPlatformLeavesNoRiderPointingAtIt)
{
    auto platform = std::make_unique<Platform>();
    ASSERT_TRUE(LoadRecord(*platform, "turntable.move\n1\n"));
    platform->RecalcTransform(IdentityMatrix());
    platform->SetState(0);
    platform->RecalcCollisionVolume();
    Orientation onIt;
    onIt.SetVertex(VertexBase(1, 0.2f, 1));
    TestWalker walker;
    walker.SetOrientation(onIt);
    // Setting the platform on the walker directly leaves GetCarried null, so the platform cannot
    // find this rider through that pointer when it is deleted.
    walker.SetPlatform(platform.get());
    ASSERT_EQ(walker.GetPlatform(), platform.get());
    ASSERT_EQ(platform->GetCarried(), nullptr);
    platform.reset();
    EXPECT_EQ(walker.GetPlatform(), nullptr);
    // An update after the deletion must leave the walker where it stood; a leftover pointer could
    // be followed into freed memory here.
    walker.VisibleGameObject::Update();
    EXPECT_NEAR(walker.GetOrientation()->GetX(), 1, 1e-6);
}

TEST_F(PlatformObjectTest, OwnPlacementIsKeptButNotApplied)
{
    Platform platform;
    ASSERT_TRUE(LoadRecord(platform, "turntable.move\n0\n"));
    platform.RecalcTransform(IdentityMatrix());
    // A copy of the sphere and not the pointer, because comparing through the same pointer later
    // would compare the sphere with itself.
    const BoundingSphere before = *platform.GetBoundingSphere();
    Orientation elsewhere;
    elsewhere.SetVertex(VertexBase(50, 0, 50));
    platform.SetOrientation(elsewhere);
    EXPECT_EQ(*platform.GetOrientation(), elsewhere);
    EXPECT_EQ(*platform.GetBoundingSphere(), before);
    Platform empty;
    EXPECT_EQ(empty.GetBoundingSphere(), nullptr);
    Orientation untouched = elsewhere;
    empty.GetOrientationDelta(untouched);
    EXPECT_EQ(untouched, elsewhere);
}

}
}
