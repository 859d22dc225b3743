/*
 * Checks a textured rectangle whose edges are given in text rows and columns at each draw. A
 * texture comes either from Load, with a picture and an optional alpha picture, or from LoadData,
 * which reads the same names from a record in a file. SetTexArea then chooses the part of the
 * picture to show, and Draw puts it on the overlay. The tests read the outcome from recorded
 * graphics calls and quads and from captured printed messages. A load that fails has to leave the
 * quad without a texture, so that drawing it adds no quad.
 */
#include "scene/sprites/TexturedQuad.h"

#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/render/TovuGL.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Tovu {
namespace {

class TexturedQuadTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_files.Write("face.bmp", SolidBmp(4, 4, {40, 200, 250}));
        m_files.Write("face_a.bmp", SolidBmp(4, 4, {128, 128, 128}));
        m_files.Recorder().ClearCalls();
    }
    // Reads a record from the lines of a memory file; what was printed goes
    // to m_output, without the file and line lines.
    bool LoadRecord(TexturedQuad& quad, const std::string& lines)
    {
        File file(true, File::kImplMemory);
        // The text comes from memory, so no button.txt has to be written. The 11 heads the file
        // ahead of the record, and callers pass only the record's own lines.
        static_cast<FileImplMem*>(file.GetImpl().GetPtr())->SetData("11\n" + lines);
        EXPECT_TRUE(file.OpenRead("button.txt"));
        bool isLoaded = false;
        // The load runs inside the capture, and its result leaves the lambda through isLoaded,
        // because Printed gives back only the text.
        m_output = WithoutFileLines(Printed([&] { isLoaded = quad.LoadData(file); }));
        return isLoaded;
    }
    const std::vector<std::string>& Calls() const { return m_files.Recorder().Calls(); }
    std::vector<std::string> CallsOf(const std::string& start) const
    {
        std::vector<std::string> calls;
        for (const std::string& call : Calls()) {
            // Matches the beginning of the call only, so a name without its bracket also finds
            // longer names that start the same way.
            if (call.rfind(start, 0) == 0)
                calls.push_back(call);
        }
        return calls;
    }
    // The corners of the last quad drawn: x, y, z, u, v each.
    std::vector<std::vector<float>> LastQuad() const
    {
        // Stays empty when nothing was ever drawn, which makes the size check in ExpectCorners
        // fail.
        std::vector<std::vector<float>> corners;
        if (m_files.Recorder().Quads().empty())
            return corners;
        for (const TovuGL::Vert& v : m_files.Recorder().Quads().back().verts)
            corners.push_back({v.x, v.y, v.z, v.u, v.v});
        return corners;
    }
    static void ExpectCorners(const std::vector<std::vector<float>>& actual,
                              const std::vector<std::vector<float>>& expected)
    {
        // Stops before the loop could index past the shorter list. A failed ASSERT leaves only
        // this helper, and the calling test runs on.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) {
            SCOPED_TRACE(i);
            for (size_t k = 0; k < 5; ++k)
                EXPECT_NEAR(actual[i][k], expected[i][k], 1e-5) << "value " << k;
        }
    }

    SolidFiles m_files;
    std::string m_output;
};

TEST_F(TexturedQuadTest, DrawCoversItsTextCellsOnTheOverlay)
{
    // Overlay edges (z -5): column c lies at 0.25 c - 3.1, and row r starts
    // 0.25 below 1.8 - 0.25 (r - 1), where text of row r begins.
    const struct {
        // Columns become x = 0.25 c - 3.1 and rows y = 2.05 - 0.25 r, fractions included: top 3.5
        // gives 1.175 and bottom 5 gives 0.8. Equal edges still draw a quad, one without area.
        float top, left, bottom, right;
        float xLeft, xRight, yTop, yBottom;
    } kCases[] = {
        {1, 0, 2, 4, -3.1f, -2.1f, 1.8f, 1.55f},
        {0, 0, 16, 24, -3.1f, 2.9f, 2.05f, -1.95f},
        {3.5f, 10, 5, 12, -0.6f, -0.1f, 1.175f, 0.8f},
        {8, 6, 8, 6, -1.6f, -1.6f, 0.05f, 0.05f},
        // Upside down and mirrored when the edges come swapped.
        {4, 2, 2, 1, -2.6f, -2.85f, 1.05f, 1.55f},
    };
    // One quad serves all the rows of the table, because the cells are arguments of Draw and
    // nothing of an earlier place may linger.
    TexturedQuad quad;
    ASSERT_TRUE(quad.Load("face.bmp", ""));
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "rows " << c.top << "-" << c.bottom << " columns " << c.left << "-"
                                        << c.right);
        m_files.Recorder().ClearCalls();
        quad.Draw(c.top, c.left, c.bottom, c.right);
        // Only the depth is translated. Unlike a sprite, the quad carries its position in its
        // corners.
        EXPECT_EQ(CallsOf("Translate"), std::vector<std::string>{"Translate(0,0,-5)"});
        // Corners go anticlockwise from the bottom left. The top edge gets v = 1, so the picture
        // stands upright.
        ExpectCorners(LastQuad(), {
                                      {c.xLeft, c.yBottom, 0, 0, 0},
                                      {c.xRight, c.yBottom, 0, 1, 0},
                                      {c.xRight, c.yTop, 0, 1, 1},
                                      {c.xLeft, c.yTop, 0, 0, 1},
                                  });
        for (const TovuGL::Vert& v : m_files.Recorder().Quads().back().verts) {
            EXPECT_FLOAT_EQ(v.nx, 0.0f);
            EXPECT_FLOAT_EQ(v.ny, 1.0f);
            EXPECT_FLOAT_EQ(v.nz, 0.0f);
        }
    }
}

TEST_F(TexturedQuadTest, TextureAreaIsMeasuredFromThePicturesTopLeft)
{
    TexturedQuad quad;
    ASSERT_TRUE(quad.Load("face.bmp", ""));
    // The right half of the picture's middle band.
    quad.SetTexArea(0.25f, 0.5f, 0.75f, 1.0f);
    // The area is given as top, left, bottom, right, measured downwards, while v runs upwards. The
    // top edge at 0.25 therefore becomes v = 1 - 0.25 = 0.75, and the bottom edge at 0.75 becomes
    // v = 0.25.
    quad.Draw(1, 0, 2, 4);
    ExpectCorners(LastQuad(), {
                                  {-3.1f, 1.55f, 0, 0.5f, 0.25f},
                                  {-2.1f, 1.55f, 0, 1.0f, 0.25f},
                                  {-2.1f, 1.8f, 0, 1.0f, 0.75f},
                                  {-3.1f, 1.8f, 0, 0.5f, 0.75f},
                              });
    // The top left quarter.
    quad.SetTexArea(0, 0, 0.5f, 0.5f);
    // The new area replaces the last one and is not taken as a part of it: u now runs from 0 to
    // 0.5, outside the earlier range of 0.5 to 1.
    quad.Draw(1, 0, 2, 4);
    ExpectCorners(LastQuad(), {
                                  {-3.1f, 1.55f, 0, 0, 0.5f},
                                  {-2.1f, 1.55f, 0, 0.5f, 0.5f},
                                  {-2.1f, 1.8f, 0, 0.5f, 1},
                                  {-3.1f, 1.8f, 0, 0, 1},
                              });
}

TEST_F(TexturedQuadTest, DrawBlendsOverTheSceneInTheCurrentColourAndRestoresTheState)
{
    TexturedQuad quad;
    ASSERT_TRUE(quad.Load("face.bmp", "face_a.bmp"));
    TovuGL::Enable(TovuGL::DepthTest);
    TovuGL::Enable(TovuGL::Lighting);
    // Clears away the upload and the two Enable calls, so that the list below begins with what
    // Draw does.
    m_files.Recorder().ClearCalls();
    quad.Draw(1, 0, 2, 4);
    // The whole list is compared, so a call that set a colour would fail the test: the quad takes
    // whatever colour is current. The switches are put back after DrawQuad and before the two
    // pops.
    const std::vector<std::string> expected = {
        "PushMatrix()",
        "PushAttrib(7)",
        "Translate(0,0,-5)",
        "Disable(1)",
        "SetAlphaBlend()",
        "Enable(4)",
        "Disable(2)",
        "SetTextureMode(0)",
        "UseTexture(1)",
        "DrawQuad()",
        "Enable(1)",
        "Enable(2)",
        "Disable(4)",
        "PopAttrib()",
        "PopMatrix()",
    };
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(m_files.Recorder().EnabledFlags(), TovuGL::DepthTest | TovuGL::Lighting);
}

TEST_F(TexturedQuadTest, LoadDataReadsTheRecordAndUploadsTheTexture)
{
    // uploads: the alpha argument of each upload, as "0" or "1".
    const struct {
        const char* lines;
        bool isLoaded;
        // Everything printed, compared exactly. A missing flag gives two lines, first that of the
        // failed integer read and then the record's own.
        const char* message;
        std::vector<std::string> uploads;
    } kCases[] = {
        {"face.bmp\n0\n", true, "", {"0"}},
        {"// Texture\nface.bmp\n// Alpha\n1\nface_a.bmp\n", true, "", {"1"}},
        // A flag 0 takes no alpha name: the next line is left for whoever
        // reads on.
        {"face.bmp\n0\nface_a.bmp\n", true, "", {"0"}},
        {"", false, "Expected texture file name.\n", {}},
        {"face.bmp\n", false, "Unexpected end of file, wanted integer.\nExpected alpha flag.\n", {}},
        {"face.bmp\n1\n", false, "Expected alpha file name.\n", {}},
        {"face.bmp\n2\nface_a.bmp\n", false, "Bad textured quad alpha flag value.\n", {}},
        {"face.bmp\n-1\n", false, "Bad textured quad alpha flag value.\n", {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.lines);
        // Without this the server could hand out the face.bmp of an earlier row again and no
        // upload would be recorded. The quad of that row is already destroyed here, as it lives
        // inside the loop.
        SingleTextureServer::ReleaseTextures();
        m_files.Recorder().ClearCalls();
        TexturedQuad quad;
        EXPECT_EQ(LoadRecord(quad, c.lines), c.isLoaded);
        EXPECT_EQ(m_output, c.message);
        // Uploaded as an ordinary 4 x 4 texture.
        std::vector<std::string> uploads;
        for (const std::string& call : CallsOf("CreateTexture(")) {
            unsigned id = 0;
            int kind = -1, alpha = -1, width = 0, height = 0;
            // All five fields have to convert. The -1 starting values cannot pass for a kind or a
            // size that was really read.
            ASSERT_EQ(std::sscanf(call.c_str(), "CreateTexture(%u,%d,%d,%d,%d)", &id, &kind, &alpha, &width, &height), 5);
            EXPECT_EQ(kind, 0);
            EXPECT_EQ(width, 4);
            EXPECT_EQ(height, 4);
            uploads.push_back(std::to_string(alpha));
        }
        // The broken records name a picture that exists and still expect no upload: the flag and
        // the alpha name have to be read and accepted before any texture is made.
        EXPECT_EQ(uploads, c.uploads);
        quad.Draw(1, 0, 2, 4);
        // Ties the result to what can be seen: a good record draws one quad, a refused one none.
        EXPECT_EQ(CallsOf("DrawQuad").size(), c.isLoaded ? 1u : 0u);
    }
}

TEST_F(TexturedQuadTest, WithoutATextureLoadFailsAndNothingIsDrawn)
{
    TexturedQuad fresh;
    fresh.Draw(1, 0, 2, 4);
    // A quad that was never loaded makes no graphics call at all, not even the matrix and
    // attribute pairs.
    EXPECT_TRUE(Calls().empty());

    TexturedQuad quad;
    std::string printed = Printed([&] { EXPECT_FALSE(quad.Load("lost.bmp", "")); });
    // Asks only for some message, not for its wording, since a missing picture has to be reported
    // but the text is not fixed here.
    EXPECT_NE(printed, "");
    quad.Draw(1, 0, 2, 4);
    EXPECT_TRUE(CallsOf("DrawQuad").empty());

    // A picture whose alpha image is missing gives no texture either, and a
    // failed load drops the texture an earlier one gave.
    ASSERT_TRUE(quad.Load("face.bmp", ""));
    // The picture itself loaded a moment ago, so only the missing alpha image can make this fail,
    // and the quad must not fall back on the plain picture.
    printed = Printed([&] { EXPECT_FALSE(quad.Load("face.bmp", "lost_a.bmp")); });
    EXPECT_NE(printed, "");
    quad.Draw(1, 0, 2, 4);
    EXPECT_TRUE(CallsOf("DrawQuad").empty());

    // A record naming a missing picture fails the same way.
    TexturedQuad fromRecord;
    // The record is well formed, so reading it succeeds and the failure comes from the texture it
    // names.
    EXPECT_FALSE(LoadRecord(fromRecord, "lost.bmp\n0\n"));
    EXPECT_NE(m_output, "");
    fromRecord.Draw(1, 0, 2, 4);
    EXPECT_TRUE(CallsOf("DrawQuad").empty());
}

}
}
