/*
 * Checks how leaf files are parsed, refused and written, and what normals, bounds and collision
 * polygons come out of them. The tests write small files through m_files and read them back,
 * either as bare LeafData through the shared leaf server or as a whole node through
 * SolidComponent::LoadSolid where the node's own message or geometry matters. Printed captures the
 * messages on the way, and they are compared word for word. The server keeps a leaf it has loaded
 * under its name, so a test that loads several good leaves gives each a name of its own, while a
 * refused name may be written again.
 */
#include "scene/leaves/LeafData.h"

#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/HeightWallSet.h"
#include "scene/leaves/SingleLeafServer.h"
#include "scene/leaves/SolidLeaf.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// Method 4 has no file name or alpha lines after it, so the normals flag comes next and the
// triangles carry no u, v.
const char* const kNoTexture = "4\n";

// Load hands out the server's own pointer, which the tests never delete. It is null after a
// refused file, so each test that goes on to use it asserts it first.
class LeafDataTest : public testing::Test {
protected:
    // The leaf data of a file through the leaf server, quietly; null when it
    // does not load.
    LeafData* Load(const std::string& name, std::string* printed = nullptr)
    {
        // Set before the call, so that the lambda, which captures by reference, has a defined
        // result to overwrite.
        LeafData* data = nullptr;
        const std::string text =
            Printed([&] { data = Singleton<SingleLeafServer>::Instance()->GetLeafData(name); });
        // The text is captured whether or not the caller wants it. A caller that passes no string
        // learns of a failure only from the null result.
        if (printed)
            *printed = text;
        return data;
    }

    SolidFiles m_files;
};

TEST_F(LeafDataTest, Version11CarriesAVertexCountBeforeEachTriangle)
{
    // Two triangles in one list of six vertices, so every count of polygons in the files below is
    // 2.
    const std::vector<LeafVertex> floor = FloorSquare();
    m_files.Write("old.leaf", LeafLines(kNoTexture, 2, floor, false, 1, 1, 11));
    m_files.Write("new.leaf", LeafLines(kNoTexture, 2, floor, false, 1, 1, 12));
    // The version-12 body read as version 11 takes the first x for a count.
    std::string mixed = LeafLines(kNoTexture, 2, floor, false, 1, 1, 12);
    // The line breaks on both sides make the search find a line that is just 12, the version, and
    // not digits inside another value. Four characters replace four, and the body stays as it was.
    mixed.replace(mixed.find("\n12\n"), 4, "\n11\n");
    m_files.Write("mixed.leaf", mixed);
    LeafData* old = Load("old.leaf");
    LeafData* current = Load("new.leaf");
    ASSERT_NE(old, nullptr);
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(old->GetTriangles().size(), 2u);
    ASSERT_EQ(current->GetTriangles().size(), 2u);
    for (int t = 0; t < 2; ++t) {
        for (int v = 0; v < 3; ++v) {
            // Had the loader taken the counts of version 11 for coordinates, all values after the
            // first would have shifted and the two leaves would differ here.
            EXPECT_EQ(old->GetTriangles()[t].verts[v].x, current->GetTriangles()[t].verts[v].x);
            EXPECT_EQ(old->GetTriangles()[t].verts[v].z, current->GetTriangles()[t].verts[v].z);
        }
    }
    // Fixed values for the last vertex, since two leaves that were wrong in the same way would
    // still agree with each other.
    EXPECT_EQ(current->GetTriangles()[1].verts[2].x, 1);
    EXPECT_EQ(current->GetTriangles()[1].verts[2].z, 1);
    std::string printed;
    EXPECT_EQ(Load("mixed.leaf", &printed), nullptr);
    // The first x of the floor stands where the count is wanted, and as it is not 3 the file is
    // refused before any vertex is read.
    EXPECT_EQ(WithoutFileLines(printed), "Bad number of vertices, only 3 is ok\n");
}

TEST_F(LeafDataTest, BrokenLeafFilesAreRefusedWithTheirMessages)
{
    // A real texture, so that the cases naming it fail for the reason in their row and not because
    // the picture is absent.
    m_files.Write("rg.bmp", SolidBmp(2, 2, {0, 0, 255}));
    const std::string zeros9 = "0\n0\n0\n0\n0\n0\n0\n0\n0\n";
    const char* const kEnd = "Unexpected end of file, wanted integer.\n";
    // The rows walk down the file: method flag, normals flag, polygon count, vertices, texture
    // coordinates, solidity, visibility, then the texture itself. A missing integer prints two
    // messages, the reader's and then the loader's, but text that runs out among the vertex floats
    // prints only the loader's. The nan and inf rows have more than the nine floats a triangle
    // needs, so they are refused for the value and not for the length.
    const struct { int version; std::string lines; std::string messages; } kCases[] = {
        {12, "", std::string(kEnd) + "Expected leaf texture method flag.\n"},
        {12, "6\n", "Bad leaf texture method flag.\n"},
        {12, "0\n", "Bad leaf texture method flag.\n"},
        {12, "4\n", std::string(kEnd) + "Expected smooth/perpendicular normal flag.\n"},
        {12, "4\n3\n", "Bad normal flag.\n"},
        {12, "4\n2\n", std::string(kEnd) + "Expected number of polygons.\n"},
        {12, "4\n2\n1\n0\n0\n0\n0\n0\n", "Failed to load verts\n"},
        {12, "4\n2\n1\n0\n0\nnan\n" + zeros9, "Failed to load verts\n"},
        {12, "4\n2\n1\ninf\n" + zeros9, "Failed to load verts\n"},
        {12, "1\nrg.bmp\n0\n2\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n", "Failed to load tex coords\n"},
        {11, "4\n2\n1\n", std::string(kEnd) + "Expected number of vertices.\n"},
        {11, "4\n2\n1\n4\n" + zeros9, "Bad number of vertices, only 3 is ok\n"},
        {12, "4\n2\n0\n", std::string(kEnd) + "Expected solidity flag.\n"},
        {12, "4\n2\n0\n1\n", std::string(kEnd) + "Expected visibility flag.\n"},
        {12, "1\nnone.bmp\n0\n2\n0\n1\n1\n", "Couldn't open .BMP file: none.bmp\nCouldn't load texture.\n"},
        {12, "1\n", "Expected texture filename.\nCouldn't load texture.\n"},
        {5, "2\nrg.bmp\n0\n2\n0\n1\n1\n", "Old format auto texture.\nCouldn't load texture.\n"},
        {12, "2\nrg.bmp\n0\n1\n0\n0\n", "Bad coefficients for texture coord generation.\nCouldn't load texture.\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.lines);
        // The same name is written anew for every row. This works only because a refused leaf is
        // not kept: otherwise the second row would not be read at all.
        m_files.Write("bad.leaf", DataFile(c.lines, c.version));
        SharedPtr<SolidComponent> node;
        const std::string printed = Printed([&] { node = SolidComponent::LoadSolid("bad.leaf"); });
        EXPECT_FALSE(node);
        // LoadSolid adds its own last line with the name of the component, after whatever the leaf
        // loader printed. The lines giving file and line number are taken out, as they differ from
        // row to row.
        EXPECT_EQ(WithoutFileLines(printed), c.messages + "Failed to load component: bad.leaf\n");
    }
}

TEST_F(LeafDataTest, MessagesNameTheFileAndTheLastLineRead)
{
    // Comment lines count too: the body has eight lines, one of them a comment, and three lines of
    // header stand before it, which makes the 11 expected below. The vertex data stops after four
    // of its nine floats.
    m_files.Write("bad.leaf", DataFile("4\n// Normals\n2\n1\n0\n0\n0\n0\n", 12));
    std::string printed;
    EXPECT_EQ(Load("bad.leaf", &printed), nullptr);
    EXPECT_EQ(printed, "bad.leaf, Line 11: \nFailed to load verts\n");
}

TEST_F(LeafDataTest, FlagsAndTextureCoordinatesAsTheFileSays)
{
    m_files.Write("rg.bmp", SolidBmp(2, 2, {0, 0, 255}));
    const std::vector<LeafVertex> floor = FloorSquare();
    // Only methods 1 and 5 have u, v in the file. The flags 2, -1 and 0 are there to show that
    // nothing but exactly 1 counts as solid or visible, and that other values are accepted as no
    // rather than refused.
    const struct { std::string method; bool texCoords; int solid; int visible; } kCases[] = {
        {"1\nrg.bmp\n0\n", true, 1, 1},
        {"5\nrg.bmp\n0\n", true, 1, 0},
        {"3\nrg.bmp\n0\n", false, 0, 1},
        {"2\nrg.bmp\n0\n1\n0\n0\n0\n0\n1\n0\n0\n", false, 2, 2},
        {kNoTexture, false, -1, 1},
    };
    int i = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.method);
        // A new name for each row, or the server would hand back the leaf of the first row.
        const std::string name = "leaf" + std::to_string(i++) + ".leaf";
        m_files.Write(name, LeafLines(c.method, 2, floor, c.texCoords, c.solid, c.visible));
        LeafData* data = Load(name);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->UsesTexCoords(), c.texCoords);
        // For the solid flags 1, 1, 0, 2 and -1 this expects true, true, false, false and false.
        EXPECT_EQ(data->IsSolid(), c.solid == 1);
        EXPECT_EQ(data->IsVisible(), c.visible == 1);
        // The last vertex carries (1, 1) in the file when it has u, v at all.
        const TovuGL::Vert& last = data->GetTriangles()[1].verts[2];
        // Without u, v in the file both stay 0, also for method 2, whose coefficients are not
        // worked into the stored vertices.
        EXPECT_EQ(last.u, c.texCoords ? 1.0f : 0.0f);
        EXPECT_EQ(last.v, c.texCoords ? 1.0f : 0.0f);
    }
}

TEST_F(LeafDataTest, SmoothNormalsAreSumsLeftUnnormalised)
{
    const std::vector<LeafVertex> floor = FloorSquare();
    // The same triangles under both normals flags, 1 for smooth and 2 for perpendicular, so any
    // difference comes from the flag alone.
    m_files.Write("smooth.leaf", LeafLines(kNoTexture, 1, floor, false, 1, 1));
    m_files.Write("flat.leaf", LeafLines(kNoTexture, 2, floor, false, 1, 1));
    // The two vertices on the shared edge: triangle 0 vertices 1 and 2,
    // triangle 1 vertices 0 and 1.
    const float kSmoothY[2][3] = {{1, 2, 2}, {2, 2, 1}};
    const struct { const char* name; bool isSmooth; } kCases[] = {{"smooth.leaf", true}, {"flat.leaf", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        LeafData* data = Load(c.name);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->IsSmooth(), c.isSmooth);
        for (int t = 0; t < 2; ++t) {
            for (int v = 0; v < 3; ++v) {
                const TovuGL::Vert& vert = data->GetTriangles()[t].verts[v];
                EXPECT_EQ(vert.nx, 0);
                // Both faces point straight up with a normal of (0, 1, 0). A corner used by one
                // triangle keeps y = 1, and one on the shared edge gets 1 + 1 = 2. Scaling the
                // sums to unit length would give 1 everywhere and fail here.
                EXPECT_EQ(vert.ny, c.isSmooth ? kSmoothY[t][v] : 1.0f);
                EXPECT_EQ(vert.nz, 0);
            }
        }
    }
}

TEST_F(LeafDataTest, NoTrianglesGiveTheSphereOfTheEmptyBox)
{
    m_files.Write("none.leaf", LeafLines(kNoTexture, 2, {}, false, 1, 1));
    SharedPtr<SolidComponent> leaf = SolidComponent::LoadSolid("none.leaf");
    ASSERT_TRUE(leaf);
    Matrix moved;
    moved.Translate(5, 5, 5);
    // With no vertices there is nothing for the matrix to move, so the translation by 5 must leave
    // the centre at the origin.
    for (const Matrix& m : {IdentityMatrix(), moved}) {
        leaf->CreateBoundingSphere(m);
        const BoundingSphere sphere = leaf->GetBoundingSphere();
        EXPECT_EQ(sphere.GetCentre(), VertexBase(0, 0, 0));
        // 1732.0508 is 1000 times the square root of 3, the distance from the centre to a corner
        // of a cube reaching 1000 along each axis.
        EXPECT_NEAR(sphere.GetRadius(), 1732.0508f, 1e-2);
    }
    leaf->CreateCollisionPolys(IdentityMatrix());
    HeightWallSet set;
    leaf->GetCollisionPolys(set, BoundingSphere(0, 0, 0, 10));
    // The large sphere above is only a bound: the leaf adds no polygon of either kind to the set,
    // even when asked about the space round the origin.
    EXPECT_EQ(set.GetNumHeightPolys() + set.GetNumWallPolys(), 0);
}

TEST_F(LeafDataTest, CountsBeyondTheDataRunOutWithoutAllocating)
{
    // The count fits a 32-bit integer, so it is read without complaint and the file fails only
    // when the first triangle runs out after three floats. Making room for the whole count
    // beforehand would ask for two billion triangles.
    m_files.Write("huge.leaf", DataFile("4\n2\n2000000000\n0\n0\n0\n", 12));
    std::string printed;
    EXPECT_EQ(Load("huge.leaf", &printed), nullptr);
    EXPECT_EQ(WithoutFileLines(printed), "Failed to load verts\n");
}

TEST_F(LeafDataTest, WrittenLeavesReadBackInBothForms)
{
    m_files.Write("rg.bmp", SolidBmp(2, 2, {0, 0, 255}));
    m_files.Write("rg_a.bmp", SolidBmp(2, 2, {255, 255, 255}));
    // The first vertex has different u and v, neither of them 0, so that swapped or dropped
    // coordinates show up after the round trip.
    const std::vector<LeafVertex> floor = {{0, 0, 0, 0.25f, 0.5f}, {0, 0, 1, 0, 1}, {1, 0, 0, 1, 0}};
    // Each version is used both for the source and for the copy. Version 11 brings the vertex
    // counts into the round trip, the version 2 row has no alpha line after its texture name, and
    // method 2 carries eight coefficients.
    const struct { const char* method; bool texCoords; int version; } kCases[] = {
        {"1\nrg.bmp\n1\nrg_a.bmp\n", true, 12},
        {"5\nrg.bmp\n0\n", true, 11},
        {"2\nrg.bmp\n0\n1\n2\n3\n4\n5\n6\n7\n8\n", false, 12},
        {"3\nrg.bmp\n", false, 2},
        {kNoTexture, false, 12},
    };
    int i = 0;
    for (const auto& c : kCases) {
        for (bool binary : {false, true}) {
            SCOPED_TRACE(std::string(c.method) + (binary ? " binary" : " text"));
            const std::string source = "src" + std::to_string(i) + ".leaf";
            // The number goes up once per pass, after both names are made, so source and copy
            // share it and no pass meets a leaf loaded earlier.
            const std::string copy = "copy" + std::to_string(i++) + ".leaf";
            m_files.Write(source, LeafLines(c.method, 1, floor, c.texCoords, 1, 0, c.version));
            LeafData* original = Load(source);
            ASSERT_NE(original, nullptr);
            // The binary copy is written with a "b" at the end of its name but loaded below
            // without it, since the server looks for the binary form by itself.
            EXPECT_EQ(Printed([&] { EXPECT_TRUE(original->Write(binary ? copy + "b" : copy, binary, c.version)); }),
                      "");
            LeafData* read = Load(copy);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->GetTextureMethod()->GetFlag(), original->GetTextureMethod()->GetFlag());
            EXPECT_EQ(read->GetTextureMethod()->GetTextureName(), original->GetTextureMethod()->GetTextureName());
            EXPECT_EQ(read->GetTextureMethod()->GetAlphaName(), original->GetTextureMethod()->GetAlphaName());
            EXPECT_EQ(read->GetTextureMethod()->GetTexture(), original->GetTextureMethod()->GetTexture());
            EXPECT_TRUE(read->IsSmooth());
            EXPECT_TRUE(read->IsSolid());
            EXPECT_FALSE(read->IsVisible());
            ASSERT_EQ(read->GetTriangles().size(), 1u);
            const TovuGL::Vert& first = read->GetTriangles()[0].verts[0];
            EXPECT_EQ(first.u, c.texCoords ? 0.25f : 0.0f);
            EXPECT_EQ(first.v, c.texCoords ? 0.5f : 0.0f);
            EXPECT_EQ(read->GetTriangles()[0].verts[2].x, 1.0f);
            // Only a method with generated coordinates has coefficients; for the others the cast
            // gives null. The file lists 1 to 8, so the first and the last show that all eight
            // kept their places.
            if (auto* automatic = dynamic_cast<TexMethodAuto*>(read->GetTextureMethod().GetPtr())) {
                EXPECT_EQ(automatic->GetPlanes()[0], 1.0f);
                EXPECT_EQ(automatic->GetPlanes()[7], 8.0f);
            }
        }
    }
}

TEST_F(LeafDataTest, WriterBuildsLeavesInCode)
{
    LeafData built("built.leaf");
    // The leaf has triangles and flags still to come, but the missing texture method alone is
    // enough for Write to refuse, and the message takes the leaf's name.
    EXPECT_EQ(Printed([&] { EXPECT_FALSE(built.Write("built.leaf", false)); }),
              "Leaf has no texture method: built.leaf\n");
    SharedPtr<TextureMethod> method = MakeTextureMethod(1);
    // This test writes no grass.bmp: naming the texture is enough for writing the leaf.
    method->SetTextureNames("grass.bmp", "");
    built.SetTextureMethod(method);
    built.SetSolid(true);
    built.SetVisible(true);
    // The normals go in as zeros and are worked out from the corners. The edges from the first
    // vertex are (0, 0, 1) and (1, 0, 0), and their cross product is (0, 1, 0).
    built.AddTriangle(TovuGL::Tri(TovuGL::Vert(0, 0, 0, 0, 0, 0, 0, 0), TovuGL::Vert(0, 0, 1, 0, 1, 0, 0, 0),
                                  TovuGL::Vert(1, 0, 0, 1, 0, 0, 0, 0)));
    // The face normal is given to all three vertices.
    EXPECT_EQ(built.GetTriangles()[0].verts[2].ny, 1.0f);
    ASSERT_TRUE(built.Write("built.leaf", false));
    // Normals are not stored, only the flag, which is 2 as nothing asked for smooth ones. Version
    // 12 is the default and has no vertex count before the triangle.
    const std::string expected = "// File version\n12\n\n"
                                 "// Texture method: 1 regular, 2 generated, 3 environment map, 4 none, 5 regular clamped\n"
                                 "1\n// Texture file name\ngrass.bmp\n"
                                 "// Use alpha layer (1) or no alpha layer (0)\n0\n"
                                 "// Normals: 1 smooth, 2 perpendicular\n2\n// Number of polygons\n1\n"
                                 "// Polygon: x, y, z, u, v per vertex\n"
                                 "0.000000\n0.000000\n0.000000\n0.000000\n0.000000\n"
                                 "0.000000\n0.000000\n1.000000\n0.000000\n1.000000\n"
                                 "1.000000\n0.000000\n0.000000\n1.000000\n0.000000\n"
                                 "// Solid (1) or not (0)\n1\n// Visible (1) or not (0)\n1\n";
    std::string written;
    {
        // Read line by line with the comments and the blank line included, since the expected text
        // holds them. The block ends the reader's life before the next write.
        File in(false, File::kImplPlain);
        ASSERT_TRUE(in.OpenRead("built.leaf"));
        std::string line;
        while (in.GetString(line))
            written += line + "\n";
    }
    EXPECT_EQ(written, expected);

    // A place that cannot be written: the file layer names it and the
    // system's reason, with no line number.
    const std::string printed = Printed([&] { EXPECT_FALSE(built.Write("no-such-folder/built.leaf", false)); });
    EXPECT_NE(printed.find("no-such-folder/built.leaf: No such file or directory\n"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Line 0"), std::string::npos) << printed;
}

}
}
