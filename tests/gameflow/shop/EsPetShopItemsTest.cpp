// The shop's item file reader over the build's data (its solids) with the
// zoo's level workers and types registered; the files are in memory.
#include "gameflow/shop/EsPetShop.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/files/GlueFile.h"
#include "engine/core/GameConfig.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/solids/SolidComponent.h"
#include "world/levels/LevelWorker.h"
#include "zoo/registration/PetGameTypes.h"
#include "zoo/takeables/PetTakeable.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// One good item: an apple, its fruit lying by the shop's door.
const std::string kApple = "Apple\n"
                           "A red apple\n"
                           "fruit1.comp\n"
                           "30\n"
                           "1\n"
                           "1\n"
                           "pet-food\n"
                           "0\nfruit1.comp\n-4.5\n0.5\n3.5\n0\n0\n0\n"
                           "1\n"
                           "pet-food\n";

// Splits printed text at its newlines. The newline that ends the text adds no empty entry, so
// back() is the last line printed; empty text gives an empty vector, whose back() must not be
// taken.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class EsPetShopItems : public testing::Test {
protected:
    // The root comes before the archive and the character list, since both are named without a
    // folder. A failed ASSERT here skips the test's body, but TearDown still runs, so it has to
    // cope with a half-done set-up.
    void SetUp() override
    {
        ASSERT_FALSE(DemoBuildDir().empty());
        ClearSceneCaches();
        SetGameConfigDefaults();
        File::SetRoot(DemoBuildDir() + "/", "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
        ASSERT_TRUE(Singleton<SingleCharacterManager>::Instance()->Load("charlist.txt"));
        RegisterPetGameTypes();
    }
    void TearDown() override
    {
        // The items go before the scene caches are cleared, as they still refer to their solids
        // and workers.
        m_items.clear();
        ClearSceneCaches();
        PetTakeable::ClearActivatedTypes();
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot("", "/");
    }

    // Reads the lines (after the file's version) as the shop's item file;
    // what it printed.
    std::string Read(const std::string& lines, bool& isRead)
    {
        // Each call starts from an empty list, so a test that reads in a loop sees only the items
        // of its latest read.
        m_items.clear();
        return Printed([&] {
            File file(true, File::kImplMemory);
            // The cast holds because the file was made with kImplMemory just above. The data has
            // to be in place before OpenRead.
            static_cast<FileImplMem*>(file.GetImpl().GetPtr())->SetData(DataFile(lines));
            // Although the text comes from memory, the file is opened under the shop's own file
            // name, which is the "pet-shop.txt" the error reports begin with.
            file.OpenRead(EsPetShop::kItemFile, false, false);
            isRead = EsPetShop::ReadItems(file, m_items);
        });
    }

    // Declared before the items so that it outlives them: members are destroyed in reverse order.
    FreshEngine m_engine;
    EsPetShop::ShopItems m_items;
};

TEST_F(EsPetShopItems, AnItemKeepsWhatItsRecordSays)
{
    // Here and in the other tests the flag starts as the opposite of what is expected, so a read
    // that never sets it fails.
    bool isRead = false;
    EXPECT_EQ(Read("1\n" + kApple, isRead), "");
    ASSERT_TRUE(isRead);
    ASSERT_EQ(m_items.size(), 1u);
    // The apple's lines in order: name, description, solid, cost 30, visible 1, buyable 1, the
    // worker's type, the worker's own eight lines (from its room, 0, to the last of six numbers),
    // the activatable flag 1 and the activatable type.
    const EsPetShop::ShopItem& apple = *m_items[0];
    EXPECT_EQ(apple.GetDisplayName(), "Apple");
    EXPECT_EQ(apple.GetDescription(), "A red apple");
    ASSERT_NE(apple.GetSolid(), nullptr);
    EXPECT_EQ(apple.GetSolid()->GetName(), "fruit1.comp");
    EXPECT_EQ(apple.GetCost(), 30);
    EXPECT_TRUE(apple.IsVisible());
    ASSERT_TRUE(apple.GetWorker());
    EXPECT_STREQ(apple.GetWorker()->GetTypeName(), "pet-food");
    EXPECT_EQ(apple.GetActivatableType(), "pet-food");
}

TEST_F(EsPetShopItems, TextsAreTakenAsWrittenAndANonActivatableItemEndsAtItsFlag)
{
    // After fruit2.comp come six zeros of the worker's record, then a seventh, the activatable
    // flag.
    const std::string item = "$$$15\n$$$16\nrock.comp\n2\n0\n0\npet-food\n0\nfruit2.comp\n0\n0\n0\n0\n0\n0\n0\n";
    bool isRead = false;
    EXPECT_EQ(Read("2\n" + item + kApple, isRead), "");
    ASSERT_TRUE(isRead);
    ASSERT_EQ(m_items.size(), 2u);
    EXPECT_EQ(m_items[0]->GetDisplayName(), "$$$15");
    EXPECT_EQ(m_items[0]->GetDescription(), "$$$16");
    EXPECT_FALSE(m_items[0]->IsVisible());
    EXPECT_EQ(m_items[0]->GetActivatableType(), "");
    // With the flag at 0 no type line follows. A reader that took one anyway would swallow "Apple"
    // and give this item the name "A red apple".
    EXPECT_EQ(m_items[1]->GetDisplayName(), "Apple");
}

TEST_F(EsPetShopItems, ACountOfZeroOrLessLoadsNoItems)
{
    // The apple after the count is a whole, good record, so an empty list shows that the count
    // alone stopped the reading.
    for (const char* count : {"0\n", "-3\n"}) {
        SCOPED_TRACE(count);
        bool isRead = false;
        EXPECT_EQ(Read(count + kApple, isRead), "");
        EXPECT_TRUE(isRead);
        EXPECT_TRUE(m_items.empty());
    }
}

// Each value missing or bad, in an item after a good one: the file's error
// report (its name and line, then the message), then "Failed to load shop
// item"; the good item stays.
TEST_F(EsPetShopItems, EachBadValueIsReportedWithItsMessageAndEndsTheReading)
{
    // Most records stop just before the value their message names, so the reader meets the end of
    // the file there: "Apple\n" has a name but no description. The two "no-such" records instead
    // give a name that can't be resolved.
    const struct {
        const char* item;
        const char* message;
    } kCases[] = {
        {"", "Expected shop item display name"},
        {"Apple\n", "Expected shop item description"},
        {"Apple\nA red apple\n", "Expected comp name for shop item"},
        {"Apple\nA red apple\nno-such-fruit.comp\n30\n", "Failed to load shop comp"},
        {"Apple\nA red apple\nfruit1.comp\n", "Expected shop item cost"},
        {"Apple\nA red apple\nfruit1.comp\n30\n", "Expected shop item visible flag"},
        {"Apple\nA red apple\nfruit1.comp\n30\n1\n", "Expected shop item buyable flag"},
        {"Apple\nA red apple\nfruit1.comp\n30\n1\n1\n", "Expected level worker name"},
        {"Apple\nA red apple\nfruit1.comp\n30\n1\n1\nno-such-worker\n0\n",
         "Failed to create level worker for shop item"},
        // The food worker's record stops after its room: the worker says
        // what it missed, the shop what failed.
        {"Apple\nA red apple\nfruit1.comp\n30\n1\n1\npet-food\n0\n", "Failed to load level worker for shop item"},
        {"Apple\nA red apple\nfruit1.comp\n30\n1\n1\npet-food\n0\nfruit1.comp\n0\n0\n0\n0\n0\n0\n",
         "Expected 'is activatable' flag"},
        {"Apple\nA red apple\nfruit1.comp\n30\n1\n1\npet-food\n0\nfruit1.comp\n0\n0\n0\n0\n0\n0\n1\n",
         "Expected activatable type name"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.message);
        bool isRead = true;
        // The count of 2 promises a second item, and the case's text stands in its place right
        // after the good apple.
        const std::vector<std::string> lines = Lines(Read("2\n" + kApple + c.item, isRead));
        EXPECT_FALSE(isRead);
        ASSERT_EQ(m_items.size(), 1u);
        EXPECT_EQ(m_items[0]->GetDisplayName(), "Apple");
        // The message is searched for as a whole line, not at a fixed place, because the number of
        // reports varies: the food worker may print its own before the shop's.
        const auto said = std::find(lines.begin(), lines.end(), c.message);
        ASSERT_NE(said, lines.end());
        // Needed before said - 1 is read below.
        ASSERT_NE(said, lines.begin());
        // rfind with position 0 matches only at the start of the line, so this tests the prefix
        // and leaves the line number open.
        EXPECT_EQ((said - 1)->rfind("pet-shop.txt, Line ", 0), 0u) << *(said - 1);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.back(), "Failed to load shop item");
        // The closing message has a report of its own, so the line before it names the file again.
        EXPECT_EQ(lines[lines.size() - 2].rfind("pet-shop.txt, Line ", 0), 0u);
    }
}

TEST_F(EsPetShopItems, AMissingCountIsReported)
{
    bool isRead = true;
    // The file holds no more than what DataFile puts before the lines, so the reading ends at the
    // count.
    const std::vector<std::string> lines = Lines(Read("", isRead));
    EXPECT_FALSE(isRead);
    EXPECT_TRUE(m_items.empty());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Expected number of shop items");
}

// A count far beyond the items the file holds costs nothing but the
// message at the first item missing.
TEST_F(EsPetShopItems, ACountBeyondTheItemsFailsAtTheFirstMissing)
{
    bool isRead = true;
    const std::vector<std::string> lines = Lines(Read("2147483647\n" + kApple, isRead));
    EXPECT_FALSE(isRead);
    // The apple is read as the first of 2147483647 items and the second is missing. Failure does
    // not take back the items already read.
    EXPECT_EQ(m_items.size(), 1u);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Failed to load shop item");
}

}
}
