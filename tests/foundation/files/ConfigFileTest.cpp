/*
 * Checks a table of text keys and values that is filled from a config file or by Set, read back by
 * GetValue, GetFloat and Exists, and written out by Save. A ScopedFileRoot has to be alive during
 * each Load and Save, since the file names are relative to it.
 */
#include "foundation/files/ConfigFile.h"

#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

namespace Tovu {
namespace {

TEST(ConfigFile, LinesSplitIntoKeyAndValue)
{
    TestTempDir dir;
    dir.Write("game.cfg", "// File version\n11\n\n// comment\n"
                          "glue y\nname   three  word value \r\nvolume:5\nflag\n\nspeed 2.5\nlist 1\nlist 2\n"
                          "bad x1\n");
    ScopedFileRoot root(dir.Path());
    ConfigFile config;
    config.Set("kept", "old");
    // The file has glue too, so its y must replace this n, while kept, which the file lacks, must
    // survive: Load merges into the table.
    config.Set("glue", "n");
    ASSERT_TRUE(config.Load("game.cfg"));
    // The colon belongs to the key, so volume alone is unknown and reads as empty, just like flag,
    // which is there without a value; Exists tells the two apart. Of the two list lines the later
    // one wins.
    const struct { const char* key; const char* value; } kCases[] = {
        {"glue", "y"}, {"name", "three  word value"}, {"volume:", "5"}, {"volume", ""}, {"flag", ""},
        {"list", "2"}, {"kept", "old"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(config.GetValue(c.key), c.value);
    }
    EXPECT_TRUE(config.Exists("flag"));
    EXPECT_FALSE(config.Exists("volume"));
    EXPECT_FLOAT_EQ(config.GetFloat("speed"), 2.5f);
    EXPECT_FLOAT_EQ(config.GetFloat("bad"), 0.0f);
    EXPECT_FLOAT_EQ(config.GetFloat("missing"), 0.0f);
}

TEST(ConfigFile, SaveAndLoadRoundTrip)
{
    TestTempDir dir;
    ScopedFileRoot root(dir.Path());
    ConfigFile config;
    config.Set("sound", "0.5");
    config.Set("Server", "http://h:8080/x");
    config.Set("music", "");
    config.Set("full screen", "y");   // the key is cut at its space when read back
    config.Set("", "ignored");
    config.Set("gone", "1");
    config.Erase("gone");
    ASSERT_TRUE(config.Save("gs.cfg"));
    // Keys come out in byte order, so the capital S of Server goes before full screen; the empty
    // key and the erased one are not written.
    EXPECT_EQ(dir.Read("gs.cfg"),
              "// File version\n11\n\nServer http://h:8080/x\nfull screen y\nmusic \nsound 0.5\n");

    ConfigFile loaded;
    ASSERT_TRUE(loaded.Load("gs.cfg"));
    EXPECT_EQ(loaded.GetValue("Server"), "http://h:8080/x");
    EXPECT_EQ(loaded.GetValue("sound"), "0.5");
    EXPECT_TRUE(loaded.Exists("music"));
    EXPECT_EQ(loaded.GetValue("full"), "screen y");
    loaded.Clear();
    EXPECT_FALSE(loaded.Exists("sound"));
}

TEST(ConfigFile, FailuresKeepTheTable)
{
    TestTempDir dir;
    ScopedFileRoot root(dir.Path());
    ConfigFile config;
    config.Set("a", "1");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(config.Load("missing.cfg"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(config.GetValue("a"), "1");

    testing::internal::CaptureStdout();
    EXPECT_FALSE(config.Save("no/folder.cfg"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Couldn't write file " + dir.Path() +
                                                          "no/folder.cfg: No such file or directory\n"
                                                          "Couldn't open config file for writing.\n");
}

}
}
