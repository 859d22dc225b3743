// The online screens in the real program, against the game's own zoo
// server (tovu-zoo-server of this build) run by the test on a free port of
// the loopback address that the settings' "server" names, its store in
// the test's folder: the main menu's fifth item lists the five published
// zoos on two pages, one is chosen, downloaded and played as a visit, and
// left through the pause menu with the player's own save untouched, whose
// zoo then plays again; a zoo visited after the attract demo shows its
// own pet count alone; the pause menu's fifth item puts the player's zoo
// and picture online and comes back to the pause menu; a damaged zoo from
// the server shows the load-failed screen, whose OK goes to the title.
// Only the upload screen's wait on a slow server, and a zoo whose slow
// answer comes after the list was left, need a server of the test's own,
// since the real one never keeps a reply back. The pictures go
// into the build folder as "online-<screen>.png".
#include "SmokeSupport.h"
#include "tests/support/GrownPetRecord.h"
#include "SmokeDisplay.h"
#include "SmokePng.h"
#include "server/store/Sqlite.h"
#include "tests/support/ZooServerProcess.h"
#include "tests/support/ZooTestServer.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The zoo list in the 640 by 480 window, by the overlay's mapping
// x = 25.75 c + 0.7, y = 25.77 r + 29.2: the zoo buttons (rows 3 + 2 k to
// 5 + 2 k, columns 7.5 to 17.5, four to a page), the back button (rows 12
// to 14, columns 7 to 11) and the page buttons "more1" (columns 0 to 4) and
// "more2" (columns 20 to 24) beside it.
constexpr int kZooX = 322;
inline int ZooY(int k)
{
    return RowY(4.0f + 2.0f * float(k));
}
constexpr int kBackX = 232;
constexpr int kMoreFirstX = 52;
constexpr int kMoreSecondX = 567;
constexpr int kPageButtonsY = 364;
// The upload screen's message, centred on row 10: its letters, white (the
// rising hearts behind them are as bright, but blue).
constexpr int kMessageTop = 270;
constexpr int kMessageBottom = 305;

// The width of the message's line: the columns holding letters that follow
// each other from the one nearest the window's middle with gaps narrower
// than a space between words. Where two hearts overlap they are nearly as
// white as a letter; one far from the line then would widen the bounds of
// all the letter pixels, and the test would take the first message for the
// second. 0 when no letter stands near the middle.
int MessageWidth(const SmokeDisplay::Picture& picture)
{
    constexpr int kMaxGap = 20;
    std::vector<bool> isLetterColumn(static_cast<size_t>(picture.width), false);
    for (int x = 0; x < picture.width; ++x) {
        isLetterColumn[static_cast<size_t>(x)] =
            CountPixels(picture, x, kMessageTop, x + 1, kMessageBottom, IsLetter) > 0;
    }
    const int middle = picture.width / 2;
    int start = -1;
    for (int offset = 0; offset <= 40 && start < 0; ++offset) {
        for (int x : {middle - offset, middle + offset}) {
            if (start < 0 && x >= 0 && x < picture.width && isLetterColumn[static_cast<size_t>(x)])
                start = x;
        }
    }
    if (start < 0)
        return 0;
    int left = start;
    int right = start;
    for (int x = start; x >= 0 && left - x <= kMaxGap; --x)
        left = isLetterColumn[static_cast<size_t>(x)] ? x : left;
    for (int x = start; x < picture.width && x - right <= kMaxGap; ++x)
        right = isLetterColumn[static_cast<size_t>(x)] ? x : right;
    return right - left + 1;
}

// The game's online id for the first player who asks, as the test's own
// server hands them out.
constexpr int kPlayerId = Tovu::ZooTestServer::kFirstId;
// Long enough for the slowest run of a test; the server stops by itself
// then.
constexpr int kServerLifetimeMs = 10 * 60 * 1000;

const char* const kZooNames[] = {"Ada", "Bea", "Cal", "Dot", "Eve"};

// A saved zoo of zoo0.room with the keeper and the rabbits given by their
// places.
std::string ZooText(const std::vector<std::pair<float, float>>& rabbits)
{
    std::string text = "// File version\n11\n\n" + std::to_string(2 + rabbits.size()) +
                       "\nadd_room\n1\nzoo0.room\nadd-pet-player\n1\nkeeper\n";
    for (size_t i = 0; i < rabbits.size(); ++i)
        text += Tovu::GrownPetRecord(5000 + int(i), false, rabbits[i].first, rabbits[i].second);
    return text;
}

// The task number of a request as the server read it: from the query of a
// GET or the form body of a POST; 0 without one.
int TaskOf(const std::string& request)
{
    const size_t at = request.find("task=");
    return at == std::string::npos ? 0 : std::atoi(request.c_str() + at + 5);
}

// What the running game and the settings share in each test.
class SmokeOnlineBase : public Smoke {
protected:
    // The settings name the server; player "name1" has a saved zoo of one
    // rabbit.
    void WriteSaves(const std::string& serverSetting)
    {
        WriteWhole(m_folder.SaveDir() / "gs.cfg",
                   std::string(kGsCfgWindowed) + "server " + serverSetting + "\n");
        WriteWhole(m_folder.SaveDir() / "playernames.cfg", "// File version\n11\n\n1\nname1\n0\n");
        WriteWhole(m_folder.SaveDir() / "name1-prog.txt", NewPlayerProgress());
        WriteWhole(m_folder.SaveDir() / "name1.tovu2", ZooText({{2.0f, 13.0f}}));
        m_ownFiles = OwnFiles();
    }

    // The player's roster, progress and zoo as the save folder holds them.
    std::vector<std::string> OwnFiles() const
    {
        std::vector<std::string> files;
        for (const char* name : {"playernames.cfg", "name1-prog.txt", "name1.tovu2"})
            files.push_back(ReadWhole(m_folder.SaveDir() / name));
        return files;
    }

    void SaveNow(const std::string& name)
    {
        EXPECT_TRUE(
            WritePng(BuildDir() + "/tests/smoke/online-" + name + ".png", m_display.Capture(m_window)))
            << name;
    }

    // From the title, the main menu's fifth tile, clicked once it stands
    // at rest.
    void OpenZooList()
    {
        ASSERT_NO_FATAL_FAILURE(OpenMainMenu());
        ASSERT_NO_FATAL_FAILURE(OpenZooListFromTheMenu());
    }
    void OpenZooListFromTheMenu()
    {
        ASSERT_TRUE(WaitForButton(kMenuTileX, 13.2f, 15.2f)) << "no zoo-list tile\n" << m_game->Output();
        Click(kMenuTileX, MenuTileY(4));
        ASSERT_TRUE(WaitForNoButton(kMenuTileX, 13.2f, 15.2f, 10))
            << "the main menu's fifth tile does not leave it\n" << m_game->Output();
    }

    // Escape, the pause menu (its picture saved under the name), its save
    // and leave, the achievements and their OK to the title.
    void LeaveZoo(const std::string& pausedPicture)
    {
        Key("Escape");
        ASSERT_TRUE(WaitForButton(kPauseTileX, 9.25f, 11.25f)) << "no pause menu\n" << m_game->Output();
        SaveNow(pausedPicture);
        Click(kPauseTileX, PauseTileY(2));
        ASSERT_TRUE(WaitForButton(kAchievementsOkX, 14.5f, 15.7f, 20))
            << "no achievements\n" << m_game->Output();
        Click(kAchievementsOkX, kAchievementsOkY);
        ASSERT_TRUE(WaitForButton(kTitleStartX, 12.0f, 14.0f)) << "no title\n" << m_game->Output();
    }

    // The player's first picture, as the camera would have left it; its
    // bytes.
    std::string WritePicture()
    {
        SmokeDisplay::Picture picture;
        picture.width = 4;
        picture.height = 4;
        picture.rgb.assign(4 * 4 * 3, 200);
        const fs::path pictureFile = m_folder.SaveDir() / "name1-img-0.png";
        EXPECT_TRUE(WritePng(pictureFile.string(), picture));
        return ReadWhole(pictureFile);
    }

    // The player's zoo entered from the title, its tutorial closed, and
    // the pause menu opened over it.
    void PauseOwnZoo()
    {
        ASSERT_NO_FATAL_FAILURE(EnterZoo((m_folder.SaveDir() / "name1.tovu2").string()));
        ASSERT_TRUE(CloseTutorial(2)) << m_game->Output();
        ASSERT_GT(FindKeeper(WaitForSettledKeeper(m_display, *m_game, m_window)).count, 20)
            << m_game->Output();
        Key("Escape");
        ASSERT_TRUE(WaitForButton(kPauseTileX, 13.5f, 15.5f)) << "no fifth pause tile\n" << m_game->Output();
    }

    // The pause menu's fifth tile, clicked once. Only where the upload
    // screen stays long enough to be seen: a slow server's.
    void OpenUploadScreen()
    {
        Click(kPauseTileX, PauseTileY(4));
        ASSERT_TRUE(WaitForNoButton(kPauseTileX, 13.5f, 15.5f, 10))
            << "the pause menu's fifth tile does not leave it\n" << m_game->Output();
    }

    // The program closed as a window manager does, and its end.
    void Close()
    {
        m_display.SendClose(m_window);
        ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
        EXPECT_EQ(0, m_game->Status()) << m_game->Output();
        ExpectNoSanitizerReport(m_game->Output());
    }

    std::vector<std::string> m_ownFiles;
};

// Against the game's own server, which holds five published zoos of three
// rabbits, by "Ada" (the oldest) to "Eve" (the newest).
class SmokeOnline : public SmokeOnlineBase {
protected:
    void SetUp() override
    {
        Smoke::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_server.Start(StorePath().parent_path().string())) << m_server.Output();
        WriteSaves(m_server.ServerSetting());
        const std::string visited = ZooText({{3.0f, 9.0f}, {7.0f, 9.0f}, {5.0f, 7.0f}});
        for (const char* name : kZooNames)
            ASSERT_TRUE(m_server.Publish(name, visited)) << name << "\n" << m_server.Output();
    }
    void TearDown() override
    {
        if (m_server.IsRunning())
            EXPECT_EQ(0, m_server.Stop(SIGTERM)) << m_server.Output();
        Smoke::TearDown();
    }

    fs::path StorePath() const { return m_folder.DataHome() / "Tovu Kolbrin Server" / "zoos.sqlite"; }

    // The first column of the store's first row for sql, as bytes; empty
    // when there is no row. Read beside the running server, as its log of
    // changes lets any reader.
    std::string FromStore(const std::string& sql)
    {
        Tovu::SqliteDb db;
        std::string problem;
        if (!db.Open(StorePath().string(), problem))
            return std::string();
        Tovu::SqliteStatement query(db, sql.c_str());
        return query.Next() == Tovu::SqliteStatement::Step::Row ? query.ColumnBytes(0) : std::string();
    }

    // Waits until the store has a row for sql.
    bool WaitForStore(const std::string& sql, double seconds)
    {
        for (double end = Now() + seconds; Now() < end && m_game->IsRunning();) {
            if (!FromStore(sql).empty())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return !FromStore(sql).empty();
    }

    Tovu::ZooServerProcess m_server;
};

TEST_F(SmokeOnline, TheZooListShowsTwoPagesAndAVisitedZooPlaysAndIsLeftWithoutTouchingThePlayersZoo)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(OpenZooList());

    // The list asks the server and shows the first four zoos, with the
    // back button and the two page buttons below them.
    ASSERT_TRUE(WaitForButton(kZooX, 9.0f, 11.0f)) << "no fourth zoo button\n" << m_game->Output();
    EXPECT_TRUE(WaitForButton(kZooX, 3.0f, 5.0f)) << "no first zoo button";
    EXPECT_TRUE(WaitForButton(kBackX, 12.0f, 14.0f, 5)) << "no back button";
    EXPECT_TRUE(WaitForButton(kMoreFirstX, 12.0f, 14.0f, 5)) << "no more1 button";
    EXPECT_TRUE(WaitForButton(kMoreSecondX, 12.0f, 14.0f, 5)) << "no more2 button";
    SaveNow("01-zoo-list");
    EXPECT_FALSE(HasButtonRims(m_display.Capture(m_window), kZooX, 11.0f, 13.0f))
        << "a fifth zoo on the page";

    // "more2": the first page slides out, the fifth zoo alone comes in.
    Click(kMoreSecondX, kPageButtonsY);
    EXPECT_TRUE(WaitForNoButton(kZooX, 9.0f, 11.0f, 10)) << "the first page stays";
    ASSERT_TRUE(WaitForButton(kZooX, 3.0f, 5.0f)) << "no zoo on the second page";
    EXPECT_FALSE(HasButtonRims(m_display.Capture(m_window), kZooX, 5.0f, 7.0f)) << "a second zoo on the page";
    SaveNow("02-second-page");

    // Its button downloads Ada's zoo, which plays as a visit: the keeper
    // among its three rabbits, walking where the player clicks.
    Click(kZooX, ZooY(0));
    const SmokeDisplay::Picture visit = WaitForSettledKeeper(m_display, *m_game, m_window);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/online-03-visited-zoo.png", visit));
    const KeeperSpot keeper = FindKeeper(visit);
    ASSERT_GT(keeper.count, 20) << "no keeper in the visited zoo\n" << m_game->Output();
    float ground[3] = {};
    ASSERT_TRUE(ClickForGroundPoint(*m_game, m_window, int(keeper.x) + 120, int(keeper.y) + 40, ground))
        << m_game->Output();
    const SmokeDisplay::Picture walked = WaitForSettledKeeper(m_display, *m_game, m_window);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/online-04-visitor-walked.png", walked));
    EXPECT_GT(FindKeeper(walked).count, 20);

    // Left the way a zoo is left.
    ASSERT_NO_FATAL_FAILURE(LeaveZoo("05-visit-paused"));
    SaveNow("06-title-after-visit");

    // Nothing of the visit was saved: not over the player's files, not as
    // a save of its own, not as statistics on the server.
    EXPECT_EQ(OwnFiles(), m_ownFiles);
    EXPECT_FALSE(fs::exists(m_folder.SaveDir() / "game over.tovu2"));
    EXPECT_FALSE(fs::exists(m_folder.SaveDir() / "game over-prog.txt"));
    EXPECT_EQ("0", FromStore("SELECT COUNT(*) FROM stats"));
    EXPECT_EQ("0", FromStore("SELECT COUNT(*) FROM players WHERE name = 'game over'"));

    // The player's own zoo plays again from the title, as it was left.
    ASSERT_NO_FATAL_FAILURE(EnterZoo((m_folder.SaveDir() / "name1.tovu2").string()));
    ASSERT_TRUE(CloseTutorial(2)) << m_game->Output();
    const SmokeDisplay::Picture own = WaitForSettledKeeper(m_display, *m_game, m_window);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/online-07-own-zoo-again.png", own));
    EXPECT_GT(FindKeeper(own).count, 20) << m_game->Output();
    ASSERT_NO_FATAL_FAILURE(Close());
}

namespace {

// The HUD's pet count, white on its teal sign at the overlay's rows 1.7 to
// 3.7 and columns 21 to 23: the pixels of its figure and word.
std::vector<bool> PetCountLetters(const SmokeDisplay::Picture& picture)
{
    std::vector<bool> letters;
    for (int y = 72; y < 126; ++y) {
        for (int x = 541; x < 596; ++x) {
            const unsigned char* p = &picture.rgb[3 * (size_t(y) * size_t(picture.width) + size_t(x))];
            letters.push_back(IsWhite(p[0], p[1], p[2]));
        }
    }
    return letters;
}

}

// The attract demo's zoo counts its grown pets; a zoo visited after it
// counts its own alone. The player's own zoo, the same three rabbits as each
// published zoo, shows the right count, as every start of a game begins
// afresh: the visit after the demo shows the same.
TEST_F(SmokeOnline, AZooVisitedAfterTheDemoCountsItsOwnPetsAlone)
{
    WriteWhole(m_folder.SaveDir() / "name1.tovu2", ZooText({{3.0f, 9.0f}, {7.0f, 9.0f}, {5.0f, 7.0f}}));
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(EnterZoo((m_folder.SaveDir() / "name1.tovu2").string()));
    ASSERT_TRUE(CloseTutorial(2)) << m_game->Output();
    const SmokeDisplay::Picture own = WaitForSettledKeeper(m_display, *m_game, m_window);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/online-08-own-three-rabbits.png", own));
    const std::vector<bool> ownCount = PetCountLetters(own);
    const long ownLetters = std::count(ownCount.begin(), ownCount.end(), true);
    ASSERT_GT(ownLetters, 40) << "no pet count on the HUD";
    const int demos = CountInOutput("Playing the demo in room");
    ASSERT_NO_FATAL_FAILURE(LeaveZoo("09-own-zoo-paused"));

    // Left alone, the title gives way to the demo; a key brings it back.
    for (double end = Now() + 30; Now() < end && CountInOutput("Playing the demo in room") == demos;)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_GT(CountInOutput("Playing the demo in room"), demos) << m_game->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    SaveNow("10-demo");
    Key("x");
    ASSERT_TRUE(WaitForButton(kTitleStartX, 12.0f, 14.0f)) << "no title\n" << m_game->Output();

    ASSERT_NO_FATAL_FAILURE(OpenZooList());
    ASSERT_TRUE(WaitForButton(kZooX, 3.0f, 5.0f)) << "no first zoo button\n" << m_game->Output();
    Click(kZooX, ZooY(0));
    const SmokeDisplay::Picture visit = WaitForSettledKeeper(m_display, *m_game, m_window);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/online-11-visit-after-demo.png", visit));
    ASSERT_GT(FindKeeper(visit).count, 20) << "no keeper in the visited zoo\n" << m_game->Output();
    const std::vector<bool> visitCount = PetCountLetters(visit);
    size_t differing = 0;
    for (size_t i = 0; i < ownCount.size(); ++i)
        differing += ownCount[i] != visitCount[i];
    EXPECT_LT(differing, 12u) << "the visit's pet count differs from the same zoo's own count";
    ASSERT_NO_FATAL_FAILURE(Close());
}

TEST_F(SmokeOnline, ThePauseMenuPutsThePlayersZooAndPictureOnlineAndComesBackToIt)
{
    const std::string pictureBytes = WritePicture();
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(PauseOwnZoo());
    // The start asked the server for the player's id.
    const std::string player = "(SELECT id FROM players WHERE name = 'name1')";
    ASSERT_TRUE(WaitForStore("SELECT id FROM players WHERE name = 'name1'", 30)) << m_game->Output();
    SaveNow("08-paused");

    // The pause menu's fifth tile opens the upload screen; the zoo and the
    // picture are published on the server: the zoo as the game saves it,
    // the picture byte for byte.
    Click(kPauseTileX, PauseTileY(4));
    ASSERT_TRUE(WaitForStore("SELECT 1 FROM pending WHERE player_id = " + player +
                                 " UNION ALL SELECT 1 FROM zoos WHERE player_id = " + player,
                             30))
        << "the pause menu's fifth tile sends nothing\n" << m_game->Output();
    ASSERT_TRUE(WaitForStore("SELECT 1 FROM zoos WHERE player_id = " + player +
                                 " AND level IS NOT NULL AND image IS NOT NULL",
                             30))
        << m_game->Output() << m_server.Output();
    const std::string level = FromStore("SELECT level FROM zoos WHERE player_id = " + player);
    EXPECT_EQ(0u, level.find("// File version\n11\n")) << level.substr(0, 200);
    EXPECT_TRUE(Contains(level, "zoo0.room")) << level.substr(0, 200);
    EXPECT_TRUE(Contains(level, "rabbit-body-1")) << level.substr(0, 200);
    EXPECT_EQ(FromStore("SELECT image FROM zoos WHERE player_id = " + player), pictureBytes);
    // One upload of each, both published, nothing left waiting.
    EXPECT_EQ("0", FromStore("SELECT COUNT(*) FROM pending"));
    // Listed under the player's name, beside the five zoos of before.
    EXPECT_EQ("6", FromStore("SELECT COUNT(*) FROM zoos WHERE level IS NOT NULL"));

    // The screen comes back to the pause menu.
    ASSERT_TRUE(WaitForButton(kPauseTileX, 13.5f, 15.5f)) << "not back at the pause menu\n"
                                                          << m_game->Output();
    SaveNow("11-paused-again");

    // Resumed, the zoo plays on.
    Click(kPauseTileX, PauseTileY(0));
    ASSERT_TRUE(WaitForNoButton(kPauseTileX, 5.0f, 7.0f, 10)) << m_game->Output();
    EXPECT_GT(FindKeeper(WaitForSettledKeeper(m_display, *m_game, m_window)).count, 20) << m_game->Output();
    ASSERT_NO_FATAL_FAILURE(Close());
}

TEST_F(SmokeOnline, ADamagedZooFromTheServerShowsTheLoadFailedScreenWhoseOkGoesToTheTitle)
{
    // The newest zoo, first on the list, is cut short.
    const std::string whole = ZooText({{3.0f, 9.0f}});
    ASSERT_TRUE(m_server.Publish("Fay", whole.substr(0, whole.find("// num stages"))));
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(OpenZooList());
    ASSERT_TRUE(WaitForButton(kZooX, 3.0f, 5.0f)) << "no first zoo button\n" << m_game->Output();
    Click(kZooX, ZooY(0));

    // The load-failed screen, and the reason in the errors file.
    ASSERT_TRUE(WaitForButton(kLoadFailedOkX, 10.6f, 12.2f)) << "no load-failed screen\n" << m_game->Output();
    SaveNow("12-load-failed");
    EXPECT_TRUE(Contains(m_game->Output(), "Failed to load level.")) << m_game->Output();
    EXPECT_TRUE(Contains(ReadWhole(m_folder.SaveDir() / "errors.txt"), "Failed to load level."))
        << ReadWhole(m_folder.SaveDir() / "errors.txt");

    // Its OK goes to the title; the player's own zoo is as it was.
    Click(kLoadFailedOkX, kLoadFailedOkY);
    ASSERT_TRUE(WaitForButton(kTitleStartX, 12.0f, 14.0f)) << "no title\n" << m_game->Output();
    SaveNow("13-title-after-failure");
    EXPECT_EQ(OwnFiles(), m_ownFiles);
    ASSERT_NO_FATAL_FAILURE(Close());
    EXPECT_EQ(OwnFiles(), m_ownFiles);
}

// The test's own server, which can keep its replies back as the real one
// never does.
class SmokeOnlineSlowServer : public SmokeOnlineBase {
protected:
    SmokeOnlineSlowServer() : m_server(kServerLifetimeMs) {}

    void SetUp() override
    {
        Smoke::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_server.IsListening());
        WriteSaves(m_server.ServerSetting());
    }

    // What the server read, for a failure's message.
    std::string ServerLog()
    {
        std::string log = "\nThe server read:\n";
        for (const std::string& request : m_server.Requests())
            log += request.substr(0, 200) + "\n";
        return log;
    }

    // Waits until the server has read a request whose text holds part
    // (the whole request: a GET's query, a POST's body).
    bool WaitForRequest(const std::string& part, double seconds)
    {
        for (double end = Now() + seconds; Now() < end && m_game->IsRunning();) {
            for (const std::string& request : m_server.Requests()) {
                if (Contains(request, part))
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    int CountTask(int task)
    {
        int count = 0;
        for (const std::string& request : m_server.Requests())
            count += TaskOf(request) == task ? 1 : 0;
        return count;
    }

    Tovu::ZooTestServer m_server;
};

TEST_F(SmokeOnlineSlowServer, TheUploadScreensMessageStandsWhileTheServerTakesItsTimeAndThenSaysMore)
{
    WritePicture();
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(EnterZoo((m_folder.SaveDir() / "name1.tovu2").string()));
    ASSERT_TRUE(WaitForRequest("?task=2&playername=name1 ", 30)) << m_game->Output() << ServerLog();
    ASSERT_TRUE(CloseTutorial(2)) << m_game->Output();
    ASSERT_GT(FindKeeper(WaitForSettledKeeper(m_display, *m_game, m_window)).count, 20) << m_game->Output();
    Key("Escape");
    ASSERT_TRUE(WaitForButton(kPauseTileX, 13.5f, 15.5f)) << "no fifth pause tile\n" << m_game->Output();
    SaveNow("08b-paused-slow-server");

    // The message stands while the server takes its time over the uploads.
    m_server.AnswerAfterMs(3000);
    ASSERT_NO_FATAL_FAILURE(OpenUploadScreen());
    ASSERT_TRUE(WaitForRequest("task=3&playerid=17&level=", 30)) << m_game->Output() << ServerLog();
    ASSERT_TRUE(WaitForNoButton(kPauseTileX, 13.5f, 15.5f, 10)) << "the pause menu stays";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const SmokeDisplay::Picture uploading = m_display.Capture(m_window);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/online-09-uploading.png", uploading));
    const int uploadingWidth = MessageWidth(uploading);
    ASSERT_GT(uploadingWidth, 0) << "no message on the upload screen";
    m_server.AnswerNormally();

    // Published, the screen says so, a longer line than the first, and
    // comes back to the pause menu.
    SmokeDisplay::Picture published;
    bool isPublishedShown = false;
    for (double end = Now() + 30; Now() < end && !isPublishedShown && m_game->IsRunning();) {
        published = m_display.Capture(m_window);
        isPublishedShown = MessageWidth(published) > uploadingWidth + 80;
        if (!isPublishedShown)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/online-10-published.png", published));
    EXPECT_TRUE(isPublishedShown) << "no word of the zoo published\n" << m_game->Output() << ServerLog();
    EXPECT_FALSE(m_server.PublishedLevel(kPlayerId).empty()) << ServerLog();
    ASSERT_TRUE(WaitForButton(kPauseTileX, 13.5f, 15.5f)) << "not back at the pause menu\n"
                                                          << m_game->Output();
    EXPECT_EQ(1, CountTask(3)) << ServerLog();
    EXPECT_EQ(1, CountTask(4)) << ServerLog();
    EXPECT_TRUE(WaitForRequest("?task=6&playerid=17 ", 5)) << ServerLog();
    EXPECT_TRUE(WaitForRequest("?task=7&playerid=17 ", 5)) << ServerLog();
    ASSERT_NO_FATAL_FAILURE(Close());
}

// A zoo chosen on the list whose answer is slow: the player goes back to
// the main menu before it comes and opens the list again. The answer is
// the earlier showing's, and nobody chose it on this one: the list stays.
// A zoo chosen now plays; its pet names a mesh this game lacks, which is
// reported.
TEST_F(SmokeOnlineSlowServer, AZooThatComesAfterTheListWasLeftAndOpenedAgainIsNotPlayedAndAMissingMeshIsReported)
{
    std::string lacking = ZooText({{3.0f, 9.0f}});
    lacking.replace(lacking.find("rabbit-tail-1"), 13, "wolf-tail-1");
    m_server.Publish(1, kZooNames[0], ZooText({{3.0f, 9.0f}}));
    m_server.Publish(2, kZooNames[1], lacking);
    m_server.DelayTask(5, 6000);
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(OpenZooList());
    ASSERT_TRUE(WaitForButton(kZooX, 3.0f, 5.0f)) << "no first zoo button\n" << m_game->Output() << ServerLog();
    Click(kZooX, ZooY(0));
    ASSERT_TRUE(WaitForRequest("?task=5&id=1 ", 30)) << m_game->Output() << ServerLog();
    Click(kBackX, RowY(13.0f));
    ASSERT_TRUE(WaitForButton(kMenuTileX, 13.2f, 15.2f)) << "no main menu\n" << m_game->Output();
    ASSERT_NO_FATAL_FAILURE(OpenZooListFromTheMenu());
    ASSERT_TRUE(WaitForButton(kZooX, 3.0f, 5.0f)) << "no first zoo button\n" << m_game->Output();
    ASSERT_TRUE(m_game->WaitForOutput("Downloaded zoo ignored: it was chosen before the zoo list was left.\n", 30))
        << m_game->Output() << ServerLog();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    SaveNow("14-list-after-a-late-zoo");
    EXPECT_TRUE(HasButtonRims(m_display.Capture(m_window), kZooX, 3.0f, 5.0f)) << m_game->Output();
    EXPECT_TRUE(HasButtonRims(m_display.Capture(m_window), kBackX, 12.0f, 14.0f)) << m_game->Output();
    EXPECT_EQ(OwnFiles(), m_ownFiles);

    // Bea, chosen on this showing, plays, and her rabbit's missing mesh is
    // told.
    m_server.DelayTask(5, 0);
    Click(kZooX, ZooY(1));
    ASSERT_TRUE(WaitForRequest("?task=5&id=2 ", 30)) << m_game->Output() << ServerLog();
    const SmokeDisplay::Picture visit = WaitForSettledKeeper(m_display, *m_game, m_window);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/online-15-zoo-chosen-again.png", visit));
    EXPECT_GT(FindKeeper(visit).count, 20) << "no keeper in the visited zoo\n" << m_game->Output();
    const std::string reported = "Pet 5000: no mesh wolf-tail in the character list; the pet goes without it.";
    EXPECT_TRUE(Contains(m_game->Output(), reported)) << m_game->Output();
    EXPECT_TRUE(Contains(ReadWhole(m_folder.SaveDir() / "errors.txt"), reported));
    ASSERT_NO_FATAL_FAILURE(Close());
    EXPECT_EQ(OwnFiles(), m_ownFiles);
}

}
