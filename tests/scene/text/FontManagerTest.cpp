#include "scene/text/FontManager.h"

#include "foundation/core/Singleton.h"
#include "engine/core/LoadStep.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/TextWriter.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SceneTestFiles.h"

#include <gtest/gtest.h>

namespace Tovu {
namespace {

class FontManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_hadManager = Singleton<FontManager>::Exists();
        m_engine->SetConfigValue("fonts", "fonts.txt");
        m_record = m_files.WriteBlockFont("65=16\n");
    }
    void TearDown() override
    {
        // As the shell does: the singleton's fonts let go of the textures
        // first. A manager singleton made here goes with the test.
        GetLoadStepHooks().releaseTextures();
        if (!m_hadManager)
            Singleton<FontManager>::Destroy();
    }

    // Writes the font list and runs Init on it, keeping what it printed.
    bool Init(const std::string& list)
    {
        m_files.Write("fonts.txt", "// File version\n11\n\n" + list);
        testing::internal::CaptureStdout();
        const bool ok = m_manager.Init();
        m_output = testing::internal::GetCapturedStdout();
        return ok;
    }

    FreshEngine m_engine;
    SceneFiles m_files;
    FontManager m_manager;
    std::string m_record;
    std::string m_output;
    bool m_hadManager = false;
};

TEST_F(FontManagerTest, FirstFontListedIsTheDefault)
{
    TextWriter* writer = TextWriter::Install();
    ASSERT_TRUE(Init("2\nb\n" + m_record + "a\n" + m_record));
    EXPECT_EQ(m_output, "FONT: Successfully loaded b\nFONT: Successfully loaded a\n");
    Font* b = m_manager.GetFont("b");
    ASSERT_NE(b, nullptr);
    ASSERT_NE(m_manager.GetFont("a"), nullptr);
    EXPECT_EQ(m_manager.GetDefaultFont().GetPtr(), b);
    EXPECT_EQ(writer->GetDefaultFont().GetPtr(), b);
    EXPECT_EQ(m_manager.GetFont("cheri-1.0"), nullptr);
    // Both fonts share the one glyph sheet texture.
    EXPECT_EQ(m_files.CountCalls("CreateTexture("), 1);
}

TEST_F(FontManagerTest, WriterInstalledLaterTakesTheDefaultFont)
{
    // Install reads the default font from the manager singleton.
    FontManager* manager = Singleton<FontManager>::Instance();
    m_files.Write("fonts.txt", "// File version\n11\n\n1\nfirst\n" + m_record);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(manager->Init());
    testing::internal::GetCapturedStdout();
    TextWriter* writer = TextWriter::Install();
    EXPECT_EQ(writer, TextWriter::Get());
    EXPECT_EQ(writer->GetDefaultFont().GetPtr(), manager->GetFont("first"));
}

TEST_F(FontManagerTest, StartUpLoadsTheFontsIntoTheEnginesWriter)
{
    // Every engine comes with a message writer; the engine's font step runs
    // the font manager singleton.
    TextWriter* writer = TextWriter::Get();
    ASSERT_NE(writer, nullptr);
    m_files.Write("fonts.txt", "// File version\n11\n\n1\nstart\n" + m_record);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(m_engine->LoadFonts());
    testing::internal::GetCapturedStdout();
    ASSERT_NE(Singleton<FontManager>::Instance()->GetFont("start"), nullptr);
    EXPECT_EQ(writer->GetDefaultFont().GetPtr(), Singleton<FontManager>::Instance()->GetDefaultFont().GetPtr());
    EXPECT_TRUE(writer->GetDefaultFont());
    ASSERT_NE(GetLoadStepHooks().releaseTextures, nullptr);
}

TEST_F(FontManagerTest, ReleasingTheTexturesFirstDetachesTheFonts)
{
    // The shell's release before the graphics context goes: the fonts of the
    // manager singleton, the default font of the writer among them, must not
    // keep pointing at the textures the server then deletes.
    FontManager* manager = Singleton<FontManager>::Instance();
    m_files.Write("fonts.txt", "// File version\n11\n\n1\nreleased\n" + m_record);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(manager->Init());
    testing::internal::GetCapturedStdout();
    Font* font = manager->GetFont("released");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->GetGlyphSheet().GetTexture(), nullptr);

    GetLoadStepHooks().releaseTextures();
    EXPECT_EQ(m_files.CountCalls("DestroyTexture(1)"), 1);
    ASSERT_EQ(font->GetGlyphSheet().GetTexture(), nullptr);
    // Printing afterwards binds no texture and still measures the text.
    m_files.Recorder().ClearCalls();
    font->Print(0, 0, "A");
    EXPECT_EQ(m_files.CountCalls("UseTexture"), 0);
    EXPECT_EQ(m_files.CountCalls("DrawQuad"), 1);
    EXPECT_NEAR(font->GetTextWidth("A"), 0.26f, 1e-6);
}

TEST_F(FontManagerTest, RepeatedNameReplacesTheEarlierFont)
{
    const std::string bigger = m_files.WriteBlockFont("65=16\n", 3.0f);
    ASSERT_TRUE(Init("2\na\n" + m_record + "a\n" + bigger));
    ASSERT_NE(m_manager.GetFont("a"), nullptr);
    EXPECT_FLOAT_EQ(m_manager.GetFont("a")->GetSize(), 3.0f);
    EXPECT_FLOAT_EQ(m_manager.GetDefaultFont()->GetSize(), 1.0f);
}

TEST_F(FontManagerTest, EmptyListFails)
{
    for (const char* count : {"0\n", "-2\n"}) {
        SCOPED_TRACE(count);
        EXPECT_FALSE(Init(count));
        EXPECT_EQ(m_output, "FONT MANAGER: no fonts found!\n");
    }
}

TEST_F(FontManagerTest, BrokenListStopsAndKeepsTheFontsLoadedSoFar)
{
    const struct { std::string list; const char* message; } kCases[] = {
        {"", "Expected number of fonts."},
        {"2\nfirst\n" + m_record, "Expected font name."},
        {"2\nfirst\n" + m_record + "second\n1\nblocks.bmp\n", "Failed to load font info."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.list);
        EXPECT_FALSE(Init(c.list));
        EXPECT_NE(m_output.find(c.message), std::string::npos) << m_output;
    }
    EXPECT_NE(m_manager.GetFont("first"), nullptr);
    EXPECT_EQ(m_manager.GetFont("second"), nullptr);
}

TEST_F(FontManagerTest, MissingListIsReported)
{
    m_engine->SetConfigValue("fonts", "nofonts.txt");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_manager.Init());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("nofonts.txt"), std::string::npos);
}

}
}
