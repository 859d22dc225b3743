// A rename or a delete of a player with a saved zoo, killed at each of its
// moments and after a sweep of delays: once the next run has loaded the
// roster, the roster and the player's files agree, every file is whole and
// no zoo is lost.
#include "zoo/progress/PetPlayerNameEditDelete.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "gui/players/PlayerNames.h"
#include "tests/zoo/progress/ProgressTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Tovu {
namespace {

enum class Change { Rename, Delete };

// The files of a player with a saved zoo, each with bytes of its own.
struct SavedFile {
    const char* suffix;
    // Moved or removed with the name (the pictures stay where they are).
    bool isMoved;
};
const SavedFile kPlayerFiles[] = {
    {".tovu2", true}, {".tovu2b", true}, {"-prog.txt", true}, {"-img-0.png", false}, {"-img-1.png", false}};

std::string Bytes(const std::string& owner, const std::string& suffix)
{
    // Large enough that a half-written copy would show.
    return "// " + owner + suffix + "\n" + Repeated(2000, owner + " " + suffix + "\n");
}

const char* const kRoster = "// File version\n11\n\n2\nann\nbob\n3\n7\n";

class PlayerNameChangeCrash : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }

    // The save folder before the change: ann and bob with all their files.
    void Reset()
    {
        std::filesystem::remove_all(m_files.SaveDir());
        std::filesystem::create_directories(m_files.SaveDir());
        m_files.WriteSave("playernames.cfg", kRoster);
        for (const char* owner : {"ann", "bob"}) {
            for (const SavedFile& file : kPlayerFiles)
                m_files.WriteSave(owner + std::string(file.suffix), Bytes(owner, file.suffix));
        }
    }

    // The next run: loads the roster with the game's hook and answers the
    // names it holds.
    static std::vector<std::string> NextRunsRoster(PlayerNames& roster)
    {
        roster.SetEditDeleteHook(SharedPtr<GameSpecificEditDelete>(new PetPlayerNameEditDelete));
        roster.Load();
        std::vector<std::string> names;
        for (int i = 0; i < roster.GetNumNames(); ++i)
            names.push_back(roster.GetName(i));
        return names;
    }

    // The roster and the files agree after the change was cut short
    // anywhere: bob is still there with everything he had, or he is gone
    // (renamed to tom with his zoo, or deleted with it); ann and bob's
    // pictures are as they were. Answers which of the two it found.
    bool ExpectAgreement(Change change)
    {
        PlayerNames roster;
        const std::vector<std::string> names = NextRunsRoster(roster);
        EXPECT_FALSE(m_files.HasSave("playernames-pending.cfg"));
        const bool isDone = names != std::vector<std::string>{"ann", "bob"};
        if (change == Change::Rename)
            EXPECT_EQ(names, (isDone ? std::vector<std::string>{"ann", "tom"} : std::vector<std::string>{"ann", "bob"}));
        else
            EXPECT_EQ(names, (isDone ? std::vector<std::string>{"ann"} : std::vector<std::string>{"ann", "bob"}));
        EXPECT_EQ(roster.GetId("ann"), 3);
        if (!isDone)
            EXPECT_EQ(roster.GetId("bob"), 7);
        const std::string owner = !isDone ? "bob" : change == Change::Rename ? "tom" : "";
        for (const SavedFile& file : kPlayerFiles) {
            SCOPED_TRACE(file.suffix);
            EXPECT_EQ(m_files.ReadSave("ann" + std::string(file.suffix)), Bytes("ann", file.suffix));
            if (!file.isMoved) {
                EXPECT_EQ(m_files.ReadSave("bob" + std::string(file.suffix)), Bytes("bob", file.suffix));
                continue;
            }
            // The zoo, its binary form and the progress, whole, under the
            // roster's name and nowhere else.
            if (!owner.empty())
                EXPECT_EQ(m_files.ReadSave(owner + file.suffix), Bytes("bob", file.suffix));
            for (const char* other : {"bob", "tom"}) {
                if (other != owner)
                    EXPECT_FALSE(m_files.HasSave(other + std::string(file.suffix))) << other;
            }
        }
        // Nothing else in the folder but the temporaries a killed write
        // leaves (taken away when the game starts).
        for (const std::string& name : m_files.SaveFolderNames()) {
            const bool isTemporary = name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0;
            const bool isPlayers = name == "playernames.cfg" || name.rfind("ann", 0) == 0 ||
                                   name.rfind("bob", 0) == 0 || name.rfind("tom", 0) == 0;
            EXPECT_TRUE(isTemporary || isPlayers) << name;
        }
        return isDone;
    }

    ZooSaveFiles m_files;
};

PlayerNames::Step s_killStep = PlayerNames::Step::PendingNoted;

void KillAtStep(PlayerNames::Step step)
{
    if (step == s_killStep)
        kill(getpid(), SIGKILL);
}

// In a child that times its steps: where their times go, and its start.
int s_timePipe = -1;
std::chrono::steady_clock::time_point s_start;

void TimeStep(PlayerNames::Step)
{
    const double microseconds =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - s_start).count();
    if (write(s_timePipe, &microseconds, sizeof microseconds) != sizeof microseconds)
        _exit(4);
}

// The child: the change through the real roster and hook, the parent told
// through the pipe just before it starts. Exits 0 when it ran to its end.
[[noreturn]] void RunChange(Change change, int readyPipe)
{
    PlayerNames roster;
    roster.SetEditDeleteHook(SharedPtr<GameSpecificEditDelete>(new PetPlayerNameEditDelete));
    roster.Load();
    const char byte = 'r';
    if (write(readyPipe, &byte, 1) != 1)
        _exit(2);
    s_start = std::chrono::steady_clock::now();
    const bool isDone = change == Change::Rename ? roster.Rename("bob", "tom") : roster.Delete("bob");
    _exit(isDone ? 0 : 3);
}

// Forks a child making the change; with a delay it is killed that many
// microseconds after it said it starts. Answers how the child ended and the
// microseconds from its start to its end.
struct ChildEnd {
    bool isKilled = false;
    int exitStatus = -1;
    double microseconds = 0;
};

// With a time pipe the child writes the time of each step into it.
ChildEnd RunChild(Change change, int delayMicroseconds, bool isStepKill, int timePipe = -1)
{
    int ends[2];
    EXPECT_EQ(0, pipe(ends));
    std::fflush(stdout);
    const pid_t child = fork();
    EXPECT_GE(child, 0);
    if (child == 0) {
        close(ends[0]);
        if (isStepKill)
            PlayerNames::SetStepObserver(KillAtStep);
        if (timePipe >= 0) {
            s_timePipe = timePipe;
            PlayerNames::SetStepObserver(TimeStep);
        }
        RunChange(change, ends[1]);
    }
    close(ends[1]);
    char byte = 0;
    EXPECT_EQ(1, read(ends[0], &byte, 1));
    const auto start = std::chrono::steady_clock::now();
    close(ends[0]);
    if (delayMicroseconds >= 0) {
        usleep(static_cast<useconds_t>(delayMicroseconds));
        kill(child, SIGKILL);
    }
    int status = 0;
    EXPECT_EQ(child, waitpid(child, &status, 0));
    ChildEnd end;
    end.microseconds = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    end.isKilled = WIFSIGNALED(status);
    end.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return end;
}

const char* Name(Change change)
{
    return change == Change::Rename ? "rename" : "delete";
}

TEST_F(PlayerNameChangeCrash, KilledAtEachStepTheNextRunFindsRosterAndFilesAgreeing)
{
    const struct {
        PlayerNames::Step step;
        bool isDone;
    } kSteps[] = {
        // The note is written, the roster not yet: nothing happened.
        {PlayerNames::Step::PendingNoted, false},
        // The roster is saved, no file moved yet: the next run moves them.
        {PlayerNames::Step::RosterSaved, true},
        // The files are done, the note not yet dropped.
        {PlayerNames::Step::FilesChanged, true},
    };
    for (const Change change : {Change::Rename, Change::Delete}) {
        for (const auto& s : kSteps) {
            SCOPED_TRACE(std::string(Name(change)) + " step " + std::to_string(int(s.step)));
            Reset();
            s_killStep = s.step;
            const ChildEnd end = RunChild(change, -1, true);
            ASSERT_TRUE(end.isKilled) << "exit " << end.exitStatus;
            // The roster on disk before the next run: the change saved or not.
            EXPECT_EQ(m_files.ReadSave("playernames.cfg") == kRoster, !s.isDone);
            EXPECT_TRUE(m_files.HasSave("playernames-pending.cfg"));
            EXPECT_EQ(ExpectAgreement(change), s.isDone);
        }
    }
}

TEST_F(PlayerNameChangeCrash, EachFileMovedOrRemovedSoFarIsFinishedByTheNextRun)
{
    // What a kill between the hook's files leaves: the roster saved, the
    // note there, the first k of the zoo, its binary form and the progress
    // moved (or removed).
    for (const Change change : {Change::Rename, Change::Delete}) {
        for (int k = 0; k <= 3; ++k) {
            SCOPED_TRACE(std::string(Name(change)) + " " + std::to_string(k));
            Reset();
            m_files.WriteSave("playernames.cfg", change == Change::Rename
                                                      ? "// File version\n11\n\n2\nann\ntom\n3\n-1\n"
                                                      : "// File version\n11\n\n1\nann\n3\n");
            m_files.WriteSave("playernames-pending.cfg", change == Change::Rename
                                                              ? "// File version\n11\n\nrename\n2\nbob\ntom\n"
                                                              : "// File version\n11\n\ndelete\n1\nbob\n");
            for (int i = 0; i < k; ++i) {
                const std::string from = m_files.SavePath("bob" + std::string(kPlayerFiles[i].suffix));
                if (change == Change::Rename)
                    std::rename(from.c_str(), m_files.SavePath("tom" + std::string(kPlayerFiles[i].suffix)).c_str());
                else
                    std::remove(from.c_str());
            }
            EXPECT_TRUE(ExpectAgreement(change));
        }
    }
}

TEST_F(PlayerNameChangeCrash, KilledAfterASweepOfDelaysTheNextRunFindsRosterAndFilesAgreeing)
{
    for (const Change change : {Change::Rename, Change::Delete}) {
        SCOPED_TRACE(Name(change));
        // When the change reaches its last step here, run to its end.
        Reset();
        int times[2];
        ASSERT_EQ(0, pipe(times));
        const ChildEnd whole = RunChild(change, -1, false, times[1]);
        close(times[1]);
        ASSERT_FALSE(whole.isKilled);
        ASSERT_EQ(whole.exitStatus, 0);
        double stepTimes[3] = {0, 0, 0};
        ASSERT_EQ(read(times[0], stepTimes, sizeof stepTimes), ssize_t(sizeof stepTimes));
        close(times[0]);
        EXPECT_TRUE(ExpectAgreement(change));
        // Kills spread from the start to a little past the last step, half
        // of them between the roster's save and the files' end.
        constexpr int kKills = 8;
        int killed = 0;
        for (int i = 0; i < kKills; ++i) {
            const double from = i % 2 == 0 ? 0.0 : stepTimes[1] * 0.9;
            const int delay = int(from + (stepTimes[2] * 1.1 - from) * (i / 2) / (kKills / 2 - 1));
            SCOPED_TRACE(delay);
            Reset();
            const ChildEnd end = RunChild(change, delay, false);
            ExpectAgreement(change);
            killed += end.isKilled ? 1 : 0;
        }
        EXPECT_GT(killed, 0);
    }
}

}
}
