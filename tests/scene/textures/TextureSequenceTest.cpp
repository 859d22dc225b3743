/*
 * Tests a texture divided into a grid of equal cells, from loading it to the quads drawn for
 * single cells. Loading goes through the shared SingleTextureServer, so the fixture clears that
 * server after each test. Drawing is checked through the vertices that the recorder in m_files
 * keeps, which makes texture coordinates and corner positions comparable as plain numbers. The
 * tests without the fixture load no file and look at grids set directly or left empty.
 */
#include "scene/textures/TextureSequence.h"

#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/core/Singleton.h"
#include "scene/textures/SingleTextureServer.h"
#include "scene/textures/Texture.h"
#include "tests/support/SceneTestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Tovu {
namespace {

class TextureSequenceTest : public ::testing::Test {
protected:
    void SetUp() override { m_files.Write("sheet.bmp", SolidBmp(256, 128, {9, 9, 9})); }
    // TearDown runs before the members are destroyed, so the textures release their renderer ids
    // while m_files still exists. Clearing also keeps a cached sheet.bmp from reaching the next
    // test.
    void TearDown() override { Singleton<SingleTextureServer>::Instance()->Clear(); }

    // Points into the recorder's list, so fetch it again after each draw; at least one quad must
    // have been recorded.
    const TovuGL::Vert* LastQuad() const { return m_files.Recorder().Quads().back().verts; }

    SceneFiles m_files;
};

TEST_F(TextureSequenceTest, LoadGetsAndUploadsTheTexture)
{
    TextureSequence sequence;
    ASSERT_TRUE(sequence.Load("sheet.bmp", "", 16, 8, 0.25f, 0.5f));
    EXPECT_EQ(sequence.GetNumElements(), 128);
    EXPECT_EQ(sequence.GetTexture(), Singleton<SingleTextureServer>::Instance()->Get("sheet.bmp", ""));
    EXPECT_TRUE(sequence.GetTexture()->IsUploaded());
    // The upload frees the pixels, but the size has to survive it.
    EXPECT_EQ(sequence.GetTextureWidth(), 256);
    EXPECT_EQ(sequence.GetTextureHeight(), 128);

    TextureSequence missing;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(missing.Load("none.bmp", "", 16, 8, 0.25f, 0.25f));
    EXPECT_NE(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(missing.GetTextureWidth(), 0);
}

TEST_F(TextureSequenceTest, CellsRunRowByRowFromTheTop)
{
    TextureSequence sequence;
    ASSERT_TRUE(sequence.Load("sheet.bmp", "", 16, 8, 0.25f, 0.5f));
    // Cell 33 in a grid 16 wide is column 33 % 16 = 1 and row 33 / 16 = 2. That gives u = 1/16 and
    // a top edge at v = 1 - 2/8 = 0.75, as v grows upwards while rows count downwards.
    const struct { int cell; float u0, vt; } kCases[] = {
        {0, 0.0f, 1.0f}, {15, 15.0f / 16, 1.0f}, {33, 1.0f / 16, 0.75f}, {127, 15.0f / 16, 0.125f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.cell);
        sequence.Draw(c.cell, 2.0f);
        // The vertices run lower left, lower right, upper right, upper left. The cell of 0.25 by
        // 0.5 drawn at size 2 reaches to (0.5, 1).
        const TovuGL::Vert* v = LastQuad();
        EXPECT_FLOAT_EQ(v[0].u, c.u0);
        EXPECT_FLOAT_EQ(v[1].u, c.u0 + 1.0f / 16);
        EXPECT_FLOAT_EQ(v[0].v, c.vt - 0.125f);
        EXPECT_FLOAT_EQ(v[3].v, c.vt);
        // Lower left corner at the origin, size times the cell.
        EXPECT_FLOAT_EQ(v[0].x, 0.0f);
        EXPECT_FLOAT_EQ(v[0].y, 0.0f);
        EXPECT_FLOAT_EQ(v[2].x, 0.5f);
        EXPECT_FLOAT_EQ(v[2].y, 1.0f);
        EXPECT_FLOAT_EQ(v[2].ny, 1.0f);
    }
    EXPECT_EQ(m_files.CountCalls("SetTextureMode(0)"), 4);
}

TEST_F(TextureSequenceTest, BillboardTurnsWithTheView)
{
    TextureSequence sequence;
    ASSERT_TRUE(sequence.Load("sheet.bmp", "", 16, 8, 0.25f, 0.25f));
    TovuGL::SetMatrixMode(0);
    TovuGL::SetIdentity();
    // DrawBillboard takes its axes from the current matrix, so the turn must come before the draw.
    TovuGL::RotateZ(90);
    // Turned about the view axis, the screen's right is the object's -y and
    // its up the object's x; upright keeps the world's y as up.
    // Corners b = (R - U) * size and c = (R + U) * size.
    const struct { bool upright; float bx, by, cx, cy; } kCases[] = {
        {false, -3.0f, -3.0f, 3.0f, -3.0f}, {true, 0.0f, -6.0f, 0.0f, 0.0f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.upright);
        sequence.DrawBillboard(0, 3.0f, c.upright);
        const TovuGL::Vert* v = LastQuad();
        EXPECT_NEAR(v[1].x, c.bx, 1e-5);
        EXPECT_NEAR(v[1].y, c.by, 1e-5);
        EXPECT_NEAR(v[2].x, c.cx, 1e-5);
        EXPECT_NEAR(v[2].y, c.cy, 1e-5);
    }
    // Leaves the matrix unturned for whatever draws next.
    TovuGL::SetIdentity();
}

TEST_F(TextureSequenceTest, LoadFromFileReadsTheRecord)
{
    m_files.Write("sheet_a.bmp", SolidBmp(256, 128, {255, 255, 255}));
    auto file = std::make_unique<File>(false, File::kImplMemory);
    // The fields are picture name, alpha flag, alpha name, cells across, cells down, width and
    // height. The flag is expected here even without a version, whereas the texture server accepts
    // a lone name from such a file.
    static_cast<FileImplMem*>(file->GetImpl().GetPtr())->SetData("sheet.bmp\n1\nsheet_a.bmp\n4\n2\n0.5\n0.75\n");
    ASSERT_TRUE(file->OpenRead("mem"));
    TextureSequence sequence;
    ASSERT_TRUE(sequence.LoadFromFile(*file));
    EXPECT_EQ(sequence.GetNumElements(), 8);
    EXPECT_EQ(sequence.GetTexture(), Singleton<SingleTextureServer>::Instance()->Get("sheet.bmp", "sheet_a.bmp"));
    sequence.Draw(0, 1.0f);
    EXPECT_FLOAT_EQ(LastQuad()[2].x, 0.5f);
    EXPECT_FLOAT_EQ(LastQuad()[2].y, 0.75f);

    // In turn: nothing at all, no flag, no alpha name after a flag of 1, zero cells across, and no
    // height.
    const char* kBroken[] = {"", "sheet.bmp\n", "sheet.bmp\n1\n", "sheet.bmp\n0\n0\n2\n0.5\n0.5\n",
                             "sheet.bmp\n0\n4\n2\n0.5\n"};
    for (const char* text : kBroken) {
        SCOPED_TRACE(text);
        auto broken = std::make_unique<File>(false, File::kImplMemory);
        static_cast<FileImplMem*>(broken->GetImpl().GetPtr())->SetData(text);
        ASSERT_TRUE(broken->OpenRead("mem"));
        TextureSequence other;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(other.LoadFromFile(*broken));
        EXPECT_NE(testing::internal::GetCapturedStdout(), "");
    }
}

TEST_F(TextureSequenceTest, CountsMustFitTheTexture)
{
    // sheet.bmp is 256 by 128: a cell at least one pixel each way.
    const struct { int x, y; } kRefused[] = {{0, 8}, {16, 0}, {257, 8}, {16, 129}, {100000, 100000}, {-3, -3}};
    for (const auto& c : kRefused) {
        SCOPED_TRACE(std::to_string(c.x) + " by " + std::to_string(c.y));
        TextureSequence sequence;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(sequence.Load("sheet.bmp", "", c.x, c.y, 0.25f, 0.25f));
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_NE(output.find("Bad texture sequence"), std::string::npos) << output;
        EXPECT_NE(output.find("sheet.bmp"), std::string::npos) << output;
        EXPECT_EQ(sequence.GetNumElements(), 0);
    }
    TextureSequence finest;
    ASSERT_TRUE(finest.Load("sheet.bmp", "", 256, 128, 0.25f, 0.25f));
    EXPECT_EQ(finest.GetNumElements(), 32768);
}

TEST(TextureSequence, CountsBeyondAnyTextureGiveAnEmptyGrid)
{
    // 70000 * 70000 cells would not fit in an int.
    SceneFiles files;
    // With no texture to measure against, a fixed limit of 4096 each way applies, and 4096 * 4096
    // = 16777216 still fits in an int.
    const struct { int x, y, cells; } kCases[] = {{70000, 70000, 0}, {4097, 1, 0}, {0, 5, 0}, {4096, 4096, 16777216}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.x);
        TextureSequence sequence;
        sequence.Set(nullptr, c.x, c.y, 1.0f, 1.0f);
        EXPECT_EQ(sequence.GetNumElements(), c.cells);
        sequence.Draw(1, 1.0f);
    }
    // Draw ran for all four grids, but only the 4096 by 4096 one has a cell 1; it is drawn even
    // with a null texture.
    EXPECT_EQ(files.Recorder().Quads().size(), 1u);
}

TEST(TextureSequence, EmptyGridDrawsNothing)
{
    SceneFiles files;
    TextureSequence sequence;
    // A new sequence has zero columns, so splitting 3 into row and column would divide by zero;
    // both draws must stop before that.
    sequence.Draw(3, 1.0f);
    sequence.DrawBillboard(3, 1.0f, true);
    EXPECT_TRUE(files.Recorder().Quads().empty());
}

}
}
