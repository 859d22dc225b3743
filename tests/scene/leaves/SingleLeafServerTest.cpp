/*
 * Checks how the shared leaf server picks between the binary and the text form of a leaf, what it
 * reports when a file is damaged or missing, and what it keeps in memory. The server is asked for
 * a ".leaf" name and first looks for the same name with a "b" added. The tests place files of
 * either form under these names, with contents that tell which one was read. Binary files come
 * from BinaryFloor, which lets a loaded text leaf write itself, and are then cut or altered byte
 * by byte.
 */
#include "scene/leaves/SingleLeafServer.h"

#include "scene/leaves/LeafData.h"
#include "scene/leaves/SolidLeaf.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Tovu {
namespace {

// Files go in through m_files, while m_dir gives the same folder to the standard library for raw
// reading and for deleting files behind the server's back.
class SingleLeafServerTest : public testing::Test {
protected:
    SingleLeafServer* Server() const { return Singleton<SingleLeafServer>::Instance(); }
    LeafData* Get(const std::string& name, std::string* printed = nullptr)
    {
        LeafData* data = nullptr;
        const std::string text = Printed([&] { data = Server()->GetLeafData(name); });
        if (printed)
            *printed = text;
        return data;
    }
    // The bytes of a binary leaf of the floor square, solid and visible.
    std::string BinaryFloor()
    {
        m_files.Write("source.leaf", LeafLines("4\n", 2, FloorSquare(), false, 1, 1));
        LeafData* source = Get("source.leaf");
        // An ASSERT cannot be used in a function that returns a value, so a failed load is
        // recorded here and the next line guards against the null pointer itself.
        EXPECT_NE(source, nullptr);
        EXPECT_TRUE(source && source->Write("source.leafb", true));
        // Opened in binary mode and outside the engine's file layer, so the bytes arrive just as
        // they were written.
        std::ifstream in(m_dir + "source.leafb", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    SolidFiles m_files;
    // Declared after m_files and so initialised after it, which makes this the root in force once
    // the files are set up. File names are appended directly, so it has to end in a slash.
    std::string m_dir = File::GetRoot();
};

TEST_F(SingleLeafServerTest, BinaryFormIsPreferredToTheText)
{
    const std::string binary = BinaryFloor();
    // 4 bytes each: version, flag 4, normals, count, 18 floats, two flags.
    EXPECT_EQ(binary.size(), 4u * 24);
    m_files.Write("rock.leafb", binary);
    // The text is given no triangles and is not solid, the opposite of the binary, so the checks
    // below can tell which was read.
    m_files.Write("rock.leaf", LeafLines("4\n", 2, {}, false, 0, 0));
    LeafData* data = Get("rock.leaf");
    ASSERT_NE(data, nullptr);
    // The leaf keeps the name it was asked for, without the "b" of the file it came from.
    EXPECT_EQ(data->GetName(), "rock.leaf");
    EXPECT_EQ(data->GetTriangles().size(), 2u);
    EXPECT_TRUE(data->IsSolid());
}

TEST_F(SingleLeafServerTest, DamagedBinaryFailsWithoutTryingTheText)
{
    const std::string binary = BinaryFloor();
    // Every cut of the binary file is refused with a message, though a good
    // text file stands beside it.
    for (size_t length = 0; length < binary.size(); ++length) {
        // The lengths run from 0 to 95 of the 96 bytes, and each gets its own pair of files.
        SCOPED_TRACE(length);
        const std::string name = "cut" + std::to_string(length) + ".leaf";
        m_files.Write(name, LeafLines("4\n", 2, FloorSquare(), false, 1, 1));
        m_files.Write(name + "b", binary.substr(0, length));
        std::string printed;
        EXPECT_EQ(Get(name, &printed), nullptr);
        EXPECT_NE(printed, "");
    }
    // A bad method flag in place of 4.
    std::string bad = binary;
    // The version takes bytes 0 to 3, so the flag starts at byte 4. On a little-endian machine
    // this turns its value from 4 into 9.
    bad[4] = 9;
    m_files.Write("bad.leafb", bad);
    m_files.Write("bad.leaf", LeafLines("4\n", 2, FloorSquare(), false, 1, 1));
    std::string printed;
    EXPECT_EQ(Get("bad.leaf", &printed), nullptr);
    // The message names the binary file, and the line stays 0 because a binary file has no lines
    // to count.
    EXPECT_EQ(printed, "bad.leafb, Line 0: \nBad leaf texture method flag.\n");
    m_files.Write("empty.leafb", "");
    m_files.Write("empty.leaf", LeafLines("4\n", 2, FloorSquare(), false, 1, 1));
    EXPECT_EQ(Get("empty.leaf", &printed), nullptr);
    EXPECT_EQ(printed, "empty.leafb, Line 0: \nUnexpected end of file, wanted integer.\n"
                       "empty.leafb, Line 0: \nExpected file version.\n");
}

TEST_F(SingleLeafServerTest, CutBinaryIsReportedAsTheCutTextIs)
{
    const std::string binary = BinaryFloor();
    // 4 bytes each: version, flag, normals, count, then the 18 floats.
    const size_t kFirstFloat = 16;
    // With 96 bytes in all, the cuts fall at 88, 94 and 18: between two values, inside the last
    // integer and inside the first float. A value cut in the middle counts as missing.
    const struct { size_t length; const char* messages; } kCases[] = {
        // Ends before the solidity flag, as a text file without its last
        // two lines does.
        {binary.size() - 8, "Unexpected end of file, wanted integer.\nExpected solidity flag.\n"},
        // Ends inside the visibility flag.
        {binary.size() - 2, "Unexpected end of file, wanted integer.\nExpected visibility flag.\n"},
        // Ends inside the first x.
        {kFirstFloat + 2, "Unexpected end of file, wanted float.\nFailed to load verts\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.length);
        const std::string name = "cut" + std::to_string(c.length) + ".leaf";
        m_files.Write(name + "b", binary.substr(0, c.length));
        std::string printed;
        EXPECT_EQ(Get(name, &printed), nullptr);
        EXPECT_EQ(WithoutFileLines(printed), c.messages);
    }
    std::string text = LeafLines("4\n", 2, FloorSquare(), false, 1, 1);
    // The last four characters are the two flag lines, "1" and "1" with their line breaks, so the
    // text ends at the same place as the first binary case.
    text.erase(text.size() - 4);
    m_files.Write("short.leaf", text);
    std::string printed;
    EXPECT_EQ(Get("short.leaf", &printed), nullptr);
    EXPECT_EQ(WithoutFileLines(printed), kCases[0].messages);
}

TEST_F(SingleLeafServerTest, MissingFileIsReportedUnderTheTextName)
{
    std::string printed;
    EXPECT_EQ(Get("none.leaf", &printed), nullptr);
    EXPECT_EQ(printed, "none.leaf, Line 0: \nCouldn't open file.\n");
    m_files.Write("blank.leaf", "// nothing but a comment\n");
    EXPECT_EQ(Get("blank.leaf", &printed), nullptr);
    EXPECT_EQ(printed, "blank.leaf, Line 1: \nUnexpected end of file, wanted integer.\n"
                       "blank.leaf, Line 1: \nExpected file version.\n");
}

TEST_F(SingleLeafServerTest, EachFileIsReadOnceAndShared)
{
    m_files.Write("rock.leaf", LeafLines("4\n", 2, FloorSquare(), false, 1, 1));
    SolidLeaf first;
    SolidLeaf second;
    ASSERT_TRUE(first.Load("rock.leaf"));
    // With the file gone, the second leaf can get its data only from what the server kept of the
    // first load.
    std::filesystem::remove(m_dir + "rock.leaf");
    ASSERT_TRUE(second.Load("rock.leaf"));
    EXPECT_EQ(first.GetLeafData(), second.GetLeafData());
    EXPECT_EQ(second.GetName(), "rock.leaf");
}

TEST_F(SingleLeafServerTest, FailedLoadIsNotCached)
{
    // A normals flag of 7 is neither smooth nor perpendicular, so the file is refused.
    m_files.Write("later.leaf", LeafLines("4\n", 7, FloorSquare(), false, 1, 1));
    EXPECT_EQ(Get("later.leaf"), nullptr);
    m_files.Write("later.leaf", LeafLines("4\n", 2, FloorSquare(), false, 1, 1));
    // The corrected file is found under the same name without a Clear in between.
    EXPECT_NE(Get("later.leaf"), nullptr);
    // Once the leaf is loaded, deleting the file alone would change nothing. Clear makes the
    // server forget it, so the next request goes to the disk and fails.
    Server()->Clear();
    std::filesystem::remove(m_dir + "later.leaf");
    EXPECT_EQ(Get("later.leaf"), nullptr);
}

}
}
