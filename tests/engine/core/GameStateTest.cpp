#include "engine/core/GameState.h"

#include "engine/core/PlayerInfo.h"
#include "engine/core/SingleEngine.h"
#include "foundation/files/File.h"
#include "foundation/files/FileSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Tovu {
namespace {

const char kDefaults[] = "// File version\n11\n\nfullscreen y\nmusic 1.000000\nsound 1.000000\n";

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The save folder and the current directory in a temporary folder for the
// whole test program (the save folder is worked out once per process), the
// settings file removed before and after each test.
class GameStateFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tovu-gamestate-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        s_home = new std::string(pattern + "/");
        setenv("XDG_DATA_HOME", s_home->c_str(), 1);
    }
    static void TearDownTestSuite()
    {
        std::error_code error;
        std::filesystem::remove_all(*s_home, error);
        delete s_home;
        s_home = nullptr;
    }
    void SetUp() override
    {
        m_saveDir = GetSaveDir();
        // Never the real home: another test of this program may have fixed
        // the save folder first, but always under the temporary folder.
        ASSERT_EQ(m_saveDir.rfind(std::filesystem::temp_directory_path().string(), 0), 0u) << m_saveDir;
        std::filesystem::create_directories(m_saveDir);
        RemoveSavedFiles();
        m_oldDir = std::filesystem::current_path();
        m_workDir = *s_home + "work/";
        std::filesystem::remove_all(m_workDir);
        std::filesystem::create_directories(m_workDir);
        std::filesystem::current_path(m_workDir);
        m_state.SetFileName("gs.cfg");
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_oldDir);
        RemoveSavedFiles();
        File::SetRoot("", "/");
    }
    void RemoveSavedFiles() const
    {
        for (const char* name : {"gs.cfg", "playerinfo-0.txt", "playerinfo-0.txt.tmp", "playerinfo-1.txt"}) {
            std::error_code error;
            std::filesystem::remove_all(m_saveDir + name, error);
        }
    }
    std::string SettingsText() const { return ReadWhole(m_saveDir + "gs.cfg"); }
    void WriteSettings(const std::string& text) const { std::ofstream(m_saveDir + "gs.cfg", std::ios::binary) << text; }

    static inline std::string* s_home = nullptr;
    std::string m_saveDir;
    std::string m_workDir;
    std::filesystem::path m_oldDir;
    GameState m_state;
};

TEST_F(GameStateFiles, FirstRunWritesTheDefaults)
{
    EXPECT_FALSE(m_state.Load());
    EXPECT_EQ(SettingsText(), kDefaults);
    EXPECT_EQ(m_state.Get("fullscreen"), "y");
    EXPECT_EQ(m_state.GetFloat("sound"), 1.0f);
    EXPECT_EQ(m_state.GetFloat("music"), 1.0f);
}

TEST_F(GameStateFiles, AFileThatCannotBeReadIsReset)
{
    const char* const kBroken[] = {"", "\n\n", "// File version\n"};
    for (const char* text : kBroken) {
        SCOPED_TRACE(text);
        WriteSettings(text);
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
    EXPECT_EQ(m_state.Get("sound"), "");
    EXPECT_EQ(m_state.GetFloat("sound"), 0.0f);
    EXPECT_EQ(SettingsText(), text);
}

TEST_F(GameStateFiles, LoadUsesThePathUnchangedAndRestoresTheRoot)
{
    WriteSettings("// File version\n11\n\nsound 0.250000\n");
    File::SetRoot("data", "/");
    EXPECT_TRUE(m_state.Load());
    EXPECT_EQ(m_state.GetFloat("sound"), 0.25f);
    EXPECT_EQ(File::GetRoot(), "data/");
}

TEST_F(GameStateFiles, SetWithSaveWritesAtOnce)
{
    EXPECT_FALSE(m_state.Load());
    m_state.SetFloat("sound", 0.0f, true);
    EXPECT_EQ(SettingsText(), "// File version\n11\n\nfullscreen y\nmusic 1.000000\nsound 0.000000\n");
    m_state.Set("server", "http://example.invalid/zoo/", false);
    EXPECT_EQ(SettingsText(), "// File version\n11\n\nfullscreen y\nmusic 1.000000\nsound 0.000000\n");
    m_state.Set("music", "0", true);
    EXPECT_EQ(SettingsText(), "// File version\n11\n\nfullscreen y\nmusic 0\nserver http://example.invalid/zoo/\n"
                              "sound 0.000000\n");
    GameState again;
    again.SetFileName("gs.cfg");
    EXPECT_TRUE(again.Load());
    EXPECT_EQ(again.Get("server"), "http://example.invalid/zoo/");
}

TEST_F(GameStateFiles, SaveWritesOneFilePerPlayerInTheSaveFolder)
{
    m_state.AddPlayer(new PlayerInfo(0, "Ann", false, false));
    m_state.AddPlayer(new PlayerInfo(1, "Bob", true, false));
    EXPECT_EQ(m_state.GetPlayer(1)->GetName(), "Bob");
    EXPECT_TRUE(m_state.Save());
    EXPECT_EQ(ReadWhole(m_saveDir + "playerinfo-0.txt"), "// File version\n11\n\n0\n0\n0\n");
    EXPECT_EQ(ReadWhole(m_saveDir + "playerinfo-1.txt"), "// File version\n11\n\n1\n1\n0\n");
    // Never into whatever folder the program was started from.
    EXPECT_FALSE(std::filesystem::exists(m_workDir + "playerinfo-0.txt"));

    m_state.ClearPlayers();
    EXPECT_EQ(m_state.GetNumPlayers(), 0);
}

TEST_F(GameStateFiles, APlayerFileThatCannotBeOpenedEndsTheSave)
{
    m_state.AddPlayer(new PlayerInfo(0, "Ann", false, false));
    m_state.AddPlayer(new PlayerInfo(1, "Bob", false, false));
    // A folder where the first player's file is written before it is put
    // in place.
    std::filesystem::create_directory(m_saveDir + "playerinfo-0.txt.tmp");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_state.Save());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to open player info file for writing.\n");
    EXPECT_EQ(SettingsText(), "// File version\n11\n\n");
}

TEST_F(GameStateFiles, APlayerFileThatCannotBeWrittenEndsTheSave)
{
    // A folder in the way of the first player's file.
    std::filesystem::create_directory(m_saveDir + "playerinfo-0.txt");
    m_state.AddPlayer(new PlayerInfo(0, "Ann", false, false));
    m_state.AddPlayer(new PlayerInfo(1, "Bob", false, false));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_state.Save());
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::filesystem::exists(m_saveDir + "gs.cfg"));
    EXPECT_FALSE(std::filesystem::exists(m_saveDir + "playerinfo-1.txt"));
}

TEST(GameState, TheEngineOwnsOne)
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    ASSERT_NE(engine->GetGameState(), nullptr);
    EXPECT_EQ(engine->GetGameState(), Singleton<SingleEngine>::Instance()->GetGameState());
}

TEST(GameState, StartsEmpty)
{
    GameState state;
    EXPECT_EQ(state.GetFileName(), "");
    EXPECT_EQ(state.GetCurrentPlayer(), 0);
    EXPECT_TRUE(state.GetStartFlag());
    EXPECT_EQ(state.GetNumPlayers(), 0);
    EXPECT_EQ(state.Get("fullscreen"), "");
    state.SetCurrentPlayer(1);
    state.SetStartFlag(false);
    EXPECT_EQ(state.GetCurrentPlayer(), 1);
    EXPECT_FALSE(state.GetStartFlag());
}

}
}
