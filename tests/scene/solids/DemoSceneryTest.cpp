/*
 * Checks the scenery packed in the build's data.glue by loading it as the game would and measuring
 * the result: collision floors and walls, letter widths, light values. The fixture points File at
 * the build folder and opens the archive before a test body runs, and its loader insists on
 * silence and places the solid, because the collision queries rely on spheres and polygons made
 * beforehand. A second group of tests runs the scene generator as a separate program and compares
 * the folders it writes, byte by byte or leaf by leaf. Caches are emptied around the tests, so
 * what one test loaded is not handed to the next.
 */
#include "scene/solids/SolidComposite.h"

#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "foundation/math/BoundingBox.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/VertexBase.h"
#include "scene/leaves/LeafData.h"
#include "scene/lighting/Lighting.h"
#include "scene/solids/SolidExtents.h"
#include "scene/text/SingleTextFactory.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/DemoDataSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// Every solid the game names, the 40 letters among them.
std::vector<std::string> NamedSolids()
{
    // The 24 names listed here and the 39 single characters added below make 63 solids;
    // "_space_.comp" is the fortieth letter, spelt out because its name does not follow the
    // one-character pattern.
    std::vector<std::string> names = {"zoo-ground.comp",
                                      "kn-tree.comp",
                                      "kn-tree-leaves-red.attr",
                                      "kn-tree-leaves-yellow.attr",
                                      "kn-tree-leaves-blue.attr",
                                      "fruit1.comp",
                                      "fruit2.comp",
                                      "fruit3.comp",
                                      "fruit4.comp",
                                      "skybox.comp",
                                      "nightbox.comp",
                                      "cursor.comp",
                                      "_tkn_.comp",
                                      "grave1.comp",
                                      "grave2.comp",
                                      "cam.comp",
                                      "shop-in.comp",
                                      "coll_hex.leaf",
                                      "coll_hex2.leaf",
                                      "arrow.leaf",
                                      "pet-flower.leaf",
                                      "pencil.move",
                                      "lusk-flag-arrow.move",
                                      "_space_.comp"};
    // The character goes between two underscores, so 'a' gives "_a_.comp" and '.' gives
    // "_._.comp".
    for (char c : std::string("abcdefghijklmnopqrstuvwxyz0123456789!-."))
        names.push_back(std::string("_") + c + "_.comp");
    return names;
}

// The scenery of the build's data.glue, through a fresh engine (for its
// error reports) and a recording renderer.
class DemoScenery : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in here skips the test body, but TearDown still runs, so the cleanup
        // there has to work after a partial set-up.
        ASSERT_FALSE(DemoBuildDir().empty());
        // Leaves and textures cached by an earlier test would otherwise be reused, and the
        // archive's own copies would not be read.
        ClearSceneCaches();
        TovuGL::Init();
        // The root comes first because the archive is named relative to it.
        File::SetRoot(DemoBuildDir() + "/", "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
    }
    void TearDown() override
    {
        // Cached scene data goes while the engine member is still alive; members are destroyed
        // after TearDown returns.
        ClearSceneCaches();
        // An archive that does not open puts File back on plain files.
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot("", "/");
    }

    // The solid loaded without a message and placed at the identity.
    SharedPtr<SolidComponent> Load(const std::string& name)
    {
        SharedPtr<SolidComponent> solid;
        // A failed load counts as a test failure here but does not stop the test, so the result
        // can be null and callers that go on to use it assert it first.
        EXPECT_EQ(Printed([&] { solid = SolidComponent::LoadSolid(name); }), "") << name;
        if (solid) {
            // Both steps are needed before any collision query: a composite answers from its
            // children only if the query meets its own sphere, and the polygons must have been
            // made for the placement in use.
            solid->CreateBoundingSphere(IdentityMatrix());
            solid->CreateCollisionPolys(IdentityMatrix());
        }
        return solid;
    }
    // The solid's collision polygons near the origin.
    static HeightWallSet Polygons(const SolidComponent& solid)
    {
        HeightWallSet set;
        // The radius of 100 about the origin takes in a whole letter or word, so the set's box can
        // be read as the solid's own extent.
        solid.GetCollisionPolys(set, BoundingSphere(0, 0, 0, 100));
        return set;
    }

    FreshEngine m_engine;
};

TEST_F(DemoScenery, EveryNamedSolidLoadsWithoutAMessage)
{
    // The loop uses EXPECT, so one bad solid does not hide the next, and the trace names the solid
    // that failed.
    for (const std::string& name : NamedSolids()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Load(name));
    }
    // Typed capitals ask for capital letter files, which the archive finds
    // under their lower-case names.
    EXPECT_TRUE(Load("_A_.comp"));
}

TEST_F(DemoScenery, LightingFilesLoad)
{
    Lighting normal;
    EXPECT_EQ(Printed([&] { EXPECT_TRUE(normal.Load("Normal.lite")); }), "");
    // The rows follow the order of the pointers in the array below: global ambient, position,
    // ambient, diffuse, specular. The position's fourth value of 0 makes it a direction in
    // OpenGL's terms, pointing along (0, 3, 4), which has length 5.
    const float kExpected[][4] = {{0.3f, 0.3f, 0.3f, 1}, {0, 3, 4, 0}, {0.1f, 0.1f, 0.1f, 1},
                                  {0.6f, 0.6f, 0.6f, 1}, {0.2f, 0.2f, 0.2f, 1}};
    const float* seen[] = {normal.globalAmbient, normal.position, normal.ambient, normal.diffuse,
                           normal.specular};
    for (int i = 0; i < 5; ++i) {
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(seen[i][c], kExpected[i][c]) << i << ", " << c;
    }
    // For these two files the test asks only that they load without a message; their values are
    // free to change.
    for (const char* name : {"zoo.lite", "indoor.lite"}) {
        Lighting room;
        EXPECT_EQ(Printed([&] { EXPECT_TRUE(room.Load(name)); }), "") << name;
    }
}

TEST_F(DemoScenery, FloorCoversTheKeepersWholeArea)
{
    SharedPtr<SolidComponent> ground = Load("zoo-ground.comp");
    ASSERT_TRUE(ground);
    HeightWallSet polygons;
    // The query sphere has to reach the whole area sampled below. From (0, -4) the farthest corner
    // of the keeper's area, (19, 12), is about 24.8 away, well within 60.
    ground->GetCollisionPolys(polygons, BoundingSphere(0, 0, -4, 60));
    // The keeper moves within x -19 to 19 and z -19 to 12.
    for (float x = -19; x <= 19; x += 0.5f) {
        // Steps of 0.5 are exact in a float, so both loops land on their end values: 77 values of
        // x by 63 of z, 4851 points in all.
        for (float z = -19; z <= 12; z += 0.5f) {
            // The start value lies below the accepted range, so a query that reported success
            // without setting a height would fail the check that follows.
            float height = -1;
            ASSERT_TRUE(polygons.GetMaxHeight(x, z, height)) << x << ", " << z;
            EXPECT_GE(height, 0) << x << ", " << z;
            EXPECT_LE(height, 1) << x << ", " << z;
        }
    }
    // Level ground, a hill at (-12, -9) with its plateau 1 up, 1.5 either
    // side of its centre, and slopes down to 3.5 from it; the bank rising
    // along the north edge from z -19.5 to 1.2 at z -22.
    const struct { float x, z, height; } kPoints[] = {
        {0, 0, 0},          {18, 11, 0},   {-12, -9, 1},       {-13.4f, -7.6f, 1}, {-9.5f, -9, 0.5f},
        {-12, -11.5f, 0.5f}, {-8.4f, -9, 0}, {0, -20.75f, 0.6f}, {10, -23, 1.2f},
    };
    // Worked from the shape above: (-9.5, -9) is 2.5 from the hill's centre, halfway between 1.5
    // and 3.5, so the height is 0.5. (-13.4, -7.6) is 1.4 off on both axes and still at full
    // height, which makes the plateau a square rather than a disc. At z -20.75 the bank is halfway
    // from -19.5 to -22, giving 0.6.
    for (const auto& p : kPoints) {
        float height = -1;
        ASSERT_TRUE(polygons.GetMaxHeight(p.x, p.z, height)) << p.x << ", " << p.z;
        EXPECT_NEAR(height, p.height, 1e-4) << p.x << ", " << p.z;
    }
}

TEST_F(DemoScenery, WallsFenceTheGroundAndNoneStandInside)
{
    SharedPtr<SolidComponent> ground = Load("zoo-ground.comp");
    ASSERT_TRUE(ground);
    HeightWallSet polygons;
    ground->GetCollisionPolys(polygons, BoundingSphere(0, 0, -4, 60));
    // One radius serves the segments that must hit and those that must not, so the two groups
    // differ by place alone.
    const float kRadius = 0.4f;
    // Outwards from the middle every way meets a wall; the north wall stands
    // on the bank, 1.2 up.
    EXPECT_TRUE(polygons.IsWallOnSegment(VertexBase(0, 2, 0), VertexBase(0, 2, -30), kRadius));
    // These three run towards +z, +x and -x at 0.8. That height would be too low for the northern
    // segment, since it lies under the bank's top at 1.2.
    EXPECT_TRUE(polygons.IsWallOnSegment(VertexBase(0, 0.8f, 0), VertexBase(0, 0.8f, 30), kRadius));
    EXPECT_TRUE(polygons.IsWallOnSegment(VertexBase(0, 0.8f, 0), VertexBase(30, 0.8f, 0), kRadius));
    EXPECT_TRUE(polygons.IsWallOnSegment(VertexBase(0, 0.8f, 0), VertexBase(-30, 0.8f, 0), kRadius));
    // Within the keeper's area the hills' slopes are floors, not walls.
    EXPECT_FALSE(polygons.IsWallOnSegment(VertexBase(-19, 0.8f, 0), VertexBase(19, 0.8f, 0), kRadius));
    // The segment starts at z -19, half a unit short of where the bank begins to rise.
    EXPECT_FALSE(polygons.IsWallOnSegment(VertexBase(0, 0.8f, -19), VertexBase(0, 0.8f, 12), kRadius));
    // This line passes right over the hill centred at (-12, -9). At 1.5 it clears the plateau by
    // 0.5, more than the radius of 0.4, so the hilltop must not count as a wall.
    EXPECT_FALSE(polygons.IsWallOnSegment(VertexBase(-19, 1.5f, -9), VertexBase(19, 1.5f, -9), kRadius));
}

TEST_F(DemoScenery, LettersMeasureTheirGlyphAndTheGapAfterIt)
{
    // Glyph pixels are 0.15 wide; a letter measures its columns and one
    // more for the gap, the space three columns.
    const struct { const char* name; float width; } kLetters[] = {
        {"_m_.comp", 0.9f}, {"_i_.comp", 0.6f}, {"_1_.comp", 0.6f},
        {"_!_.comp", 0.3f}, {"_._.comp", 0.3f}, {"_space_.comp", 0.45f},
    };
    // An "m" of five columns and a gap is 6 x 0.15 = 0.9, and a "!" of one column and a gap is
    // 0.3. The space has no further gap added: 3 x 0.15 = 0.45.
    for (const auto& letter : kLetters) {
        SCOPED_TRACE(letter.name);
        SharedPtr<SolidComponent> solid = Load(letter.name);
        ASSERT_TRUE(solid);
        EXPECT_NEAR(GetSolidWidth(solid.GetPtr()), letter.width, 1e-5);
        // The text factory measures with the box of the solid leaves.
        BoundingBox box;
        // The width is taken a second way, from a box grown over the solid, and must agree with
        // GetSolidWidth; otherwise letters would be spaced by one measure and sized by another.
        ExtendBySolid(box, solid.GetPtr());
        EXPECT_NEAR(box.GetXMax() - box.GetXMin(), letter.width, 1e-5);
    }
    for (const std::string& name : NamedSolids()) {
        // Letter names are told by their leading underscore; "_tkn_.comp" has one too but is not a
        // letter.
        if (name.compare(0, 1, "_") != 0 || name == "_tkn_.comp")
            continue;
        SCOPED_TRACE(name);
        SharedPtr<SolidComponent> solid = Load(name);
        ASSERT_TRUE(solid);
        // The narrowest letter with its gap measures 0.3, so this bound catches a glyph that lost
        // its gap and measures a bare column of 0.15.
        EXPECT_GT(GetSolidWidth(solid.GetPtr()), 0.25f);
    }
}

TEST_F(DemoScenery, LettersTurnedUpAsTheTextFactoryTurnsThemStandOnTheBaseline)
{
    SharedPtr<SolidComponent> letter = Load("_l_.comp");
    ASSERT_TRUE(letter);
    // A quarter turn about x raises the letter from lying flat to standing up. The turn is part of
    // the letter's placement, which a parent applies, so the letter is put in a composite below
    // instead of being measured alone.
    letter->GetOrientation().SetXRot(90);
    SolidComposite word;
    word.AddComponent(letter);
    // The letter was placed at the identity when it was loaded, so sphere and polygons are made
    // again here to take in the turn.
    word.CreateBoundingSphere(IdentityMatrix());
    word.CreateCollisionPolys(IdentityMatrix());
    const HeightWallSet polygons = Polygons(word);
    // Seven rows of 0.15 up from the baseline, 0.15 deep towards +z.
    EXPECT_NEAR(polygons.GetBox().GetYMin(), 0, 1e-5);
    // Seven rows of 0.15 make 1.05.
    EXPECT_NEAR(polygons.GetBox().GetYMax(), 1.05f, 1e-5);
    EXPECT_NEAR(polygons.GetBox().GetZMin(), 0, 1e-5);
    EXPECT_NEAR(polygons.GetBox().GetZMax(), 0.15f, 1e-5);
    // An L: its stem at the left all the way up, its foot along the bottom,
    // nothing at the upper right.
    const float z = 0.075f;
    // The segments run at half the letter's depth. The first comes from the left and ends at x
    // 0.05, inside the first column; the next rises at x 0.5 and ends at 0.05, inside the bottom
    // row. The two that must miss start at 0.3, beyond the stem and above the foot, which are both
    // 0.15 thick.
    EXPECT_TRUE(polygons.IsWallOnSegment(VertexBase(-0.5f, 0.9f, z), VertexBase(0.05f, 0.9f, z), 0.01f));
    EXPECT_TRUE(polygons.IsWallOnSegment(VertexBase(0.5f, -0.5f, z), VertexBase(0.5f, 0.05f, z), 0.01f));
    EXPECT_FALSE(polygons.IsWallOnSegment(VertexBase(0.3f, 0.9f, z), VertexBase(0.7f, 0.9f, z), 0.01f));
    EXPECT_FALSE(polygons.IsWallOnSegment(VertexBase(0.5f, 0.3f, z), VertexBase(0.5f, 2, z), 0.01f));
}

TEST_F(DemoScenery, TextFactoryLaysTheLettersOutByTheirWidths)
{
    SingleTextFactory factory;
    SharedPtr<SolidComponent> text;
    EXPECT_EQ(Printed([&] { text = factory.Create("mi 1", nullptr, false, 1); }), "");
    // The children are reachable only through the composite type, so the cast also checks that the
    // factory built a composite.
    SolidComposite* letters = dynamic_cast<SolidComposite*>(text.GetPtr());
    ASSERT_NE(letters, nullptr);
    // m is 0.9 wide, i 0.6, the space 0.45; the 1 starts at 1.95 and is
    // 0.6 wide itself.
    const float kX[] = {0, 0.9f, 1.5f, 1.95f};
    // The space counts as a component of its own, so four characters give four children; the exact
    // count also keeps the loop's indexes in range.
    ASSERT_EQ(letters->GetNumComponents(), 4);
    for (int i = 0; i < 4; ++i) {
        // A letter starts where the widths before it end: 0, then 0.9, then 0.9 + 0.6 = 1.5, then
        // 1.5 + 0.45 = 1.95.
        EXPECT_NEAR(letters->GetComponent(i)->GetOrientation().GetX(), kX[i], 1e-5) << i;
        EXPECT_FLOAT_EQ(letters->GetComponent(i)->GetOrientation().GetXRot(), 90) << i;
    }
    // The whole text ends at 1.95 + 0.6 = 2.55, which still includes the gap after the last
    // letter.
    EXPECT_NEAR(GetSolidWidth(text.GetPtr()), 2.55f, 1e-5);
    EXPECT_NEAR(GetSolidHeight(text.GetPtr()), 1.05f, 1e-5);
}

// Reads a folder, without its subfolders' contents, into a map from file name to bytes. The map
// sorts by name, so two folders compare equal whatever order the file system lists them in.
std::map<std::string, std::string> FolderFiles(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Binary mode keeps the bytes as they are on disk, which the byte comparisons depend on.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

// Runs the generator through the shell and reports whether it ended with status 0. The tool's path
// is quoted here, while callers quote the folders they pass. Normal output is discarded; error
// output still shows.
bool RunSceneGen(const std::string& arguments)
{
    const std::string tool = DemoBuildDir() + "/tools/scenegen/tovu-scenegen";
    return std::system(("'" + tool + "' " + arguments + " > /dev/null").c_str()) == 0;
}

TEST(DemoSceneryTool, WritesTheSameBytesEveryRun)
{
    ASSERT_FALSE(DemoBuildDir().empty());
    TestTempDir first;
    TestTempDir second;
    // A scene file left from an earlier run goes; other files stay.
    first.Write("stale.leafb", "old");
    first.Write("notes.txt", "mine");
    ASSERT_TRUE(RunSceneGen("'" + first.Path() + "'"));
    ASSERT_TRUE(RunSceneGen("'" + second.Path() + "'"));
    // Not const, because the lookup by [] and the erase below both need a map that can change.
    std::map<std::string, std::string> firstFiles = FolderFiles(first.Path());
    EXPECT_EQ(firstFiles.count("stale.leafb"), 0u);
    EXPECT_EQ(firstFiles["notes.txt"], "mine");
    // The second folder never had this note, so it has to go before the two maps are compared.
    firstFiles.erase("notes.txt");
    const std::map<std::string, std::string> secondFiles = FolderFiles(second.Path());
    EXPECT_TRUE(firstFiles == secondFiles);
    // ... and the same as the build packed.
    EXPECT_TRUE(FolderFiles(DemoBuildDir() + "/gen/scene") == secondFiles);
    // Without the --text option the leaves come out in the binary form alone.
    EXPECT_EQ(secondFiles.count("zoo-grass.leafb"), 1u);
    EXPECT_EQ(secondFiles.count("zoo-grass.leaf"), 0u);
}

// Empties the scene graph's caches when the test ends, however it ends.
struct ScopedSceneCaches {
    // Clearing at the start as well keeps leaves cached by an earlier test out of this one.
    ScopedSceneCaches() { ClearSceneCaches(); }
    ~ScopedSceneCaches() { ClearSceneCaches(); }
};

TEST(DemoSceneryTool, TextFormsHoldTheShippedLeaves)
{
    ASSERT_FALSE(DemoBuildDir().empty());
    FreshEngine engine;
    TovuGL::Init();
    // Declared after the engine, so it is destroyed first and the caches are emptied while the
    // engine still exists.
    ScopedSceneCaches caches;
    TestTempDir text;
    TestTempDir binary;
    ASSERT_TRUE(RunSceneGen("--text '" + text.Path() + "'"));
    ASSERT_TRUE(RunSceneGen("'" + binary.Path() + "'"));
    // The text folder becomes the file root below, so the bitmaps that the leaves name as textures
    // have to lie beside them.
    for (const auto& entry : std::filesystem::directory_iterator(DemoBuildDir() + "/gen/data")) {
        if (entry.path().extension() == ".bmp")
            std::filesystem::copy_file(entry.path(), text.Path() + entry.path().filename().string());
    }
    ScopedFileRoot root(text.Path());
    int leaves = 0;
    for (const auto& [name, bytes] : FolderFiles(binary.Path())) {
        // The length test comes first because size() - 6 would wrap round for a shorter name.
        if (name.size() < 6 || name.compare(name.size() - 6, 6, ".leafb") != 0)
            continue;
        SCOPED_TRACE(name);
        ++leaves;
        // Dropping the final "b" gives the text twin: "zoo-grass.leafb" becomes "zoo-grass.leaf".
        const std::string textName = name.substr(0, name.size() - 1);
        File textFile(true, File::kImplPlain);
        ASSERT_TRUE(textFile.OpenRead(textName));
        LeafData fromText(textName);
        ASSERT_TRUE(fromText.Load(textFile));
        File binaryFile(true, File::kImplPlain);
        // The binary twin lies outside the root set above, so it is opened by its full path.
        ASSERT_TRUE(binaryFile.OpenRead(binary.Path() + name, true, false));
        LeafData fromBinary(textName);
        ASSERT_TRUE(fromBinary.Load(binaryFile));
        EXPECT_EQ(fromText.IsSolid(), fromBinary.IsSolid());
        EXPECT_EQ(fromText.IsVisible(), fromBinary.IsVisible());
        EXPECT_EQ(fromText.GetTextureMethod()->GetTextureName(),
                  fromBinary.GetTextureMethod()->GetTextureName());
        // The counts must match before the loop, which uses one index for both lists.
        ASSERT_EQ(fromText.GetTriangles().size(), fromBinary.GetTriangles().size());
        for (size_t i = 0; i < fromText.GetTriangles().size(); ++i) {
            for (int v = 0; v < 3; ++v) {
                const TovuGL::Vert& a = fromText.GetTriangles()[i].verts[v];
                const TovuGL::Vert& b = fromBinary.GetTriangles()[i].verts[v];
                // The text form keeps six decimals.
                EXPECT_NEAR(a.x, b.x, 1e-5);
                EXPECT_NEAR(a.y, b.y, 1e-5);
                EXPECT_NEAR(a.z, b.z, 1e-5);
                EXPECT_NEAR(a.u, b.u, 1e-5);
                EXPECT_NEAR(a.v, b.v, 1e-5);
            }
        }
    }
    // Without this the test would pass when the generator wrote no leaves at all.
    EXPECT_GT(leaves, 0);
}

}
}
