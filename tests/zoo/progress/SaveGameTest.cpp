/*
 * Saves and loads player "ann" in a fresh save folder and compares the files on disk byte for byte
 * with texts built by helpers. A zoo has to be loaded first wherever SaveGame is to write one,
 * since it saves the current level. The expectations fix an order: the zoo goes before the
 * progress file, so a failed zoo save changes neither file, while a failed progress save leaves a
 * new zoo beside the old progress. They also tie the two calls together: after a failed
 * LoadProgress, the next SaveGame puts the old files aside before it writes.
 */
#include "zoo/progress/PetPlayerInfo.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelWorkers.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/zoo/progress/ProgressTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// Returns what run prints to stdout. A failed EXPECT inside run still fails the test, but its
// message lands in the returned text, and an ASSERT there would leave only the lambda. Captures of
// this kind cannot be nested.
std::string Captured(const std::function<void()>& run)
{
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
}

// The progress file of a new player 0 with the given heart score.
std::string NewPlayerProgress(int hearts)
{
    // In order: player number, two flags, hearts, play time, online id -1, the counts of tasks and
    // activated types (both 0, so no lines follow them), 100 tutorial flags, the picture block
    // with no pictures, and 100 counters. A test that compares with this text must save with no
    // activated types.
    return ProgressText("0\n0\n0\n" + std::to_string(hearts) + "\n0.000000\n-1\n0\n0\n" +
                        Repeated(100, "0\n") + "// Pic info\n-1\n0\n" + Repeated(100, "0\n"));
}

TEST(PetPlayerInfoSaveGame, SavesTheZooAndTheProgressFile)
{
    ZooSaveFiles files;
    ASSERT_TRUE(files.LoadZoo(SmallZoo(42)));
    PetPlayerInfo player(0, "ann", false, false);
    player.AddToHeartScore(8);
    ASSERT_TRUE(player.SaveGame());
    EXPECT_EQ(SmallZoo(42), files.ReadSave("ann.tovu2"));
    EXPECT_EQ(NewPlayerProgress(8), files.ReadSave("ann-prog.txt"));
    // The exact list also shows that the save left no working file behind.
    EXPECT_EQ((std::vector<std::string>{"ann-prog.txt", "ann.tovu2"}), files.SaveFolderNames());

    PetPlayerInfo again(0, "ann", false, false);
    EXPECT_TRUE(again.LoadProgress());
    EXPECT_EQ(8, again.GetHearts());
}

TEST(PetPlayerInfoSaveGame, NoSaveTouchesNoFile)
{
    ZooSaveFiles files;
    ASSERT_TRUE(files.LoadZoo(SmallZoo(42)));
    PetPlayerInfo player(0, "ann", false, false);
    player.SetNoSave(true);
    // With saving switched off the answer is still true: nothing failed, though nothing was
    // written.
    EXPECT_TRUE(player.SaveGame());
    EXPECT_TRUE(files.SaveFolderNames().empty());

    // Neither text is a loadable save; they are there so that a write of either file would show.
    files.WriteSave("ann.tovu2", "old zoo");
    files.WriteSave("ann-prog.txt", "old progress");
    EXPECT_TRUE(player.SaveGame());
    EXPECT_EQ("old zoo", files.ReadSave("ann.tovu2"));
    EXPECT_EQ("old progress", files.ReadSave("ann-prog.txt"));
}

TEST(PetPlayerInfoSaveGame, MissingProgressFileFailsQuietly)
{
    ZooSaveFiles files;
    PetPlayerInfo player(0, "ann", false, false);
    // A file that is not there gives false without a message, unlike the damaged files below,
    // which must be reported.
    const std::string output = Captured([&] { EXPECT_FALSE(player.LoadProgress()); });
    EXPECT_EQ("", output);
    EXPECT_FALSE(files.HasSave("ann-prog.txt"));
}

TEST(PetPlayerInfoSaveGame, FailedLoadResetsTheRecordAndKeepsTheOldZoo)
{
    ZooSaveFiles files;
    files.WriteSave("ann-prog.txt", ProgressText(SampleRecord()));
    PetPlayerInfo player(0, "ann", false, false);
    ASSERT_TRUE(player.LoadProgress());
    ASSERT_EQ(250, player.GetHearts());

    // The next start finds the old zoo and a progress file cut short after
    // its heart score, tasks and first flags.
    const std::string oldZoo = SmallZoo(1);
    const std::string record = SampleRecord();
    const std::string broken = ProgressText("5\n0\n1\n" + record.substr(6, record.find("// Pic info") - 6));
    files.WriteSave("ann.tovu2", oldZoo);
    files.WriteSave("ann-prog.txt", broken);
    // These hearts must go with the rest of the record: TakePendingHearts is expected to give 0
    // after the failed load.
    player.AddHearts(3);
    const std::string output = Captured([&] { EXPECT_FALSE(player.LoadProgress()); });
    EXPECT_NE(std::string::npos, output.find("Failed to load player info")) << output;
    EXPECT_EQ(0, player.GetPlayerNumber());
    EXPECT_FALSE(player.GetSecondFlag());
    EXPECT_EQ(0, player.GetHearts());
    EXPECT_EQ(0, player.TakePendingHearts(1));
    EXPECT_EQ(0.0f, player.GetPlayTime());
    EXPECT_EQ(-1, player.GetOnlineId());
    EXPECT_EQ(0, player.GetTaskHistory().GetSize());
    EXPECT_FALSE(player.GetTutorialFlag(0));
    // The broken file ends before the pictures and counters, so a 7 here, or two pictures below,
    // would be left over from the first, good load.
    EXPECT_EQ(0, player.GetStat(1));
    EXPECT_EQ(0, player.GetPictureInfo()->GetNumPictures());

    // A new game is saved under the name: the zoo and progress that could
    // not be read stay beside it.
    ASSERT_TRUE(files.LoadZoo(SmallZoo(2)));
    Captured([&] { EXPECT_TRUE(player.SaveGame()); });
    EXPECT_EQ(SmallZoo(2), files.ReadSave("ann.tovu2"));
    PetPlayerInfo saved(0, "ann", false, false);
    EXPECT_TRUE(saved.LoadProgress());
    EXPECT_EQ(0, saved.GetHearts());
    EXPECT_EQ(0, saved.GetPictureInfo()->GetNumPictures());
    EXPECT_EQ(oldZoo, files.ReadSave("ann-kept-1.tovu2"));
    EXPECT_EQ(broken, files.ReadSave("ann-kept-1-prog.txt"));

    // Only once: the next save replaces the new game's files.
    ASSERT_TRUE(files.LoadZoo(SmallZoo(3)));
    EXPECT_TRUE(player.SaveGame());
    EXPECT_EQ(SmallZoo(3), files.ReadSave("ann.tovu2"));
    EXPECT_EQ(
        (std::vector<std::string>{"ann-kept-1-prog.txt", "ann-kept-1.tovu2", "ann-prog.txt", "ann.tovu2"}),
        files.SaveFolderNames());

    // A second failure keeps its files under the next number.
    files.WriteSave("ann-prog.txt", broken);
    // Zoo 3 is on disk by now, so that is what moves to ann-kept-2, and the first kept pair must
    // not be overwritten.
    Captured([&] { EXPECT_FALSE(player.LoadProgress()); });
    Captured([&] { EXPECT_TRUE(player.SaveGame()); });
    EXPECT_EQ(SmallZoo(3), files.ReadSave("ann-kept-2.tovu2"));
    EXPECT_EQ(oldZoo, files.ReadSave("ann-kept-1.tovu2"));
}

// Save files are read strictly: a progress file with a line that is no
// number where one stands does not load as if sound, and it is kept aside
// with its zoo as any unreadable save is; a zoo with such a line does not
// load.
TEST(PetPlayerInfoSaveGame, DamagedSaveFilesDoNotLoadAndAreKeptAside)
{
    ZooSaveFiles files;
    std::string record = SampleRecord();
    // The 4 characters replaced are "250" and its line end. A lenient reader would take 250 from
    // the new line and go on, so the message and the 0 hearts below show that the whole line is
    // checked.
    record.replace(record.find("250\n"), 4, "250 hearts\n");
    const std::string damaged = ProgressText(record);
    files.WriteSave("ann.tovu2", SmallZoo(1));
    files.WriteSave("ann-prog.txt", damaged);
    PetPlayerInfo player(0, "ann", false, false);
    const std::string output = Captured([&] { EXPECT_FALSE(player.LoadProgress()); });
    EXPECT_NE(std::string::npos, output.find("Expected a whole number, not \"250 hearts\".")) << output;
    EXPECT_EQ(0, player.GetHearts());
    ASSERT_TRUE(files.LoadZoo(SmallZoo(2)));
    Captured([&] { EXPECT_TRUE(player.SaveGame()); });
    EXPECT_EQ(damaged, files.ReadSave("ann-kept-1-prog.txt"));
    EXPECT_EQ(SmallZoo(1), files.ReadSave("ann-kept-1.tovu2"));

    // The same text as SmallZoo, with "12 apples" in place of the object's value.
    const std::string zoo = FactoryText("2\nadd_room\n1\nhall.room\ngame_objects\n7\ntest-record\n0\n// Value\n"
                                        "12 apples\nend\n");
    const std::string zooOutput = Captured([&] { EXPECT_FALSE(files.LoadZoo(zoo)); });
    EXPECT_NE(std::string::npos, zooOutput.find("Expected a whole number, not \"12 apples\".")) << zooOutput;
}

TEST(PetPlayerInfoSaveGame, FailedZooSaveLeavesBothFiles)
{
    ZooSaveFiles files;
    files.WriteSave("ann.tovu2", SmallZoo(1));
    files.WriteSave("ann-prog.txt", NewPlayerProgress(1));
    ASSERT_TRUE(files.LoadZoo(SmallZoo(2)));
    // A worker that cannot write its record.
    Singleton<LevelServeOnFly>::Instance()->GetLevelFactory()->AddWorker(
        SharedPtr<LevelWorker>(new LevelWorkerGameObjects), false);
    // This player has 0 hearts and the file on disk says 1, so a progress file written in spite of
    // the failed zoo would not match below.
    PetPlayerInfo player(0, "ann", false, false);
    const std::string output = Captured([&] { EXPECT_FALSE(player.SaveGame()); });
    EXPECT_NE(std::string::npos, output.find("Failed to save level data")) << output;
    EXPECT_EQ(SmallZoo(1), files.ReadSave("ann.tovu2"));
    EXPECT_EQ(NewPlayerProgress(1), files.ReadSave("ann-prog.txt"));
}

TEST(PetPlayerInfoSaveGame, FullDiskAnswersFalseAndKeepsTheOldFiles)
{
    ZooSaveFiles files;
    files.WriteSave("ann.tovu2", SmallZoo(1));
    files.WriteSave("ann-prog.txt", NewPlayerProgress(1));
    PetPlayerInfo player(0, "ann", false, false);
    player.AddToHeartScore(2);

    // The zoo does not fit: neither file changes.
    {
        // A hundred lines of "hall.room" take 10 bytes each, 1000 in all, so with the rest of the
        // zoo the file must pass the limit of 1000. The progress file, at about 460 bytes, would
        // fit, so only the zoo can be what fails.
        SharedPtr<LevelWorkerAddRoom> rooms(new LevelWorkerAddRoom);
        for (int i = 0; i < 100; ++i)
            rooms->AddRoomFileName("hall.room");
        ASSERT_TRUE(files.LoadZoo(SmallZoo(2)));
        Singleton<LevelServeOnFly>::Instance()->GetLevelFactory()->AddWorker(rooms, false);
        std::string output;
        {
            // The limit ends with this scope, before the files are read back. Output goes through
            // a pipe because gtest's own capture writes to a temporary file, which a file size
            // limit could cut short as well.
            ScopedFileSizeLimit limit(1000);
            ASSERT_TRUE(limit.IsSet());
            output = CapturedThroughPipe([&] { EXPECT_FALSE(player.SaveGame()); });
        }
        EXPECT_NE(std::string::npos, output.find("Failed to save level data")) << output;
        EXPECT_EQ(SmallZoo(1), files.ReadSave("ann.tovu2"));
        EXPECT_EQ(NewPlayerProgress(1), files.ReadSave("ann-prog.txt"));
        // The part of the zoo that did fit must not stay behind under another name.
        EXPECT_EQ((std::vector<std::string>{"ann-prog.txt", "ann.tovu2"}), files.SaveFolderNames());
    }
    // The zoo fits, the progress file does not: the zoo is the new one and
    // the progress file the old one, each whole.
    {
        ASSERT_TRUE(files.LoadZoo(SmallZoo(3)));
        std::string output;
        {
            // The two runs of 100 two-byte lines alone make 400 bytes of progress, over the limit
            // of 300, while the small zoo stays below it.
            ScopedFileSizeLimit limit(300);
            ASSERT_TRUE(limit.IsSet());
            output = CapturedThroughPipe([&] { EXPECT_FALSE(player.SaveGame()); });
        }
        EXPECT_NE(std::string::npos, output.find("Failed to save player info")) << output;
        EXPECT_EQ(SmallZoo(3), files.ReadSave("ann.tovu2"));
        EXPECT_EQ(NewPlayerProgress(1), files.ReadSave("ann-prog.txt"));
        EXPECT_EQ((std::vector<std::string>{"ann-prog.txt", "ann.tovu2"}), files.SaveFolderNames());
    }
    // The failed saves must not cost the player anything: the same object still holds its 2 hearts
    // and saves them once there is room.
    EXPECT_TRUE(player.SaveGame());
    EXPECT_EQ(NewPlayerProgress(2), files.ReadSave("ann-prog.txt"));
}

}
}
