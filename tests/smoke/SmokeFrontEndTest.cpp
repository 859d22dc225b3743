// The whole game as a player meets it, driven only by keys and clicks on
// what the window shows, from a clean save folder: the logo, the loading
// screen, the title, the main menu, the name typed, the start screen and
// the zoo; an egg carried and put down elsewhere; the pause menu, the
// options with the sound turned off, back, resumed; saved and left, and
// the program quit from the title's exit button. Started again, the same
// name is picked from the roster and the zoo is the one left. Each screen's
// picture goes into the build folder as "front-end-NN-<screen>.png".
#include "SmokeSupport.h"
#include "SmokeDisplay.h"
#include "SmokePng.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The options screen's items (rows 3 + 2.3 i to 5 + 2.3 i, columns 7 to
// 18) in the 640 by 480 window, by their middles.
constexpr int kOptionsItemX = 322;
int OptionsItemY(int item)
{
    return static_cast<int>(25.77f * (4.0f + 2.3f * item) + 29.2f + 0.5f);
}

// The new zoo's rabbit egg (object 5000), cream with brown spots: the
// cream only.
bool IsEggCream(int r, int g, int b)
{
    return r > 195 && g > 175 && b > 135 && r - b >= 20 && r - b <= 70;
}

bool IsBright(int r, int g, int b)
{
    return r + g + b > 300;
}

// The loading screen's title picture: its pink heart.
bool IsHeartPink(int r, int g, int b)
{
    return r > 180 && g < 140 && b > 70 && b < 190 && r - g > 80;
}

// The title's exit button: its red plate.
bool IsPlateRed(int r, int g, int b)
{
    return r > 110 && r > 2 * g && r > 2 * b;
}

// Where object 5000 stands in a saved zoo's text; false when the text has
// no such object.
bool EggPlace(const std::string& zoo, float& x, float& y, float& z)
{
    const std::string mark = "\n5000\n1\n// Translation x, y, z\n";
    const size_t at = zoo.find(mark);
    return at != std::string::npos && std::sscanf(zoo.c_str() + at + mark.size(), "%f %f %f", &x, &y, &z) == 3;
}

// The players' screen (rows from 3, 2.3 apart; its cancel button at rows
// 12.2 to 14.2, columns 8 to 16) and the name editor (OK at rows 12 to
// 13.5, columns 7 to 11.5; cancel beside it from column 12.5 to 17), by
// the middles of their buttons: the second row's edit button, columns 12
// to 16.
constexpr int kPlayersCancelX = 310;
constexpr int kPlayersEditX = 361;
constexpr int kEditOkX = 239;
constexpr int kEditCancelX = 380;

class SmokeFrontEnd : public Smoke {
protected:
    // The window's picture once the test holds for enough of it, within
    // the time; the last one taken otherwise.
    template <class Test>
    SmokeDisplay::Picture WaitForPicture(double seconds, Test test)
    {
        SmokeDisplay::Picture picture;
        for (double end = Now() + seconds; Now() < end && m_game->IsRunning();) {
            picture = m_display.Capture(m_window);
            if (picture.width == 640 && test(picture))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return picture;
    }
    void Save(const SmokeDisplay::Picture& picture, const std::string& name)
    {
        EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/front-end-" + name + ".png", picture)) << name;
    }
    SmokeDisplay::Picture SaveNow(const std::string& name)
    {
        const SmokeDisplay::Picture picture = m_display.Capture(m_window);
        Save(picture, name);
        return picture;
    }
    // The egg's cream pixels over the keeper's hat, where a carried egg
    // rides.
    int EggOverHisHat(const SmokeDisplay::Picture& picture)
    {
        const KeeperSpot keeper = FindKeeper(picture);
        return CountPixels(picture, int(keeper.x) - 25, int(keeper.y) - 65, int(keeper.x) + 25, int(keeper.y) - 20,
                           IsEggCream);
    }
};

TEST_F(SmokeFrontEnd, APlayerStartsAZooCarriesAnEggPausesTurnsTheSoundOffSavesAndComesBackToIt)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());

    // The logo fades in over black, then the loading screen shows its
    // picture over the filling bar.
    Save(WaitForPicture(
             30, [](const SmokeDisplay::Picture& p) { return CountPixels(p, 215, 180, 430, 350, IsBright) > 800; }),
         "01-logo");
    const SmokeDisplay::Picture loading = WaitForPicture(
        60, [](const SmokeDisplay::Picture& p) { return CountPixels(p, 245, 145, 400, 300, IsHeartPink) > 500; });
    Save(loading, "02-loading");
    EXPECT_GT(CountPixels(loading, 245, 145, 400, 300, IsHeartPink), 500);

    // The title: the start button with its word, the exit button's red
    // plate in the corner.
    ASSERT_TRUE(m_game->WaitForOutput("; on to pet-title.\n", 90)) << m_game->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const SmokeDisplay::Picture title = SaveNow("03-title");
    EXPECT_GT(CountPixels(title, 28, 57, 51, 80, IsPlateRed), 150);
    EXPECT_GT(CountPixels(title, 230, 345, 400, 385, IsWhite), 60);

    // Its start button opens the main menu; Play with an empty roster asks
    // for a name, typed and confirmed with Return.
    ASSERT_NO_FATAL_FAILURE(OpenMainMenu());
    ASSERT_TRUE(WaitForButton(kMenuTileX, 13.2f, 15.2f));
    SaveNow("04-main-menu");
    ASSERT_TRUE(WaitForButton(kMenuTileX, 4.0f, 6.0f));
    Click(kMenuTileX, MenuTileY(0));
    ASSERT_TRUE(WaitForButton(kNameOkX, 14.0f, 15.5f));
    Type("kiwi");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    SaveNow("05-name");
    Key("Return");

    // The start screen welcomes the new player while the first zoo loads,
    // and fades into the zoo.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    SaveNow("06-start");
    ASSERT_TRUE(m_game->WaitForOutput("Playing level0.tovu2.\n", 60)) << m_game->Output();
    EXPECT_EQ(RosterNames(m_folder.SaveDir()), std::vector<std::string>{"kiwi"});
    ASSERT_TRUE(CloseTutorial(8)) << m_game->Output();
    const SmokeDisplay::Picture zoo = WaitForSettledKeeper(m_display, *m_game, m_window);
    Save(zoo, "07-zoo");
    const KeeperSpot landed = FindKeeper(zoo);
    ASSERT_GT(landed.count, 20) << "no keeper in the zoo";

    // The rabbit egg lies left of him and a little nearer: a click on it
    // walks him there, its hint shows and is closed, and the space bar
    // picks it up.
    int egg[4];
    ASSERT_TRUE(FindBounds(zoo, int(landed.x) - 120, int(landed.y), int(landed.x) - 20, int(landed.y) + 60,
                           IsEggCream, egg));
    float ground[3] = {};
    ASSERT_TRUE(ClickForGroundPoint(*m_game, m_window, (egg[0] + egg[2]) / 2, (egg[1] + egg[3]) / 2, ground))
        << m_game->Output();
    WaitForPicture(60, [](const SmokeDisplay::Picture& p) { return IsBoxShown(p); });
    ASSERT_TRUE(CloseTutorial(2)) << m_game->Output();
    WaitForSettledKeeper(m_display, *m_game, m_window);
    Key("space");
    const SmokeDisplay::Picture carried =
        WaitForPicture(30, [&](const SmokeDisplay::Picture& p) { return EggOverHisHat(p) > 80; });
    Save(carried, "08-egg-carried");
    ASSERT_GT(EggOverHisHat(carried), 80) << "the egg is not carried";

    // He carries it away to the right, and the space bar puts it down there.
    const KeeperSpot holding = FindKeeper(carried);
    ASSERT_TRUE(ClickForGroundPoint(*m_game, m_window, int(holding.x) + 200, int(holding.y) + 10, ground))
        << m_game->Output();
    WaitForSettledKeeper(m_display, *m_game, m_window);
    Key("space");
    const SmokeDisplay::Picture dropped =
        WaitForPicture(30, [&](const SmokeDisplay::Picture& p) { return EggOverHisHat(p) < 20; });
    Save(dropped, "09-egg-put-down");
    EXPECT_LT(EggOverHisHat(dropped), 20) << "the egg is still carried";

    // Escape pauses; the options turn the sound off (the settings file says
    // so at once); back to the pause menu, and the zoo resumes.
    Key("Escape");
    ASSERT_TRUE(WaitForButton(kPauseTileX, 7.125f, 9.125f));
    SaveNow("10-paused");
    Click(kPauseTileX, PauseTileY(1));
    ASSERT_TRUE(WaitForButton(kOptionsItemX, 9.9f, 11.9f));
    SaveNow("11-options");
    Click(kOptionsItemX, OptionsItemY(0));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    SaveNow("12-sound-off");
    EXPECT_TRUE(Contains(ReadWhole(m_folder.SaveDir() / "gs.cfg"), "sound 0.000000")) << ReadWhole(
        m_folder.SaveDir() / "gs.cfg");
    Click(kOptionsItemX, OptionsItemY(3));
    ASSERT_TRUE(WaitForButton(kPauseTileX, 5.0f, 7.0f));
    SaveNow("13-paused-again");
    Click(kPauseTileX, PauseTileY(0));
    const SmokeDisplay::Picture resumed =
        WaitForPicture(10, [](const SmokeDisplay::Picture& p) { return FindKeeper(p).count > 20; });
    Save(resumed, "14-resumed");
    EXPECT_GT(FindKeeper(resumed).count, 20) << "the zoo did not resume";

    // Saved and left: the achievements, whose OK goes to the title, whose
    // exit button quits the program.
    Key("Escape");
    ASSERT_TRUE(WaitForButton(kPauseTileX, 9.25f, 11.25f));
    Click(kPauseTileX, PauseTileY(2));
    ASSERT_TRUE(WaitForButton(kAchievementsOkX, 14.5f, 15.7f));
    SaveNow("15-achievements");
    const std::string left = ReadWhole(m_folder.SaveDir() / "kiwi.tovu2");
    float x = 0;
    float y = 0;
    float z = 0;
    ASSERT_TRUE(EggPlace(left, x, y, z)) << left.substr(0, 200);
    // Carried away from its place at (3, 9) and put down on the grass.
    EXPECT_GT(std::hypot(x - 3, z - 9), 2.5f) << x << " " << z;
    EXPECT_LT(y, 0.5f);
    EXPECT_TRUE(fs::exists(m_folder.SaveDir() / "kiwi-prog.txt"));
    Click(kAchievementsOkX, kAchievementsOkY);
    ASSERT_TRUE(WaitForButton(kTitleStartX, 12.0f, 14.0f));
    SaveNow("16-title-again");
    Click(kTitleExitX, kTitleExitY);
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    EXPECT_EQ(0, m_game->Status()) << m_game->Output();
    ExpectNoSanitizerReport(m_game->Output());
    // Nothing was saved after the save and leave.
    EXPECT_EQ(left, ReadWhole(m_folder.SaveDir() / "kiwi.tovu2"));

    // Started again: the same name is picked from the roster, the start
    // screen welcomes the player back and the zoo is the one left.
    m_game = std::make_unique<RunningGame>(m_folder, true, std::vector<std::string>{"TOVU_SKY_TIME=12:00"}, false,
                                           "output-2.txt");
    m_window = WaitForWindow(m_display, *m_game, 60);
    ASSERT_NE(0u, m_window) << m_game->Output();
    ASSERT_NO_FATAL_FAILURE(OpenMainMenu());
    ASSERT_TRUE(WaitForButton(kMenuTileX, 4.0f, 6.0f));
    Click(kMenuTileX, MenuTileY(0));
    ASSERT_TRUE(WaitForButton(kMenuTileX, 3.0f, 5.0f));
    const SmokeDisplay::Picture roster = SaveNow("17-choose-player");
    EXPECT_GT(CountPixels(roster, 190, 108, 450, 156, IsWhite), 40) << "no name on the first button";
    Click(kMenuTileX, ChooseButtonY(0));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    SaveNow("18-welcome-back");
    const std::string played = (m_folder.SaveDir() / "kiwi.tovu2").string();
    ASSERT_TRUE(m_game->WaitForOutput("Playing " + played + ".\n", 60)) << m_game->Output();
    // Closed soon after its first frames, so that the pet the egg hatched
    // into has had little time to wander.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    SaveNow("19-zoo-again");

    m_display.SendClose(m_window);
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    EXPECT_EQ(0, m_game->Status()) << m_game->Output();
    ExpectNoSanitizerReport(m_game->Output());
    float xAgain = 0;
    float yAgain = 0;
    float zAgain = 0;
    ASSERT_TRUE(EggPlace(ReadWhole(m_folder.SaveDir() / "kiwi.tovu2"), xAgain, yAgain, zAgain));
    EXPECT_LT(std::hypot(xAgain - x, zAgain - z), 1.0f) << xAgain << " " << zAgain << " left at " << x << " " << z;
    // The sound stays off.
    EXPECT_TRUE(Contains(ReadWhole(m_folder.SaveDir() / "gs.cfg"), "sound 0.000000"));
}


// A roster written by hand holds "jean-luc", whom no player could type,
// and ann; a zoo of "bob" lies in the save folder under no roster name.
// The players' screen lists both names; ann renamed to bob is refused on
// the screen, which says why, and nothing changes. A new player, kiwi,
// saves the roster again with jean-luc still in it. The pictures go into
// the build folder as "front-end-names-NN-<screen>.png".
TEST_F(SmokeFrontEnd, AHandWrittenNameIsKeptAndARenameOntoAnotherPlayersFilesIsRefusedOnTheScreen)
{
    const std::string roster = "// File version\n11\n\n2\njean-luc\nann\n-1\n-1\n";
    fs::create_directories(m_folder.SaveDir());
    WriteWhole(m_folder.SaveDir() / "playernames.cfg", roster);
    WriteWhole(m_folder.SaveDir() / "ann.tovu2", "ann's zoo");
    WriteWhole(m_folder.SaveDir() / "bob.tovu2", "bob's zoo");
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(OpenMainMenu());

    // The players' screen: a row for each name, its cancel button below.
    ASSERT_TRUE(WaitForButton(kMenuTileX, 6.3f, 8.3f));
    Click(kMenuTileX, MenuTileY(1));
    ASSERT_TRUE(WaitForButton(kPlayersCancelX, 12.2f, 14.2f)) << m_game->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    SaveNow("names-01-players");
    EXPECT_EQ(m_game->Output().find("dropped from the roster"), std::string::npos) << m_game->Output();

    // ann's edit button, on the second row: the name editor.
    Click(kPlayersEditX, RowY(3.0f + 2.3f + 1.0f));
    ASSERT_TRUE(WaitForButton(kEditOkX, 12.0f, 13.5f)) << m_game->Output();
    Key("BackSpace BackSpace BackSpace");
    Type("bob");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const SmokeDisplay::Picture typed = SaveNow("names-02-typed");
    Key("Return");
    ASSERT_TRUE(m_game->WaitForOutput("is there already; \"ann\" not renamed.", 10)) << m_game->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const SmokeDisplay::Picture refused = SaveNow("names-03-refused");
    // The message on row 10, under the name; the editor still shows.
    EXPECT_GT(ChangedIn(typed, refused, 20, RowY(9.5f), 620, RowY(10.8f)), 300);
    EXPECT_TRUE(HasButtonRims(refused, kEditOkX, 12.0f, 13.5f));
    EXPECT_EQ(ReadWhole(m_folder.SaveDir() / "playernames.cfg"), roster);
    EXPECT_EQ(ReadWhole(m_folder.SaveDir() / "ann.tovu2"), "ann's zoo");
    EXPECT_EQ(ReadWhole(m_folder.SaveDir() / "bob.tovu2"), "bob's zoo");
    EXPECT_FALSE(fs::exists(m_folder.SaveDir() / "playernames-pending.cfg"));

    // Back through the players' screen to the main menu, and a new player:
    // the roster is saved with the hand-written name in it.
    Click(kEditCancelX, RowY(12.75f));
    ASSERT_TRUE(WaitForButton(kPlayersCancelX, 12.2f, 14.2f)) << m_game->Output();
    const int menus = CountInOutput("MAIN MENU!! active: 1\n");
    Click(kPlayersCancelX, RowY(13.2f));
    for (double end = Now() + 10; Now() < end && CountInOutput("MAIN MENU!! active: 1\n") == menus;)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_GT(CountInOutput("MAIN MENU!! active: 1\n"), menus) << m_game->Output();
    ChoosePlayer("kiwi");
    ASSERT_TRUE(m_game->WaitForOutput("Playing level0.tovu2.\n", 60)) << m_game->Output();
    EXPECT_EQ(RosterNames(m_folder.SaveDir()), (std::vector<std::string>{"jean-luc", "ann", "kiwi"}));
}

}
