/*
 * Checks the saved record of a pet's statistics, the two affection maps kept in it, and the mesh
 * list of a pet stage. One helper saves a record into a memory file and returns its bytes; the
 * other opens given bytes for reading, so the tests can compare and feed exact text. The record's
 * order is fixed: a comment, four floats, then a count with its entries for the types and another
 * for the objects.
 */
#include "zoo/pets/PetStats.h"

#include "foundation/files/File.h"
#include "tests/support/LevelTestFiles.h"
#include "tests/support/RecordingCharacter.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Tovu {
namespace {

// A failed save is recorded as a test failure but does not stop the helper, so the caller still
// gets whatever bytes were written.
std::string Saved(const PetStats& stats, bool binary = false)
{
    SharedPtr<File> out(new File(false, File::kImplMemory));
    out->OpenWrite("stats.txt", 0, binary, false, true);
    EXPECT_TRUE(stats.Save(out.GetPtr()));
    return MemoryText(out);
}

SharedPtr<File> Reading(const std::string& bytes, bool binary = false)
{
    SharedPtr<File> file(new File(false, File::kImplMemory));
    // The unchecked cast holds because the file was made with kImplMemory just above. The bytes go
    // in before the file is opened over them.
    static_cast<FileImplMem*>(file->GetImpl().GetPtr())->SetData(bytes);
    file->OpenRead("stats.txt", binary, false);
    return file;
}

TEST(PetStats, AnEmptyRecordIsTheCommentFourFloatsAndTwoZeroCounts)
{
    PetStats stats;
    EXPECT_EQ(Saved(stats), "// Pet stats\n0.000000\n0.000000\n0.000000\n0.000000\n0\n0\n");
}

TEST(PetStats, ARoundTripKeepsBothMapsAndTypeNamesWithBlanks)
{
    PetStats stats;
    stats.timeSinceLastMeal = 12.5f;
    stats.secondTimer = 300;
    stats.thirdTimer = 0.25f;
    stats.foodCount = 3;
    stats.SetTypeAffection("pet food", 0.75f);
    stats.SetTypeAffection("grave", -1);
    stats.AddObjectAffection(5003, 10);
    stats.AddObjectAffection(1, -0.5f);
    const std::string text = Saved(stats);
    // Both maps come out in key order, not in the order of the calls: "grave" before "pet food",
    // and 1 before 5003. A name takes a whole line, so its blank survives.
    EXPECT_EQ(text, "// Pet stats\n12.500000\n300.000000\n0.250000\n3.000000\n"
                    "2\ngrave\n-1.000000\npet food\n0.750000\n"
                    "2\n1\n-0.500000\n5003\n10.000000\n");
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary);
        PetStats loaded;
        SharedPtr<File> in = Reading(binary ? Saved(stats, true) : text, binary);
        ASSERT_TRUE(loaded.Load(in.GetPtr()));
        EXPECT_FLOAT_EQ(loaded.timeSinceLastMeal, 12.5f);
        EXPECT_FLOAT_EQ(loaded.secondTimer, 300);
        EXPECT_FLOAT_EQ(loaded.thirdTimer, 0.25f);
        EXPECT_FLOAT_EQ(loaded.foodCount, 3);
        EXPECT_FLOAT_EQ(loaded.GetTypeAffection("pet food"), 0.75f);
        EXPECT_FLOAT_EQ(loaded.GetTypeAffection("grave"), -1);
        EXPECT_FLOAT_EQ(loaded.GetObjectAffection(5003), 10);
        EXPECT_FLOAT_EQ(loaded.GetObjectAffection(1), -0.5f);
        // Saved as text whichever form was read, so the binary pass must arrive at the same record
        // as the text pass.
        EXPECT_EQ(Saved(loaded), text);
    }
}

TEST(PetStats, LoadingAddsToTheMapsAndTheLaterOfTwoEntriesWins)
{
    PetStats stats;
    stats.SetTypeAffection("pet", 0.5f);
    // Four floats, two entries for "tree" (1, then -1), and one object, 7, with 2.5.
    SharedPtr<File> in = Reading("// Pet stats\n1\n2\n3\n4\n2\ntree\n1\ntree\n-1\n1\n7\n2.5\n");
    ASSERT_TRUE(stats.Load(in.GetPtr()));
    EXPECT_FLOAT_EQ(stats.GetTypeAffection("pet"), 0.5f);
    EXPECT_FLOAT_EQ(stats.GetTypeAffection("tree"), -1);
    EXPECT_FLOAT_EQ(stats.GetObjectAffection(7), 2.5f);
}

TEST(PetStats, AMissingValueFails)
{
    // An empty message means that Load fails without printing "Expected pet stats". The rows lack,
    // in turn, the fourth float, everything, the type count, a type's value and the second of two
    // objects.
    const struct {
        const char* text;
        const char* message;
    } kCases[] = {
        {"// Pet stats\n1\n2\n3\n", "Expected pet stats"},
        {"", "Expected pet stats"},
        {"1\n2\n3\n4\n", ""},
        {"1\n2\n3\n4\n1\nname only\n", ""},
        {"1\n2\n3\n4\n0\n2\n5\n1\n", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        PetStats stats;
        SharedPtr<File> in = Reading(c.text);
        // Starts as true, so a Load that was not reached cannot pass for a refusal.
        bool isLoaded = true;
        const std::string printed = Printed([&] { isLoaded = stats.Load(in.GetPtr()); });
        EXPECT_FALSE(isLoaded);
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        // Finding an empty string succeeds in any output, so these rows need the opposite check.
        if (*c.message == '\0') {
            EXPECT_EQ(printed.find("Expected pet stats"), std::string::npos) << printed;
        }
    }
}

// A record that could not be written says so: the zoo's save then fails
// rather than leave a pet without its statistics. A file that was never
// opened for writing takes none of its writes.
TEST(PetStats, SaveAnswersFalseWhenItsWritesFail)
{
    PetStats stats;
    stats.SetTypeAffection("pet-food", 0.5f);
    stats.AddObjectAffection(5001, 2);
    File unopened(false, File::kImplPlain);
    EXPECT_FALSE(stats.Save(&unopened));
}

TEST(PetStats, AskingForAnUnknownAffectionGivesZeroAndAddsNothing)
{
    PetStats stats;
    EXPECT_FLOAT_EQ(stats.GetObjectAffection(42), 0);
    EXPECT_FLOAT_EQ(stats.GetTypeAffection("rock"), 0);
    EXPECT_TRUE(stats.GetObjectAffections().empty());
    EXPECT_TRUE(stats.GetTypeAffections().empty());
    // Adding sums up instead of replacing: 10 - 2.5 = 7.5.
    stats.AddObjectAffection(42, 10);
    stats.AddObjectAffection(42, -2.5f);
    EXPECT_FLOAT_EQ(stats.GetObjectAffection(42), 7.5f);
}

TEST(PetStage, KeepsItsMeshesInOrder)
{
    std::vector<std::string> log;
    PetStage stage("grown");
    stage.AddMesh(SharedPtr<Character>(new RecordingCharacter(&log, "body")));
    stage.AddMesh(SharedPtr<Character>(new RecordingCharacter(&log, "head")));
    ASSERT_EQ(stage.GetNumMeshes(), 2);
    stage.GetMesh(1)->Draw();
    EXPECT_EQ(log, std::vector<std::string>{"head:Draw"});
    // With two meshes the valid indices are 0 and 1; one past the end and a negative index both
    // give an empty pointer.
    EXPECT_FALSE(stage.GetMesh(2));
    EXPECT_FALSE(stage.GetMesh(-1));
    EXPECT_EQ(stage.GetLabel(), "grown");
}

}
}
