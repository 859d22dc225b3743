// The program's start-up failures as a player meets them: what it prints,
// the line it logs, its status and the message box that holds it.
#include "SmokeSupport.h"
#include "SmokeDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

// Writes into the root a data.glue made from the built one's bytes: cut
// short, or replaced outright.
void WriteDataGlueFromBuilt(const GameFolder& folder, std::string (*change)(const std::string& built))
{
    const std::string built = ReadWhole(fs::path(BuildDir()) / "data.glue");
    ASSERT_GT(built.size(), 16u);
    WriteWhole(folder.Root() / "data.glue", change(built));
}

// One way for start-up to fail: what the resource root holds, and what the
// program prints before it ends with status 1. In the texts, "<root>"
// stands for the resource root and "<base>" for the folder that holds it.
struct StartupFailure {
    const char* name;
    // Under the X display: the music archive is opened only once the window
    // is up. The failures before the window run without one, so that any
    // attempt at a window would fail differently.
    bool withDisplay;
    bool needsBuiltData;
    std::vector<std::string> copiedFromBuild;
    // Puts the data.glue under test into the root; null leaves it missing.
    void (*makeDataGlue)(const GameFolder& folder);
    std::vector<std::string> printed;
    std::vector<std::string> notPrinted;
    // The failure's line in "errors.txt", after the time and ": ".
    std::string logged;
    // "NAME=value" entries added to the program's environment.
    std::vector<std::string> env = {};
};

const StartupFailure kStartupFailures[] = {
    {"MissingStringTable", false, false, {"music.glue", "game.cfg"},
     [](const GameFolder& folder) {
         WriteWhole(folder.Base() / "readme.txt", "// File version\n11\n\nnothing\n");
         const std::string pack = BuildDir() + "/tools/gluepack/gluepack";
         ASSERT_EQ(0, Shell("'" + pack + "' '" + (folder.Root() / "data.glue").string() + "' '" +
                            (folder.Base() / "readme.txt").string() + "' >/dev/null"));
     },
     {"Opened glue file ok.\n", "No localise string table.\n"},
     {"AGL:", "Disposing.."}, "No localise string table."},
    // The program names both folders it looks in, its own and an installed
    // copy's share folder.
    {"MissingDataGlue", false, false, {"music.glue", "game.cfg"}, nullptr,
     {"Glue file is enabled.\nFailed to open glue file.\nPath: <root>\n"
      "No data.glue in <root> nor in <base>/share/tovu-kolbrin.\n"},
     {},
     "Failed to open glue file. Path: <root> No data.glue in <root> nor in <base>/share/tovu-kolbrin."},
    {"DataGlueCutInHalf", false, true, {"music.glue", "game.cfg"},
     [](const GameFolder& folder) {
         WriteDataGlueFromBuilt(folder, [](const std::string& built) { return built.substr(0, built.size() / 2); });
     },
     {"Failed to open glue file.\n"}, {"No data.glue"}, "Failed to open glue file. Path: <root>"},
    {"DataGlueLastBytesCut", false, true, {"music.glue", "game.cfg"},
     [](const GameFolder& folder) {
         WriteDataGlueFromBuilt(folder, [](const std::string& built) { return built.substr(0, built.size() - 3); });
     },
     {"Failed to open glue file.\n"}, {"No data.glue"}, "Failed to open glue file. Path: <root>"},
    {"DataGlueGarbage", false, true, {"music.glue", "game.cfg"},
     [](const GameFolder& folder) {
         WriteDataGlueFromBuilt(folder, [](const std::string&) { return std::string(4096, '\xff'); });
     },
     {"Failed to open glue file.\n"}, {"No data.glue"}, "Failed to open glue file. Path: <root>"},
    {"DataGlueEmpty", false, true, {"music.glue", "game.cfg"},
     [](const GameFolder& folder) {
         WriteDataGlueFromBuilt(folder, [](const std::string&) { return std::string(); });
     },
     {"Failed to open glue file.\n"}, {"No data.glue"}, "Failed to open glue file. Path: <root>"},
    {"MissingMusicGlue", true, true, {"data.glue", "game.cfg"}, nullptr,
     {"Opened glue file ok.\n", "Failed to open music glue file.\n"}, {}, "Failed to open music glue file."},
    // No display at all: SDL would fall back to a driver that draws off
    // screen, and the game would run unseen.
    {"NoDisplay", false, true, {"data.glue", "music.glue", "game.cfg"}, nullptr,
     {"Can't open the game's window: no display"}, {"Failed to initialise GLEW!", "Disposing.."},
     "Can't open the game's window: no display"},
    {"OffscreenVideoDriver", true, true, {"data.glue", "music.glue", "game.cfg"}, nullptr,
     {"Can't open the game's window: no display (only SDL's \"offscreen\" video driver)."},
     {"Failed to initialise GLEW!", "Disposing.."}, "Can't open the game's window: no display",
     {"SDL_VIDEODRIVER=offscreen"}},
    // No GL to be had for the window.
    {"NoOpenGLLibrary", true, true, {"data.glue", "music.glue", "game.cfg"}, nullptr,
     {"Can't open the game's window: "}, {"Failed to initialise GLEW!", "Disposing.."},
     "Can't open the game's window: ", {"SDL_OPENGL_LIBRARY=/nonexistent/libGL.so.1"}},
};

std::string WithRoot(std::string text, const GameFolder& folder)
{
    const std::pair<std::string, std::string> kMarks[] = {{"<root>", folder.Root().string()},
                                                          {"<base>", folder.Base().string()}};
    for (const auto& [mark, path] : kMarks)
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + path.size()))
            text.replace(at, mark.size(), path);
    return text;
}

void PrintTo(const StartupFailure& failure, std::ostream* out)
{
    *out << failure.name;
}

class SmokeStartupFailure : public ::testing::TestWithParam<StartupFailure> {};

TEST_P(SmokeStartupFailure, EndsWithStatus1)
{
    const StartupFailure& failure = GetParam();
    std::unique_ptr<SmokeDisplay> display;
    if (failure.withDisplay) {
        display = std::make_unique<SmokeDisplay>();
        if (!display->IsOpen())
            GTEST_SKIP() << "no X display";
    }
    if (failure.needsBuiltData) {
        ASSERT_TRUE(HasBuiltData());
    }
    GameFolder folder;
    folder.CopyFromBuild(failure.copiedFromBuild);
    if (failure.makeDataGlue) {
        ASSERT_NO_FATAL_FAILURE(failure.makeDataGlue(folder));
    }
    RunningGame game(folder, failure.withDisplay, failure.env);
    ASSERT_TRUE(game.WaitForExit(60)) << game.Output();
    const std::string output = game.Output();
    EXPECT_EQ(1, game.Status()) << output;
    for (const std::string& text : failure.printed)
        EXPECT_TRUE(Contains(output, WithRoot(text, folder))) << text << "\n" << output;
    for (const std::string& text : failure.notPrinted)
        EXPECT_FALSE(Contains(output, WithRoot(text, folder))) << text << "\n" << output;
    // A player who started the game from a menu sees no standard output:
    // the failure is logged, one line after the time.
    const std::string log = ReadWhole(folder.SaveDir() / "errors.txt");
    EXPECT_TRUE(Contains(log, ": " + WithRoot(failure.logged, folder))) << log;
    ExpectNoSanitizerReport(output);
}

INSTANTIATE_TEST_SUITE_P(Smoke, SmokeStartupFailure, ::testing::ValuesIn(kStartupFailures),
                         [](const ::testing::TestParamInfo<StartupFailure>& info) {
                             return std::string(info.param.name);
                         });

// With a display, a failed start-up also shows itself in a message box,
// which holds the program until it is closed. SDL draws its box with the X
// server's core fonts or through zenity; where it has neither (as under a
// bare Xvfb) the box fails and the program says so and ends. A shown box is
// closed as a user would: the box takes the focus and the Return key presses
// its button (a window manager's close request needs a window manager).
TEST(SmokeStartupMessageBox, ShowsTheFailureUntilClosed)
{
    SmokeDisplay display;
    if (!display.IsOpen())
        GTEST_SKIP() << "no X display";
    GameFolder folder;
    folder.CopyFromBuild({"music.glue", "game.cfg"});
    RunningGame game(folder, true, {}, true);
    unsigned long box = 0;
    for (double end = Now() + 60; Now() < end && !box && game.IsRunning();) {
        box = display.FindWindowNamed("Tovu Kolbrin can't start");
        if (!box)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (box) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_TRUE(game.IsRunning()) << game.Output();
        const std::string id = std::to_string(box);
        // The box may still be settling when found: the key is pressed again
        // until the program ends.
        for (int attempt = 0; attempt < 10 && game.IsRunning(); ++attempt) {
            // Two commands: a key chained after the focus would be sent to
            // the window as a made-up event, which the box ignores.
            Shell("xdotool windowfocus " + id + " >/dev/null 2>&1");
            Shell("xdotool key Return >/dev/null 2>&1");
            game.WaitForExit(2);
        }
    }
    ASSERT_TRUE(game.WaitForExit(60)) << game.Output();
    const std::string output = game.Output();
    EXPECT_EQ(1, game.Status()) << output;
    EXPECT_TRUE(Contains(output, "Failed to open glue file.\n")) << output;
    EXPECT_TRUE(box || Contains(output, "No message box: ")) << output;
    ExpectNoSanitizerReport(output);
}

// The start-up failures of the suite show no box: nothing would close it.
TEST(SmokeStartupMessageBox, NoneWhenTheEnvironmentSaysSo)
{
    SmokeDisplay display;
    if (!display.IsOpen())
        GTEST_SKIP() << "no X display";
    GameFolder folder;
    folder.CopyFromBuild({"music.glue", "game.cfg"});
    RunningGame game(folder, true);
    ASSERT_TRUE(game.WaitForExit(60)) << game.Output();
    const std::string output = game.Output();
    EXPECT_EQ(1, game.Status()) << output;
    EXPECT_FALSE(Contains(output, "No message box: ")) << output;
}
