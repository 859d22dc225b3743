/*
 * Sends the server requests the game makes and some it does not, then checks the status and
 * content of the answers. Game() builds a request's URL, Exchange() sends it, and helpers such as
 * ZoosOf(), DataOf() and ErrorOf() take out the part a test compares. A zoo is published in two
 * steps, an upload with POST and then a copy request, task 6 for the level and task 7 for the
 * picture, so tests that publish have to keep that order. Two tests also reach past the requests
 * into the store, one to read a picture and one to fill the list.
 */
#include "server/protocol/ZooProtocol.h"

#include "server/protocol/RequestChecks.h"
#include "server/store/Sqlite.h"
#include "tests/server/ServerTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

namespace Tovu {

namespace {

using ZooProtocol = ServerFixture;

}

TEST_F(ZooProtocol, IdsAreTheServersOwnRandomAndNeverListed)
{
    std::set<int> ids;
    for (int i = 0; i < 20; ++i) {
        const int id = NewPlayer("player " + std::to_string(i));
        // Ids above zero also keep the subtraction below from overflowing.
        ASSERT_GT(id, 0);
        EXPECT_TRUE(ids.insert(id).second);
    }
    // Twenty ids handed out one after another are not a run: random ids
    // spread over the whole int.
    EXPECT_GT(*ids.rbegin() - *ids.begin(), 1 << 24);
    const int zooId = PublishZoo("Ann", ZooText("ann"));
    const int annId = IdOf(Exchange(Game().NewId("Ann")));
    ASSERT_GT(zooId, 0);
    EXPECT_EQ(ids.count(zooId), 0u);
    EXPECT_NE(zooId, annId);
}

TEST_F(ZooProtocol, AZooIsListedFromItsCopyRequestAndDownloadsWhole)
{
    const std::string level = ZooText("kiwi");
    // The name holds '&', '<' and '>', which are markup in XML; it has to come back from the
    // parsed list unchanged.
    const int id = NewPlayer("Kiwi & <Co>");
    ServerAnswer upload = Exchange(Game().UploadLevel(id, level), kHttpPost);
    ASSERT_EQ(upload.status, 200) << upload.body;
    EXPECT_TRUE(ZoosOf(Exchange(Game().List())).empty());

    ASSERT_EQ(Exchange(Game().Copy(6, id)).status, 200);
    const ServerAnswer list = Exchange(Game().List());
    ASSERT_EQ(list.status, 200);
    const auto zoos = ZoosOf(list);
    ASSERT_EQ(zoos.size(), 1u) << list.body;
    EXPECT_EQ(zoos[0].second, "Kiwi & <Co>");

    // The download asks by the zoo's id from the list, not by the player's id used for the upload.
    const ServerAnswer download = Exchange(Game().Download(zoos[0].first));
    ASSERT_EQ(download.status, 200);
    EXPECT_EQ(DataOf(download), level);
}

TEST_F(ZooProtocol, ThePictureIsPublishedByTask7)
{
    const int id = NewPlayer("Ann");
    const std::string png = PngBytes(3000);
    ASSERT_EQ(Exchange(Game().UploadImage(id, png), kHttpPost).status, 200);
    // The picture is published while the player has no zoo yet, and that has to succeed. The level
    // follows later, and the picture must then belong to the zoo it makes.
    ASSERT_EQ(Exchange(Game().Copy(7, id)).status, 200);
    ASSERT_EQ(Exchange(Game().UploadLevel(id, ZooText("a")), kHttpPost).status, 200);
    ASSERT_EQ(Exchange(Game().Copy(6, id)).status, 200);
    const auto zoos = ZoosOf(Exchange(Game().List()));
    ASSERT_EQ(zoos.size(), 1u);
    std::string stored;
    ASSERT_EQ(m_store->GetImage(zoos[0].first, stored), ZooStore::Outcome::Done);
    EXPECT_EQ(stored, png);
}

TEST_F(ZooProtocol, EachTaskRefusesWhatItCannotTake)
{
    const int id = NewPlayer("Ann");
    // Ann is the only player this test adds, so the neighbouring id is unknown. INT_MAX + 1 would
    // overflow a signed int, hence the 1.
    const int stranger = id == INT_MAX ? 1 : id + 1;
    const GameRequests game = Game();
    const std::string script = Base() + "/tovu-kolbrin/tkn-online.pl";
    struct Case {
        const char* what;
        std::string url;
        int method;
        int status;
        const char* error;
    };
    // The cases run in order against one store, and the two copies of nothing uploaded depend on
    // it: they get 409 only if the refused uploads for Ann's id before them kept nothing. A task
    // that is not a number, "1x", counts as no task, while 8 is an unknown one. The name of 65
    // characters is one over the limit. The level with a zero byte needs its length of 3 spelled
    // out, or the string would end after "a".
    const Case cases[] = {
        {"no task", script, kHttpGet, 400, "no task"},
        {"unknown task", script + "?task=8", kHttpGet, 400, "unknown task"},
        {"task not a number", script + "?task=1x", kHttpGet, 400, "no task"},
        {"id without a name", script + "?task=2", kHttpGet, 400, "no player name"},
        {"id for an empty name", game.NewId(""), kHttpGet, 400, "the player name is empty"},
        {"id for a long name", game.NewId(std::string(65, 'n')), kHttpGet, 400,
         "the player name is longer than 64 characters"},
        {"id for a control character", game.NewId("a\tb"), kHttpGet, 400,
         "the player name holds a control character"},
        {"upload by GET", game.UploadLevel(id, "x"), kHttpGet, 405, "uploads are sent with POST"},
        {"upload for an id never handed out", game.UploadLevel(stranger, "x"), kHttpPost, 403,
         "unknown player id"},
        {"upload for -1", game.UploadLevel(-1, "x"), kHttpPost, 403, "unknown player id"},
        {"upload without a level", script + "?task=3&playerid=" + std::to_string(id), kHttpPost, 400,
         "no level"},
        {"upload of a level with a zero byte", game.UploadLevel(id, std::string("a\0b", 3)), kHttpPost, 400,
         "the level is not text"},
        {"picture that is no PNG", game.UploadImage(id, "GIF89a...."), kHttpPost, 400,
         "the picture is not a PNG file"},
        {"picture for an id never handed out", game.UploadImage(stranger, PngBytes()), kHttpPost, 403,
         "unknown player id"},
        {"copy for an id never handed out", game.Copy(6, stranger), kHttpGet, 403, "unknown player id"},
        {"copy of nothing uploaded", game.Copy(6, id), kHttpGet, 409, "nothing uploaded to publish"},
        {"picture copy of nothing uploaded", game.Copy(7, id), kHttpGet, 409, "nothing uploaded to publish"},
        {"copy without an id", script + "?task=6", kHttpGet, 400, "no player id"},
        {"download of no zoo", game.Download(12345), kHttpGet, 404, "no such zoo"},
        {"download without an id", script + "?task=5&id=", kHttpGet, 400, "no zoo id"},
        {"statistics for an id never handed out", game.Stats(stranger, "200:1"), kHttpGet, 403,
         "unknown player id"},
        {"statistics badly formed", game.Stats(id, "3:5,,200:1"), kHttpGet, 400,
         "a statistics entry is not \"key:value\""},
        {"statistics with a key the game never sends", game.Stats(id, "150:1"), kHttpGet, 400,
         "a statistics key is not one the game sends"},
        {"another path", Base() + "/tovu-kolbrin/other.pl?task=1", kHttpGet, 404, "no such script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ServerAnswer answer = Exchange(c.url, c.method);
        // An unreached server ends the whole test here; a wrong status or error text lets the
        // remaining cases run.
        ASSERT_TRUE(answer.isReached) << answer.failure;
        EXPECT_EQ(answer.status, c.status) << answer.body;
        EXPECT_EQ(ErrorOf(answer), c.error) << answer.body;
    }
    EXPECT_TRUE(ZoosOf(Exchange(game.List())).empty());
}

TEST_F(ZooProtocol, StatisticsAreStoredWhenWellFormed)
{
    const int id = NewPlayer("Ann");
    const ServerAnswer answer = Exchange(Game().Stats(id, "3:5,100:0,101:0,102:0,103:0,200:120"));
    EXPECT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.xml.GetChild(0).GetChild(0).GetText(0), "ok");
}

TEST_F(ZooProtocol, AnyPathEndingInTheScriptsNameIsAnswered)
{
    // The folders before the script's name are free, from none at all to three deep.
    const char* paths[] = {"/tkn-online.pl", "/tovu-kolbrin/tkn-online.pl", "/a/b/c/tkn-online.pl"};
    for (const char* path : paths) {
        const ServerAnswer answer = Exchange(Base() + path + "?task=1");
        EXPECT_EQ(answer.status, 200) << path;
        // This test publishes nothing, so the element has to be there for an empty list too.
        EXPECT_EQ(answer.xml.GetChild(1).GetChild(1).GetName(), "zoos") << path;
    }
}

TEST_F(ZooProtocol, SizesAtTheirBoundsAreTakenAndBeyondRefused)
{
    const int id = NewPlayer(std::string(64, 'n'));
    ASSERT_GT(id, 0);
    // A level of 1 MB whose every byte the game percent-encodes.
    const std::string largest(kMaxLevelBytes, '#');
    ServerAnswer answer = Exchange(Game().UploadLevel(id, largest), kHttpPost);
    EXPECT_EQ(answer.status, 200) << answer.body;
    // One byte over the limit. The refusal must leave the level taken just before untouched, which
    // the download at the end confirms by its size.
    answer = Exchange(Game().UploadLevel(id, largest + "\n"), kHttpPost);
    EXPECT_EQ(answer.status, 413) << answer.body;
    EXPECT_EQ(ErrorOf(answer), "the field \"level\" is too large");
    answer = Exchange(Game().UploadImage(id, PngBytes(kMaxImageBytes)), kHttpPost);
    EXPECT_EQ(answer.status, 200) << answer.body;
    answer = Exchange(Game().UploadImage(id, PngBytes(kMaxImageBytes + 1)), kHttpPost);
    EXPECT_EQ(answer.status, 413) << answer.body;
    // The largest level kept is the one published.
    ASSERT_EQ(Exchange(Game().Copy(6, id)).status, 200);
    const auto zoos = ZoosOf(Exchange(Game().List()));
    ASSERT_EQ(zoos.size(), 1u);
    EXPECT_EQ(DataOf(Exchange(Game().Download(zoos[0].first))).size(), kMaxLevelBytes);
}

TEST_F(ZooProtocol, TheListHoldsTheNewestThousandZoos)
{
    // Straight into the store's file in one transaction: a thousand and two
    // publications one by one would take the test's time for nothing the
    // list itself does.
    {
        // A second connection to the store's file. Other connections see the rows once COMMIT has
        // run, and the block closes this one before the list is asked for.
        SqliteDb db;
        std::string problem;
        ASSERT_TRUE(db.Open(m_dir.Path() + ZooStore::kFileName, problem)) << problem;
        ASSERT_TRUE(db.Exec("BEGIN", problem));
        // With a limit of 1000 this writes 1002 zoos, i from 0 to 1001. n is i + 1, so ids start
        // at 1, and it rises with each row, which makes the last row the newest.
        for (int i = 0; i < static_cast<int>(kMaxListedZoos) + 2; ++i) {
            const std::string n = std::to_string(i + 1);
            ASSERT_TRUE(db.Exec("INSERT INTO players VALUES(" + n + ", 'zoo " + std::to_string(i) + "', 0);" +
                                    "INSERT INTO zoos VALUES(" + n + ", " + n + ", 'z', " + n + ", NULL);",
                                problem))
                << problem;
        }
        ASSERT_TRUE(db.Exec("COMMIT", problem)) << problem;
    }
    const auto zoos = ZoosOf(Exchange(Game().List()));
    ASSERT_EQ(zoos.size(), kMaxListedZoos);
    // Newest first, zoo 1001 down to zoo 2 is exactly 1000 names; the two oldest, zoo 0 and zoo 1,
    // are left out.
    EXPECT_EQ(zoos.front().second, "zoo 1001");
    EXPECT_EQ(zoos.back().second, "zoo 2");
}

}
