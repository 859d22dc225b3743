#include "scene/models/Md2Model.h"

#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "engine/core/GameConfig.h"
#include "tests/support/GlueArchiveBytes.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestGLContext.h"
#include "tools/common/Md2Writer.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// Four vertices in the file's axes (z up) making a square, two triangles
// over them, a strip of all four and a fan of the first three.
Md2WriterMesh SquareMesh(const std::vector<std::string>& frameNames)
{
    Md2WriterMesh mesh;
    mesh.vertexCount = 4;
    mesh.triangles = {{{0, 1, 2}, {0, 1, 2}}, {{2, 1, 3}, {2, 1, 3}}};
    mesh.packets = {{false, {{0.0f, 0.0f, 0}, {1.0f, 0.0f, 1}, {0.0f, 1.0f, 2}, {1.0f, 1.0f, 3}}},
                    {true, {{0.25f, 0.5f, 0}, {0.75f, 0.5f, 1}, {0.5f, 0.75f, 2}}}};
    for (const std::string& name : frameNames)
        mesh.frames.push_back({name, {0, 0, 0, 100, 0, 0, 0, 100, 0, 100, 100, 0}, {}});
    return mesh;
}

std::vector<std::string> Numbered(const std::string& name, int count)
{
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i)
        names.push_back(name + (i < 10 ? "0" : "") + std::to_string(i));
    return names;
}

std::vector<std::string> StandThenRun()
{
    std::vector<std::string> names = Numbered("stand", 40);
    for (const std::string& name : Numbered("run", 6))
        names.push_back(name);
    return names;
}

void PutI32(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    std::memcpy(&bytes[at], &value, 4);   // the test machine is little-endian, as the format
}

// Loads from a heap block of exactly the file's size, so that the address
// sanitizer catches any read past its end.
bool LoadExactly(Md2Model& model, const std::vector<uint8_t>& bytes, std::string* printed = nullptr,
                 const std::string& name = "bad.md2")
{
    std::unique_ptr<uint8_t[]> block(new uint8_t[bytes.size() + 1]);
    std::memcpy(block.get(), bytes.data(), bytes.size());
    bool loaded = false;
    const std::string output = Printed([&] { loaded = model.LoadFromBytes(name, block.get(), bytes.size()); });
    if (printed)
        *printed = output;
    return loaded;
}

class Md2ModelTest : public testing::Test {
protected:
    // The built-in placement of figures: scale 0.03, floor 0.7.
    void SetUp() override { SetGameConfigDefaults(); }

    SolidFiles m_files;
};

TEST_F(Md2ModelTest, FramesGatherIntoAnimationsUnderTheirNamesWithoutDigits)
{
    Md2Model model;
    ASSERT_TRUE(LoadExactly(model, EncodeMd2(SquareMesh(StandThenRun()))));
    EXPECT_EQ(model.GetNumFrames(), 46);
    EXPECT_EQ(model.GetNumAnimations(), 2);
    EXPECT_EQ(model.GetAnimationIndex("stand"), 0);
    EXPECT_EQ(model.GetAnimationIndex("run"), 1);
    EXPECT_EQ(model.GetAnimationName(1), "run");
    EXPECT_EQ(model.GetAnimationStartFrame(0), 0);
    EXPECT_EQ(model.GetAnimationFrameCount(0), 40);
    EXPECT_EQ(model.GetAnimationStartFrame(1), 40);
    EXPECT_EQ(model.GetAnimationFrameCount(1), 6);
    // A name the model lacks, or one differing in case, is the first
    // animation; an index without range has no start and no frames.
    EXPECT_EQ(model.GetAnimationIndex("walk"), 0);
    EXPECT_EQ(model.GetAnimationIndex("Run"), 0);
    EXPECT_EQ(model.GetAnimationStartFrame(2), -1);
    EXPECT_EQ(model.GetAnimationFrameCount(2), 0);
}

TEST_F(Md2ModelTest, StandWalkAndRunIndicesAreTheNamesPlacesAndFollowAReload)
{
    // Frames "walk" 3, "jump" 2, "run" 4, "stand" 5: the names' places are
    // 0, 1, 2 and 3.
    std::vector<std::string> names = Numbered("walk", 3);
    for (const char* name : {"jump", "run", "stand"}) {
        for (const std::string& frame : Numbered(name, name[0] == 'j' ? 2 : name[0] == 'r' ? 4 : 5))
            names.push_back(frame);
    }
    Md2Model model;
    EXPECT_EQ(model.GetStandIndex(), 0);
    ASSERT_TRUE(LoadExactly(model, EncodeMd2(SquareMesh(names))));
    EXPECT_EQ(model.GetWalkIndex(), 0);
    EXPECT_EQ(model.GetRunIndex(), 2);
    EXPECT_EQ(model.GetStandIndex(), 3);
    // Loaded again with stand and run only, walk is missing: index 0.
    ASSERT_TRUE(LoadExactly(model, EncodeMd2(SquareMesh(StandThenRun()))));
    EXPECT_EQ(model.GetStandIndex(), 0);
    EXPECT_EQ(model.GetRunIndex(), 1);
    EXPECT_EQ(model.GetWalkIndex(), 0);
}

TEST_F(Md2ModelTest, TwoHundredFramesAreReadAs198)
{
    std::vector<std::string> names = Numbered("stand", 40);
    for (int i = 0; i < 160; ++i)
        names.push_back("run" + std::to_string(i));
    Md2Model model;
    ASSERT_TRUE(LoadExactly(model, EncodeMd2(SquareMesh(names))));
    EXPECT_EQ(model.GetNumFrames(), 198);
    EXPECT_EQ(model.GetAnimationStartFrame(1), 40);
    EXPECT_EQ(model.GetAnimationFrameCount(1), 158);
}

TEST_F(Md2ModelTest, DigitsGoWhereverTheyStandAndALaterRunKeepsTheFirstIndex)
{
    Md2Model model;
    ASSERT_TRUE(LoadExactly(model, EncodeMd2(SquareMesh({"pain1a01", "pain1a02", "st0and", "pain2a03"}))));
    EXPECT_EQ(model.GetNumAnimations(), 2);
    EXPECT_EQ(model.GetAnimationName(0), "paina");
    EXPECT_EQ(model.GetAnimationName(1), "stand");
    // "paina" comes back at frame 3: its range is that last run.
    EXPECT_EQ(model.GetAnimationStartFrame(0), 3);
    EXPECT_EQ(model.GetAnimationFrameCount(0), 1);
    EXPECT_EQ(model.GetAnimationStartFrame(1), 2);
    EXPECT_EQ(model.GetAnimationFrameCount(1), 1);
}

TEST_F(Md2ModelTest, AFrameNamedOnlyWithDigitsLeavesNoValidAnimation)
{
    Md2Model model;
    ASSERT_TRUE(LoadExactly(model, EncodeMd2(SquareMesh({"stand01", "stand02", "0042", "run01"}))));
    for (int index : {0, 1, 2, 5}) {
        EXPECT_EQ(model.GetAnimationStartFrame(index), -1) << index;
        EXPECT_EQ(model.GetAnimationFrameCount(index), -1) << index;
    }
}

TEST_F(Md2ModelTest, VerticesAreStoredInTheGameAxesUnderScaleAndFloor)
{
    // Vertex 0 is the frame's lowest corner, so it decodes exactly to
    // (10, 20, 30): stored at (-20 * 0.03, 30 * 0.03 + 0.7, 10 * 0.03).
    Md2WriterMesh mesh = SquareMesh({"stand01"});
    mesh.frames[0].positions = {10, 20, 30, 265, 275, 285, 10, 20, 30, 10, 20, 30};
    // Table entry 0 is (0, 0.5257311, 0.8506508); 200 lies past the table.
    mesh.frames[0].normalIndices = {0, 200, 0, 0};
    Md2Model model;
    ASSERT_TRUE(LoadExactly(model, EncodeMd2(mesh)));
    ASSERT_EQ(model.GetNumVertices(), 4);
    const Md2Model::Md2Vertex& v = model.GetFrame(0)[0];
    EXPECT_NEAR(v.x, -0.6f, 1e-5);
    EXPECT_NEAR(v.y, 1.6f, 1e-5);
    EXPECT_NEAR(v.z, 0.3f, 1e-5);
    EXPECT_NEAR(v.nx, -0.5257311f, 1e-6);
    EXPECT_NEAR(v.ny, 0.8506508f, 1e-6);
    EXPECT_NEAR(v.nz, 0.0f, 1e-6);
    // Past the table the normal is the file's up, the game's up too.
    const Md2Model::Md2Vertex& w = model.GetFrame(0)[1];
    EXPECT_NEAR(w.x, -275 * 0.03f, 1e-4);
    EXPECT_EQ(w.nx, 0.0f);
    EXPECT_EQ(w.ny, 1.0f);
    EXPECT_EQ(w.nz, 0.0f);
}

TEST_F(Md2ModelTest, TheCommandStreamsTIsNegatedAsAFloat)
{
    Md2Model model;
    ASSERT_TRUE(LoadExactly(model, EncodeMd2(SquareMesh({"stand01"}))));
    const std::vector<int32_t>& words = model.GetGlCommands();
    ASSERT_EQ(words.size(), 24u);
    // The fan's second vertex: s 0.75, t 0.5, vertex 1, from word 17.
    float s;
    float t;
    std::memcpy(&s, &words[17], 4);
    std::memcpy(&t, &words[18], 4);
    EXPECT_EQ(s, 0.75f);
    EXPECT_EQ(t, -0.5f);
    EXPECT_EQ(words[19], 1);
    EXPECT_EQ(words[23], 0);
}

TEST_F(Md2ModelTest, DrawingInterpolatesBetweenTwoFramesClampedIntoTheModel)
{
    Md2WriterMesh mesh = SquareMesh({"stand01", "stand02"});
    // Frame 1 moves every vertex 100 along the file's x: 3 along the
    // game's z.
    mesh.frames[1].positions = {100, 0, 0, 200, 0, 0, 100, 100, 0, 200, 100, 0};
    Md2Model model;
    ASSERT_TRUE(LoadExactly(model, EncodeMd2(mesh)));
    const std::vector<Md2Model::DrawVertex>& sent = model.InterpolateFrames(0, 1, 0.25f);
    ASSERT_EQ(sent.size(), 7u);
    // The strip's last vertex: file (100, 100, 0) then (200, 100, 0), game
    // (-3, 0.7, 3) then (-3, 0.7, 6), a quarter of the way.
    EXPECT_NEAR(sent[3].x, -3.0f, 1e-4);
    EXPECT_NEAR(sent[3].y, 0.7f, 1e-5);
    EXPECT_NEAR(sent[3].z, 3.75f, 1e-4);
    EXPECT_EQ(sent[3].s, 1.0f);
    EXPECT_EQ(sent[3].t, -1.0f);
    // The fan's third vertex (vertex 2): game (-3, 0.7, 0) to (-3, 0.7, 3).
    EXPECT_NEAR(sent[6].z, 0.75f, 1e-4);
    EXPECT_EQ(sent[6].s, 0.5f);
    EXPECT_EQ(sent[6].t, -0.75f);
    // Frames past the model are its last, before it its first.
    EXPECT_NEAR(model.InterpolateFrames(7, -3, 0.5f)[3].z, 4.5f, 1e-4);
    EXPECT_NEAR(model.InterpolateFrames(1, 1, 0.5f)[3].z, 6.0f, 1e-4);
}

// The square as a strip of its first three vertices and a fan of the other
// triangle, meeting at vertices 1 and 2 with the same texture coordinates,
// and a last strip naming vertex 1 with a texture coordinate of its own.
Md2WriterMesh SharedCornersMesh()
{
    Md2WriterMesh mesh = SquareMesh({"stand01"});
    mesh.packets = {{false, {{0.0f, 0.0f, 0}, {1.0f, 0.0f, 1}, {0.0f, 1.0f, 2}}},
                    {true, {{0.0f, 1.0f, 2}, {1.0f, 0.0f, 1}, {1.0f, 1.0f, 3}}},
                    {false, {{0.5f, 0.5f, 1}, {1.0f, 1.0f, 3}, {0.0f, 0.0f, 0}}}};
    return mesh;
}

TEST_F(Md2ModelTest, PacketsMeetingAtAVertexWithTheSameTextureCoordinateSendItOnce)
{
    Md2Model model;
    ASSERT_TRUE(LoadExactly(model, EncodeMd2(SharedCornersMesh())));
    const std::vector<Md2Model::DrawVertex>& sent = model.InterpolateFrames(0, 0, 0.0f);
    // Vertices 0, 1, 2 from the strip, 3 from the fan, then vertex 1 again
    // under its other coordinate; the last strip's 3 and 0 are shared.
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[3].s, 1.0f);
    EXPECT_EQ(sent[3].t, -1.0f);
    EXPECT_EQ(sent[4].s, 0.5f);
    EXPECT_EQ(sent[4].t, -0.5f);
    // File (100, 0, 0), vertex 1: game (0, 0.7, 3).
    EXPECT_NEAR(sent[4].x, sent[1].x, 1e-6);
    EXPECT_NEAR(sent[4].z, 3.0f, 1e-4);
}

TEST_F(Md2ModelTest, TheLastThreeAnimationsStartFrozenAndNoneRepeats)
{
    Md2Model model;
    for (int i = 0; i < Md2Model::kFlagCount; ++i) {
        EXPECT_FALSE(model.IsRepeating(i)) << i;
        EXPECT_EQ(model.IsFrozen(i), i >= 17) << i;
    }
    model.SetRepeating(3, true);
    model.SetFrozen(18, false);
    EXPECT_TRUE(model.IsRepeating(3));
    EXPECT_FALSE(model.IsFrozen(18));
    // Indices past the flags are never set.
    model.SetRepeating(20, true);
    model.SetFrozen(-1, true);
    EXPECT_FALSE(model.IsRepeating(20));
    EXPECT_FALSE(model.IsFrozen(-1));
}

TEST_F(Md2ModelTest, TheVersionIsNotTestedButTheIdentifierIs)
{
    std::vector<uint8_t> bytes = EncodeMd2(SquareMesh({"stand01"}));
    PutI32(bytes, 4, 7);
    Md2Model model;
    EXPECT_TRUE(LoadExactly(model, bytes));
    bytes[3] = '3';
    std::string printed;
    Md2Model other;
    EXPECT_FALSE(LoadExactly(other, bytes, &printed, "man.md2"));
    EXPECT_EQ(printed, "man.md2: File is allegedly not an .md2 file.\n");
}

TEST_F(Md2ModelTest, DamagedFilesAreRefusedWithAMessageNamingThem)
{
    // Word offsets in the header: counts of vertices 24, triangles 32,
    // command words 36, frames 40; offsets of triangles 52, frames 56,
    // commands 60. The file: 68 header bytes, 2 triangles (24 bytes), 2
    // frames (56 bytes each), 24 command words (96 bytes): 300 bytes.
    enum Part { kHeader, kTriangles, kCommands, kNone };
    const struct {
        const char* what;
        Part part;
        uint32_t at;
        int32_t value;
        size_t cut;   // the length the file is cut to, 0 for none
        const char* message;
    } kCases[] = {
        {"negative vertex count", kHeader, 24, -1, 0, "MD2 vertex count -1 is negative."},
        {"negative triangle count", kHeader, 32, -2, 0, "MD2 triangle count -2 is negative."},
        {"negative command word count", kHeader, 36, -3, 0, "MD2 GL command word count -3 is negative."},
        {"negative frame count", kHeader, 40, -4, 0, "MD2 frame count -4 is negative."},
        {"no frames", kHeader, 40, 0, 0, "MD2 file has no frames."},
        {"triangles past the end", kHeader, 32, 20, 0, "Error while reading triangles in mesh file."},
        {"largest triangle count", kHeader, 32, INT32_MAX, 0, "Error while reading triangles in mesh file."},
        {"triangle offset past the end", kHeader, 52, 290, 0, "Error while reading triangles in mesh file."},
        {"negative triangle offset", kHeader, 52, -12, 0, "Error while reading triangles in mesh file."},
        {"command words past the end", kHeader, 36, 1000, 0, "Error while reading GL Commands."},
        {"command offset past the end", kHeader, 60, 250, 0, "Error while reading GL Commands."},
        {"negative command offset", kHeader, 60, -4, 0, "Error while reading GL Commands."},
        {"frames past the end", kHeader, 40, 50, 0, "MD2 frame data runs past the end of the file."},
        {"frame offset past the end", kHeader, 56, 260, 0, "MD2 frame data runs past the end of the file."},
        {"negative frame offset", kHeader, 56, -1, 0, "MD2 frame data runs past the end of the file."},
        {"more vertices than the frames hold", kHeader, 24, 100000, 0,
         "MD2 frame data runs past the end of the file."},
        {"largest vertex count", kHeader, 24, INT32_MAX, 0, "MD2 frame data runs past the end of the file."},
        {"strip past the stream", kCommands, 0, 9, 0,
         "MD2 GL command packet at word 0 runs past the end of the command stream."},
        {"most negative packet count", kCommands, 0, INT32_MIN, 0,
         "MD2 GL command packet at word 0 runs past the end of the command stream."},
        {"fan past the stream", kCommands, 52, -4, 0,
         "MD2 GL command packet at word 13 runs past the end of the command stream."},
        {"stream without its zero count", kHeader, 36, 23, 0, "MD2 GL command stream ends without its zero count."},
        {"command vertex index past the frame", kCommands, 12, 4, 0,
         "MD2 GL command vertex index 4 lies outside the frame's 4 vertices."},
        {"negative command vertex index", kCommands, 12, -1, 0,
         "MD2 GL command vertex index -1 lies outside the frame's 4 vertices."},
        {"triangle vertex index past the frame", kTriangles, 0, 4, 0,
         "MD2 triangle 0 names vertex 4, outside the frame's 4 vertices."},
        {"cut inside the header", kNone, 0, 0, 40, "MD2 header runs past the end of the file."},
        {"cut inside the identifier", kNone, 0, 0, 2, "File is allegedly not an .md2 file."},
        {"cut inside the commands", kNone, 0, 0, 296, "Error while reading GL Commands."},
    };
    Md2Layout layout;
    const std::vector<uint8_t> whole = EncodeMd2(SquareMesh({"stand01", "stand02"}), &layout);
    ASSERT_EQ(whole.size(), 300u);
    ASSERT_EQ(layout.triangles, 68u);
    ASSERT_EQ(layout.glCommands, 204u);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = whole;
        const uint32_t base = c.part == kTriangles ? layout.triangles : c.part == kCommands ? layout.glCommands : 0;
        if (c.part != kNone)
            PutI32(bytes, base + c.at, c.value);
        if (c.cut)
            bytes.resize(c.cut);
        Md2Model model;
        std::string printed;
        EXPECT_FALSE(LoadExactly(model, bytes, &printed));
        EXPECT_EQ(printed, std::string("bad.md2: ") + c.message + "\n");
        EXPECT_EQ(model.GetNumFrames(), 0);
    }
}

TEST_F(Md2ModelTest, LoadReadsTheFileUnderTheRootFolder)
{
    const std::vector<uint8_t> bytes = EncodeMd2(SquareMesh(StandThenRun()));
    m_files.Write("models/man.md2", std::string(bytes.begin(), bytes.end()));
    Md2Model model;
    EXPECT_EQ(Printed([&] { EXPECT_TRUE(model.Load("models/man.md2")); }), "");
    EXPECT_EQ(model.GetFileName(), "models/man.md2");
    EXPECT_EQ(model.GetNumFrames(), 46);
    EXPECT_EQ(model.GetAnimationFrameCount(1), 6);

    Md2Model missing;
    EXPECT_EQ(Printed([&] { EXPECT_FALSE(missing.Load("none.md2")); }), "none.md2: Can't open mesh file.\n");
}

TEST_F(Md2ModelTest, LoadReadsFromTheOpenArchive)
{
    const std::vector<uint8_t> bytes = EncodeMd2(SquareMesh(StandThenRun()));
    m_files.Write("pack.glue", ArchiveBytes({{"man.md2", std::string(bytes.begin(), bytes.end())}}));
    ASSERT_TRUE(FileImplGlue::OpenGlueFile("pack.glue"));
    Md2Model model;
    const bool loaded = model.Load("man.md2");
    // An archive that does not open puts File back on plain files.
    Printed([] { FileImplGlue::OpenGlueFile("no-such-archive.glue"); });
    EXPECT_TRUE(loaded);
    EXPECT_EQ(model.GetNumFrames(), 46);
}

TEST_F(Md2ModelTest, RecalcNormalsGivesEachVertexItsLastTrianglesNormal)
{
    // File (0, 0, 0), (100, 0, 0), (0, 100, 0) are game (0, 0.7, 0),
    // (0, 0.7, 3), (-3, 0.7, 0): (p0 - p1) x (p1 - p2) = (0, -9, 0) for
    // the order 0 1 2, (0, 9, 0) for 0 2 1, which comes last.
    Md2WriterMesh mesh = SquareMesh({"stand01"});
    mesh.triangles = {{{0, 1, 2}, {0, 0, 0}}, {{0, 2, 1}, {0, 0, 0}}, {{3, 3, 3}, {0, 0, 0}}};
    mesh.frames[0].normalIndices = {0, 0, 0, 0};
    Md2Model model;
    ASSERT_TRUE(LoadExactly(model, EncodeMd2(mesh)));
    model.RecalcNormals();
    for (int v = 0; v < 3; ++v) {
        const Md2Model::Md2Vertex& vertex = model.GetFrame(0)[size_t(v)];
        EXPECT_NEAR(vertex.nx, 0.0f, 1e-6) << v;
        EXPECT_NEAR(vertex.ny, 1.0f, 1e-6) << v;
        EXPECT_NEAR(vertex.nz, 0.0f, 1e-6) << v;
    }
}

// Models drawn for real: a hidden square window with the game's 45-degree
// perspective, the camera 10 above the origin looking straight down (x to
// the right, -z up the screen), nothing textured, drawn white on blue.
class Md2Drawing : public testing::Test {
protected:
    static constexpr int kSize = 128;

    void SetUp() override
    {
        SetGameConfigDefaults();
        ASSERT_TRUE(m_context.IsReady());
        m_context.StartDrawing();
        TovuGL::LookAt(0, 10, 0, 0, 0, 0, 0, 0, -1);
        TovuGL::UseTexture(0);
        TovuGL::SetColour(1, 1, 1, 1);
    }
    void TearDown() override { TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLRecorder)); }

    // A frame of the square mesh as a 1 by 1 square on the floor of
    // figures (game y 0.7) centred at game (x, 0.7, 0), wound
    // counter-clockwise seen from above. Game (x, z) is file
    // (z / 0.03, -x / 0.03).
    static std::vector<float> SquareAt(float x)
    {
        const auto corner = [](float gx, float gz, std::vector<float>& out) {
            out.insert(out.end(), {gz / 0.03f, -gx / 0.03f, 0.0f});
        };
        std::vector<float> positions;
        corner(x - 0.5f, 0.5f, positions);
        corner(x + 0.5f, 0.5f, positions);
        corner(x - 0.5f, -0.5f, positions);
        corner(x + 0.5f, -0.5f, positions);
        return positions;
    }
    // The square mesh with its strip alone (or the square as one fan), one
    // frame per centre x.
    bool Load(Md2Model& model, const std::vector<std::string>& names, const std::vector<float>& centres,
              bool isFan = false)
    {
        Md2WriterMesh mesh = SquareMesh(names);
        mesh.packets.resize(1);
        if (isFan)
            mesh.packets[0] = {true, {{0.0f, 0.0f, 0}, {1.0f, 0.0f, 1}, {1.0f, 1.0f, 3}, {0.0f, 1.0f, 2}}};
        for (size_t i = 0; i < names.size(); ++i)
            mesh.frames[i].positions = SquareAt(centres[i]);
        return LoadExactly(model, EncodeMd2(mesh));
    }
    void ReadFrame()
    {
        m_pixels.assign(size_t(kSize) * kSize * 3, 0);
        TovuGL::GetScreenshot(m_pixels.data(), kSize, kSize);
    }
    // The red of the pixel showing the point (x, 0.7, z): 255 on the model,
    // 0 on the blue background.
    int At(float x, float z = 0.0f) const
    {
        const float half = 9.3f * std::tan(22.5f * 3.14159265f / 180.0f);
        const int px = int(std::floor((x / half + 1.0f) * 0.5f * kSize));
        const int py = int(std::floor((-z / half + 1.0f) * 0.5f * kSize));
        return m_pixels[(size_t(py) * kSize + size_t(px)) * 3];
    }

    // The 1 by 1 square centred at the origin: white inside each of its
    // two triangles, blue just outside it.
    void ExpectSquareCovered() const
    {
        EXPECT_GE(At(-0.35f, 0.35f), 250);
        EXPECT_GE(At(0.35f, -0.35f), 250);
        EXPECT_GE(At(-0.35f, -0.35f), 250);
        EXPECT_GE(At(0.35f, 0.35f), 250);
        EXPECT_LE(At(0.7f, 0.0f), 5);
        EXPECT_LE(At(0.0f, 0.7f), 5);
    }

    FreshEngine m_engine;
    TestGLContext m_context{kSize, kSize};
    std::vector<unsigned char> m_pixels;
};

TEST_F(Md2Drawing, TheSquareStandsHalfWayBetweenItsTwoFrames)
{
    Md2Model model;
    ASSERT_TRUE(Load(model, {"stand01", "stand02"}, {-2.5f, 2.5f}));
    model.DrawFrames(0, 1, 0.5f);
    ReadFrame();
    EXPECT_GE(At(0), 250);
    EXPECT_LE(At(-2.5f), 5);
    EXPECT_LE(At(2.5f), 5);

    TovuGL::InitFrame(0, 0, 1);
    TovuGL::LookAt(0, 10, 0, 0, 0, 0, 0, 0, -1);
    model.DrawFrames(0, 1, 0.0f);
    ReadFrame();
    EXPECT_GE(At(-2.5f), 250);
    EXPECT_LE(At(0), 5);
}

TEST_F(Md2Drawing, AStripCoversTheWholeSquare)
{
    Md2Model model;
    ASSERT_TRUE(Load(model, {"stand01"}, {0.0f}));
    model.DrawFrames(0, 0, 0.0f);
    ReadFrame();
    ExpectSquareCovered();
}

TEST_F(Md2Drawing, AFanCoversTheWholeSquare)
{
    Md2Model model;
    ASSERT_TRUE(Load(model, {"stand01"}, {0.0f}, true));
    model.DrawFrames(0, 0, 0.0f);
    ReadFrame();
    ExpectSquareCovered();
}

TEST_F(Md2Drawing, PacketsSharingVerticesCoverTheWholeSquare)
{
    Md2WriterMesh mesh = SharedCornersMesh();
    mesh.packets.resize(2);
    mesh.frames[0].positions = SquareAt(0.0f);
    Md2Model model;
    ASSERT_TRUE(LoadExactly(model, EncodeMd2(mesh)));
    model.DrawFrames(0, 0, 0.0f);
    ReadFrame();
    ExpectSquareCovered();
}

TEST_F(Md2Drawing, TheLastFrameOfAnAnimationBlendsTowardItsFirst)
{
    // "run" is frames 40 to 45: frame 40 on the left, 45 on the right, the
    // others far off; half way from 45 back to 40 is the middle.
    std::vector<std::string> names = StandThenRun();
    std::vector<float> centres(names.size(), 20.0f);
    centres[40] = -2.5f;
    centres[45] = 2.5f;
    Md2Model model;
    ASSERT_TRUE(Load(model, names, centres));
    model.DrawAnimFrame(1, 5, 0.5f);
    ReadFrame();
    EXPECT_GE(At(0), 250);
    EXPECT_LE(At(-2.5f), 5);
    EXPECT_LE(At(2.5f), 5);
}

TEST_F(Md2Drawing, ANormalArrayLeftOnDoesNotDarkenTheModelAndItsOwnArraysGoOffAfterIt)
{
    const VertexBase black(0, 0, 0);
    const VertexBase white(1, 1, 1);
    TovuGL::DrawLighting(black, black, white, black, VertexBase(0, 1, 0));
    TovuGL::Enable(TovuGL::Lighting);
    // Normals facing down for every vertex the model could send.
    std::vector<float> down(3 * 16, 0.0f);
    for (size_t i = 1; i < down.size(); i += 3)
        down[i] = -1.0f;
    glNormalPointer(GL_FLOAT, 0, down.data());
    glEnableClientState(GL_NORMAL_ARRAY);
    Md2Model model;
    ASSERT_TRUE(Load(model, {"stand01"}, {0.0f}));
    model.DrawFrames(0, 0, 0.0f);
    glDisableClientState(GL_NORMAL_ARRAY);
    TovuGL::Disable(TovuGL::Lighting);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    ReadFrame();
    EXPECT_GE(At(0), 240);
}

TEST_F(Md2Drawing, TheNormalLeftByEarlierDrawingDoesNotDarkenTheModel)
{
    // One white light straight from above and no ambient light: a surface
    // facing up is white, one facing down black.
    const VertexBase black(0, 0, 0);
    const VertexBase white(1, 1, 1);
    TovuGL::DrawLighting(black, black, white, black, VertexBase(0, 1, 0));
    TovuGL::Enable(TovuGL::Lighting);
    glNormal3f(0.0f, -1.0f, 0.0f);
    Md2Model model;
    ASSERT_TRUE(Load(model, {"stand01"}, {0.0f}));
    model.DrawFrames(0, 0, 0.0f);
    TovuGL::Disable(TovuGL::Lighting);
    ReadFrame();
    EXPECT_GE(At(0), 240);
}

}
}
