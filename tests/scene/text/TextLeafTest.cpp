/*
 * Checks a text leaf that reads its column, row and text from a file chosen by the configured
 * language and draws the text through the shared writer. Load puts the language and a dash before
 * the given name, so "caption.txt" becomes "english-caption.txt". Drawing depends on the writer's
 * default font, which the last test installs and removes again.
 */
#include "scene/text/TextLeaf.h"

#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "engine/core/GameConfig.h"
#include "scene/text/TextWriter.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Tovu {
namespace {

class TextLeafTest : public testing::Test {
protected:
    // The built-in configuration: the language is "english".
    void SetUp() override { SetGameConfigDefaults(); }
    bool Load(TextLeaf& leaf, const std::string& name)
    {
        bool loaded = false;
        // Loading prints its errors, so the output is kept in m_output for the damaged-file cases
        // to compare.
        m_output = Printed([&] { loaded = leaf.Load(name); });
        return loaded;
    }

    SolidFiles m_files;
    std::string m_output;
};

TEST_F(TextLeafTest, StartsEmptyAtTheTopLeftCell)
{
    TextLeaf leaf;
    EXPECT_EQ(leaf.GetX(), 0.0f);
    EXPECT_EQ(leaf.GetY(), 0.0f);
    EXPECT_EQ(leaf.GetText(), "");
    EXPECT_EQ(leaf.GetNumberOfPolygons(), 0);
}

TEST_F(TextLeafTest, ReadsTheFileOfTheConfiguredLanguage)
{
    // The comment lines are skipped, so 2.5, 3 and the caption are the three values read.
    m_files.Write("english-caption.txt", DataFile("// Column, row\n2.5\n3\n// Text\nYour name, please\n"));
    m_files.Write("german-caption.txt", DataFile("1\n2\nDein Name, bitte\n"));
    TextLeaf leaf;
    ASSERT_TRUE(Load(leaf, "caption.txt"));
    EXPECT_EQ(m_output, "");
    EXPECT_FLOAT_EQ(leaf.GetX(), 2.5f);
    EXPECT_FLOAT_EQ(leaf.GetY(), 3.0f);
    EXPECT_EQ(leaf.GetText(), "Your name, please");
    // The name stays as it was requested, without the language prefix.
    EXPECT_EQ(leaf.GetName(), "caption.txt");

    // The language is looked up during Load, so this affects the leaf loaded next.
    m_files.Engine()->SetConfigValue("language", "german");
    TextLeaf german;
    ASSERT_TRUE(Load(german, "caption.txt"));
    EXPECT_EQ(german.GetText(), "Dein Name, bitte");

    SharedPtr<SolidComponent> copy = german.Clone();
    auto* copied = dynamic_cast<TextLeaf*>(copy.GetPtr());
    ASSERT_NE(copied, nullptr);
    EXPECT_FLOAT_EQ(copied->GetX(), 1.0f);
    EXPECT_EQ(copied->GetText(), "Dein Name, bitte");
}

TEST_F(TextLeafTest, DamagedFileIsRefusedWithItsMessage)
{
    const struct { const char* lines; const char* output; } kCases[] = {
        {"", "english-t.txt, Line 3: \nExpected text X coord.\n"},
        {"1\n", "english-t.txt, Line 4: \nExpected text Y coord.\n"},
        {"1\n2\n// no text\n", "english-t.txt, Line 6: \nExpected text.\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.lines);
        m_files.Write("english-t.txt", DataFile(c.lines));
        TextLeaf leaf;
        EXPECT_FALSE(Load(leaf, "t.txt"));
        EXPECT_EQ(m_output, c.output);
    }
    TextLeaf leaf;
    EXPECT_FALSE(Load(leaf, "none.txt"));
    EXPECT_EQ(m_output, "english-none.txt, Line 0: \nCouldn't open file.\n");
}

TEST_F(TextLeafTest, DrawsThroughTheEnginesWriterAtItsCell)
{
    m_files.Write("english-t.txt", DataFile("2\n3\nA\n"));
    TextLeaf leaf;
    ASSERT_TRUE(Load(leaf, "t.txt"));

    // Without a font the writer prints nothing.
    m_files.Recorder().ClearCalls();
    EXPECT_EQ(leaf.DrawVisible(ViewDownMinusZ()), 0);
    EXPECT_TRUE(m_files.Recorder().Quads().empty());

    File record(false, File::kImplMemory);
    // This second set of files brings its own recorder, and the drawing below is checked there
    // instead of in m_files.
    SceneFiles fontFiles;
    static_cast<FileImplMem*>(record.GetImpl().GetPtr())->SetData(fontFiles.WriteBlockFont("65=16\n"));
    ASSERT_TRUE(record.OpenRead("fonts"));
    SharedPtr<Font> font(new Font("blocks"));
    Printed([&] { EXPECT_TRUE(font->Load(record)); });
    TextWriter::Get()->SetDefaultFont(font);

    fontFiles.Recorder().ClearCalls();
    EXPECT_EQ(leaf.DrawVisible(ViewDownMinusZ()), 0);
    // Column 2, row 3 of the overlay, the shadow first and the text 0.01
    // up and right of it.
    const auto& calls = fontFiles.Recorder().Calls();
    const auto cell = std::find(calls.begin(), calls.end(), "Translate(-2.6,1.05,-5)");
    EXPECT_NE(cell, calls.end());
    // The search starts at the cell found above, so the offset has to come after it. If the cell
    // is missing, the range is empty and this check fails as well.
    EXPECT_NE(std::find(cell, calls.end(), "Translate(0.01,0.01,0)"), calls.end());
    EXPECT_EQ(fontFiles.Recorder().Quads().size(), 2u);
    // The writer is reached through a static getter and would otherwise keep this font as its
    // default after the test.
    TextWriter::Get()->SetDefaultFont(SharedPtr<Font>());
    SingleTextureServer::ReleaseTextures();
}

}
}
