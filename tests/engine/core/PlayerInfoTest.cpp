/*
 * Checks how a player's number and two flags are read from and written to a file. Both tests use a
 * file held in memory, so the text can be put in and taken out directly, without a disk.
 */
#include "engine/core/PlayerInfo.h"

#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"

#include <gtest/gtest.h>

#include <string>

namespace Tovu {
namespace {

TEST(PlayerInfo, LoadReadsNumberAndFlags)
{
    // The player starts as 5, true, true, so a value that was not read shows. In the third case
    // the number and first flag are already taken over when the second is found missing: a failed
    // load is not undone. The -3 shows that any number but 0 means true.
    const struct {
        const char* text;
        bool isLoaded;
        int number;
        bool first;
        bool second;
    } kCases[] = {
        {"7\n1\n0\n", true, 7, true, false},
        {"// number\n2\n0\n-3\n", true, 2, false, true},
        {"7\n1\n", false, 7, true, true},
        {"", false, 5, true, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        PlayerInfo player(5, "Ann", true, true);
        File file(false, File::kImplMemory);
        // The cast relies on kImplMemory above. The data goes in before the file is opened for
        // reading.
        static_cast<FileImplMem*>(file.GetImpl().GetPtr())->SetData(c.text);
        ASSERT_TRUE(file.OpenRead("player"));
        testing::internal::CaptureStdout();
        EXPECT_EQ(player.Load(&file), c.isLoaded);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(player.GetPlayerNumber(), c.number);
        EXPECT_EQ(player.GetFirstFlag(), c.first);
        EXPECT_EQ(player.GetSecondFlag(), c.second);
        // The name is not in the file, so loading leaves it alone.
        EXPECT_EQ(player.GetName(), "Ann");
    }
}

TEST(PlayerInfo, SaveWritesThreeIntegersWithoutTheName)
{
    PlayerInfo player(1, "Ann", false, true);
    File file(false, File::kImplMemory);
    ASSERT_TRUE(file.OpenWrite("player", 0));
    EXPECT_TRUE(player.Save(&file));
    const std::vector<unsigned char>& bytes = static_cast<FileImplMem*>(file.GetImpl().GetPtr())->GetBuffer();
    // The number 1, then false as 0 and true as 1, each on its own line and with no version
    // header.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "1\n0\n1\n");
}

}
}
