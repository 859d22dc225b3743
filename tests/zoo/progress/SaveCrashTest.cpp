#include "zoo/progress/PetPlayerInfo.h"
#include "gui/players/PlayerNames.h"
#include "engine/core/SingleEngine.h"
#include "foundation/core/Singleton.h"
#include "tests/zoo/progress/ProgressTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Tovu {
namespace {

constexpr int kObjects = 2000;
constexpr int kKills = 50;

// A large zoo: a room and kObjects objects with a record, each holding
// value.
std::string LargeZoo(int value)
{
    std::string body = std::to_string(kObjects + 1) + "\nadd_room\n1\nhall.room\n";
    for (int i = 0; i < kObjects; ++i)
        body += "game_objects\n" + std::to_string(100 + i) + "\ntest-record\n0\n// Value\n" +
                std::to_string(value) + "\nend\n";
    return FactoryText(body);
}

// The values of the record objects of the current level.
std::vector<int> RecordValues()
{
    std::vector<int> values;
    for (const auto& entry : Singleton<SingleEngine>::Instance()->GetGameObjects()) {
        if (const RecordObject* record = dynamic_cast<const RecordObject*>(entry.second.GetPtr()))
            values.push_back(record->value);
    }
    return values;
}

void SetRecordValues(int value)
{
    for (const auto& entry : Singleton<SingleEngine>::Instance()->GetGameObjects()) {
        if (RecordObject* record = dynamic_cast<RecordObject*>(entry.second.GetPtr()))
            record->value = value;
    }
}

// Whether the game could take a file of this name for a save: the roster,
// or a player's zoo, binary zoo or progress file, a player's name being
// one the roster holds.
bool LooksLikeASave(const std::string& name)
{
    if (name == "playernames.cfg")
        return true;
    for (const std::string end : {".tovu2", ".tovu2b", "-prog.txt"}) {
        if (name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0 &&
            IsValidPlayerName(name.substr(0, name.size() - end.size())))
            return true;
    }
    return false;
}

// The child: saves generation after generation (every object's value and
// the heart score are the generation) until it is killed. It tells the
// parent through the pipe when the first save begins.
[[noreturn]] void SaveForever(PetPlayerInfo& player, int generation, int readyPipe)
{
    bool isReady = false;
    for (;; ++generation) {
        SetRecordValues(generation);
        player.AddToHeartScore(generation - player.GetHearts());
        if (!isReady) {
            isReady = true;
            const char byte = 'r';
            if (write(readyPipe, &byte, 1) != 1)
                _exit(2);
        }
        if (!player.SaveGame())
            _exit(3);
    }
}

TEST(SaveGameCrash, KilledSavesLeaveEachFileOldOrNewAndWhole)
{
    ZooSaveFiles files;
    ASSERT_TRUE(files.LoadZoo(LargeZoo(0)));
    PetPlayerInfo player(0, "keeper", false, false);
    ASSERT_TRUE(player.SaveGame());

    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 60000);
    int lastZoo = 0;
    int lastProgress = 0;
    int killedInASave = 0;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE(round);
        int ends[2];
        ASSERT_EQ(0, pipe(ends));
        std::fflush(stdout);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ends[0]);
            SaveForever(player, lastZoo + 1, ends[1]);
        }
        close(ends[1]);
        char byte = 0;
        ASSERT_EQ(1, read(ends[0], &byte, 1));
        close(ends[0]);
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);

        // The zoo loads whole: every object, all of one generation, never
        // older than the last one seen.
        ASSERT_TRUE(files.LoadZooFile(player.GetZooFileName()));
        const std::vector<int> values = RecordValues();
        ASSERT_EQ(static_cast<size_t>(kObjects), values.size());
        const int zoo = values.front();
        for (const int value : values)
            ASSERT_EQ(zoo, value);
        EXPECT_GE(zoo, lastZoo);
        EXPECT_EQ(LargeZoo(zoo), files.ReadSave("keeper.tovu2"));

        // The progress file is whole, and the zoo's generation or the one
        // before (the zoo is always saved first), or, when the first save
        // of this child did not get that far, the one seen before.
        PetPlayerInfo progress(0, "keeper", false, false);
        ASSERT_TRUE(progress.LoadProgress());
        const int hearts = progress.GetHearts();
        EXPECT_TRUE(hearts == zoo || hearts == zoo - 1 || hearts == lastProgress)
            << "zoo " << zoo << ", progress " << hearts << ", progress before " << lastProgress;
        EXPECT_LE(hearts, zoo);
        EXPECT_GE(hearts, lastProgress);

        // Whatever a killed save left behind is named as no save is.
        for (const std::string& name : files.SaveFolderNames()) {
            if (name != "keeper.tovu2" && name != "keeper-prog.txt") {
                EXPECT_FALSE(LooksLikeASave(name)) << name;
                ++killedInASave;
            }
        }
        lastZoo = zoo;
        lastProgress = hearts;
    }
    // The kills fell while files were being written, not only between saves.
    EXPECT_GT(killedInASave, 0);
    EXPECT_GT(lastZoo, 0);
}

}
}
