/*
 * Checks the game's settings and player files, and the plain values of a new state. The file tests
 * run with a temporary save folder and with a different current directory, so that a file written
 * to the wrong place is noticed. They compare the settings file as whole text, so the order of the
 * keys and the format of numbers are checked as well. The last two tests need no files: one checks
 * that the state goes with its engine, the other its starting values.
 */
#include "engine/core/GameState.h"

#include "engine/core/PlayerInfo.h"
#include "engine/core/SingleEngine.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplStd.h"
#include "foundation/files/FileSystem.h"
#include "tests/support/RecordingState.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace Tovu {
namespace {

// What Load writes when there is no usable file. Entries stand in the order of their keys, and
// floats have six decimals.
const char kDefaults[] = "// File version\n11\n\nfullscreen y\nmusic 1.000000\nsound 1.000000\n";

std::string ReadWhole(const std::string& path)
{
    // Binary mode keeps line ends as they are on disk. A missing file reads as an empty string, so
    // a comparison with expected text fails for it too.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The save folder and the current directory in a temporary folder for each
// test, both put back afterwards.
class GameStateFiles : public ::testing::Test {
protected:
    GameStateFiles() : m_saveDir(m_home.Path()), m_workDir(m_home.Path() + "work/")
    {
        // The folder must exist before it can be entered, which is why m_inWorkDir is a pointer
        // filled in here and not in the initialiser list.
        std::filesystem::create_directories(m_workDir);
        m_inWorkDir = std::make_unique<ScopedCurrentDir>(m_workDir);
    }
    void SetUp() override
    {
        // Fatal assertions cannot stand in a constructor, so the folders are checked here. A
        // failure skips the test body, which would otherwise write files elsewhere.
        ASSERT_TRUE(m_inWorkDir->IsEntered());
        ASSERT_EQ(GetSaveDir(), m_home.Path() + "Tovu Kolbrin/");
        m_state.SetFileName("gs.cfg");
    }
    // The root is static and one test changes it. Putting it back here works even when that test
    // fails halfway.
    void TearDown() override { File::SetRoot("", "/"); }
    std::string SettingsText() const { return ReadWhole(GetSaveDir() + "gs.cfg"); }
    void WriteSettings(const std::string& text) const { std::ofstream(GetSaveDir() + "gs.cfg", std::ios::binary) << text; }

    // The order of the members matters. m_home comes first because m_saveDir and m_workDir are
    // built from its path, and it is destroyed last, after the old current directory and save
    // folder have been put back.
    TestTempDir m_home;
    ScopedSaveDir m_saveDir;
    std::string m_workDir;
    std::unique_ptr<ScopedCurrentDir> m_inWorkDir;
    GameState m_state;
};

TEST_F(GameStateFiles, FirstRunWritesTheDefaults)
{
    // False means that no usable file was found; the defaults are in force all the same, in memory
    // and on disk.
    EXPECT_FALSE(m_state.Load());
    EXPECT_EQ(SettingsText(), kDefaults);
    EXPECT_EQ(m_state.Get("fullscreen"), "y");
    EXPECT_EQ(m_state.GetFloat("sound"), 1.0f);
    EXPECT_EQ(m_state.GetFloat("music"), 1.0f);
}

TEST_F(GameStateFiles, AFileThatCannotBeReadIsReset)
{
    // Nothing at all, blank lines only, and a header whose version number is missing.
    const char* const kBroken[] = {"", "\n\n", "// File version\n"};
    for (const char* text : kBroken) {
        SCOPED_TRACE(text);
        WriteSettings(text);
        // A new state for each text, so that values from the case before cannot answer for this
        // one.
        GameState state;
        state.SetFileName("gs.cfg");
        EXPECT_FALSE(state.Load());
        EXPECT_EQ(SettingsText(), kDefaults);
        EXPECT_EQ(state.Get("fullscreen"), "y");
    }
}

TEST_F(GameStateFiles, AReadableFileIsKeptAsItIs)
{
    // Odd entries too: a key without a value is still a readable file.
    const std::string text = "// File version\n11\n\nfullscreen n\nmusic 0.500000\nserver\n"
                             "fullscreen-width 1024\n";
    WriteSettings(text);
    EXPECT_TRUE(m_state.Load());
    EXPECT_EQ(m_state.Get("fullscreen"), "n");
    EXPECT_EQ(m_state.GetFloat("music"), 0.5f);
    EXPECT_EQ(m_state.GetFloat("fullscreen-width"), 1024.0f);
    EXPECT_EQ(m_state.Get("server"), "");
    // A key that a readable file lacks is not filled in from the defaults: the text is empty and
    // the number 0.
    EXPECT_EQ(m_state.Get("sound"), "");
    EXPECT_EQ(m_state.GetFloat("sound"), 0.0f);
    // Loading must not write the file again, not even to tidy it.
    EXPECT_EQ(SettingsText(), text);
}

TEST_F(GameStateFiles, LoadUsesThePathUnchangedAndRestoresTheRoot)
{
    WriteSettings("// File version\n11\n\nsound 0.250000\n");
    // If the settings path went through this root, the file would not be found and Load would
    // return false.
    File::SetRoot("data", "/");
    EXPECT_TRUE(m_state.Load());
    EXPECT_EQ(m_state.GetFloat("sound"), 0.25f);
    // The separator given to SetRoot is added to the end of the root.
    EXPECT_EQ(File::GetRoot(), "data/");
}

TEST_F(GameStateFiles, SetWithSaveWritesAtOnce)
{
    EXPECT_FALSE(m_state.Load());
    m_state.SetFloat("sound", 0.0f, true);
    EXPECT_EQ(SettingsText(), "// File version\n11\n\nfullscreen y\nmusic 1.000000\nsound 0.000000\n");
    // Without the save flag the value is kept in memory only, so the file stays as it was.
    m_state.Set("server", "http://example.invalid/zoo/", false);
    EXPECT_EQ(SettingsText(), "// File version\n11\n\nfullscreen y\nmusic 1.000000\nsound 0.000000\n");
    // A save writes all entries, so the server set before comes along. Set keeps its text as
    // given: "0" does not become "0.000000".
    m_state.Set("music", "0", true);
    EXPECT_EQ(SettingsText(), "// File version\n11\n\nfullscreen y\nmusic 0\nserver http://example.invalid/zoo/\n"
                              "sound 0.000000\n");
    GameState again;
    again.SetFileName("gs.cfg");
    EXPECT_TRUE(again.Load());
    // The value holds two slashes, which must not be read as the start of a comment as they are in
    // the header line.
    EXPECT_EQ(again.Get("server"), "http://example.invalid/zoo/");
}

TEST_F(GameStateFiles, SaveWritesOneFilePerPlayerInTheSaveFolder)
{
    m_state.AddPlayer(new PlayerInfo(0, "Ann", false, false));
    m_state.AddPlayer(new PlayerInfo(1, "Bob", true, false));
    EXPECT_EQ(m_state.GetPlayer(1)->GetName(), "Bob");
    EXPECT_TRUE(m_state.Save());
    // After the header come the player's number and the two flags. The second file therefore has
    // 1, 1 and 0; the names are not written.
    EXPECT_EQ(ReadWhole(GetSaveDir() + "playerinfo-0.txt"), "// File version\n11\n\n0\n0\n0\n");
    EXPECT_EQ(ReadWhole(GetSaveDir() + "playerinfo-1.txt"), "// File version\n11\n\n1\n1\n0\n");
    // Never into whatever folder the program was started from.
    EXPECT_FALSE(std::filesystem::exists(m_workDir + "playerinfo-0.txt"));

    m_state.ClearPlayers();
    EXPECT_EQ(m_state.GetNumPlayers(), 0);
}

TEST_F(GameStateFiles, APlayerFileThatCannotBeWrittenEndsTheSave)
{
    const std::string first = GetSaveDir() + "playerinfo-0.txt";
    // A folder stands where a file should go, which stops the writing whatever rights the user
    // running the tests has.
    const struct {
        const char* what;
        std::string inTheWay;
        std::string output;
    } kCases[] = {
        // A folder where the first player's file is written before it is put in place.
        {"temporary", TemporaryPathFor(first),
         "Couldn't write file " + first + ": Is a directory\nFailed to open player info file for writing.\n"},
        // A folder where the first player's file belongs.
        {"final", first,
         "Couldn't write file " + first + " (putting " + TemporaryPathFor(first) + " in its place): Is a directory\n"},
    };
    m_state.AddPlayer(new PlayerInfo(0, "Ann", false, false));
    m_state.AddPlayer(new PlayerInfo(1, "Bob", false, false));
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directory(c.inTheWay);
        // Removed so that a settings file found below must come from this save. No settings were
        // loaded or set, so it holds just the header.
        std::filesystem::remove(GetSaveDir() + "gs.cfg");
        testing::internal::CaptureStdout();
        EXPECT_FALSE(m_state.Save());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
        // The settings come first and are kept; the second player is never written.
        EXPECT_EQ(SettingsText(), "// File version\n11\n\n");
        EXPECT_FALSE(std::filesystem::exists(GetSaveDir() + "playerinfo-1.txt"));
        // Clears the way again, so that the next case meets only its own obstacle.
        std::filesystem::remove(c.inTheWay);
    }
}

TEST(GameState, TheEngineOwnsOne)
{
    FreshEngine engine;
    GameState* state = engine->GetGameState();
    ASSERT_NE(state, nullptr);
    state->Set("music", "0.5", false);
    EXPECT_EQ(engine->GetGameState()->Get("music"), "0.5");
    // A new engine comes with a new, empty one.
    Singleton<SingleEngine>::Destroy();
    // From here on state points to a destroyed object and must not be used. The arrow on engine
    // reaches the new singleton, not the one it started with.
    ASSERT_NE(engine->GetGameState(), nullptr);
    EXPECT_EQ(engine->GetGameState()->Get("music"), "");
}

TEST(GameState, StartsEmpty)
{
    GameState state;
    EXPECT_EQ(state.GetFileName(), "");
    EXPECT_EQ(state.GetCurrentPlayer(), 0);
    EXPECT_TRUE(state.GetStartFlag());
    EXPECT_EQ(state.GetNumPlayers(), 0);
    // The default settings come in with Load, so a state that has not loaded has none.
    EXPECT_EQ(state.Get("fullscreen"), "");
    state.SetCurrentPlayer(1);
    state.SetStartFlag(false);
    EXPECT_EQ(state.GetCurrentPlayer(), 1);
    EXPECT_FALSE(state.GetStartFlag());
}

}
}
