#include "gui/gauges/Guage.h"

#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// A drawn quad as text cells: rows top to bottom, columns left to right.
struct CellRect {
    float top, left, bottom, right;
};

CellRect ToCells(const TovuGLRecorder::Quad& quad)
{
    // Corners 0 and 2 are the bottom left and the top right, in overlay
    // units: column c at x = 0.25 c - 3.1, the top of row r at
    // y = 1.8 - 0.25 (r - 1).
    auto column = [](float x) { return (x + 3.1f) / 0.25f; };
    auto row = [](float y) { return (1.8f - y) / 0.25f + 1.0f; };
    return {row(quad.verts[2].y), column(quad.verts[0].x), row(quad.verts[0].y), column(quad.verts[2].x)};
}

// A power gauge whose background, over rows 1 to 3 and columns 1 to 23,
// and foreground are 4 by 4 pictures in the temporary root, its bar from
// column 2 to 22 on row 2.
const char* const kBarRecord =
    "track.bmp\n0\nfill.bmp\n0\n"
    "1\n1\n3\n23\n"
    "2\n2\n2.5\n22\n";

class PowerGuageTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_files.Write("track.bmp", SolidBmp(4, 4, {40, 40, 40}));
        m_files.Write("fill.bmp", SolidBmp(4, 4, {0, 200, 255}));
    }
    // Loads the gauge from a memory file of a version line and the lines;
    // what was printed, without the file and line lines, goes to m_output.
    bool Load(Guage& guage, const std::string& lines)
    {
        File file(true, File::kImplMemory);
        static_cast<FileImplMem*>(file.GetImpl().GetPtr())->SetData("11\n" + lines);
        EXPECT_TRUE(file.OpenRead("timer.txt"));
        bool isLoaded = false;
        m_output = WithoutFileLines(Printed([&] { isLoaded = guage.Load(&file); }));
        return isLoaded;
    }
    // The quads of one draw of the gauge.
    std::vector<CellRect> Drawn(Guage& guage)
    {
        m_files.Recorder().ClearCalls();
        const size_t before = m_files.Recorder().Quads().size();
        guage.Draw();
        std::vector<CellRect> rects;
        for (size_t i = before; i < m_files.Recorder().Quads().size(); ++i)
            rects.push_back(ToCells(m_files.Recorder().Quads()[i]));
        return rects;
    }
};

TEST_F(PowerGuageTest, BarRunsFromItsLeftToTheValueAndTheValueIsKeptInRange)
{
    const struct {
        float value;
        float barRight;
        float stored;
    } kCases[] = {
        {0.25f, 7.0f, 0.25f}, {0.5f, 12.0f, 0.5f}, {1.7f, 22.0f, 1.0f}, {-0.3f, 2.0f, 0.0f},
        {std::nanf(""), 2.0f, 0.0f}, {1.0f, 22.0f, 1.0f}, {0.0f, 2.0f, 0.0f},
    };
    PowerGuage guage;
    ASSERT_TRUE(Load(guage, kBarRecord)) << m_output;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.value);
        guage.SetValue(c.value);
        const std::vector<CellRect> rects = Drawn(guage);
        ASSERT_EQ(rects.size(), 2u);
        // The background over its rectangle, then the bar.
        EXPECT_NEAR(rects[0].top, 1.0f, 1e-4);
        EXPECT_NEAR(rects[0].left, 1.0f, 1e-4);
        EXPECT_NEAR(rects[0].bottom, 3.0f, 1e-4);
        EXPECT_NEAR(rects[0].right, 23.0f, 1e-4);
        EXPECT_NEAR(rects[1].top, 2.0f, 1e-4);
        EXPECT_NEAR(rects[1].left, 2.0f, 1e-4);
        EXPECT_NEAR(rects[1].bottom, 2.5f, 1e-4);
        EXPECT_NEAR(rects[1].right, c.barRight, 1e-4);
        EXPECT_EQ(guage.GetValue(), c.stored);
    }
}

TEST_F(PowerGuageTest, BarIsDrawnInWhiteOverTheColourBelowAndTheColourIsRestored)
{
    PowerGuage guage;
    ASSERT_TRUE(Load(guage, kBarRecord)) << m_output;
    m_engine->PushColour(0.5f, 0.5f, 0.5f, 1.0f);
    guage.SetValue(0.5f);
    Drawn(guage);
    // The bar's white pushed over the grey, then the grey again.
    const std::vector<std::string> colours = GlCallsOf("SetColour");
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0], "SetColour(0.5,0.5,0.5,1)");
    EXPECT_EQ(colours[1], "SetColour(0.5,0.5,0.5,1)");
    m_engine->PopColour();
}

TEST_F(PowerGuageTest, DamagedRecordIsReportedAndFailsTheLoad)
{
    const struct {
        const char* lines;
        const char* printed;
    } kCases[] = {
        {"", "Expected texture file name.\nFailed to load guage background.\n"},
        {"track.bmp\n2\n", "Bad textured quad alpha flag value.\nFailed to load guage background.\n"},
        {"track.bmp\n0\n", "Expected texture file name.\nFailed to load guage foreground.\n"},
        {"track.bmp\n0\nfill.bmp\n1\n", "Expected alpha file name.\nFailed to load guage foreground.\n"},
        {"track.bmp\n0\nfill.bmp\n0\n1\n1\n3\n", "Expected guage position (t, l, b, r).\n"},
        {"track.bmp\n0\nfill.bmp\n0\n1\n1\n3\n23\n2\n2\n2.5\n",
         "Expected foreground position for power guage.\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.lines);
        PowerGuage guage;
        EXPECT_FALSE(Load(guage, c.lines));
        EXPECT_EQ(m_output, c.printed);
    }
}

TEST_F(PowerGuageTest, MissingPictureFailsTheLoad)
{
    PowerGuage guage;
    EXPECT_FALSE(Load(guage, "none.bmp\n0\nfill.bmp\n0\n1\n1\n3\n23\n2\n2\n2.5\n22\n"));
    EXPECT_NE(m_output.find("Failed to load guage background.\n"), std::string::npos) << m_output;
}

TEST_F(PowerGuageTest, WithoutAFileNothingLoadsAndNothingIsDrawn)
{
    PowerGuage guage;
    bool isLoaded = true;
    EXPECT_EQ(Printed([&] { isLoaded = guage.Load(nullptr); }), "");
    EXPECT_FALSE(isLoaded);
    guage.SetValue(0.5f);
    EXPECT_TRUE(Drawn(guage).empty());
}

}
}
