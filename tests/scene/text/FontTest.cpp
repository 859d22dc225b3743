/*
 * Checks how a bitmap font is loaded from a text record, how it measures characters and how it
 * prints them. A test writes a block font through m_files, passes the record to Font::Load as an
 * in-memory file, then compares the getters, or the calls and quads logged by the recorder, with
 * values worked out by hand. Load reports on standard output, so it runs while that output is
 * captured. Printing tests clear the call log after loading, which keeps the texture upload out of
 * the sequences they compare.
 */
#include "scene/text/Font.h"

#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/VertexBase.h"
#include "scene/textures/SingleTextureServer.h"
#include "tests/support/SceneTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace Tovu {
namespace {

class FontTest : public ::testing::Test {
protected:
    // The texture server is a singleton and outlives the fixture. Emptying it keeps results such
    // as the single CreateTexture call from depending on which test ran before.
    void TearDown() override { Singleton<SingleTextureServer>::Instance()->Clear(); }

    std::unique_ptr<File> MemoryFile(const std::string& text)
    {
        // The cast below is valid only because the file is made with kImplMemory. The text has to
        // be set before OpenRead, and the check is EXPECT since ASSERT cannot be used in a
        // function that returns a value.
        auto file = std::make_unique<File>(false, File::kImplMemory);
        static_cast<FileImplMem*>(file->GetImpl().GetPtr())->SetData(text);
        EXPECT_TRUE(file->OpenRead("fonts"));
        return file;
    }

    // Loads the block font with the given width lines, quietly.
    bool LoadBlockFont(Font& font, const std::string& widthLines, float size = 1.0f)
    {
        // WriteBlockFont does two jobs: it puts the sheet and width files in place and returns the
        // record that refers to them.
        auto file = MemoryFile(m_files.WriteBlockFont(widthLines, size));
        // The capture ends before the result is returned, so a failed load leaves no capture open
        // for the next one. The text stays in m_output until the next call.
        testing::internal::CaptureStdout();
        const bool loaded = font.Load(*file);
        m_output = testing::internal::GetCapturedStdout();
        return loaded;
    }

    // The index of the first logged call equal to the text, or -1.
    int IndexOf(const std::string& call) const
    {
        const auto& calls = m_files.Recorder().Calls();
        auto found = std::find(calls.begin(), calls.end(), call);
        return found == calls.end() ? -1 : int(found - calls.begin());
    }

    SceneFiles m_files;
    std::string m_output;
};

TEST_F(FontTest, LoadReadsTheRecordAndAnnouncesTheFont)
{
    Font font("blocks-1");
    ASSERT_TRUE(LoadBlockFont(font, "65=8\n", 2.0f));
    EXPECT_EQ(m_output, "FONT: Successfully loaded blocks-1\n");
    EXPECT_FLOAT_EQ(font.GetSize(), 2.0f);
    EXPECT_EQ(font.GetStartCharacter(), 64);
    EXPECT_EQ(font.GetGlyphSheet().GetNumElements(), 16);
    // The sheet is uploaded once, with its alpha channel.
    EXPECT_EQ(m_files.CountCalls("CreateTexture(1,0,1,256,16)"), 1);
}

TEST_F(FontTest, WidthsAreSheetPixelsOverCellPixels)
{
    // 16 cells on a 256-pixel sheet: 16-pixel cells; a full cell is 0.26.
    Font font("f");
    // Four forms of width line: plain, with spaces around the sign, without a sign, and with a
    // negative code. A line holding only 67 gives character 67 the width 67, and -56 is the signed
    // form of code 200.
    ASSERT_TRUE(LoadBlockFont(font, "65=8\n66 = 16\n67\n-56=4\n"));
    // A width is pixels / 16 * 0.26 at size 1: 'A' has 8 pixels, so 0.5 * 0.26 = 0.13. 'Z' has no
    // line and measures 0.
    const struct { char c; float width; } kCases[] = {
        {'A', 0.13f}, {'B', 0.26f}, {'C', 67.0f / 16.0f * 0.26f}, {char(200), 0.065f}, {'Z', 0.0f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(int(c.c));
        EXPECT_NEAR(font.GetCharacterWidth(c.c), c.width, 1e-6);
    }
    EXPECT_NEAR(font.GetTextWidth("AB"), 0.39f, 1e-6);
    EXPECT_EQ(font.GetTextWidth(""), 0.0f);
    // The unlisted 'Z' adds nothing, leaving 0.13 + 0 + 0.13.
    EXPECT_NEAR(font.GetTextWidth("AZA"), 0.26f, 1e-6);

    // The size is applied when measuring, so a change takes effect without loading again: 0.13 * 2
    // = 0.26.
    font.SetSize(2.0f);
    EXPECT_NEAR(font.GetCharacterWidth('A'), 0.26f, 1e-6);
}

TEST_F(FontTest, OnlyTheFirst256WidthLinesCount)
{
    std::string lines;
    // These 256 lines all set character 1, and the last one wins with width 255. They use up the
    // limit although they name one character, so the line for 'A' is not read.
    for (int i = 0; i < 256; ++i)
        lines += "1=" + std::to_string(i) + "\n";
    lines += "65=16\n";
    Font font("f");
    ASSERT_TRUE(LoadBlockFont(font, lines));
    EXPECT_NEAR(font.GetCharacterWidth(char(1)), 255.0f / 16.0f * 0.26f, 1e-5);
    EXPECT_EQ(font.GetCharacterWidth('A'), 0.0f);
}

TEST_F(FontTest, CellOfACharacterCountsFromTheStartCharacter)
{
    Font font("f");
    // The record order is size, colour bitmap, alpha bitmap, cells across, cells down, start
    // character, widths file.
    auto file = MemoryFile("1\nblocks.bmp\nblocks_a.bmp\n16\n1\n32\nblocks-widths.txt\n");
    // Called for the files it writes; the record it returns is not used. They need to exist only
    // when Load runs.
    m_files.WriteBlockFont("");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(font.Load(*file));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(font.GetCell('A'), 33);
    EXPECT_EQ(font.GetCell(' '), 0);
    // 200 - 32 = 168. The code counts as unsigned, and the result is not limited to the sheet's 16
    // cells.
    EXPECT_EQ(font.GetCell(char(200)), 168);

    // A sheet of the codes 160 to 175: code 160 is cell 0, whatever sign a
    // char has.
    Font upper("upper");
    auto upperFile = MemoryFile("1\nblocks.bmp\nblocks_a.bmp\n16\n1\n160\nblocks-widths.txt\n");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(upper.Load(*upperFile));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(upper.GetCell(char(160)), 0);
    EXPECT_EQ(upper.GetCell(char(175)), 15);
    m_files.Recorder().ClearCalls();
    // Code 161 is cell 1 of 16, so its quad starts at u = 1/16. It is drawn even though the widths
    // file lists no characters.
    upper.Print(0, 0, std::string(1, char(161)));
    ASSERT_EQ(m_files.Recorder().Quads().size(), 1u);
    EXPECT_FLOAT_EQ(m_files.Recorder().Quads()[0].verts[0].u, 1.0f / 16.0f);
}

TEST_F(FontTest, MissingPartsOfTheRecordAreReported)
{
    m_files.WriteBlockFont("65=8\n");
    // The records grow field by field, with bad values mixed in, so the table also fixes the
    // reading order. The sheet is loaded before the start character is read: a missing bitmap is
    // reported first, although the start character is absent too.
    const struct { const char* record; const char* message; } kCases[] = {
        {"", "Expected font point size."},
        {"1\n", "Expected font bitmap name."},
        {"1\nblocks.bmp\n", "Expected font alpha name."},
        {"1\nblocks.bmp\nblocks_a.bmp\n", "Expected font x chars"},
        {"1\nblocks.bmp\nblocks_a.bmp\n0\n1\n", "Expected font x chars"},
        {"1\nblocks.bmp\nblocks_a.bmp\n16\n", "Expected font y chars"},
        {"1\nblocks.bmp\nblocks_a.bmp\n16\n-1\n", "Expected font y chars"},
        // Counts no texture can have: their product would not fit in an int.
        {"1\nblocks.bmp\nblocks_a.bmp\n65536\n65536\n", "Expected font x chars"},
        {"1\nblocks.bmp\nblocks_a.bmp\n16\n1048576\n", "Expected font y chars"},
        // More cells than the 256 by 16 sheet has pixels.
        {"1\nblocks.bmp\nblocks_a.bmp\n512\n1\n", "Failed to load texture sequence for font"},
        {"1\nblocks.bmp\nblocks_a.bmp\n16\n17\n", "Failed to load texture sequence for font"},
        {"1\nnone.bmp\nblocks_a.bmp\n16\n1\n", "Failed to load texture sequence for font"},
        {"1\nblocks.bmp\nblocks_a.bmp\n16\n1\n", "Expected font start character"},
        {"1\nblocks.bmp\nblocks_a.bmp\n16\n1\n64\n", "Expected font widths filename"},
        {"1\nblocks.bmp\nblocks_a.bmp\n16\n1\n64\nnone.txt\n", "Couldn't open font widths file"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.record);
        Font font("f");
        auto file = MemoryFile(c.record);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(font.Load(*file));
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        EXPECT_EQ(output.find("Successfully"), std::string::npos);
    }
}

TEST_F(FontTest, PrintStartsAtTheTextCell)
{
    Font font("f");
    ASSERT_TRUE(LoadBlockFont(font, "65=16\n66=8\n"));
    const struct { float x, y; const char* translate; } kCases[] = {
        {0, 0, "Translate(-3.1,1.8,-5)"}, {1, 0, "Translate(-2.85,1.8,-5)"}, {2, 3, "Translate(-2.6,1.05,-5)"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.translate);
        m_files.Recorder().ClearCalls();
        font.Print(c.x, c.y, "AB");
        // The matrix is pushed directly before the move. A missing move cannot pass: IndexOf then
        // returns -1, the right side becomes -2, and the left side is never below -1.
        EXPECT_EQ(IndexOf("PushMatrix()"), IndexOf(c.translate) - 1);
    }
}

TEST_F(FontTest, PrintDrawsOneQuadPerCharacterAndAdvancesByItsWidth)
{
    Font font("f");
    ASSERT_TRUE(LoadBlockFont(font, "65=16\n66=8\n", 2.0f));
    m_files.Recorder().ClearCalls();
    TovuGL::Enable(TovuGL::Lighting);
    TovuGL::Enable(TovuGL::DepthTest);
    font.Print(0, 0, "AB");

    const std::vector<std::string>& calls = m_files.Recorder().Calls();
    std::vector<std::string> moves;
    for (const std::string& call : calls)
        if (call.rfind("Translate", 0) == 0 || call == "DrawQuad()" || call.rfind("UseTexture", 0) == 0)
            moves.push_back(call);
    // At size 2, 'A' advances 2 * 0.26 = 0.52 and 'B' half of that. The texture is bound once for
    // the whole string, and the advance also follows the last character.
    const std::vector<std::string> expected = {"Translate(-3.1,1.8,-5)", "UseTexture(1)", "DrawQuad()",
                                               "Translate(0.52,0,0)", "DrawQuad()", "Translate(0.26,0,0)"};
    EXPECT_EQ(moves, expected);
    // Lighting and depth test off, blending on while printing; all restored.
    EXPECT_NE(IndexOf("Disable(2)"), -1);
    EXPECT_NE(IndexOf("Disable(1)"), -1);
    EXPECT_NE(IndexOf("Enable(4)"), -1);
    EXPECT_EQ(m_files.Recorder().EnabledFlags(), unsigned(TovuGL::Lighting | TovuGL::DepthTest));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PushMatrix()"),
              std::count(calls.begin(), calls.end(), "PopMatrix()"));

    // Glyph quads are size times the 0.25 cell: cell 1 ('A') of 16.
    const auto& quads = m_files.Recorder().Quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].verts[2].x, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].verts[2].y, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].verts[0].u, 1.0f / 16.0f);
    EXPECT_FLOAT_EQ(quads[1].verts[0].u, 2.0f / 16.0f);
}

TEST_F(FontTest, Print3dFacesTheCameraAndAdvancesEightTimesTheWidth)
{
    Font font("f");
    ASSERT_TRUE(LoadBlockFont(font, "65=16\n"));
    m_files.Recorder().ClearCalls();
    font.Print3d(VertexBase(1, 2, 3), 0.5f, "AA", true, false);
    const std::vector<std::string>& calls = m_files.Recorder().Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Translate(1,2,3)"), calls.end());
    // 8 * 0.26 * 0.5 = 1.04, made after both letters, including the last.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Translate(1.04,0,0)"), 2);
    ASSERT_EQ(m_files.Recorder().Quads().size(), 2u);
    // Identity matrices: right is x, upright keeps y; the quad is 2 * size wide.
    const TovuGL::Vert* v = m_files.Recorder().Quads()[0].verts;
    EXPECT_FLOAT_EQ(v[0].x, -0.5f);
    EXPECT_FLOAT_EQ(v[0].y, -0.5f);
    EXPECT_FLOAT_EQ(v[2].x, 0.5f);
    EXPECT_FLOAT_EQ(v[2].y, 0.5f);
}

TEST_F(FontTest, WrapTextMeasuresWithTheFont)
{
    Font font("f");
    ASSERT_TRUE(LoadBlockFont(font, "65=16\n32=16\n"));
    const std::vector<std::string> expected = {"AA AA", "AA"};
    // "AA AA" is five full cells, 1.3 wide, because the space has a width of its own. The extra
    // 0.01 keeps float rounding from breaking the line early; a third word would need eight cells.
    EXPECT_EQ(font.WrapText("AA AA AA", 5 * 0.26f + 0.01f), expected);
}

}
}
