/*
 * Checks that a task history stamps, saves and loads its entries. Add puts in a setter ID with the
 * current time; Load reads a count, then a time and a setter ID for each entry, and Save must
 * write the same text back. Damaged records must fail with their messages but keep the entries
 * read whole.
 */
#include "zoo/progress/TaskHistory.h"
#include "foundation/core/Time.h"
#include "tests/support/LevelTestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Tovu {
namespace {

// GoogleTest allows one stdout capture at a time, so run must not start its own.
std::string Captured(const std::function<void()>& run)
{
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
}

TEST(TaskHistory, AddStampsTheTimeAndKeepsTheOrder)
{
    TaskHistory history;
    // Whole seconds on both sides bracket the stamps; equality passes, as both adds may fall
    // within one second.
    const int before = static_cast<int>(Time::Now().ToSeconds());
    history.Add(30001);
    history.Add(-1);
    const int after = static_cast<int>(Time::Now().ToSeconds());
    ASSERT_EQ(2, history.GetSize());
    EXPECT_EQ(30001, history.GetEntry(0).setterId);
    EXPECT_EQ(-1, history.GetEntry(1).setterId);
    EXPECT_GE(history.GetEntry(0).taskTime, before);
    EXPECT_LE(history.GetEntry(1).taskTime, after);
}

TEST(TaskHistory, WrittenAndReadBackIsEqual)
{
    const std::string text = FactoryText("3\n1200000000\n30001\n1200000050\n-1\n1200000099\n30002\n");
    SharedPtr<File> in = MemoryFile(text);
    TaskHistory history;
    // Load must drop this entry: the size is then 3, not 4.
    history.Add(5);
    ASSERT_TRUE(history.Load(*in));
    ASSERT_EQ(3, history.GetSize());
    EXPECT_EQ(1200000050, history.GetEntry(1).taskTime);
    EXPECT_EQ(30002, history.GetEntry(2).setterId);
    SharedPtr<File> out = MemoryOutput();
    ASSERT_TRUE(history.Save(*out));
    EXPECT_EQ(text, MemoryText(out));
}

TEST(TaskHistory, BrokenRecords)
{
    const struct {
        const char* body;
        // Entries left after Load: with "2\n1200000000\n7\n1200000001\n" the second lacks its
        // setter ID, so 1 stays.
        int size;
        std::vector<std::string> messages;
    } kCases[] = {
        {"0\n", 0, {}},
        // A count below 0 is damage, not "none".
        {"-4\n", 0, {"Bad num tasks"}},
        {"", 0, {"Expected num tasks"}},
        {"2\n1200000000\n7\n1200000001\n", 1, {"Expected setter ID", "Failed to load task"}},
        // A count far beyond the file ends where the file does.
        {"2147483647\n1\n2\n", 1, {"Expected task time", "Failed to load task"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.body);
        SharedPtr<File> in = MemoryFile(FactoryText(c.body));
        TaskHistory history;
        // Shows that even a failed load clears earlier entries.
        history.Add(9);
        bool isLoaded = true;
        const std::string output = Captured([&] { isLoaded = history.Load(*in); });
        // A case without messages is one that must load.
        EXPECT_EQ(c.messages.empty(), isLoaded);
        EXPECT_EQ(c.size, history.GetSize());
        for (const std::string& message : c.messages)
            EXPECT_NE(std::string::npos, output.find(message)) << output;
    }
}

}
}
