/*
 * Exercises a texture cache keyed by the pair of picture name and alpha name, where an empty alpha
 * name means no alpha. The fixture writes small BMP files through m_files and asks m_server for
 * them; equal pointers show a cache hit, and the recorded DestroyTexture calls show when a texture
 * is deleted. References in text form go through in-memory files and must end up at the same
 * cached textures. The last test works on the shared singleton instead, which outlives the test
 * and so has to be emptied before it ends.
 */
#include "scene/textures/SingleTextureServer.h"

#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/core/Singleton.h"
#include "scene/textures/Texture.h"
#include "tests/support/SceneTestFiles.h"

#include <gtest/gtest.h>

#include <memory>

namespace Tovu {
namespace {

// A 64 by 32 picture and alpha images of the right and the wrong size.
class SingleTextureServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Blue carries the column, green the row and red a constant, so a swapped channel or a
        // wrong offset shows up in a single pixel.
        m_files.Write("water1.bmp", BmpBytes(64, 32, [](int x, int y) { return Bgr{uint8_t(x), uint8_t(y), 200}; }));
        m_files.Write("water1_a.bmp", BmpBytes(64, 32, [](int x, int) { return Bgr{uint8_t(3 * x), 0, 30}; }));
        m_files.Write("small_a.bmp", SolidBmp(32, 32, {255, 255, 255}));
    }

    // Returns a file already opened for reading on the given text. The cast to FileImplMem holds
    // because the file is created with kImplMemory, and the data has to be set before OpenRead.
    // With hasVersion the text must start with the version header.
    std::unique_ptr<File> MemoryFile(const std::string& text, bool hasVersion)
    {
        auto file = std::make_unique<File>(hasVersion, File::kImplMemory);
        static_cast<FileImplMem*>(file->GetImpl().GetPtr())->SetData(text);
        EXPECT_TRUE(file->OpenRead("mem"));
        return file;
    }

    // Declared before m_server and so destroyed after it: renderer calls made as textures go away
    // still have their recorder.
    SceneFiles m_files;
    SingleTextureServer m_server;
};

TEST_F(SingleTextureServerTest, LoadsEachNamePairOnce)
{
    Texture* plain = m_server.Get("water1.bmp", "");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(m_server.Get("water1.bmp", ""), plain);
    Texture* withAlpha = m_server.Get("water1.bmp", "water1_a.bmp");
    ASSERT_NE(withAlpha, nullptr);
    EXPECT_NE(withAlpha, plain);
    EXPECT_EQ(m_server.Get("water1.bmp", "water1_a.bmp"), withAlpha);

    // The file is read again only for a key not seen before.
    m_files.Write("water1.bmp", "broken");
    // "broken" is no BMP, so reading the file again could not return the same texture.
    EXPECT_EQ(m_server.Get("water1.bmp", ""), plain);
    EXPECT_EQ(m_server.Get("water1.bmp", "water1_a.bmp"), withAlpha);
}

TEST_F(SingleTextureServerTest, CachedTexturesHoldRedGreenBlue)
{
    Texture* plain = m_server.Get("water1.bmp", "");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetBitsPerPixel(), 24u);
    // Pixel (7, 5) at three bytes per pixel: 64 * 3 gives a stride of 192, so the offset is 5 *
    // 192 + 21 = 981. The file has blue first, but here the red 200 comes first and the blue 7
    // last, since the server swaps them after loading.
    const unsigned char* p = plain->GetPixels() + 5 * plain->GetStride() + 7 * 3;
    EXPECT_EQ(p[0], 200);
    EXPECT_EQ(p[1], 5);
    EXPECT_EQ(p[2], 7);
    EXPECT_EQ(plain->GetFileName(), "water1.bmp");
    EXPECT_EQ(plain->GetAlphaFileName(), "");
}

TEST_F(SingleTextureServerTest, AlphaComesFromTheBrightnessOfTheAlphaFile)
{
    Texture* texture = m_server.Get("water1.bmp", "water1_a.bmp");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetBitsPerPixel(), 32u);
    EXPECT_EQ(texture->GetAlphaFileName(), "water1_a.bmp");
    const unsigned char* p = texture->GetPixels() + 5 * texture->GetStride() + 7 * 4;
    EXPECT_EQ(p[0], 200);
    EXPECT_EQ(p[1], 5);
    EXPECT_EQ(p[2], 7);
    // The alpha picture holds 21, 0 and 30 at column 7, and their mean is 17. The colour bytes
    // before it still come from the main picture.
    EXPECT_EQ(p[3], (3 * 7 + 0 + 30) / 3);
}

TEST_F(SingleTextureServerTest, WrongSizeAlphaIsRefusedAndNotCached)
{
    testing::internal::CaptureStdout();
    // Failures are reported on standard output, so the capture has to start before the call. A 32
    // by 32 alpha image is not stretched to 64 by 32 but refused.
    EXPECT_EQ(m_server.Get("water1.bmp", "small_a.bmp"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Bad texture: alpha file is wrong size: small_a.bmp\n");

    // Nothing was cached: once the alpha file is right, the same names load.
    m_files.Write("small_a.bmp", SolidBmp(64, 32, {255, 255, 255}));
    Texture* texture = m_server.Get("water1.bmp", "small_a.bmp");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetPixels()[3], 255);
}

TEST_F(SingleTextureServerTest, BadFilesGiveNullWithAMessage)
{
    m_files.Write("npot.bmp", SolidBmp(6, 4, {1, 1, 1}));
    m_files.Write("junk.bmp", std::string(80, 'x'));
    // The first four cases fail on the picture itself: no file, a width of 6 that is no power of
    // two, bytes that are no BMP, and a .png name with no file behind it. The last two pair a good
    // picture with a bad alpha file, which must fail the whole request and not fall back to a
    // texture without alpha.
    const struct { const char* name; const char* alpha; } kCases[] = {
        {"missing.bmp", ""}, {"npot.bmp", ""}, {"junk.bmp", ""}, {"water1.png", ""},
        {"water1.bmp", "missing_a.bmp"}, {"water1.bmp", "junk.bmp"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.name) + "@" + c.alpha);
        testing::internal::CaptureStdout();
        EXPECT_EQ(m_server.Get(c.name, c.alpha), nullptr);
        EXPECT_NE(testing::internal::GetCapturedStdout(), "");
    }
}

TEST_F(SingleTextureServerTest, ReadsTextureReferencesByVersion)
{
    // The version decides which fields follow the name. Without a version the name alone is
    // enough, and at version 2 the 1 after the name does not ask for an alpha file. From version 3
    // on the cases have a flag, and a 1 is followed by the alpha name. Comment lines between the
    // fields are skipped.
    const struct { const char* text; bool hasVersion; bool hasAlpha; } kCases[] = {
        {"water1.bmp\n", false, false},
        {"// File version\n2\n\nwater1.bmp\n1\n", true, false},
        {"// File version\n3\n\nwater1.bmp\n0\n", true, false},
        {"// File version\n11\n\n// Texture file name\nwater1.bmp\n1\nwater1_a.bmp\n", true, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        auto file = MemoryFile(c.text, c.hasVersion);
        Texture* texture = m_server.GetFromFile(*file);
        ASSERT_NE(texture, nullptr);
        // Pointer equality shows that GetFromFile fills the same cache that Get reads.
        EXPECT_EQ(texture, m_server.Get("water1.bmp", c.hasAlpha ? "water1_a.bmp" : ""));
    }
}

TEST_F(SingleTextureServerTest, IncompleteTextureReferencesAreReported)
{
    // Each text stops just before one field: the name, the flag, then the alpha name that a flag
    // of 1 calls for.
    const struct { const char* text; const char* message; } kCases[] = {
        {"// File version\n3\n\n", "Expected texture filename."},
        {"// File version\n3\n\nwater1.bmp\n", "Expected alpha layer flag."},
        {"// File version\n3\n\nwater1.bmp\n1\n", "Expected alpha layer filename."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        auto file = MemoryFile(c.text, true);
        testing::internal::CaptureStdout();
        EXPECT_EQ(m_server.GetFromFile(*file), nullptr);
        EXPECT_NE(testing::internal::GetCapturedStdout().find(c.message), std::string::npos);
    }
}

TEST_F(SingleTextureServerTest, SavedReferencesReadBack)
{
    Texture* plain = m_server.Get("water1.bmp", "");
    Texture* withAlpha = m_server.Get("water1.bmp", "water1_a.bmp");
    File out(true, File::kImplMemory);
    ASSERT_TRUE(out.OpenWrite("mem", File::kCurrentVersion));
    EXPECT_TRUE(m_server.SaveTexture(out, plain));
    EXPECT_TRUE(m_server.SaveTexture(out, withAlpha));
    // A null texture is refused and writes nothing, as the expected text below confirms by ending
    // after the second reference.
    EXPECT_FALSE(m_server.SaveTexture(out, nullptr));
    const std::vector<unsigned char>& bytes = static_cast<FileImplMem*>(out.GetImpl().GetPtr())->GetBuffer();
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text,
              "// File version\n11\n\n"
              "// Texture file name\nwater1.bmp\n// Use alpha layer (1) or no alpha layer (0)\n0\n"
              "// Texture file name\nwater1.bmp\n// Use alpha layer (1) or no alpha layer (0)\n1\n"
              "// Alpha layer filename\nwater1_a.bmp\n");

    auto in = MemoryFile(text, true);
    // Two reads in a row from one file: the first must consume exactly its own lines, or the
    // second would start in the wrong place.
    EXPECT_EQ(m_server.GetFromFile(*in), plain);
    EXPECT_EQ(m_server.GetFromFile(*in), withAlpha);
}

TEST_F(SingleTextureServerTest, RemoveAndClearDeleteCachedTextures)
{
    Texture* plain = m_server.Get("water1.bmp", "");
    ASSERT_NE(plain, nullptr);
    // Uploading gives the texture a renderer id, counted up from 1, and its release is what the
    // recorder can see.
    plain->CreateBinding(0);
    Texture stranger;
    // A texture the server does not hold must be left alone; this one lives on the stack and must
    // not be deleted.
    m_server.Remove(&stranger);
    EXPECT_EQ(m_files.CountCalls("DestroyTexture(1)"), 0);
    m_server.Remove(plain);
    EXPECT_EQ(m_files.CountCalls("DestroyTexture(1)"), 1);

    // The pointer in plain is dead after Remove, so the picture is fetched anew and gets id 2; the
    // version with alpha gets id 3.
    m_server.Get("water1.bmp", "")->CreateBinding(0);
    m_server.Get("water1.bmp", "water1_a.bmp")->CreateBinding(0);
    m_server.Clear();
    EXPECT_EQ(m_files.CountCalls("DestroyTexture(2)"), 1);
    EXPECT_EQ(m_files.CountCalls("DestroyTexture(3)"), 1);
}

TEST(SingleTextureServer, ReleaseTexturesEmptiesTheServerBeforeExit)
{
    SceneFiles files;
    files.Write("a.bmp", SolidBmp(2, 2, {0, 0, 0}));
    // The singleton lasts for the whole process, so this branch runs only if no earlier test has
    // created it.
    if (!Singleton<SingleTextureServer>::Exists()) {
        SingleTextureServer::ReleaseTextures();   // no server yet: none is made
        EXPECT_FALSE(Singleton<SingleTextureServer>::Exists());
    }
    SingleTextureServer* server = Singleton<SingleTextureServer>::Instance();
    server->Get("a.bmp", "")->CreateBinding(0);
    SingleTextureServer::ReleaseTextures();
    EXPECT_EQ(files.CountCalls("DestroyTexture(1)"), 1);
    // The server stays usable and loads the image anew.
    ASSERT_NE(server->Get("a.bmp", ""), nullptr);
    EXPECT_NE(server->Get("a.bmp", "")->GetPixels(), nullptr);
    // Drops the reloaded texture while files still exists to record its release.
    SingleTextureServer::ReleaseTextures();
}

}
}
