/*
 * Checks the writer that keeps recent lines and prints text in overlay cells, first through
 * recorded calls and then through real pixels. TextWriterTest gives a writer a block font with
 * known widths and compares the logged moves, colours and quads. TextWriterDrawing renders into a
 * window, reads the frame back and samples points computed from the same cell formula: x = 0.25 *
 * column - 3.1 and y = 1.8 - 0.25 * row. Textures and the drawing implementation are shared
 * between tests, so both fixtures tidy up in TearDown.
 */
#include "scene/text/TextWriter.h"

#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/FontManager.h"
#include "scene/textures/SingleTextureServer.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SceneTestFiles.h"
#include "tests/support/TestGLContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Tovu {
namespace {

// Loads a font record from memory, quietly; null when it fails.
SharedPtr<Font> LoadFont(const std::string& name, const std::string& record)
{
    // The record lives in memory, but the bitmaps and widths it names must already have been
    // written.
    File file(false, File::kImplMemory);
    static_cast<FileImplMem*>(file.GetImpl().GetPtr())->SetData(record);
    EXPECT_TRUE(file.OpenRead("fonts"));
    SharedPtr<Font> font(new Font(name));
    testing::internal::CaptureStdout();
    const bool loaded = font->Load(file);
    testing::internal::GetCapturedStdout();
    return loaded ? font : SharedPtr<Font>();
}

class TextWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_font = LoadFont("blocks", m_files.WriteBlockFont("65=16\n66=8\n"));
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use m_font
        // without checking it.
        ASSERT_TRUE(m_font);
        m_writer.SetDefaultFont(m_font);
        m_files.Recorder().ClearCalls();
    }
    void TearDown() override { Singleton<SingleTextureServer>::Instance()->Clear(); }

    const std::vector<std::string>& Calls() const { return m_files.Recorder().Calls(); }
    std::vector<std::string> CallsStartingWith(const std::string& start) const
    {
        std::vector<std::string> found;
        for (const std::string& call : Calls())
            if (call.rfind(start, 0) == 0)
                found.push_back(call);
        return found;
    }
    // The search starts at from, which must not be past the end of the log. Passing an earlier
    // result plus one stays valid even if that result was -1.
    int IndexOf(const std::string& call, int from = 0) const
    {
        auto found = std::find(Calls().begin() + from, Calls().end(), call);
        return found == Calls().end() ? -1 : int(found - Calls().begin());
    }

    // Members are destroyed in reverse order: the writer goes first, then the font, the files and
    // finally the engine.
    FreshEngine m_engine;
    SceneFiles m_files;
    SharedPtr<Font> m_font;
    TextWriter m_writer;
};

TEST_F(TextWriterTest, KeepsTheLastSixteenLines)
{
    for (int i = 1; i <= 17; ++i)
        m_writer.AddLine("line " + std::to_string(i));
    ASSERT_EQ(m_writer.GetLines().size(), 16u);
    EXPECT_EQ(m_writer.GetLines().front(), "line 2");
    EXPECT_EQ(m_writer.GetLines().back(), "line 17");
    m_writer.Clear();
    EXPECT_TRUE(m_writer.GetLines().empty());
}

TEST_F(TextWriterTest, DrawPutsLineIOnRowI)
{
    m_writer.Draw();
    EXPECT_TRUE(m_files.Recorder().Quads().empty());
    // Without the shadow each letter is one quad, so "A", "B" and "AB" give 1 + 1 + 2 = 4.
    m_writer.SetDropShadow(false);
    m_writer.AddLine("A");
    m_writer.AddLine("B");
    m_writer.AddLine("AB");
    m_writer.Draw();
    const std::vector<std::string> expected = {"Translate(-3.1,1.8,-5)", "Translate(-3.1,1.55,-5)",
                                               "Translate(-3.1,1.3,-5)"};
    // The longer prefix picks out the line starts and leaves out the advances between letters.
    EXPECT_EQ(CallsStartingWith("Translate(-3.1"), expected);
    EXPECT_EQ(m_files.Recorder().Quads().size(), 4u);
}

TEST_F(TextWriterTest, DropShadowIsBlackThenTheTextOneHundredthUpAndRight)
{
    // A colour that is neither black nor white makes the restoring call recognisable. The log is
    // cleared afterwards, so a call made by the push itself cannot be mistaken for it.
    m_engine->PushColour(1, 0.5f, 0.25f, 1);
    m_files.Recorder().ClearCalls();
    m_writer.Print(0, 0, "A");
    const int black = IndexOf("SetColour(0,0,0,1)");
    const int firstQuad = IndexOf("DrawQuad()");
    const int restored = IndexOf("SetColour(1,0.5,0.25,1)");
    const int offset = IndexOf("Translate(0.01,0.01,0)");
    const int secondQuad = IndexOf("DrawQuad()", firstQuad + 1);
    ASSERT_NE(black, -1);
    // With black known to be found, this chain also proves that the later calls exist: a missing
    // one is -1 and fails the comparison.
    EXPECT_LT(black, firstQuad);
    EXPECT_LT(firstQuad, restored);
    EXPECT_LT(restored, offset);
    EXPECT_LT(offset, secondQuad);
    EXPECT_LT(IndexOf("SetAlphaBlend()"), black);
    EXPECT_EQ(m_files.Recorder().EnabledFlags() & TovuGL::Blend, 0u);
    m_engine->PopColour();

    m_files.Recorder().ClearCalls();
    m_writer.SetDropShadow(false);
    m_writer.Print(0, 0, "A");
    // ClearCalls empties the call log but not the quads, so the two from the shadowed print are
    // still there and this print adds one.
    EXPECT_EQ(m_files.Recorder().Quads().size(), 3u);
    EXPECT_EQ(IndexOf("SetColour(0,0,0,1)"), -1);
}

TEST_F(TextWriterTest, PrintCentreMeasuresWithTheDefaultFont)
{
    m_writer.SetDropShadow(false);
    // Both fonts give 'A' a width of 1 pixel, far from the default font's 16, so measuring with
    // the wrong font would move the column.
    const SharedPtr<Font> unit = LoadFont("unit", m_files.WriteBlockFont("65=1\n", 1.0f));
    const SharedPtr<Font> twice = LoadFont("twice", m_files.WriteBlockFont("65=1\n", 2.0f));
    ASSERT_TRUE(unit && twice);
    // The width comes from the default font ("AB" is 0.39 wide, "A" at size
    // 2 / 0.26 is 2 wide), times the size of the font printing it; the text
    // starts at column 12 - 2 * width.
    const struct { float defaultSize; const char* text; Font* font; float column; } kCases[] = {
        {1.0f, "AB", nullptr, 12 - 2 * 0.39f},
        {1.0f, "AB", twice.GetPtr(), 12 - 2 * 0.78f},
        {2.0f / 0.26f, "A", unit.GetPtr(), 8},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.column);
        m_font->SetSize(c.defaultSize);
        m_files.Recorder().ClearCalls();
        m_writer.PrintCentre(2, c.text, c.font);
        const std::vector<std::string> moves = CallsStartingWith("Translate(");
        ASSERT_FALSE(moves.empty());
        float x = 0, y = 0, z = 0;
        // The first move is the one to the starting cell. It is parsed into numbers because its
        // decimals come from float arithmetic; column 8, for instance, should be near -1.1.
        ASSERT_EQ(std::sscanf(moves.front().c_str(), "Translate(%f,%f,%f)", &x, &y, &z), 3);
        EXPECT_NEAR(x, 0.25f * c.column - 3.1f, 1e-4);
        EXPECT_NEAR(y, 1.3f, 1e-5);
        EXPECT_EQ(z, -5.0f);
    }
}

TEST_F(TextWriterTest, WidthsComeFromTheDefaultFont)
{
    EXPECT_FLOAT_EQ(m_writer.GetTextWidth("AB"), 0.39f);
    EXPECT_FLOAT_EQ(m_writer.GetCharacterWidth('B'), 0.13f);
}

TEST_F(TextWriterTest, NothingIsPrintedWithoutAFont)
{
    TextWriter bare;
    bare.AddLine("error");
    bare.Draw();
    bare.Print(0, 0, "A");
    bare.PrintCentre(0, "A");
    EXPECT_EQ(bare.GetTextWidth("A"), 0.0f);
    EXPECT_TRUE(m_files.Recorder().Quads().empty());
    // A font passed to the call is enough without a default one. The single letter makes two quads
    // because the drop shadow is on unless switched off.
    bare.Print(0, 0, "A", m_font.GetPtr());
    EXPECT_EQ(m_files.Recorder().Quads().size(), 2u);
}

TEST_F(TextWriterTest, InstalledWriterShowsTheEnginesErrors)
{
    TextWriter* writer = TextWriter::Install();
    ASSERT_EQ(TextWriter::Get(), writer);
    testing::internal::CaptureStdout();
    m_engine->ReportError("Something broke");
    // Installing the writer adds the error to its lines and does not replace the printed message.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Something broke\n");
    ASSERT_EQ(writer->GetLines().size(), 1u);
    EXPECT_EQ(writer->GetLines().front(), "Something broke");
}

// Drawing for real: a hidden window 960 by 640 (aspect 1.5) with the overlay
// projection, cleared to blue.
class TextWriterDrawing : public ::testing::Test {
protected:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 640;

    void SetUp() override
    {
        ASSERT_TRUE(m_context.IsReady());
        m_context.StartDrawing();
        m_engine->PushColour(1, 1, 1, 1);
    }
    void TearDown() override
    {
        // Textures are released while the real implementation and its context are still in place.
        // The recorder is put back after that, so later tests do not draw through this window.
        SingleTextureServer::ReleaseTextures();
        TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLRecorder));
    }

    void ReadFrame()
    {
        // Three bytes per pixel. Row 0 is the bottom of the picture, since At maps a larger y to a
        // larger row.
        m_pixels.assign(size_t(kWidth) * kHeight * 3, 0);
        TovuGL::GetScreenshot(m_pixels.data(), kWidth, kHeight);
    }
    // The pixel under an overlay point (z = -5): x and y are overlay units.
    const unsigned char* At(float x, float y) const
    {
        // Half of a 45 degree view at distance 5: 5 * tan(22.5) is about 2.071, and times 1.5
        // about 3.107. Point (0, 0) becomes pixel (480, 320). The point must lie inside the view,
        // as the index is not checked.
        const float halfHeight = 5.0f * std::tan(22.5f * 3.14159265f / 180.0f);
        const float halfWidth = halfHeight * 1.5f;
        const int px = int(std::floor((x / halfWidth + 1.0f) * 0.5f * kWidth));
        const int py = int(std::floor((y / halfHeight + 1.0f) * 0.5f * kHeight));
        return &m_pixels[(size_t(py) * kWidth + size_t(px)) * 3];
    }
    // The limits leave some room for rounding in the colours. A pixel where two of them mix can
    // fail all three tests.
    static bool IsWhite(const unsigned char* p) { return p[0] > 240 && p[1] > 240 && p[2] > 240; }
    static bool IsBlack(const unsigned char* p) { return p[0] < 16 && p[1] < 16 && p[2] < 16; }
    static bool IsBackground(const unsigned char* p) { return p[0] < 16 && p[1] < 16 && p[2] > 240; }

    // Declared first and so destroyed last: the context outlives the engine and the files.
    TestGLContext m_context{kWidth, kHeight};
    FreshEngine m_engine;
    SceneFiles m_files;
    std::vector<unsigned char> m_pixels;
};

TEST_F(TextWriterDrawing, LineCoversItsTextCells)
{
    // Square opaque glyphs 0.25 wide advancing 15/16 of 0.26.
    const SharedPtr<Font> font = LoadFont("blocks", m_files.WriteBlockFont("65=15\n"));
    ASSERT_TRUE(font);
    TextWriter writer;
    writer.SetDefaultFont(font);
    writer.Print(2, 3, "AAA");
    ReadFrame();

    // Column 2, row 3 is overlay (-2.6, 1.05); the text lies 0.01 up and
    // right of its black shadow.
    const float left = 0.25f * 2 - 3.1f + 0.01f;
    const float bottom = 1.8f - 0.25f * 3 + 0.01f;
    // The advance, 0.24375, is a little less than the 0.25 glyph, so neighbouring glyphs overlap
    // and the line has no gaps.
    const float advance = 15.0f / 16.0f * 0.26f;
    const float right = left + 2 * advance + 0.25f;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The centre and two opposite corners of each glyph are sampled, which would show a quad
        // of the wrong size or place.
        EXPECT_TRUE(IsWhite(At(left + i * advance + 0.125f, bottom + 0.125f)));
        EXPECT_TRUE(IsWhite(At(left + i * advance + 0.02f, bottom + 0.02f)));
        EXPECT_TRUE(IsWhite(At(left + i * advance + 0.23f, bottom + 0.23f)));
    }
    // Shadow along the left and bottom edges, background beyond.
    EXPECT_TRUE(IsBlack(At(left - 0.005f, bottom + 0.125f)));
    EXPECT_TRUE(IsBlack(At(left + 0.125f, bottom - 0.005f)));
    // Wide enough to step over the shadow strip, yet well short of the neighbouring cell's centre.
    const float kMargin = 0.03f;
    EXPECT_TRUE(IsBackground(At(left - kMargin, bottom + 0.125f)));
    EXPECT_TRUE(IsBackground(At(right + kMargin, bottom + 0.125f)));
    EXPECT_TRUE(IsBackground(At(left + 0.125f, bottom + 0.25f + kMargin)));
    EXPECT_TRUE(IsBackground(At(left + 0.125f, bottom - kMargin)));
    // The neighbouring rows hold nothing.
    EXPECT_TRUE(IsBackground(At(left + 0.125f, bottom + 0.375f)));
    EXPECT_TRUE(IsBackground(At(left + 0.125f, bottom - 0.125f)));
}

TEST_F(TextWriterDrawing, GeneratedFontDrawsInsideItsRow)
{
    // The test needs this variable to point to a build tree that contains the generated font data.
    const char* build = std::getenv("TOVU_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    ScopedFileRoot root(std::string(build) + "/gen/data/");
    // The setting names the font list, so it has to be in place before Init.
    m_engine->SetConfigValue("fonts", "fonts.txt");
    FontManager manager;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(manager.Init());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FONT: Successfully loaded cheri-1.0\n");
    Font* font = manager.GetFont("cheri-1.0");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(manager.GetDefaultFont().GetPtr(), font);

    TextWriter writer;
    writer.SetDefaultFont(manager.GetDefaultFont());
    const std::string text = "Hello, Zoo";
    writer.Print(1, 1, text);
    ReadFrame();

    // Every drawn pixel lies in row 1 between the text's start and its width
    // (shadow included); a fair share of that box is lit.
    const float halfHeight = 5.0f * std::tan(22.5f * 3.14159265f / 180.0f);
    const float halfWidth = halfHeight * 1.5f;
    // The same mapping as At, but without rounding down, so the box edges keep their fractions.
    auto toPixelX = [&](float x) { return (x / halfWidth + 1.0f) * 0.5f * kWidth; };
    auto toPixelY = [&](float y) { return (y / halfHeight + 1.0f) * 0.5f * kHeight; };
    // Two pixels of slack on each side allow for rounding at the edges.
    const float left = toPixelX(0.25f - 3.1f) - 2;
    const float right = toPixelX(0.25f - 3.1f + font->GetTextWidth(text) + 0.01f) + 2;
    const float bottom = toPixelY(1.8f - 0.25f * 1) - 2;
    const float top = toPixelY(1.8f - 0.25f * 1 + 0.25f + 0.01f) + 2;
    int inside = 0;
    int lit = 0;
    int stray = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const unsigned char* p = &m_pixels[(size_t(y) * kWidth + size_t(x)) * 3];
            const bool inBox = x >= left && x <= right && y >= bottom && y <= top;
            inside += inBox ? 1 : 0;
            if (!inBox && !IsBackground(p))
                ++stray;
            if (inBox && IsWhite(p))
                ++lit;
        }
    }
    EXPECT_EQ(stray, 0);
    // An empty frame would also have no stray pixels, so more than a tenth of the box must be
    // white. Shadow pixels inside the box count neither as lit nor as stray.
    EXPECT_GT(lit, inside / 10);
}

}
}
