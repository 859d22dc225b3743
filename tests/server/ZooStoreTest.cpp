/*
 * Tests the zoo store directly, with no server in between. An upload is first held for its player,
 * Publish moves it into that player's zoo, and a published level is then listed by ListNewest and
 * read by GetLevel under the zoo's id. Other tests check that a taken id is not given out twice
 * and that Open refuses a file it does not recognise. Where a file has to be prepared or inspected
 * from outside, a plain SqliteDb connection does it.
 */
#include "server/store/ZooStore.h"

#include "server/store/Sqlite.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

namespace Tovu {

namespace {

// Gives each test a store file in a directory of its own. The stores are locals of the test
// bodies, so they are gone before m_dir is destroyed.
class ZooStoreTest : public testing::Test {
protected:
    std::string Path() const { return m_dir.Path() + ZooStore::kFileName; }
    void Open(ZooStore& store)
    {
        std::string problem;
        ASSERT_TRUE(store.Open(Path(), 2, problem)) << problem;
    }
    TestTempDir m_dir;
};

using Zoos = std::vector<std::pair<int, std::string>>;

}

TEST_F(ZooStoreTest, APublishedLevelIsListedNewestFirstAndSurvivesReopening)
{
    int ann = 0;
    int bob = 0;
    Zoos listed;
    {
        // The block destroys this store before the next one opens the file, so what is read below
        // comes from the file and not from this object's memory.
        ZooStore store;
        Open(store);
        ASSERT_EQ(store.AddPlayer("Ann", ann), ZooStore::Outcome::Done);
        ASSERT_EQ(store.AddPlayer("Bob", bob), ZooStore::Outcome::Done);
        ASSERT_EQ(store.PutUpload(ann, ZooStore::Upload::Level, "ann 1"), ZooStore::Outcome::Done);
        ASSERT_EQ(store.PutUpload(bob, ZooStore::Upload::Level, "bob 1"), ZooStore::Outcome::Done);
        // Kept, not listed, until its copy request.
        ASSERT_EQ(store.ListNewest(10, listed), ZooStore::Outcome::Done);
        EXPECT_TRUE(listed.empty());
        ASSERT_EQ(store.Publish(ann, ZooStore::Upload::Level), ZooStore::Outcome::Done);
        ASSERT_EQ(store.Publish(bob, ZooStore::Upload::Level), ZooStore::Outcome::Done);
        // Ann's second zoo replaces her first and goes to the top.
        ASSERT_EQ(store.PutUpload(ann, ZooStore::Upload::Level, "ann 2"), ZooStore::Outcome::Done);
        ASSERT_EQ(store.Publish(ann, ZooStore::Upload::Level), ZooStore::Outcome::Done);
        ASSERT_EQ(store.ListNewest(10, listed), ZooStore::Outcome::Done);
    }
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].second, "Ann");
    EXPECT_EQ(listed[1].second, "Bob");
    // Zoo ids are the store's own, not the players'.
    EXPECT_NE(listed[0].first, ann);
    EXPECT_NE(listed[1].first, bob);

    ZooStore again;
    Open(again);
    Zoos reopened;
    ASSERT_EQ(again.ListNewest(10, reopened), ZooStore::Outcome::Done);
    // Compares ids, names and order at once: a zoo has to keep its id across a reopening.
    EXPECT_EQ(reopened, listed);
    std::string level;
    ASSERT_EQ(again.GetLevel(listed[0].first, level), ZooStore::Outcome::Done);
    EXPECT_EQ(level, "ann 2");
    EXPECT_TRUE(again.HasPlayer(bob));
    std::string problem;
    EXPECT_TRUE(again.CheckIntegrity(problem)) << problem;
}

TEST_F(ZooStoreTest, ACopyWithNothingUploadedOrForAnUnknownPlayerIsRefused)
{
    ZooStore store;
    Open(store);
    int ann = 0;
    ASSERT_EQ(store.AddPlayer("Ann", ann), ZooStore::Outcome::Done);
    EXPECT_EQ(store.Publish(ann, ZooStore::Upload::Level), ZooStore::Outcome::NothingPending);
    ASSERT_EQ(store.PutUpload(ann, ZooStore::Upload::Level, "zoo"), ZooStore::Outcome::Done);
    EXPECT_EQ(store.Publish(ann, ZooStore::Upload::Level), ZooStore::Outcome::Done);
    // The upload moved: a second copy has nothing to publish.
    EXPECT_EQ(store.Publish(ann, ZooStore::Upload::Level), ZooStore::Outcome::NothingPending);
    const int stranger = ann == INT_MAX ? 1 : ann + 1;
    EXPECT_EQ(store.PutUpload(stranger, ZooStore::Upload::Level, "zoo"), ZooStore::Outcome::UnknownPlayer);
    // Nothing is uploaded for this id either, yet the outcome is UnknownPlayer: the missing player
    // comes before NothingPending.
    EXPECT_EQ(store.Publish(stranger, ZooStore::Upload::Image), ZooStore::Outcome::UnknownPlayer);
    EXPECT_EQ(store.PutStats(stranger, {{3, 5}}), ZooStore::Outcome::UnknownPlayer);
    std::string level;
    EXPECT_EQ(store.GetLevel(stranger, level), ZooStore::Outcome::UnknownZoo);
}

TEST_F(ZooStoreTest, APictureIsKeptWithTheZooAndListsNothingByItself)
{
    ZooStore store;
    Open(store);
    int ann = 0;
    ASSERT_EQ(store.AddPlayer("Ann", ann), ZooStore::Outcome::Done);
    // These bytes are no PNG, and the store takes them all the same; it is the server that refuses
    // such a picture in a request.
    ASSERT_EQ(store.PutUpload(ann, ZooStore::Upload::Image, "png 1"), ZooStore::Outcome::Done);
    ASSERT_EQ(store.Publish(ann, ZooStore::Upload::Image), ZooStore::Outcome::Done);
    Zoos listed;
    ASSERT_EQ(store.ListNewest(10, listed), ZooStore::Outcome::Done);
    EXPECT_TRUE(listed.empty());
    ASSERT_EQ(store.PutUpload(ann, ZooStore::Upload::Level, "zoo"), ZooStore::Outcome::Done);
    ASSERT_EQ(store.Publish(ann, ZooStore::Upload::Level), ZooStore::Outcome::Done);
    ASSERT_EQ(store.ListNewest(10, listed), ZooStore::Outcome::Done);
    ASSERT_EQ(listed.size(), 1u);
    std::string image;
    ASSERT_EQ(store.GetImage(listed[0].first, image), ZooStore::Outcome::Done);
    // Publishing the level afterwards must keep the picture that was published before it.
    EXPECT_EQ(image, "png 1");
}

TEST_F(ZooStoreTest, ATakenIdIsDrawnAgainAndTheListStopsAtItsLimit)
{
    ZooStore store;
    // 7 for every player and zoo first, then 8, 9, ...: each new one finds
    // 7 taken and draws on.
    int next = 7;
    int calls = 0;
    // Odd calls return 7 and even calls 8, 9, 10 and so on, so whoever draws a taken 7 gets a
    // fresh number on the very next call. The first player draws 7 on call 1. The source is set
    // before Open, so it is in place for the first id.
    store.SetIdSource([&] { return ++calls % 2 == 1 ? 7 : ++next; });
    Open(store);
    std::set<int> ids;
    for (int i = 0; i < 5; ++i) {
        int id = 0;
        ASSERT_EQ(store.AddPlayer("p" + std::to_string(i), id), ZooStore::Outcome::Done);
        EXPECT_TRUE(ids.insert(id).second) << id;
        ASSERT_EQ(store.PutUpload(id, ZooStore::Upload::Level, "zoo"), ZooStore::Outcome::Done);
        ASSERT_EQ(store.Publish(id, ZooStore::Upload::Level), ZooStore::Outcome::Done);
    }
    Zoos listed;
    // Five zoos are published, p0 to p4, and the limit of 3 keeps the newest: p4, p3, p2.
    ASSERT_EQ(store.ListNewest(3, listed), ZooStore::Outcome::Done);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].second, "p4");
    EXPECT_EQ(listed[2].second, "p2");
}

TEST_F(ZooStoreTest, AStoreOfAnotherVersionOrAnotherProgramIsNotOpened)
{
    struct Case {
        const char* what;
        const char* sql;
        const char* problem;
    };
    // SQLite gives a new file user_version 0, so the second file has the same version as an empty
    // one; only the foreign table tells them apart.
    const Case cases[] = {
        {"a newer schema", "PRAGMA user_version = 2;", "schema version 2"},
        {"another program's tables", "CREATE TABLE notes(x);", "not a zoo server's store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's name is also its file name, so the cases do not share a file.
        const std::string path = m_dir.Path() + c.what + ".sqlite";
        {
            // The block closes this connection before the store tries the file.
            SqliteDb db;
            std::string problem;
            ASSERT_TRUE(db.Open(path, problem));
            ASSERT_TRUE(db.Exec(c.sql, problem)) << problem;
        }
        ZooStore store;
        std::string problem;
        EXPECT_FALSE(store.Open(path, 1, problem));
        // Looks for a part of the message, so the wording around it may change.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

TEST_F(ZooStoreTest, TheStoreKeepsItsLogAheadAndItsSchemaVersion)
{
    {
        ZooStore store;
        Open(store);
    }
    SqliteDb db;
    std::string problem;
    ASSERT_TRUE(db.Open(Path(), problem));
    SqliteStatement mode(db, "PRAGMA journal_mode");
    ASSERT_EQ(mode.Next(), SqliteStatement::Step::Row);
    EXPECT_EQ(mode.ColumnBytes(0), "wal");
    SqliteStatement version(db, "PRAGMA user_version");
    ASSERT_EQ(version.Next(), SqliteStatement::Step::Row);
    EXPECT_EQ(version.ColumnInt(0), ZooStore::kSchemaVersion);
}

}
