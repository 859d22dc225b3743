/*
 * Checks how a player's progress record behaves in memory and as text: hearts, play time, tasks,
 * activated types, tutorial flags, pictures and stats. Most tests take a sample record, change or
 * cut it as a string, load it through a memory file and then compare getters, printed messages or
 * the text saved again. That text is positional, with no key beside a value, so the edits depend
 * on the exact order and number of lines in the sample. Hearts exist in two places, a score and a
 * pending amount, which come together when the record is saved. The last tests cover the clock,
 * the number locale and the players made for a new game.
 */
#include "zoo/progress/PetPlayerInfo.h"
#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"
#include "gui/players/SetUpNewGamePlayers.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestTempDir.h"
#include "tests/zoo/progress/ProgressTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// Runs the call and returns what it printed to standard output. The test framework allows one such
// capture at a time, so calls must not be nested. An expectation that fails inside the call still
// fails the test, but its printed report ends up in the returned string.
std::string Captured(const std::function<void()>& run)
{
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
}

// The record's progress lines as Save writes them, header included.
std::string SavedText(PetPlayerInfo& player)
{
    File out(true, File::kImplMemory);
    out.OpenWrite("out-prog.txt", PetPlayerInfo::kProgressVersion, false, false, true);
    EXPECT_TRUE(player.Save(&out));
    // The cast holds because the file was made with kImplMemory just above. The buffer is only
    // borrowed from the file, so it is copied into a string before the file goes out of scope.
    const std::vector<unsigned char>& bytes = static_cast<FileImplMem*>(out.GetImpl().GetPtr())->GetBuffer();
    return std::string(bytes.begin(), bytes.end());
}

// Loads a progress text from memory into the record, read as the game
// reads a save file (strict) or leniently as a data file.
bool LoadText(PetPlayerInfo& player, const std::string& text, bool isStrict = true)
{
    SharedPtr<File> file(new File(true, File::kImplMemory));
    file->SetStrict(isStrict);
    static_cast<FileImplMem*>(file->GetImpl().GetPtr())->SetData(text);
    // A failed open gives the same false as a failed load. Tests that expect false therefore also
    // look at the printed messages or the values kept, to tell which step gave up.
    if (!file->OpenRead("mem-prog.txt", false, false))
        return false;
    return player.Load(file.GetPtr());
}

// The amount n limits only what is added: 7 pending taken by 5 gives 5, then 2, then 0. A negative
// amount is spent whole, so -5 comes out at once even when n is 1.
TEST(PetPlayerInfo, TakePendingHeartsTakesAtMostNOrAllThatIsSpent)
{
    const struct {
        int pending;
        int n;
        std::vector<int> taken;
    } kCases[] = {
        {3, 1, {1, 1, 1, 0}}, {0, 1, {0}}, {-5, 1, {-5, 0}}, {-5, 4, {-5, 0}}, {7, 5, {5, 2, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pending);
        PetPlayerInfo player(0, "ann", false, false);
        player.AddHearts(c.pending);
        std::vector<int> taken;
        // It asks once for each expected value. The 0 that ends each list shows that nothing is
        // left over after the last real amount.
        for (size_t i = 0; i < c.taken.size(); ++i)
            taken.push_back(player.TakePendingHearts(c.n));
        EXPECT_EQ(c.taken, taken);
        // Pending hearts are not part of the score: adding and taking them leaves GetHearts at 0.
        EXPECT_EQ(0, player.GetHearts());
    }
}

TEST(PetPlayerInfo, NewRecord)
{
    PetPlayerInfo player(1, "ann", true, false);
    EXPECT_EQ(1, player.GetPlayerNumber());
    EXPECT_EQ(0, player.GetHearts());
    EXPECT_EQ(-1, player.GetOnlineId());
    EXPECT_EQ(0.0f, player.GetPlayTime());
    EXPECT_EQ(0, player.GetTaskHistory().GetSize());
    EXPECT_EQ(0, player.GetPictureInfo()->GetNumPictures());
    player.SetTutorialFlag(99);
    player.IncStat(5);
    player.IncStat(5);
    // Flags run from 0 to 99, so 99 above is the last one and 100 is just outside. Setting flag
    // 100 or raising stat -1 must be ignored, and reading past the end gives false or 0.
    player.SetTutorialFlag(100);
    player.IncStat(-1);
    EXPECT_TRUE(player.GetTutorialFlag(99));
    EXPECT_FALSE(player.GetTutorialFlag(98));
    EXPECT_FALSE(player.GetTutorialFlag(100));
    EXPECT_EQ(2, player.GetStat(5));
    EXPECT_EQ(0, player.GetStat(100));
    // AddPicture returns the new picture's index, counted from 0 in a record without pictures.
    EXPECT_EQ(0, player.GetPictureInfo()->AddPicture("a.png"));
    EXPECT_EQ(1, player.GetPictureInfo()->AddPicture("b.png"));
}

TEST(PetPlayerInfo, FileNames)
{
    FreshEngine engine;
    PetPlayerInfo player(0, "ann", false, false);
    const std::string dir = engine.Dir() + "/Tovu Kolbrin/";
    EXPECT_EQ(dir + "ann.tovu2", player.GetZooFileName());
    EXPECT_EQ(dir + "ann-prog.txt", player.GetProgressFileName());
    EXPECT_EQ(dir + "ann-img-12.png", player.GetPictureFileName(12));
}

TEST(PetPlayerInfo, RecordWritesBackLineForLine)
{
    ScopedActivatedTypes types;
    PetPlayerInfo player(0, "ann", false, false);
    const std::string text = ProgressText(SampleRecord());
    ASSERT_TRUE(LoadText(player, text));
    EXPECT_EQ(250, player.GetHearts());
    EXPECT_FLOAT_EQ(3600.5f, player.GetPlayTime());
    EXPECT_EQ(42, player.GetOnlineId());
    EXPECT_TRUE(player.GetFirstFlag());
    ASSERT_EQ(2, player.GetTaskHistory().GetSize());
    EXPECT_EQ(1200000100, player.GetTaskHistory().GetEntry(1).taskTime);
    EXPECT_EQ(-1, player.GetTaskHistory().GetEntry(1).setterId);
    EXPECT_TRUE(player.GetTutorialFlag(1));
    EXPECT_FALSE(player.GetTutorialFlag(2));
    EXPECT_EQ(2, player.GetPictureInfo()->GetNumPictures());
    EXPECT_EQ(7, player.GetStat(1));
    // Comparing the whole text also covers values that have no check of their own above, such as
    // the names of the activated types.
    EXPECT_EQ(text, SavedText(player));
}

TEST(PetPlayerInfo, TutorialFlagSevenReadsTrueAndIsWrittenOne)
{
    ScopedActivatedTypes types;
    PetPlayerInfo player(0, "ann", false, false);
    std::string record = SampleRecord();
    // The sample sets the first two of its 100 flags. Searching for the whole run of 100 lines
    // finds the flags themselves and not some shorter "1" line earlier in the record. The edit
    // then puts 7 in the third line, which is flag 2.
    const std::string flags = Repeated(2, "1\n") + Repeated(98, "0\n");
    const size_t at = record.find(flags);
    ASSERT_NE(std::string::npos, at);
    std::string withSeven = record;
    withSeven.replace(at, flags.size(), "1\n1\n7\n" + Repeated(97, "0\n"));
    std::string withOne = record;
    withOne.replace(at, flags.size(), "1\n1\n1\n" + Repeated(97, "0\n"));
    ASSERT_TRUE(LoadText(player, ProgressText(withSeven)));
    EXPECT_TRUE(player.GetTutorialFlag(2));
    EXPECT_EQ(ProgressText(withOne), SavedText(player));
}

// Loading does not roll back: values read before the missing line stay in the record even though
// Load returns false.
TEST(PetPlayerInfo, NinetyNineStatsFailWithTheValuesKept)
{
    ScopedActivatedTypes types;
    PetPlayerInfo player(0, "ann", false, false);
    std::string record = SampleRecord();
    record.resize(record.size() - 2); // the last "0\n"
    // The stats end the record, so the search runs from the back. Stat 0 stays 5 and stat 1 goes
    // from 7 to 8.
    record.replace(record.rfind("5\n7\n"), 4, "5\n8\n");
    std::string output = Captured([&] { EXPECT_FALSE(LoadText(player, ProgressText(record))); });
    EXPECT_NE(std::string::npos, output.find("Expected stat value")) << output;
    EXPECT_EQ(5, player.GetStat(0));
    EXPECT_EQ(8, player.GetStat(1));
    EXPECT_EQ(250, player.GetHearts());
}

TEST(PetPlayerInfo, EveryMissingValueIsReported)
{
    const std::string record = SampleRecord();
    // Cut the record after its first lines; what the reader says then.
    const struct {
        // Lines kept, not counting the file header, which ProgressText adds. The flags start after
        // 14 lines: six single values, a task count with two tasks of two lines each (5), and a
        // type count with two names (3). After the 100 flags come the picture heading, the
        // uploaded picture's ID, the count and two names, which makes 14 + 100 + 5 before the
        // first stat. A line added to the sample shifts these numbers.
        int lines;
        std::vector<std::string> messages;
    } kCases[] = {
        {2, {"Unexpected end of file, wanted integer."}},
        {6, {"Expected num tasks", "Failed to load task history"}},
        {8, {"Expected setter ID", "Failed to load task", "Failed to load task history"}},
        {9, {"Expected task time", "Failed to load task", "Failed to load task history"}},
        {11, {"Expected number of activated types", "Failed to load activated types"}},
        {13, {"Expected activated type name", "Failed to load activated types"}},
        {14 + 50, {"Expected tutorial flag"}},
        {14 + 100 + 1, {"Expected uploaded pic ID", "Failed to load pic info"}},
        {14 + 100 + 2, {"Expected num pics", "Failed to load pic info"}},
        {14 + 100 + 4, {"Expected pic filename", "Failed to load pic info"}},
        {14 + 100 + 5, {"Expected stat value"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.lines);
        ScopedActivatedTypes types;
        size_t end = 0;
        // Each round moves end just past the next newline. The count must not exceed the record's
        // lines: a failed find returns npos, and npos + 1 wraps to 0, which would start again from
        // the top.
        for (int i = 0; i < c.lines; ++i)
            end = record.find('\n', end) + 1;
        PetPlayerInfo player(0, "ann", false, false);
        const std::string output =
            Captured([&] { EXPECT_FALSE(LoadText(player, ProgressText(record.substr(0, end)))); });
        // Each search starts where the previous message was found, so the messages must come from
        // the innermost reader outwards. Once one is missing, the position is npos and the ones
        // after it are reported missing too.
        size_t at = 0;
        for (const std::string& message : c.messages) {
            at = output.find(message, at);
            EXPECT_NE(std::string::npos, at) << message << " in\n" << output;
        }
    }
}

// Loading replaces the lists instead of adding to them; otherwise the second load would give four
// pictures and four tasks.
TEST(PetPlayerInfo, LoadingTwiceListsThePicturesOnce)
{
    ScopedActivatedTypes types;
    PetPlayerInfo player(0, "ann", false, false);
    ASSERT_TRUE(LoadText(player, ProgressText(SampleRecord())));
    ASSERT_TRUE(LoadText(player, ProgressText(SampleRecord())));
    EXPECT_EQ(2, player.GetPictureInfo()->GetNumPictures());
    EXPECT_EQ(2, player.GetTaskHistory().GetSize());
    EXPECT_EQ(ProgressText(SampleRecord()), SavedText(player));
}

TEST(PetPlayerInfo, PendingHeartsAreSavedWithTheHeartScore)
{
    ScopedActivatedTypes types;
    PetPlayerInfo player(0, "ann", false, false);
    player.AddToHeartScore(10);
    player.AddHearts(5);
    player.AddHearts(-2);
    const std::string text = SavedText(player);
    // Finding the text at 0 means the file starts with it. After the three header lines and three
    // values, 13 is 10 + 5 - 2, followed by the play time, the online ID -1 and a task count of 0.
    EXPECT_EQ(0u, text.find("// File version\n1\n\n0\n0\n0\n13\n0.000000\n-1\n0\n")) << text;
    PetPlayerInfo again(0, "ann", false, false);
    // These 4 pending hearts belong to the state before the load. Loading must drop them, or they
    // would be counted on top of the 13 just read.
    again.AddHearts(4);
    ASSERT_TRUE(LoadText(again, text));
    EXPECT_EQ(13, again.GetHearts());
    EXPECT_EQ(0, again.TakePendingHearts(1));
}

// A hand-edited heart score near the ends of int: adding to it, and the
// pending hearts counted in when it is saved, stop at the end.
TEST(PetPlayerInfo, HeartScoreStopsAtTheEndsOfInt)
{
    // In the first case 2147483600 + 100 would pass the largest int by 53, so the score stays at
    // 2147483647. In the third the pending 1000 leaves GetHearts alone and the limit is met only
    // in the saved text. The last case stays within range: 100 + 23 is 123, and 5 pending make
    // 128.
    const struct {
        const char* score;
        int added;
        int pending;
        int hearts;
        const char* saved;
    } kCases[] = {
        {"2147483600", 100, 0, 2147483647, "2147483647"},
        {"-2147483600", -100, 0, -2147483647 - 1, "-2147483648"},
        {"2147483000", 0, 1000, 2147483000, "2147483647"},
        {"-2147483000", 0, -1000, -2147483000, "-2147483648"},
        {"100", 23, 5, 123, "128"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.score);
        ScopedActivatedTypes types;
        PetPlayerInfo player(0, "ann", false, false);
        std::string record = SampleRecord();
        // Only the three digits are replaced; the newline stays, so the lines after it keep their
        // places.
        record.replace(record.find("250\n"), 3, c.score);
        ASSERT_TRUE(LoadText(player, ProgressText(record)));
        player.AddToHeartScore(c.added);
        player.AddHearts(c.pending);
        EXPECT_EQ(c.hearts, player.GetHearts());
        const std::string saved = SavedText(player);
        // The comparison starts after the header. The length 19 is 6 characters for "0\n1\n0\n"
        // and 13 for the play time with the newlines around it; the score's own length is added.
        EXPECT_EQ(std::string("0\n1\n0\n") + c.saved + "\n3600.500000\n",
                  saved.substr(std::string("// File version\n1\n\n").size(), 19 + std::strlen(c.saved)));
    }
}

// A damaged progress record: a count below 0, an integer line that is not
// wholly a number or a line far longer than any name makes it unreadable,
// with a word of what is wrong; read as a lenient data file it would load.
TEST(PetPlayerInfo, DamagedValuesMakeTheRecordUnreadable)
{
    const std::string longName(2 * 1024 * 1024, 'x');
    const struct {
        const char* name;
        // The text to replace, found at its first occurrence. It takes in neighbouring lines where
        // a value alone would be ambiguous: the flag case starts at the type names because a lone
        // "1" line comes earlier too.
        const char* from;
        std::string to;
        std::vector<std::string> messages;
    } kCases[] = {
        {"NegativeTypeCount", "2\npet\npet-food\n", "-1\n",
         {"Bad number of activated types", "Failed to load activated types"}},
        {"NegativePictureCount", "// Pic info\n3\n2\n/saves/ann-img-0.png\n/saves/ann-img-1.png\n",
         "// Pic info\n3\n-2\n", {"Bad num pics", "Failed to load pic info"}},
        {"NegativeTaskCount", "2\n1200000000\n17\n1200000100\n-1\n", "-2\n",
         {"Bad num tasks", "Failed to load task history"}},
        {"HeartsWithLetters", "250\n", "250 hearts\n", {"Expected a whole number, not \"250 hearts\"."}},
        {"HeartsNotANumber", "250\n", "many\n", {"Expected a whole number, not \"many\"."}},
        {"HeartsBeyondInt", "250\n", "99999999999\n", {"Expected a whole number, not \"99999999999\"."}},
        {"FlagNotANumber", "2\npet\npet-food\n1\n", "2\npet\npet-food\ny\n",
         {"Expected a whole number, not \"y\".", "Expected tutorial flag"}},
        {"HugeTypeName", "2\npet\npet-food\n", "2\npet\n" + longName + "\n",
         {"Line longer than 4096 characters.", "Expected activated type name"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string record = SampleRecord();
        const size_t at = record.find(c.from);
        ASSERT_NE(std::string::npos, at);
        record.replace(at, std::strlen(c.from), c.to);
        {
            ScopedActivatedTypes types;
            PetPlayerInfo player(0, "ann", false, false);
            const std::string output = Captured([&] { EXPECT_FALSE(LoadText(player, ProgressText(record))); });
            size_t found = 0;
            for (const std::string& message : c.messages) {
                found = output.find(message, found);
                // The output is cut to 2000 characters so that a failure does not print a name of
                // two million.
                EXPECT_NE(std::string::npos, found) << message << " in\n" << output.substr(0, 2000);
            }
        }
        // The case's name decides whether the lenient load is tried: a name starting with
        // "Negative" skips it. Keep that prefix for bad counts, and off the others, when adding or
        // renaming cases.
        if (std::strncmp(c.name, "Negative", 8) != 0) {
            ScopedActivatedTypes types;
            PetPlayerInfo player(0, "ann", false, false);
            Captured([&] { EXPECT_TRUE(LoadText(player, ProgressText(record), false)); });
        }
    }
}

// Update adds the time since the previous frame, not the clock itself: 0.025 and then 0.010 make
// 0.035, whereas adding the clock readings would give 0.060.
TEST(PetPlayerInfo, PlayTimeGrowsByTheFrameTime)
{
    FreshEngine engine;
    PetPlayerInfo player(0, "ann", false, false);
    engine->SetTime(0.025);
    player.Update();
    engine->SetTime(0.035);
    player.Update();
    EXPECT_FLOAT_EQ(0.035f, player.GetPlayTime());
}

// A decimal comma locale, made from the system's locale sources into a
// folder of its own; null when that cannot be done here. The folder is made
// once per program (making it takes seconds) and kept until the program
// ends; each use sets LOCPATH to it and puts the old value back.
class CommaLocale {
public:
    // Made() runs while m_path is being initialized, so the folder exists before LOCPATH points to
    // it. The locale is chosen in the body, after LOCPATH is set, because setlocale looks there
    // for it.
    CommaLocale() : m_path("LOCPATH", Made().dir.Path())
    {
        if (Made().isMade)
            m_isSet = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    // This runs before m_path is destroyed, so the number format is back to "C" before LOCPATH
    // gets its old value. Without it, later tests would go on printing decimal commas.
    ~CommaLocale() { std::setlocale(LC_NUMERIC, "C"); }
    bool IsSet() const { return m_isSet; }

private:
    struct Folder {
        Folder()
        {
            // The path and the locale name are joined directly, so Path() has to end in a slash
            // for the locale to land inside the folder. The quotes keep a path with spaces whole,
            // and the tool's own messages are thrown away.
            const std::string command =
                "localedef -i de_DE -f UTF-8 '" + dir.Path() + "de_DE.UTF-8' >/dev/null 2>&1";
            // A missing tool or missing locale sources give a status other than 0, which leads to
            // a skipped test instead of a failed one.
            isMade = std::system(command.c_str()) == 0;
        }
        TestTempDir dir;
        bool isMade = false;
    };
    static const Folder& Made()
    {
        // Made on the first call and shared by later ones; its destructor runs at normal program
        // exit.
        static const Folder folder;
        return folder;
    }

    ScopedEnvironment m_path;
    bool m_isSet = false;
};

TEST(PetPlayerInfo, PlayTimeIsWrittenAndReadInTheCLocale)
{
    ScopedActivatedTypes types;
    CommaLocale locale;
    if (!locale.IsSet())
        GTEST_SKIP() << "no de_DE locale can be made here";
    // Proves that the comma is really in force. Without this check, the rest could pass under the
    // ordinary locale and show nothing.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
    ASSERT_EQ("1,5", std::string(buffer));
    PetPlayerInfo player(0, "ann", false, false);
    ASSERT_TRUE(LoadText(player, ProgressText(SampleRecord())));
    // The sample has "3600.500000". A reader that followed the locale would stop at the point and
    // give 3600, and such a writer would put a comma into the saved text.
    EXPECT_FLOAT_EQ(3600.5f, player.GetPlayTime());
    EXPECT_EQ(ProgressText(SampleRecord()), SavedText(player));
}

TEST(PetPlayerInfo, NewGamePlayersAreZooPlayers)
{
    FreshEngine engine;
    SetUpNewGamePlayers(2);
    GameState* state = engine->GetGameState();
    // The test stops here on a wrong count, so the lines below do not ask for players that were
    // not made.
    ASSERT_EQ(2, state->GetNumPlayers());
    EXPECT_NE(nullptr, dynamic_cast<PetPlayerInfo*>(state->GetPlayer(0)));
    EXPECT_NE(nullptr, dynamic_cast<PetPlayerInfo*>(state->GetPlayer(1)));
    // Default names count from 1, so the player at index 1 is "name2".
    EXPECT_EQ("name2", state->GetPlayer(1)->GetName());
}

}
}
