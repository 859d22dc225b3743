/*
 * Checks a list of task files that hands out one name per call and, after the last, continues from
 * a loop position. A record holds the size, the names, the loop position and the current position,
 * in that order. Read loads such a record and catches what is printed, and Next collects the names
 * from repeated calls. Bad positions are corrected, while short records and names leading out of
 * the data folder make the load fail.
 */
#include "zoo/tasks/TaskList.h"

#include "tests/support/LevelTestFiles.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// The files a list yields in n calls.
std::vector<std::string> Next(TaskList& list, int n)
{
    std::vector<std::string> files;
    for (int i = 0; i < n; ++i)
        files.push_back(list.GetNextTaskFile());
    return files;
}

// A list read from its record after a version line; what it printed goes to
// printed.
bool Read(TaskList& list, const std::string& record, std::string* printed = nullptr)
{
    bool isRead = false;
    // The memory file is a temporary, which lives until Load has returned.
    const std::string out = Printed([&] { isRead = list.Load(MemoryFile(FactoryText(record)).GetPtr()); });
    if (printed)
        *printed = out;
    return isRead;
}

TEST(TaskList, AfterTheLastFileTheListGoesOnFromItsLoopPosition)
{
    const struct {
        const char* record;
        std::vector<std::string> files;
    } kCases[] = {
        {"3\na\nb\nc\n1\n0\n", {"a", "b", "c", "b", "c", "b", "c"}},
        {"3\na\nb\nc\n0\n0\n", {"a", "b", "c", "a", "b", "c", "a"}},
        {"3\na\nb\nc\n2\n0\n", {"a", "b", "c", "c", "c", "c", "c"}},
        // A reloaded pet carries on where it was.
        {"3\na\nb\nc\n1\n2\n", {"c", "b", "c", "b", "c", "b", "c"}},
        {"1\nonly\n0\n0\n", {"only", "only", "only", "only", "only", "only", "only"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.record);
        TaskList list;
        ASSERT_TRUE(Read(list, c.record));
        EXPECT_EQ(Next(list, 7), c.files);
    }
}

TEST(TaskList, AnEmptyListYieldsNoFile)
{
    TaskList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetNextTaskFile(), "");
    ASSERT_TRUE(Read(list, "0\n0\n0\n"));
    EXPECT_TRUE(list.IsEmpty());
    // A negative size is read as an empty list and not refused, unlike a negative count of
    // activated types.
    ASSERT_TRUE(Read(list, "-3\n0\n0\n"));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetNextTaskFile(), "");
}

// Level records may come from a downloaded zoo: positions outside the list
// are brought into it, so that the list never reads past its end.
TEST(TaskList, LoadedPositionsOutsideTheListAreBroughtIntoIt)
{
    const struct {
        const char* record;
        int loop;
        int current;
        std::vector<std::string> files;
    } kCases[] = {
        {"3\na\nb\nc\n0\n7\n", 0, 2, {"c", "a", "b", "c"}},
        {"3\na\nb\nc\n0\n-5\n", 0, 0, {"a", "b", "c", "a"}},
        {"3\na\nb\nc\n9\n0\n", 2, 0, {"a", "b", "c", "c"}},
        {"3\na\nb\nc\n-1\n3\n", 0, 2, {"c", "a", "b", "c"}},
        {"2\na\nb\n2147483647\n-2147483648\n", 1, 0, {"a", "b", "b", "b"}},
        {"0\n4\n4\n", 0, 0, {"", "", "", ""}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.record);
        TaskList list;
        ASSERT_TRUE(Read(list, c.record));
        // Both positions are read before Next(), which moves the current one.
        EXPECT_EQ(list.GetLoopPosition(), c.loop);
        EXPECT_EQ(list.GetCurrentPosition(), c.current);
        EXPECT_EQ(Next(list, 4), c.files);
    }
}

TEST(TaskList, WrittenAndReadBackIsEqual)
{
    // In the form Save writes, comment lines included, since the whole text is compared.
    const std::string record = "// Tasklist: size, filenames\n2\npet-task-a.txt\npet-task-b.txt\n"
                               "// Tasklist loop pos\n1\n// Tasklist current pos\n1\n";
    TaskList list;
    ASSERT_TRUE(Read(list, record));
    EXPECT_EQ(list.GetFileNames(), (std::vector<std::string>{"pet-task-a.txt", "pet-task-b.txt"}));
    const SharedPtr<File> out = MemoryOutput();
    ASSERT_TRUE(list.Save(out.GetPtr()));
    EXPECT_EQ(MemoryText(out), FactoryText(record));
}

TEST(TaskList, ARecordCutShortFailsWithItsMessage)
{
    const struct {
        const char* record;
        const char* message;
        int names;
    } kCases[] = {
        {"", "Expected tasklist size", 0},
        {"2\na\n", "Expected tasklist string", 1},
        // A count far beyond the file ends where the file does.
        {"2147483647\na\nb\n", "Expected tasklist string", 2},
        {"1\na\n", "Expected tasklist loop pos", 1},
        {"1\na\n0\n", "Expected tasklist current pos", 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.record);
        TaskList list;
        std::string printed;
        EXPECT_FALSE(Read(list, c.record, &printed));
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        // Names read before the failure stay in the list, so a record of size 2 with one name
        // leaves 1.
        EXPECT_EQ(list.GetSize(), c.names);
    }
}

// Names from a level record were opened wherever they led.
TEST(TaskList, ANameLeadingOutOfTheDataFolderIsRefusedWithItsMessage)
{
    for (const char* name : {"../save/progress.txt", "tasks/../../x.txt", "/etc/passwd", "\\share\\t.txt"}) {
        SCOPED_TRACE(name);
        TaskList list;
        std::string printed;
        // The good name comes first and stays in the list, while the bad one ends the load.
        EXPECT_FALSE(Read(list, std::string("2\npet-task-1.txt\n") + name + "\n0\n0\n", &printed));
        EXPECT_NE(printed.find(std::string("Bad task file name: ") + name), std::string::npos) << printed;
        EXPECT_EQ(list.GetFileNames(), std::vector<std::string>{"pet-task-1.txt"});
    }
    // A subfolder is no reason for refusal. "tasks/../../x.txt" also starts with one, but climbs
    // out again.
    TaskList inside;
    EXPECT_TRUE(Read(inside, "2\npet-task-1.txt\ntasks/pet-task-2.txt\n0\n0\n"));
    EXPECT_EQ(inside.GetSize(), 2);
}

}
}
