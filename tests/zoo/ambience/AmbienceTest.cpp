/*
 * Runs the trail, the floaters and the flowers on small files in a temporary folder and checks
 * where their elements stand, how they change with time and which GL calls they make. The tests
 * load an object first, then advance the clock with Step and call the object's Update where time
 * matters, since Step alone sets only the engine's time. Drawing is judged by the recorder: a test
 * clears the recorded calls, draws once and compares what was added. The failure tests overwrite a
 * file with empty text before loading. Tests that expect exact random places seed the C library
 * before they make the object.
 */
#include "zoo/ambience/Floaters.h"
#include "zoo/ambience/Flowers.h"
#include "zoo/ambience/PlayerTrail.h"

#include "foundation/math/Orientation.h"
#include "engine/core/GameConfig.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestVisibleObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// A power of two, so adding it up is exact: 32 steps make 1 second with no rounding, and checks
// right at a time limit don't waver.
constexpr double kFrame = 1.0 / 32;

// The ambience's files in a temporary folder, and player 0 (object 1) at
// the origin.
class AmbienceTest : public testing::Test {
protected:
    AmbienceTest()
    {
        SetGameConfigDefaults();
        Gl().KeepTriLists();
        m_files.Write("glow.bmp", SolidBmp(4, 4, {255, 255, 255}));
        m_files.Write("glow_a.bmp", SolidBmp(4, 4, {255, 255, 255}));
        // These three files serve every element of their kind; a test that wants a failed load
        // overwrites one before it calls Load.
        m_files.Write("pet-trail.bill", DataFile("glow.bmp\n1\nglow_a.bmp\n0.2\n2\n", 3));
        m_files.Write("pet-floater.bill", DataFile("glow.bmp\n1\nglow_a.bmp\n0.1\n2\n", 3));
        m_files.Write("pet-flower.leaf", LeafLines("4\n", 2, FloorSquare(), false, 0, 1));
        // The shared pointer made below takes the player over, so m_player is only borrowed and
        // the fixture must not delete it.
        m_player = new TestVisibleObject(1);
        m_player->PlaceAt(0, 0, 0);
        Engine()->AddGameObject(0, 0, SharedPtr<GameObject>(m_player));
    }

    SingleEngine* Engine() const { return m_files.Engine(); }
    TovuGLRecorder& Gl() const { return m_files.Recorder(); }
    // Moves only the clock. A test calls Update on its object afterwards, otherwise the object
    // never sees the new time.
    void Step()
    {
        m_time += kFrame;
        Engine()->SetTime(m_time);
    }
    // Writes the place straight into the orientation; the trail notices the move at its next
    // Update.
    void MoveTo(float x, float y, float z) { m_player->orientation.SetVertex(VertexBase(x, y, z)); }
    // Counts the calls that begin with the text, as rfind from position 0 can match only there.
    // "DrawTriList" therefore counts lists of any length, while "DrawTriList(2)" with its bracket
    // leaves out "DrawTriList(20)".
    int CountCalls(const std::string& start) const
    {
        int count = 0;
        for (const std::string& call : Gl().Calls())
            count += call.rfind(start, 0) == 0 ? 1 : 0;
        return count;
    }

    SolidFiles m_files;
    TestVisibleObject* m_player = nullptr;
    double m_time = 0;
};

// Looks at every element and not just those below GetNext, because that index starts over once the
// elements are used up.
int ActiveCount(const PlayerTrail& trail)
{
    int count = 0;
    for (int i = 0; i < PlayerTrail::kNumElements; ++i)
        count += trail.GetElement(i).IsActive() ? 1 : 0;
    return count;
}

VertexBase PlaceOf(const SolidComponent& node)
{
    return node.GetOrientation().GetVertex();
}

TEST_F(AmbienceTest, APlayerStandingStillLeavesNoTrail)
{
    PlayerTrail trail;
    ASSERT_TRUE(trail.Load());
    // 64 frames are 2 seconds, far beyond the wait between drops, so it is the lack of movement
    // that holds the drops back.
    for (int i = 0; i < 64; ++i) {
        Step();
        trail.Update();
    }
    EXPECT_EQ(ActiveCount(trail), 0);
    EXPECT_EQ(trail.GetNext(), 0);

    // It starts to move: the first drop comes at once, a unit above it.
    MoveTo(1, 0, 2);
    Step();
    trail.Update();
    ASSERT_EQ(ActiveCount(trail), 1);
    EXPECT_TRUE(trail.GetElement(0).IsActive());
    // A full second is left: the update that makes a drop does not age it as well.
    EXPECT_FLOAT_EQ(trail.GetElement(0).GetTimeLeft(), 1.0f);
    const VertexBase at = PlaceOf(trail.GetElement(0).GetBillBoard());
    EXPECT_FLOAT_EQ(at.x, 1);
    EXPECT_FLOAT_EQ(at.y, 1);
    EXPECT_FLOAT_EQ(at.z, 2);
    // Standing there again drops nothing more.
    for (int i = 0; i < 8; ++i) {
        Step();
        trail.Update();
    }
    // The next index is checked and not the active count, since it would show a new drop even
    // after older ones faded.
    EXPECT_EQ(trail.GetNext(), 1);
}

TEST_F(AmbienceTest, AtMostOneDropAnUpdateAndOnlyAfterMoreThanATwentiethOfASecond)
{
    PlayerTrail trail;
    ASSERT_TRUE(trail.Load());
    // A long wait first: the time saved up still gives one drop only.
    for (int i = 0; i < 32; ++i) {
        Step();
        trail.Update();
    }
    // Moving every frame of 1/32 s: a drop in frames 1, 3, 5, ... (after
    // 0.0625 s each time; 0.03125 s is too soon).
    const int kNextAfterFrame[] = {1, 1, 2, 2, 3, 3, 4};
    // The table also shows that the saved second is thrown away at the first drop. Were only 0.05
    // s taken from it, frame 2 would drop again and the second entry would be 2.
    for (int frame = 0; frame < 7; ++frame) {
        SCOPED_TRACE(frame);
        // A new place in each frame, so only the time since the last drop decides.
        MoveTo(0.1f * (frame + 1), 0, 0);
        Step();
        trail.Update();
        EXPECT_EQ(trail.GetNext(), kNextAfterFrame[frame]);
    }
}

// Two updates per place give 0.0625 s, enough for exactly one drop, so drop n lies at x = n. Drops
// 1 to 100 fill elements 0 to 99, and drop 101 goes to element 0 and leaves the next index at 1.
// At 16 drops a second and a life of one second, the element taken again has long faded.
TEST_F(AmbienceTest, TheHundredAndFirstDropReusesTheFirstElement)
{
    PlayerTrail trail;
    ASSERT_TRUE(trail.Load());
    for (int drop = 1; drop <= 101; ++drop) {
        MoveTo(static_cast<float>(drop), 0, 0);
        Step();
        trail.Update();
        Step();
        trail.Update();
    }
    EXPECT_EQ(trail.GetNext(), 1);
    EXPECT_TRUE(trail.GetElement(0).IsActive());
    EXPECT_FLOAT_EQ(PlaceOf(trail.GetElement(0).GetBillBoard()).x, 101);
    // Element 1 still holds drop 2: a faded drop keeps its place until the element is used again.
    EXPECT_FLOAT_EQ(PlaceOf(trail.GetElement(1).GetBillBoard()).x, 2);
}

TEST_F(AmbienceTest, ADropFadesFromAlphaOneToNothingInASecond)
{
    PlayerTrail trail;
    ASSERT_TRUE(trail.Load());
    MoveTo(3, 0, 0);
    // The first update is only 0.03125 s in and too early; the second makes the drop, which is
    // therefore of age 0 when the table starts.
    for (int i = 0; i < 2; ++i) {
        Step();
        trail.Update();
    }
    ASSERT_EQ(ActiveCount(trail), 1);
    // The frames add up from row to row: after 0, 8, 24 and 32 frames the time left is 1, 0.75,
    // 0.25 and 0 seconds, and the alpha equals it. In the last row the drop is gone and only the
    // depth mask calls remain.
    const struct { int frames; std::vector<std::string> drawn; } kAges[] = {
        {0, {"SetDepthMask(0)", "SetColour(1,1,1,1)", "DrawQuad()", "SetColour(1,1,1,1)", "SetDepthMask(1)"}},
        {8, {"SetDepthMask(0)", "SetColour(1,1,1,0.75)", "DrawQuad()", "SetColour(1,1,1,1)", "SetDepthMask(1)"}},
        {16, {"SetDepthMask(0)", "SetColour(1,1,1,0.25)", "DrawQuad()", "SetColour(1,1,1,1)", "SetDepthMask(1)"}},
        {8, {"SetDepthMask(0)", "SetDepthMask(1)"}},
    };
    for (const auto& age : kAges) {
        SCOPED_TRACE(age.frames);
        for (int i = 0; i < age.frames; ++i) {
            Step();
            trail.Update();
        }
        // Without this the calls of loading and of earlier rows would be compared too.
        Gl().ClearCalls();
        trail.Draw();
        std::vector<std::string> kept;
        // Keeps only the calls whose order matters here, so that texture or matrix calls don't
        // affect the result.
        for (const std::string& call : Gl().Calls()) {
            if (call.rfind("SetDepthMask", 0) == 0 || call.rfind("SetColour", 0) == 0 || call == "DrawQuad()")
                kept.push_back(call);
        }
        EXPECT_EQ(kept, age.drawn);
    }
    EXPECT_EQ(ActiveCount(trail), 0);
}

TEST_F(AmbienceTest, TheTrailStopsAtTheFirstBillboardThatDoesNotLoad)
{
    m_files.Write("pet-trail.bill", "");
    PlayerTrail trail;
    // Starts as the opposite of the expected answer, so the check can't pass unless Load really
    // gave its result.
    bool isLoaded = true;
    Printed([&] { isLoaded = trail.Load(); });
    EXPECT_FALSE(isLoaded);
    EXPECT_EQ(trail.GetElement(0).GetBillBoard().GetTexture(), nullptr);
}

TEST_F(AmbienceTest, FloatersTakeWholeNumberPlacesInTheirRanges)
{
    // Seeded before the object is made, so that the first numbers drawn go to floater 0 wherever
    // the drawing is done.
    std::srand(1);
    std::unique_ptr<Floaters> floaters(new Floaters);
    ASSERT_TRUE(floaters->Load());
    // The first three numbers of the C library's sequence from seed 1 are
    // 1804289383, 846930886 and 1681692777: z, then y, then x.
    const VertexBase first = PlaceOf(floaters->GetFloater(0).GetBillBoard());
    // The places agree with remainders: 1804289383 mod 40 is 23, less 20 gives z = 3; 846930886
    // mod 4 is 2, plus 1 gives y = 3; 1681692777 mod 40 is 17, less 20 gives x = -3. A C library
    // with another sequence would give other places.
    EXPECT_FLOAT_EQ(first.x, -3);
    EXPECT_FLOAT_EQ(first.y, 3);
    EXPECT_FLOAT_EQ(first.z, 3);
    for (int i = 0; i < Floaters::kNumFloaters; ++i) {
        SCOPED_TRACE(i);
        const Floater& floater = floaters->GetFloater(i);
        const VertexBase at = PlaceOf(floater.GetBillBoard());
        EXPECT_EQ(at.x, std::floor(at.x));
        EXPECT_EQ(at.y, std::floor(at.y));
        EXPECT_EQ(at.z, std::floor(at.z));
        EXPECT_TRUE(at.x >= -20 && at.x <= 19);
        EXPECT_TRUE(at.y >= 1 && at.y <= 4);
        EXPECT_TRUE(at.z >= -20 && at.z <= 19);
        EXPECT_FLOAT_EQ(floater.GetBillBoard().GetOrientation().GetYRot(), 0);
        EXPECT_FLOAT_EQ(floater.GetAlpha(), 1);
        EXPECT_FLOAT_EQ(floater.GetAngle(), 0);
    }
}

TEST_F(AmbienceTest, FloatersTurnAtSpeedsByTheirIndexModuloFour)
{
    std::unique_ptr<Floaters> floaters(new Floaters);
    ASSERT_TRUE(floaters->Load());
    for (int i = 0; i < 32; ++i) {
        Step();
        floaters->Update();
    }
    // After exactly one second the angle equals the speed in radians per second. The four speeds
    // repeat, so floater 199, with 199 mod 4 = 3, turns like floater 3.
    const float kAfterOneSecond[] = {1.0f, 0.25f, -0.75f, -0.5f, 1.0f, 0.25f, -0.75f, -0.5f};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(floaters->GetFloater(i).GetAngle(), kAfterOneSecond[i]) << i;
    EXPECT_FLOAT_EQ(floaters->GetFloater(199).GetAngle(), -0.5f);
}

TEST_F(AmbienceTest, FloatersCircleTheirBasePointsWithDepthWritesOffInOneDraw)
{
    std::srand(1);
    std::unique_ptr<Floaters> floaters(new Floaters);
    ASSERT_TRUE(floaters->Load());
    // The middle of floater i's square: the mean of its two triangles'
    // corners but the two shared ones counted once, that is of corners 0, 1,
    // 2 of the first and 2 of the second.
    auto middleOf = [this](int i) {
        // Reads the newest list at the time of the call, so Draw must have run before. The index 2
        // * i holds only while all floaters go into one list in index order.
        const std::vector<TovuGL::Tri>& tris = Gl().TriLists().back();
        const TovuGL::Vert& a = tris[2 * i].verts[0];
        const TovuGL::Vert& b = tris[2 * i].verts[1];
        const TovuGL::Vert& c = tris[2 * i].verts[2];
        const TovuGL::Vert& d = tris[2 * i + 1].verts[2];
        return VertexBase((a.x + b.x + c.x + d.x) / 4, (a.y + b.y + c.y + d.y) / 4, (a.z + b.z + c.z + d.z) / 4);
    };
    Gl().ClearCalls();
    floaters->Draw();
    const std::vector<std::string>& calls = Gl().Calls();
    EXPECT_EQ(calls.front(), "SetDepthMask(0)");
    EXPECT_EQ(calls.back(), "SetDepthMask(1)");
    // All 200 in one list of two triangles each, none on its own.
    EXPECT_EQ(CountCalls("DrawQuad"), 0);
    ASSERT_EQ(CountCalls("DrawTriList"), 1);
    ASSERT_EQ(Gl().TriLists().back().size(), 400u);
    // At angle 0 a floater stands 1 above and 1 in front of its base, here
    // (-3, 3, 3).
    VertexBase middle = middleOf(0);
    EXPECT_NEAR(middle.x, -3, 1e-5);
    EXPECT_NEAR(middle.y, 4, 1e-5);
    EXPECT_NEAR(middle.z, 4, 1e-5);

    // A quarter turn on (pi/2 radians): 1 to the side.
    for (int i = 0; i < 50; ++i) {
        Step();
        floaters->Update();
    }
    Gl().ClearCalls();
    floaters->Draw();
    const float angle = floaters->GetFloater(0).GetAngle();
    EXPECT_NEAR(angle, 1.5625f, 1e-5);
    middle = middleOf(0);
    // 50 frames make 1.5625 radians, just short of pi/2, so the exact sine and cosine are used:
    // about (-2, 3.008, 3.008). Height and depth share the cosine, which tilts the path.
    EXPECT_NEAR(middle.x, -3 + std::sin(angle), 1e-5);
    EXPECT_NEAR(middle.y, 3 + std::cos(angle), 1e-5);
    EXPECT_NEAR(middle.z, 3 + std::cos(angle), 1e-5);
}

TEST_F(AmbienceTest, AFloaterOfAnotherAlphaBreaksTheBatchAndKeepsItsPlaceInTheOrder)
{
    std::unique_ptr<Floaters> floaters(new Floaters);
    ASSERT_TRUE(floaters->Load());
    floaters->GetFloater(10).SetAlpha(0.5f);
    Gl().ClearCalls();
    // Lists kept from earlier draws may still be there, so the new ones are counted from this
    // point.
    const size_t before = Gl().TriLists().size();
    floaters->Draw();
    // Floaters 0 to 9, then 10 alone at half alpha, then 11 to 199.
    ASSERT_EQ(Gl().TriLists().size(), before + 3);
    EXPECT_EQ(Gl().TriLists()[before].size(), 20u);
    EXPECT_EQ(Gl().TriLists()[before + 1].size(), 2u);
    EXPECT_EQ(Gl().TriLists()[before + 2].size(), 378u);
    std::vector<std::string> colours;
    for (const std::string& call : Gl().Calls()) {
        if (call.rfind("SetColour", 0) == 0)
            colours.push_back(call);
    }
    // Two colours for each of the three lists: its own before drawing, then plain white again. The
    // half alpha thus can't leak into floaters 11 to 199.
    const std::vector<std::string> expected = {"SetColour(1,1,1,1)", "SetColour(1,1,1,1)", "SetColour(1,1,1,0.5)",
                                               "SetColour(1,1,1,1)", "SetColour(1,1,1,1)", "SetColour(1,1,1,1)"};
    EXPECT_EQ(colours, expected);
}

TEST_F(AmbienceTest, FloatersStopAtTheFirstBillboardThatDoesNotLoad)
{
    m_files.Write("pet-floater.bill", "");
    std::unique_ptr<Floaters> floaters(new Floaters);
    bool isLoaded = true;
    Printed([&] { isLoaded = floaters->Load(); });
    EXPECT_FALSE(isLoaded);
}

TEST_F(AmbienceTest, FlowersLieOnTheGroundAcrossTheZoo)
{
    std::srand(1);
    std::unique_ptr<Flowers> flowers(new Flowers);
    ASSERT_TRUE(flowers->Load());
    // 1804289383 / 2^31 x 40 - 20 and 846930886 / 2^31 x 40 - 20.
    const VertexBase first = PlaceOf(flowers->GetFlower(0));
    // Scaled, not cut to whole numbers: 0.840188 x 40 - 20 = 13.6075 and 0.394383 x 40 - 20 =
    // -4.2247. Here the first number goes to x and the second to z.
    EXPECT_NEAR(first.x, 13.6075f, 1e-3);
    EXPECT_FLOAT_EQ(first.y, 0.05f);
    EXPECT_NEAR(first.z, -4.2247f, 1e-3);
    for (int i = 0; i < Flowers::kNumFlowers; ++i) {
        SCOPED_TRACE(i);
        const VertexBase at = PlaceOf(flowers->GetFlower(i));
        EXPECT_TRUE(at.x >= -20 && at.x < 20);
        EXPECT_TRUE(at.z >= -20 && at.z < 20);
        EXPECT_FLOAT_EQ(at.y, 0.05f);
        EXPECT_NE(flowers->GetFlower(i).GetLeafData(), nullptr);
    }
}

TEST_F(AmbienceTest, FlowersDrawBlendedWithDepthWritesOff)
{
    std::unique_ptr<Flowers> flowers(new Flowers);
    ASSERT_TRUE(flowers->Load());
    // Blending starts off, so that Draw has to turn it on itself. This comes before ClearCalls, or
    // its own record would stand first.
    TovuGL::Disable(TovuGL::Blend);
    Gl().ClearCalls();
    flowers->Draw();
    const std::vector<std::string>& calls = Gl().Calls();
    // Stops the test before the indices below could run outside a short list.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "Enable(4)");
    EXPECT_EQ(calls[1], "SetDepthMask(0)");
    EXPECT_EQ(calls[calls.size() - 2], "SetDepthMask(1)");
    EXPECT_EQ(calls.back(), "Disable(4)");
    // Each flower is a list of its own with two triangles; unlike the floaters they are not
    // gathered into one.
    EXPECT_EQ(CountCalls("DrawTriList(2)"), 200);
}

TEST_F(AmbienceTest, FlowersStopAtTheFirstLeafThatDoesNotLoad)
{
    m_files.Write("pet-flower.leaf", "");
    std::unique_ptr<Flowers> flowers(new Flowers);
    bool isLoaded = true;
    Printed([&] { isLoaded = flowers->Load(); });
    EXPECT_FALSE(isLoaded);
}

}
}
